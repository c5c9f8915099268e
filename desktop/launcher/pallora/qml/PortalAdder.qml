import QtQuick 2.12
import Terrik.Corvala 1.0

// Adds a portal to the list after checking its REST interface: its self description, then its version.
// A user name and password go only to an https portal; an http portal asking for them fails.
Item {
    id: adder

    property var portalsList: null
    property bool ignoreSslErrors: false
    property string username
    property string password
    readonly property bool busy: selfRequest.busy || versionRequest.busy
    property string portalUrl
    property var selfInfo: null

    signal added(int index)
    signal failed(string message)
    signal credentialsRequired()

    function isHttps(url) {
        return /^https:\/\//i.test(url)
    }

    function add(url) {
        portalUrl = String(url).trim()
        if (portalsList.find(portalUrl) >= 0) {
            failed(qsTr("Portal with the same URL has already been added"))
            return
        }
        selfRequest.url = portalUrl + "/sharing/rest/portals/self"
        selfRequest.ignoreSslErrors = ignoreSslErrors
        var secure = isHttps(portalUrl)
        selfRequest.user = secure ? username : ""
        selfRequest.password = secure ? password : ""
        selfRequest.busy = true
        selfRequest.send({ f: "pjson" })
    }

    function versionNumberAccepted(answer) {
        if (!answer || answer.currentVersion === undefined) {
            console.log("No currentVersion in the answer of", versionRequest.url)
            return
        }
        if (!portalsList.isSupportedVersion(answer.currentVersion)) {
            failed(qsTr("Pallora requires Portal for Terrik 10.4 or later"))
            return
        }
        var info = selfInfo || {}
        var name = info.name ? String(info.name) : qsTr("%1 (%2)").arg(info.portalName || "").arg(portalUrl)
        var index = portalsList.append({ url: portalUrl, name: name, ignoreSslErrors: ignoreSslErrors,
                                         isPortal: info.isPortal === true, supportsOAuth: info.supportsOAuth === true })
        username = ""
        password = ""
        added(index)
    }

    NetworkRequest {
        id: selfRequest

        property bool busy: false

        method: "POST"
        responseType: "json"
        onReadyStateChanged: {
            if (readyState !== NetworkRequest.ReadyStateComplete)
                return
            busy = false
            if (errorCode === 0 && status === 200) {
                adder.selfInfo = response
                versionRequest.url = adder.portalUrl + "/sharing/rest?f=json"
                versionRequest.ignoreSslErrors = adder.ignoreSslErrors
                versionRequest.busy = true
                versionRequest.send()
                infoRequest.url = adder.portalUrl + "/sharing/rest/info?f=json"
                infoRequest.ignoreSslErrors = adder.ignoreSslErrors
                infoRequest.send()
                return
            }
            // Authentication required: credentials only over https.
            if (errorCode === 204 && adder.isHttps(adder.portalUrl)) {
                adder.credentialsRequired()
                return
            }
            adder.failed(qsTr("%1 (%2)").arg(errorText).arg(errorCode))
        }
    }

    NetworkRequest {
        id: versionRequest

        property bool busy: false

        method: "GET"
        responseType: "json"
        onReadyStateChanged: {
            if (readyState !== NetworkRequest.ReadyStateComplete)
                return
            busy = false
            if (errorCode !== 0) {
                console.log("Version request failed:", errorText)
                return
            }
            adder.versionNumberAccepted(response)
        }
    }

    NetworkRequest {
        id: infoRequest

        method: "GET"
        responseType: "json"
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete)
                console.log("Portal info:", errorCode === 0 ? JSON.stringify(response) : errorText)
        }
    }
}
