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
    // The cloud build service: a stored base URL wins; else the deployment's address with the
    // product version (build requests) or the fixed "3.0" (status queries).
    readonly property string cloudServiceAddress: String(Deployment.value(Corvala, "cloudBuildServiceUrl", ""))
    property string storedServiceUrl: String(Corvala.settings.value("CloudMake/serviceUrl", "") || "")
    readonly property string versionedBaseUrl: storedServiceUrl.length ? storedServiceUrl
        : cloudServiceAddress + "/" + (typeof productVersion !== "undefined" ? productVersion : "") + "/api"
    readonly property string statusBaseUrl: storedServiceUrl.length ? storedServiceUrl
                                                                    : cloudServiceAddress + "/3.0/api"

    function refreshServiceUrl() {
        storedServiceUrl = String(Corvala.settings.value("CloudMake/serviceUrl", "") || "");
    }

    // A stored legacy base gives way to the versioned one.
    function enterCloudMake() {
        if (storedServiceUrl === cloudServiceAddress + "/api") {
            Corvala.settings.remove("CloudMake/serviceUrl");
            refreshServiceUrl();
        }
        stack.push(cloudMakeComponent);
    }
    property bool enableUWP: Corvala.settings.boolValue("Pallbuild/enableUWP", false)

    title: "Pallora " + toolName
    // The header names the tool, then, once the app is known, the app.
    appTitle: appInfo && appInfo.isValid ? toolName + " | " + appInfo.title : toolName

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
        statusBaseUrl: app.cloudServiceAddress.length || app.storedServiceUrl.length ? app.statusBaseUrl : ""
        onLocalMakeRequested: {
            if (stack.currentItem !== localMake)
                stack.push(localMake);
        }
        onCloudMakeRequested: app.enterCloudMake()
        onManageActiveBuilds: stack.push(activeBuildsComponent, { appInfo: app.appInfo, portal: app.portal,
                                                                  baseUrl: app.statusBaseUrl })
    }

    LocalMake {
        id: localMake

        objectName: "localMake"
        // Sized by the stack, also when pushed again after the window changed size: the stack sizes
        // only an item without a size of its own.
        width: stack.width
        height: stack.height
        visible: false
        appFolder: app.appFolder
        appInfo: app.appInfo
        deviceDesktop: app.deviceDesktop
        deviceMobile: app.deviceMobile
        appUsesRuntime: app.appUsesRuntime
        enableUWP: app.enableUWP
        backVisible: !(app.portal && app.portal.isPortal === true)
        onGoBack: stack.pop()
    }

    Component {
        id: cloudMakeComponent

        CloudMake {
            objectName: "cloudMake"
            appFolder: app.appFolder
            appInfo: app.appInfo
            portal: app.portal
            deviceInfoAvailable: app.deviceInfoAvailable
            deviceDesktop: app.deviceDesktop
            deviceMobile: app.deviceMobile
            appUsesRuntime: app.appUsesRuntime
            enableUWP: app.enableUWP
            statusBaseUrl: app.statusBaseUrl
            defaultBaseUrl: app.cloudServiceAddress + "/" + (typeof productVersion !== "undefined" ? productVersion : "") + "/api"
            onServiceUrlStored: app.refreshServiceUrl()
            onGoBack: stack.pop()
            onAnalyseAndBuild: stack.push(analysisComponent, {
                appInfo: app.appInfo,
                portal: app.portal,
                appFolderPath: app.appFolder ? app.appFolder.path : "",
                baseUrl: app.versionedBaseUrl,
                platforms: values.platforms,
                notifications: values.notifications,
                signing: values.signing
            })
        }
    }

    Component {
        id: analysisComponent

        CloudMakeAnalysisAndBuildView {
            objectName: "analysisView"
            onGoBack: stack.pop()
        }
    }

    Component {
        id: activeBuildsComponent

        CloudMakeActiveBuildsManagerView {
            objectName: "activeBuildsView"
            onGoBack: stack.pop()
        }
    }

    Connections {
        target: app

        function onAppWindowInitialized() {
            localMake.applyCommandLine();
        }
    }
}
