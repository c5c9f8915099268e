import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "RequestConfiguration"

    Component {
        id: configurationComponent
        RequestConfiguration {
            property var log: []
            function note(name) { log = log.concat([name]) }
            onTimeoutIntervalChanged: note("timeoutInterval")
            onMaxNumberOfAttemptsChanged: note("maxNumberOfAttempts")
            onForcePostChanged: note("forcePost")
            onIssueAuthenticationChallengeChanged: note("issueAuthenticationChallenge")
            onUserHeadersChanged: note("userHeaders")
        }
    }

    function test_scalarSetters_data() {
        return [
            { tag: "timeoutInterval", name: "timeoutInterval", value: 5 },
            { tag: "maxNumberOfAttempts", name: "maxNumberOfAttempts", value: 1 },
            { tag: "forcePost", name: "forcePost", value: true },
            { tag: "issueAuthenticationChallenge", name: "issueAuthenticationChallenge", value: false },
        ]
    }

    function test_scalarSetters(data) {
        const configuration = createTemporaryObject(configurationComponent, this)
        configuration[data.name] = configuration[data.name]
        compare(configuration.log, [], "the current value emits nothing")
        configuration[data.name] = data.value
        configuration[data.name] = data.value
        compare(configuration[data.name], data.value)
        compare(configuration.log, [data.name])
    }

    function test_defaults() {
        const configuration = createTemporaryObject(configurationComponent, this)
        compare(configuration.timeoutInterval, 60)
        compare(configuration.maxNumberOfAttempts, 5)
        compare(configuration.forcePost, false)
        compare(configuration.issueAuthenticationChallenge, true)
        compare(configuration.userHeaders, {})
    }

    function test_userHeaders() {
        const configuration = createTemporaryObject(configurationComponent, this)
        configuration.userHeaders = { count: 5, secure: true, name: "x" }
        configuration.userHeaders = { count: 5, secure: true, name: "x" }
        compare(configuration.log, ["userHeaders", "userHeaders"])
        compare(configuration.userHeaders, { count: "5", secure: "true", name: "x" })
        configuration.userHeaders = {}
        compare(configuration.userHeaders, {})
    }

    function test_additionalUserAgentInfoIsProcessWide() {
        const first = createTemporaryObject(configurationComponent, this)
        const second = createTemporaryObject(configurationComponent, this)
        first.setAdditionalUserAgentInfo("Pallora tests")
        compare(second.additionalUserAgentInfo(), "Pallora tests")
        second.setAdditionalUserAgentInfo("")
        compare(first.additionalUserAgentInfo(), "")
    }

    function test_version() {
        let message = ""
        try {
            Qt.createQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nRequestConfiguration {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "RequestConfiguration is not a type")
        const progress = Qt.createQmlObject.bind(Qt)
        try {
            progress("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nNetworkRequestProgress {}", this)
            message = ""
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type NetworkRequestProgress is not creatable")
    }
}
