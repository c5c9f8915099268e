import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "MakeRules.js" as Rules

// Cloud Make's second step: the analysis of the app and the chosen targets, then, once the build is
// requested, the status of each platform build until all are done.
Item {
    id: view

    property var portal
    property var appInfo
    property string appFolderPath: ""
    property string baseUrl: ""
    property var platforms: []
    property string notifications: "normal"
    property int pollInterval: 5000
    // Signing values and passwords of the Cloud Make view.
    property var signing: ({})
    readonly property string uploadPrefix: Qt.platform.os === "windows" ? "file:///" : "file://"
    readonly property string downloadSite: "https://install.pallora.example"
    readonly property string consoleSite: "https://build.pallora.example/console"

    property bool canProceedWithBuild: true
    property bool showingBuild: false
    property bool requestSent: false
    property bool requestFailed: false
    property string errorNotice: ""
    property var buildId: null
    property bool buildComplete: false
    property bool statusQueryBusy: false
    property bool serviceChecked: false
    readonly property bool certificateDialogOpen: certificateDialog.visible
    readonly property alias polling: pollTimer.running

    signal goBack()

    function context() {
        var c = {};
        for (var key in signing)
            c[key] = signing[key];
        c.token = portal && portal.token ? String(portal.token) : "";
        c.email = portal && portal.user && portal.user.email ? String(portal.user.email) : "";
        c.username = portal && portal.user && portal.user.username ? String(portal.user.username) : "";
        c.portalUrl = portal && portal.portalUrl ? String(portal.portalUrl) : "";
        c.itemId = appInfo && appInfo.itemId ? String(appInfo.itemId) : "";
        c.appJson = appInfo ? appInfo.json : {};
        c.platforms = platforms;
        c.notifications = notifications;
        c.buildNum = typeof buildNum !== "undefined" ? buildNum : "";
        c.uploadPrefix = uploadPrefix;
        return c;
    }

    function analyse() {
        analysisModel.clear();
        var records = Rules.analysisRecords(context());
        for (var i = 0; i < records.length; ++i)
            analysisModel.append(records[i]);
        canProceedWithBuild = Rules.canProceed(records);
    }

    function analysisMessages() {
        var messages = [];
        for (var i = 0; i < analysisModel.count; ++i)
            messages.push(analysisModel.get(i).message1);
        return messages;
    }

    function addRecord(message1) {
        analysisModel.append(Rules.analysisRecord("check", "green", message1));
    }

    function sendBuildRequest() {
        showingBuild = true;
        requestFailed = false;
        errorNotice = "";
        if (!portal || !portal.signedIn) {
            if (portal && portal.signIn)
                portal.signIn();
            return;
        }
        buildRequest.uploadPrefix = uploadPrefix;
        buildRequest.open("POST", baseUrl + "/buildrequest");
        buildRequest.send(Rules.buildRequestFields(context()));
    }

    // An answer of the build request or of a status query.
    function judge(answer, errorCode, errorText) {
        var judged = Rules.judgeBuildAnswer(answer, errorCode, errorText);
        if (judged.result === "sent") {
            requestSent = true;
            if (buildId === null)
                buildId = judged.buildId;
            if (!notified) {
                notified = true;
                addRecord(qsTr("You will be notified at <b> %1</b> when your installation files are available.")
                          .arg(Rules.escapeXml(judged.email)));
            }
            notifyBuildProgress(answer.statusInfo);
        } else {
            requestFailed = true;
            errorNotice = judged.message;
        }
    }
    property bool notified: false

    function buildRequestAnswered() {
        addRecord(qsTr("Build request sent"));
        if (certificateDialog.visible)
            return;
        judge(buildRequest.response, buildRequest.errorCode, buildRequest.errorText);
    }

    function notifyBuildProgress(statusInfo) {
        var records = Rules.statusRecords(statusInfo, buildId);
        for (var i = 0; i < records.length; ++i) {
            records[i].buildId = String(records[i].buildId);
            if (i < buildModel.count)
                buildModel.set(i, records[i]);
            else
                buildModel.append(records[i]);
        }
        while (buildModel.count > records.length)
            buildModel.remove(buildModel.count - 1);
    }

    function queryStatus() {
        if (statusQueryBusy || buildId === null || buildComplete || !showingBuild)
            return;
        statusQueryBusy = true;
        var c = context();
        statusRequest.open("GET", baseUrl + "/status");
        statusRequest.send({ appBuildId: String(buildId), portalUrl: c.portalUrl, token: c.token, f: "json" });
    }

    function statusAnswered() {
        statusQueryBusy = false;
        if (statusRequest.errorCode === 0) {
            var answer = statusRequest.response;
            var info = answer && typeof answer === "object" ? answer.statusInfo : undefined;
            notifyBuildProgress(info);
            if (info !== undefined && Rules.buildComplete(info))
                buildComplete = true;
        }
        judge(statusRequest.response, statusRequest.errorCode, statusRequest.errorText);
    }

    function cancelBuild(id, platform) {
        var c = context();
        cancelRequest.open("GET", baseUrl + "/cancel");
        cancelRequest.send({ appBuildId: String(id), platforms: platform, token: c.token, portalUrl: c.portalUrl });
    }

    function openLink(link, second) {
        var tool = second ? Rules.toolLink(link, appFolderPath, typeof toolsPath !== "undefined" ? toolsPath : "")
                          : null;
        if (tool)
            Pallforge.run(tool.program, tool.arguments);
        else
            Qt.openUrlExternally(link);
    }

    function showCertificateDialog(errors) {
        certificateDialog.text = Rules.certificateText(errors);
        certificateDialog.open();
    }

    StackView.onStatusChanged: {
        if (StackView.status === StackView.Active && !showingBuild)
            analyse();
    }

    ListModel {
        id: analysisModel
    }

    ListModel {
        id: buildModel
    }

    NetworkRequest {
        id: buildRequest

        responseType: "json"
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete)
                view.buildRequestAnswered();
        }
        onSslErrors: view.showCertificateDialog(errors)
    }

    NetworkRequest {
        id: statusRequest

        responseType: "json"
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete)
                view.statusAnswered();
        }
        onSslErrors: view.showCertificateDialog(errors)
    }

    NetworkRequest {
        id: cancelRequest

        responseType: "json"
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete)
                console.log("Cancel answer:", cancelRequest.responseText);
        }
    }

    // Asked only after "Proceed": the service's version, with this request's TLS errors ignored.
    NetworkRequest {
        id: versionRequest

        responseType: "json"
        ignoreSslErrors: true
        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete && response && response.ostrel === true)
                view.serviceChecked = true;
        }
    }

    Timer {
        id: pollTimer

        interval: view.pollInterval
        repeat: true
        running: view.buildId !== null && !view.buildComplete && view.showingBuild
        onTriggered: view.queryStatus()
    }

    CertificateDialog {
        id: certificateDialog

        onAccepted: {
            versionRequest.open("GET", view.baseUrl + "/version");
            versionRequest.send();
        }
        onRejected: view.goBack()
    }

    ColumnLayout {
        objectName: "analysisDisplay"
        anchors.fill: parent
        anchors.margins: 16
        visible: !view.showingBuild
        spacing: 12

        RowLayout {
            Button {
                text: qsTr("Go Back")
                onClicked: view.goBack()
            }

            Label {
                text: qsTr("Analysis Result")
                font.pixelSize: 20
            }
        }

        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: qsTr("You are almost there. Please review analysis results below. You may continue with a cloud make regardless of warnings.")
        }

        ListView {
            objectName: "analysisList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: analysisModel
            delegate: CloudMakeAnalysisRecord {
                width: ListView.view.width
                icon: model.icon
                iconColor: model.color
                message1: model.message1
                message2: model.message2
                onLinkActivated: view.openLink(link, second)
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight

            Button {
                text: qsTr("Cancel")
                onClicked: view.goBack()
            }

            Button {
                objectName: "requestBuildButton"
                text: qsTr("Request Build")
                enabled: view.canProceedWithBuild
                onClicked: view.sendBuildRequest()
            }
        }
    }

    ColumnLayout {
        objectName: "buildDisplay"
        anchors.fill: parent
        anchors.margins: 16
        visible: view.showingBuild
        spacing: 12

        Label {
            text: qsTr("Build Status")
            font.pixelSize: 20
        }

        CloudMakeDownloadText {
            Layout.fillWidth: true
            downloadSite: view.downloadSite
            consoleSite: view.consoleSite
        }

        GridView {
            objectName: "buildGrid"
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
                onCancelRequested: view.cancelBuild(buildId, platform)
            }
        }

        Rectangle {
            objectName: "errorNotice"
            Layout.fillWidth: true
            visible: view.errorNotice.length > 0
            implicitHeight: noticeRow.implicitHeight + 16
            color: "#FF6D3B"

            RowLayout {
                id: noticeRow

                anchors.fill: parent
                anchors.margins: 8

                Label {
                    Layout.fillWidth: true
                    text: view.errorNotice
                    color: "white"
                    wrapMode: Text.WordWrap
                }

                ToolButton {
                    text: "\u2716"
                    onClicked: view.errorNotice = ""
                }
            }
        }

        Button {
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: Qt.quit()
        }
    }
}
