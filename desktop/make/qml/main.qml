import QtQuick 2.15
import QtQuick.Controls 2.15
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallbuild 1.0

import "MakeRules.js" as Rules
import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The build tool's window: the method chooser first, the Local and Cloud Make views pushed on it. A
// silent build shows nothing; the Local Make view runs it as soon as the window is initialised.
AppWindow {
    id: app

    readonly property string toolName: qsTr("Make")
    property var devicesTypes: []
    readonly property bool deviceAny: devicesTypes.length === 0
    readonly property bool deviceDesktop: deviceAny || devicesTypes.indexOf("desktop") >= 0
    readonly property bool deviceMobile: deviceAny || devicesTypes.indexOf("tablet") >= 0
                                         || devicesTypes.indexOf("phone") >= 0
    property bool deviceInfoAvailable: false
    property bool windowInitialized: false
    property bool appUsesRuntime: false
    // The cloud build service: the stored address wins over the deployment's.
    readonly property string cloudServiceAddress: String(Corvala.settings.value("CloudMake/serviceUrl", "")
                                                         || Deployment.value(Corvala, "cloudBuildServiceUrl", ""))
    property bool enableUWP: Corvala.settings.boolValue("Pallbuild/enableUWP", false)

    width: 960
    height: 680
    minimumWidth: 800
    minimumHeight: 600
    title: "Pallora " + toolName

    onAppWindowInitialized: windowInitialized = true

    appButtons.sourceComponent: ToolButton {
        objectName: "helpButton"
        text: "?"
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Help")
        onClicked: helpDialog.open()
    }

    ToolHelpDialog {
        id: helpDialog

        title: qsTr("Make Help")
        toolInfoText: app.currentInfoText
    }

    Connections {
        target: app.appInfo

        function onPathChanged() {
            app.deviceInfoAvailable = true;
            var types = app.appInfo.json.devicesTypes;
            app.devicesTypes = Array.isArray(types) ? types : [];
            var runtime = Number(app.appInfo.json.terrikRuntime);
            if (runtime > 0)
                app.appUsesRuntime = true;
        }
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: chooser
    }

    ChooseMethodView {
        id: chooser

        objectName: "chooseMethodView"
        portal: app.portal
        appInfo: app.appInfo
        statusBaseUrl: app.cloudServiceAddress.length ? app.cloudServiceAddress + "/3.0/api" : ""
        onLocalMakeRequested: stack.push(localMake)
        onCloudMakeRequested: {}
        onManageActiveBuilds: {}
    }

    LocalMake {
        id: localMake

        objectName: "localMake"
        visible: false
        appFolder: app.appFolder
        appInfo: app.appInfo
        deviceDesktop: app.deviceDesktop
        deviceMobile: app.deviceMobile
        onGoBack: stack.pop()
    }

    Connections {
        target: app

        function onAppWindowInitialized() {
            localMake.applyCommandLine();
        }
    }
}
