import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "TerrikRuntimeEnvironment"

    QtObject {
        id: owner
    }

    function test_version() {
        compare(TerrikRuntimeEnvironment.version, "100.4.0.2207")
        compare(TerrikRuntimeEnvironment.objectType, "TerrikRuntimeEnvironment")
    }

    function test_createObject() {
        const query = TerrikRuntimeEnvironment.createObject("QueryParameters",
                                                            { whereClause: "1=1", maxFeatures: 5, nosuch: 1 })
        compare(query.objectType, "QueryParameters")
        compare(query.whereClause, "1=1")
        compare(query.maxFeatures, 5)

        const point = TerrikRuntimeEnvironment.createObject("Point", { x: 1, y: 2 })
        compare([point.x, point.y], [1, 2])
        verify(isNaN(TerrikRuntimeEnvironment.createObject("Point", 5).x))
        verify(isNaN(TerrikRuntimeEnvironment.createObject("Point").x))

        const child = TerrikRuntimeEnvironment.createObject("OrderBy", { fieldName: "NAME" }, owner)
        compare(child.fieldName, "NAME")
        compare(TerrikRuntimeEnvironment.createObject("Nope"), null)
        compare(TerrikRuntimeEnvironment.createObject("AuthenticationChallenge"), null)
        child.destroy()
    }

    function test_createdListProperty() {
        const a = TerrikRuntimeEnvironment.createObject("OrderBy", { fieldName: "A" })
        const b = TerrikRuntimeEnvironment.createObject("OrderBy", { fieldName: "B" })
        const query = TerrikRuntimeEnvironment.createObject("QueryParameters", { orderByFields: [a, 3, b] })
        compare(query.orderByFields.length, 2)
        compare(query.orderByFields[1].fieldName, "B")
    }

    function test_globalRequestConfiguration() {
        const spy = createTemporaryObject(spyComponent, this, { signalName: "globalRequestConfigurationChanged" })
        compare(TerrikRuntimeEnvironment.globalRequestConfiguration, null)
        TerrikRuntimeEnvironment.globalRequestConfiguration = null
        compare(TerrikRuntimeEnvironment.globalRequestConfiguration, null)

        const configuration = createTemporaryObject(configurationComponent, this)
        TerrikRuntimeEnvironment.globalRequestConfiguration = configuration
        const first = TerrikRuntimeEnvironment.globalRequestConfiguration
        const second = TerrikRuntimeEnvironment.globalRequestConfiguration
        verify(first !== second)
        configuration.timeoutInterval = 7
        compare(first.timeoutInterval, 7)
        second.forcePost = true
        compare(configuration.forcePost, true)

        TerrikRuntimeEnvironment.globalRequestConfiguration = null
        compare(TerrikRuntimeEnvironment.globalRequestConfiguration.timeoutInterval, 7, "null changes nothing")
        compare(spy.count, 0)
    }

    function test_notCreatable() {
        let message = ""
        try {
            Qt.createQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nTerrikRuntimeEnvironment {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "Element is not creatable.")
    }

    Component {
        id: configurationComponent
        RequestConfiguration {}
    }

    Component {
        id: spyComponent
        SignalSpy { target: TerrikRuntimeEnvironment }
    }
}
