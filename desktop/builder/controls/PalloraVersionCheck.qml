import QtQuick 2.12
import Terrik.Corvala 1.0

import "../Private/deployment.js" as Deployment

// Asks the documentation site for the published releases and reports the first one newer than ours.
NetworkRequest {
    id: check

    readonly property string documentationUrl: Deployment.value(Corvala, "documentationUrl", "https://docs.pallora.example")
    property string updateVersion
    property var updateVersionInfo: null
    property url updateLink: documentationUrl + "/en/pallora/download/"

    signal newVersionAvailable(var versionInfo)

    url: documentationUrl + "/en/pallora/versions.json"
    method: "POST"
    responseType: "json"

    function platformKey() {
        switch (Qt.platform.os) {
        case "osx":
            return "mac"
        case "windows":
            return "windows86"
        case "linux":
        case "unix":
            return "linux"
        default:
            return ""
        }
    }

    function checkVersion(versionInfo) {
        var key = platformKey()
        if (key === "" || !versionInfo || typeof versionInfo !== "object")
            return
        var secured = versionInfo.secured
        var platform = secured && typeof secured === "object" ? secured[key] : null
        var versions = platform && typeof platform === "object" ? platform.versions : null
        if (!versions || typeof versions !== "object")
            return
        var current = typeof productVersion !== "undefined" ? String(productVersion) : "0"
        for (var version in versions) {
            if (isNewer(version, current)) {
                updateVersion = version
                updateVersionInfo = versions[version]
                newVersionAvailable(versions[version])
                return
            }
        }
    }

    // Major and minor numbers only: 3.3 is newer than 3.2.79, 3.2.100 is not.
    function isNewer(versionKey, appVersion) {
        var key = String(versionKey).split(".").concat(["0", "0"]).map(Number)
        var app = String(appVersion).split(".").concat(["0", "0"]).map(Number)
        for (var i = 0; i < 2; ++i) {
            if (key[i] < app[i])
                return false
            if (key[i] > app[i])
                return true
        }
        return false
    }

    onReadyStateChanged: {
        if (readyState === NetworkRequest.ReadyStateComplete && status === 200)
            checkVersion(response)
    }
}
