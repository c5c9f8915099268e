import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.3 as FileDialogs
import Terrik.Corvala 1.0

import "LocalTargets.js" as Targets
import Terrik.Pallforge.Controls 1.0

// Local Make: the configuration view, the command line, the build log and the result. The pipeline
// (LocalMakePipeline) builds what is configured here. One instance lives for the window's life; a
// silent build runs without a window and ends the process with its result.
Item {
    id: localMake

    property var appFolder
    property var appInfo
    property bool deviceDesktop: true
    property bool deviceMobile: true
    property bool appUsesRuntime: false
    property bool enableUWP: false
    property bool backVisible: true

    // Command line and configuration, kept by the pipeline that builds it.
    property alias silentBuild: pipeline.silentBuild
    property bool invalidTarget: false
    property alias selectedTarget: pipeline.selectedTarget
    property alias targetFolder: pipeline.targetFolder
    property alias qmakePathOverride: pipeline.qmakePathOverride
    property alias ndkPathOverride: pipeline.ndkPathOverride
    property alias releaseType: pipeline.releaseType
    property alias outputType: pipeline.outputType
    property alias signing: pipeline.signing

    readonly property alias pipeline: pipeline
    property bool logVisible: false
    property bool resultVisible: false
    property bool resultSuccess: false
    property string resultTitle: ""
    property string resultText: ""

    readonly property string hostName: pipeline.hostName

    signal goBack()
    signal buildComplete(var info)
    signal reset()

    // Signing from "appinfo.user"; command-line values replace these, passwords live in `signing`.
    property bool androidSignOn: false
    property alias windowsSignOn: pipeline.windowsSignOn
    property alias uwpSignOn: pipeline.uwpSignOn
    property var userSigning: ({})

    property string qmakeIndicatorPath: ""
    property string ifwIndicatorPath: String(Corvala.settings.value("IFW/installPath", "") || "")
    readonly property string selectedQmakeLabel: {
        var row = Targets.find(selectedTarget);
        return row ? row.qmakeLabel : "";
    }
    readonly property bool canStart: {
        if (!selectedTarget.length || !targetFolder.length || invalidTarget)
            return false;
        if (outputType !== "build")
            return true;
        var android = [ "android", "androidarmv8", "androidx86" ].indexOf(selectedTarget) >= 0;
        if (android && androidSignOn && passwordsMissing("android"))
            return false;
        var windows = selectedTarget === "win32" || selectedTarget === "win64";
        if (windows && windowsSignOn && passwordsMissing("windows"))
            return false;
        return true;
    }

    function rowShown(row) {
        return !row.shownBy.length || Corvala.settings.boolValue(row.shownBy, false);
    }

    function rowEnabled(row) {
        if (!hostCan(row.needs))
            return false;
        if (row.signing === "uwp" && appUsesRuntime && !enableUWP)
            return false;
        return row.mobile ? deviceMobile : deviceDesktop;
    }

    function chooseTarget(value) {
        selectedTarget = value;
        refreshIndicators();
    }

    function refreshIndicators() {
        var target = Targets.find(selectedTarget);
        qmakeIndicatorPath = target && selectedTarget !== "iossim" ? pipeline.storedQmakePath(target.key) : "";
        ifwIndicatorPath = String(Corvala.settings.value("IFW/installPath", "") || "");
    }

    function signingOn(kind) {
        switch (kind) {
        case "android": return androidSignOn;
        case "windows": return windowsSignOn;
        case "uwp": return uwpSignOn;
        }
        return false;
    }

    function passwordsMissing(kind) {
        switch (kind) {
        case "android": return !String(signing.storepass || "").length || !String(signing.keypass || "").length;
        case "windows": return !String(signing.wincertpass || "").length;
        case "uwp": return !String(signing.uwpcertpass || "").length;
        }
        return false;
    }

    function passwordKeys(kind) {
        switch (kind) {
        case "android": return [ "storepass", "keypass" ];
        case "windows": return [ "wincertpass" ];
        case "uwp": return [ "uwpcertpass" ];
        }
        return [];
    }

    function setPassword(kind, index, text) {
        var next = {};
        for (var key in signing)
            next[key] = signing[key];
        next[passwordKeys(kind)[index]] = text;
        signing = next;
    }

    function openSigning(kind, anchorItem) {
        var labels = {
            android: [ qsTr("Android KeyStore Password"), qsTr("Android Key Password") ],
            windows: [ qsTr("Windows Certificate Password") ],
            uwp: [ qsTr("Universal Platform Certificate Password") ]
        };
        var keys = passwordKeys(kind);
        signingPopup.kind = kind;
        signingPopup.labels = labels[kind] || [];
        signingPopup.passwords = keys.map(function (key) { return signing[key] || ""; });
        signingPopup.parent = anchorItem;
        signingPopup.y = anchorItem.height;
        signingPopup.open();
    }

    // The signing values of "appinfo.user", read whenever the app folder changes until the command
    // line is applied (so a silent build reads them too, and its options win).
    property bool commandLineApplied: false

    function readUserSigning() {
        if ((commandLineApplied && silentBuild) || !appFolder || !appFolder.path
                || !appFolder.fileExists("appinfo.user"))
            return;
        var user = appFolder.settingsFile("appinfo.user");
        var text = function (key) { return String(user.value(key, "") || ""); };
        androidSignOn = user.boolValue("Android/signApk", false);
        windowsSignOn = user.boolValue("Windows/signApp", false);
        uwpSignOn = user.boolValue("UWP/signPackage", false);
        userSigning = {
            wincertpath: text("Windows/certificate"),
            iosprovisioningprofile: text("IOS/provisioningProfile"),
            identity: text("IOS/codeSignIdentity"),
            iosteamid: text("IOS/teamId"),
            iosdistributionmethod: text("IOS/distributionMethod"),
            uwpcertpath: text("UWP/certPath"),
            uwppublisherid: text("UWP/publisherId"),
            macidentity: text("MacOS/codeSignIdentity")
        };
        var next = {};
        for (var given in signing)
            next[given] = signing[given];
        for (var key in userSigning) {
            if (userSigning[key].length)
                next[key] = userSigning[key];
        }
        if (!uwpSignOn)
            delete next.uwpcertpass;
        signing = next;
    }

    Connections {
        target: localMake.appFolder
        ignoreUnknownSignals: true

        function onPathChanged() {
            localMake.readUserSigning();
        }
    }

    onAppFolderChanged: readUserSigning()

    function start() {
        if (!canStart)
            return;
        if (outputType === "build") {
            showLog();
            pipeline.buildApp();
        } else {
            pipeline.createProject(true);
        }
    }

    function fileUrl(path) {
        return "file://" + encodeURI(path).replace(/#/g, "%23").replace(/\?/g, "%3F");
    }

    function hostCan(capability) {
        switch (capability) {
        case "win32": return hostName === "windows" && !pipeline.pallbuild.isWin64Host();
        case "win64": return pipeline.pallbuild.isWin64Host();
        case "uwp": return hostName === "windows";
        case "macos":
        case "ios": return hostName === "osx";
        case "iossim": return false;
        case "linux": return hostName === "linux";
        case "android": return true;
        }
        return false;
    }

    function fallbackQmakePath(key) {
        return pipeline.fallbackQmakePath(key);
    }

    function invalidTargetText(value) {
        if (value === "win32" && pipeline.pallbuild.isWin64Host())
            return "32bit windows apps cannot be built with 64bit Windows Pallora build";
        if (value === "win64" && hostName === "windows")
            return "64bit windows apps can be built only with 64bit windows Pallora build";
        if (value === "iossim")
            return "iOS Simulator build is not supported";
        return value + " apps cannot be built on " + hostName;
    }

    function showLog() {
        logVisible = true;
    }

    function showResult(success, title, text) {
        resultSuccess = success;
        resultTitle = title;
        resultText = text || "";
        resultVisible = true;
    }

    // Command line ----------------------------------------------------------------------------------
    function applyCommandLine() {
        var options = typeof commandLine !== "undefined" && commandLine && commandLine.options
                      ? commandLine.options : {};
        // Keys come sorted: the silent option is read first wherever it stood.
        silentBuild = options.s !== undefined || options.silent !== undefined;
        var value = function (shortName, longName) {
            if (options[shortName] !== undefined)
                return String(options[shortName]);
            if (longName && options[longName] !== undefined)
                return String(options[longName]);
            return undefined;
        };
        var targetValue = value("p", "targetplatform");
        var output = value("o", "output");
        if (output !== undefined)
            targetFolder = output.replace(/\\/g, "/").replace(/\/+$/, "");
        var qmake = value("q", "qmakePath");
        if (qmake !== undefined)
            qmakePathOverride = qmake;
        var ndk = value("ndkPath");
        if (ndk !== undefined)
            ndkPathOverride = ndk;
        var release = value("t", "releasetype");
        if (release !== undefined)
            releaseType = release;
        var keys = [ ["i", "identity"], ["f", "iosprovisioningprofile"], ["g", "iosteamid"],
                     ["n", "iosdistributionmethod"], ["k", "keystore"], ["r", "storepass"], ["a", "alias"],
                     ["d", "keypass"], ["c", "uwpcertpath"], ["w", "uwpcertpass"], ["l", "uwppublishername"],
                     ["j", "uwppublisherid"], ["m", "macidentity"], ["b", "wincertpath"], ["e", "wincertpass"] ];
        var given = {};
        for (var k = 0; k < keys.length; ++k) {
            var v = value(keys[k][0], keys[k][1]);
            if (v !== undefined)
                given[keys[k][1]] = v;
        }
        commandLineApplied = true;
        var merged = {};
        for (var s in signing)
            merged[s] = signing[s];
        for (var g in given)
            merged[g] = given[g];
        signing = merged;
        if (given.uwpcertpath !== undefined)
            uwpSignOn = true;
        if (given.wincertpath !== undefined)
            windowsSignOn = true;

        if (targetValue !== undefined && targetValue !== "") {
            var target = Targets.find(targetValue);
            if (!target) {
                pipeline.logFile("Unknown Target Platform");
                pipeline.saveLogFile();
                pipeline.exitApp(1);
                return;
            }
            if (!hostCan(target.needs)) {
                invalidTarget = true;
                var text = invalidTargetText(targetValue);
                pipeline.logFile(text);
                pipeline.saveLogFile();
                if (silentBuild)
                    pipeline.exitApp(1);
                else
                    showResult(false, qsTr("Invalid Target"), text);
                return;
            }
            selectedTarget = targetValue;
        } else {
            selectedTarget = defaultTarget();
        }
        refreshIndicators();

        if (silentBuild) {
            outputType = "build";
            pipeline.buildApp();
        }
    }

    // The view's own choice for this host and the app's device types.
    function defaultTarget() {
        if (hostName === "linux" && deviceDesktop)
            return "linux64";
        if (hostName === "windows" && deviceDesktop && pipeline.pallbuild.isWin64Host())
            return "win64";
        if (hostName === "osx" && deviceDesktop)
            return "macos";
        return "";
    }

    onBuildComplete: showResult(info.success, info.success ? qsTr("Build success!") : qsTr("Build failed"),
                                info.message)
    onReset: {
        pipeline.buildLog = "";
        logVisible = false;
        resultVisible = false;
    }

    LocalMakePipeline {
        id: pipeline

        appFolder: localMake.appFolder
        appInfo: localMake.appInfo
        onLogShown: localMake.showLog()
        onResultShown: localMake.showResult(success, title, text)
        onResultHidden: localMake.resultVisible = false
        onOverwriteAsked: overwriteDialog.open()
        onBuildComplete: localMake.buildComplete(info)
    }

    Dialog {
        id: overwriteDialog

        title: qsTr("Overwrite Project folder?")
        standardButtons: Dialog.Yes | Dialog.No
        modal: true
        anchors.centerIn: parent

        Label {
            text: qsTr("Project folder already exists. Would you like to overwrite it?")
        }

        onAccepted: {
            pipeline.removeProject();
            if (localMake.outputType === "build")
                pipeline.buildApp();
            else
                pipeline.createProject(true);
        }
        onRejected: localMake.reset()
    }

    // The view: targets, output, tool paths, then the build log and the result. -------------------
    LocalMakeSettingsDialog {
        id: settingsDialog

        host: localMake
        onStored: localMake.refreshIndicators()
    }

    property alias settingsDialog: settingsDialog

    SigningPopup {
        id: signingPopup

        property string kind: ""

        objectName: "localSigningPopup"
        onPasswordEdited: localMake.setPassword(kind, index, text)
    }

    FileDialogs.FileDialog {
        id: outputDialog

        title: qsTr("Select App Project Output Folder")
        selectFolder: true
        onAccepted: localMake.targetFolder = Corvala.urlInfo(fileUrl).localFile
    }

    ColumnLayout {
        objectName: "configuration"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        visible: !localMake.logVisible && !localMake.resultVisible

        RowLayout {
            Layout.fillWidth: true

            Button {
                objectName: "backButton"
                visible: localMake.backVisible
                enabled: !localMake.logVisible
                text: qsTr("Go Back")
                onClicked: localMake.goBack()
            }

            Label {
                Layout.fillWidth: true
                text: qsTr("Local Make configuration")
                font.pixelSize: 20
            }

            ToolButton {
                objectName: "localSettingsButton"
                text: "\u2699"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Local Make Settings")
                onClicked: {
                    settingsDialog.refresh();
                    settingsDialog.open();
                }
            }
        }

        Label {
            text: qsTr("Select target platform")
        }

        GridLayout {
            columns: 4
            columnSpacing: 24

            Repeater {
                model: [ "Android", "Apple", "Windows", "Linux" ]

                delegate: ColumnLayout {
                    Layout.alignment: Qt.AlignTop

                    property string group: modelData

                    Label {
                        text: group
                        font.bold: true
                    }

                    Repeater {
                        model: Targets.groupRows(group)

                        delegate: PlatformSelectorRadioButton {
                            id: localSelector

                            objectName: "target_" + modelData.value
                            text: modelData.label
                            platformName: modelData.value
                            qmakeKey: modelData.key
                            qmakeLabel: modelData.qmakeLabel
                            beta: modelData.signing === "uwp"
                            visible: localMake.rowShown(modelData)
                            buttonEnabled: localMake.rowEnabled(modelData)
                            checked: localMake.selectedTarget === modelData.value
                            signingOn: localMake.signingOn(modelData.signing)
                            passwordsMissing: localMake.passwordsMissing(modelData.signing)
                            onCheckedChanged: {
                                if (checked && localMake.selectedTarget !== modelData.value)
                                    localMake.chooseTarget(modelData.value);
                            }
                            onKeyClicked: localMake.openSigning(modelData.signing, localSelector)
                        }
                    }
                }
            }
        }

        RowLayout {
            Label {
                text: qsTr("Output type")
            }

            RadioButton {
                objectName: "outputBuild"
                text: qsTr("Build")
                checked: localMake.outputType === "build"
                onToggled: localMake.outputType = "build"
            }

            RadioButton {
                objectName: "outputCreate"
                text: qsTr("Create project")
                checked: localMake.outputType === "create"
                onToggled: localMake.outputType = "create"
            }
        }

        RowLayout {
            Label {
                text: qsTr("Output folder")
            }

            ThemeTextField {
                objectName: "outputFolderField"
                Layout.fillWidth: true
                text: localMake.targetFolder
                selectByMouse: true
                onTextEdited: localMake.targetFolder = text
            }

            Button {
                text: qsTr("Browse")
                onClicked: outputDialog.open()
            }
        }

        LocalMakePathIndicator {
            objectName: "qmakeIndicator"
            visible: localMake.selectedTarget.length > 0 && localMake.selectedQmakeLabel.length > 0
            label: localMake.selectedQmakeLabel
            path: localMake.qmakeIndicatorPath
            onSetPathClicked: {
                settingsDialog.refresh();
                settingsDialog.open();
            }
        }

        LocalMakePathIndicator {
            objectName: "ifwIndicator"
            visible: [ "linux64", "macos", "win32", "win64" ].indexOf(localMake.selectedTarget) >= 0
            label: qsTr("Qt IFW installation folder")
            path: localMake.ifwIndicatorPath
            onSetPathClicked: {
                settingsDialog.refresh();
                settingsDialog.open();
            }
        }

        Item {
            Layout.fillHeight: true
        }

        Button {
            objectName: "mainButton"
            Layout.alignment: Qt.AlignRight
            text: localMake.outputType === "build" ? qsTr("Build App") : qsTr("Create Project Files")
            enabled: localMake.canStart
            onClicked: localMake.start()
        }
    }

    ColumnLayout {
        objectName: "logView"
        anchors.fill: parent
        anchors.margins: 16
        visible: localMake.logVisible && !localMake.resultVisible

        RowLayout {
            BusyIndicator {
                running: parent.visible
            }

            Label {
                text: qsTr("Building %1").arg(localMake.appInfo ? localMake.appInfo.title : "")
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ThemeTextArea {
                id: logArea

                readOnly: true
                text: localMake.pipeline.buildLog
                font.family: "monospace"
                onTextChanged: cursorPosition = length
            }
        }
    }

    ColumnLayout {
        objectName: "resultView"
        anchors.centerIn: parent
        visible: localMake.resultVisible
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 96
            height: 96
            radius: 48
            color: "transparent"
            border.width: 4
            border.color: localMake.resultSuccess ? "green" : "red"

            Label {
                anchors.centerIn: parent
                text: localMake.resultSuccess ? "\u2714" : "\u2716"
                color: localMake.resultSuccess ? "green" : "red"
                font.pixelSize: 48
            }
        }

        Label {
            objectName: "resultTitle"
            Layout.alignment: Qt.AlignHCenter
            text: localMake.resultTitle
            font.pixelSize: 20
        }

        Label {
            objectName: "resultText"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 600
            visible: text.length > 0
            text: localMake.resultText
            wrapMode: Text.WordWrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter

            Button {
                objectName: "openResultButton"
                text: localMake.resultSuccess ? qsTr("Open output folder") : qsTr("Open log file")
                onClicked: Qt.openUrlExternally(localMake.fileUrl(localMake.resultSuccess
                                                                  ? localMake.targetFolder + "/Output"
                                                                  : localMake.pipeline.intermediatePath()))
            }

            Button {
                objectName: "makeAnotherButton"
                text: qsTr("Make another build")
                onClicked: localMake.reset()
            }

            Button {
                text: qsTr("Close")
                onClicked: Qt.quit()
            }
        }
    }
}
