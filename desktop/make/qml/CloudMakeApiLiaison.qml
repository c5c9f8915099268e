import QtQuick 2.15
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "MakeRules.js" as Rules
import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// Asks the cloud build service which builds of an item run, and keeps asking while they do. Only the
// portal's token is read.
Item {
    id: liaison

    property var portal
    // The base the window hands in; a stored "CloudMake/serviceUrl" wins over it.
    property string baseUrl: ""
    property bool busy: false
    property bool autoRequery: false
    property int autoRequeryInterval: 8000
    property string itemId: ""
    readonly property alias requerying: requeryTimer.running

    signal buildsInProgress(var builds)
    signal noBuildsInProgress()
    signal requestError(var error)

    function getBuildStatusByItemId(id) {
        itemId = id;
        sendStatusQuery();
        if (autoRequery && !requeryTimer.running)
            requeryTimer.start();
    }

    // Read at every query, so a URL stored in the Cloud Make settings applies at once; without one and
    // without a base handed in, the service's own address with the status queries' fixed version.
    function serviceBase() {
        var stored = String(Corvala.settings.value("CloudMake/serviceUrl", "") || "");
        if (stored.length)
            return stored;
        if (baseUrl.length)
            return baseUrl;
        var address = String(Deployment.value(Corvala, "cloudBuildServiceUrl", ""));
        return address.length ? address + "/3.0/api" : "";
    }

    function sendStatusQuery() {
        busy = true;
        var token = portal && portal.token ? String(portal.token) : "";
        var url = serviceBase() + "/status?token=" + encodeURIComponent(token) + "&itemId="
                  + encodeURIComponent(itemId) + "&f=pjson";
        statusRequest.open("GET", url);
        statusRequest.send();
    }

    function answered() {
        if (statusRequest.errorCode !== 0) {
            requeryTimer.stop();
            requestError({ errorCode: statusRequest.errorCode, errorMessage: statusRequest.errorText });
            return;
        }
        busy = false;
        var builds = Rules.buildsInProgress(statusRequest.response);
        if (builds.length > 0) {
            buildsInProgress(builds);
        } else {
            requeryTimer.stop();
            noBuildsInProgress();
        }
    }

    NetworkRequest {
        id: statusRequest

        responseType: "json"
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete)
                liaison.answered();
        }
    }

    Timer {
        id: requeryTimer

        interval: liaison.autoRequeryInterval
        repeat: true
        onTriggered: liaison.sendStatusQuery()
    }
}
