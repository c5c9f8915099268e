import QtQuick 2.15
import Terrik.Corvala 1.0

import "MakeRules.js" as Rules

// Asks the cloud build service which builds of an item run, and keeps asking while they do. Only the
// portal's token is read.
Item {
    id: liaison

    property var portal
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

    function sendStatusQuery() {
        busy = true;
        var token = portal && portal.token ? String(portal.token) : "";
        var url = baseUrl + "/status?token=" + encodeURIComponent(token) + "&itemId="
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
