import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Corvala 1.0

import "MakeRules.js" as Rules

// The item's running cloud builds, one record per platform build, asked again every 5 s while any
// runs; a cancelled record leaves the list.
Item {
    id: view

    property var portal
    property var appInfo
    property string baseUrl: ""
    property alias requeryInterval: liaison.autoRequeryInterval
    readonly property alias liaison: liaison
    readonly property string downloadSite: "https://install.pallora.example"
    readonly property string consoleSite: "https://build.pallora.example/console"

    signal goBack()

    function refresh() {
        if (appInfo && appInfo.itemId)
            liaison.getBuildStatusByItemId(appInfo.itemId);
    }

    function showBuilds(builds) {
        var records = [];
        for (var i = 0; i < builds.length; ++i) {
            var record = Rules.statusRecord(builds[i].platform, builds[i], builds[i].buildId);
            record.platformName = record.platformName + " [" + builds[i].buildId + "]";
            record.buildId = String(builds[i].buildId);
            records.push(record);
        }
        for (var j = 0; j < records.length; ++j) {
            if (j < buildModel.count)
                buildModel.set(j, records[j]);
            else
                buildModel.append(records[j]);
        }
        while (buildModel.count > records.length)
            buildModel.remove(buildModel.count - 1);
    }

    function cancelBuild(index, id, platform) {
        var token = portal && portal.token ? String(portal.token) : "";
        var portalUrl = portal && portal.portalUrl ? String(portal.portalUrl) : "";
        cancelRequest.open("GET", baseUrl + "/cancel");
        cancelRequest.send({ appBuildId: String(id), platforms: platform, token: token, portalUrl: portalUrl });
        if (index >= 0 && index < buildModel.count)
            buildModel.remove(index);
    }

    StackView.onStatusChanged: {
        if (StackView.status === StackView.Active)
            refresh();
    }

    ListModel {
        id: buildModel
    }

    CloudMakeApiLiaison {
        id: liaison

        portal: view.portal
        baseUrl: view.baseUrl
        autoRequery: true
        autoRequeryInterval: 5000
        onBuildsInProgress: view.showBuilds(builds)
        onNoBuildsInProgress: buildModel.clear()
    }

    NetworkRequest {
        id: cancelRequest

        responseType: "json"
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete)
                console.log("Cancel answer:", cancelRequest.responseText);
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Button {
                text: qsTr("Go Back")
                onClicked: view.goBack()
            }

            Label {
                text: qsTr("Active Cloud Builds")
                font.pixelSize: 20
            }
        }

        CloudMakeDownloadText {
            Layout.fillWidth: true
            downloadSite: view.downloadSite
            consoleSite: view.consoleSite
        }

        GridView {
            objectName: "activeBuildsGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: width / 2
            cellHeight: 150
            model: buildModel
            delegate: CloudMakeBuildRecord {
                width: GridView.view.cellWidth - 8
                platform: model.platform
                platformName: model.platformName
                buildId: model.buildId
                status: model.status
                statusText: model.statusText
                icon: model.icon
                iconColor: model.color === "foreground" ? palette.windowText : model.color
                progress: model.progress
                estimatedTimeRemaining: model.estimatedTimeRemaining
                finishedTime: model.finishedTime
                message2: model.message2
                onCancelRequested: view.cancelBuild(index, buildId, platform)
            }
        }
    }
}
