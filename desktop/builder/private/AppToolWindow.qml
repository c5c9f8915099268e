import QtQuick 2.12
import QtQuick.Controls 1.4
import QtQuick.Dialogs 1.3
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "portalutil.js" as PortalUtil

// The earlier tool window (Qt Quick Controls 1): the tool icon over a tiled background, a sliding side
// bar with the tool's help, user, version and portal; the active app, downloads and the portal sign-in
// shared with the other tools as in the current window.
ApplicationWindow {
    id: toolWindow

    readonly property real unit: Corvala.displayScaleFactor

    property alias appInfo: appInfoObject
    property alias appInfoList: appInfoListObject
    property string nullAppTitle: qsTr("<No App>")
    property url nullAppThumbnail
    property alias appFolder: appFolderObject
    property bool appRequired: true
    property int appTypes: AppInfo.App
    property alias appsAutoRefresh: appInfoListObject.autoRefresh
    property bool showAppSummary: appRequired
    property bool showStatusBar: showAppSummary
    property url backgroundImage: "images/hexagonBannerWhite.png"
    property alias toolItem: toolArea
    property string toolInfoText
    property string toolId
    property string toolShortName
    property url toolIcon
    property alias toolConfig: toolConfigObject
    property alias toolSideBar: sideBar
    property alias qmlFolder: qmlFolderObject
    property alias htmlFolder: htmlFolderObject
    property alias portal: portalObject
    property bool useAppFileDialog: false
    property string currentInfoText
    property var localeForRTL: ["ar", "he", "he-IL"]
    readonly property bool mirror: localeForRTL.indexOf(Qt.locale().uiLanguages[0]) >= 0
    property alias messageBox: messageBoxObject
    property alias appsDialog: appsDialogObject
    property alias itemProgress: itemProgressObject
    property var signInDialog: null
    property bool quitOnRejected: false
    property var downloadCallback: null

    default property alias toolChildren: toolArea.data

    signal appWindowInitialized()
    signal openUrl(var url)
    signal iconPressAndHold(var button)

    width: 1000 * unit
    height: 650 * unit
    color: "#f7f8f8"
    LayoutMirroring.enabled: mirror
    LayoutMirroring.childrenInherit: true

    // Utilities -----------------------------------------------------------------------------------
    function toolKey(toolName, subKey) {
        return "Tool-" + toolName + "/" + subKey
    }

    function rot13(text) {
        return String(text).replace(/[a-zA-Z]/g, function(c) {
            var base = c <= "Z" ? 65 : 97
            return String.fromCharCode((c.charCodeAt(0) - base + 13) % 26 + base)
        })
    }

    function getHtmlFileName(prefix) {
        var locale = String(Qt.locale().uiLanguages[0] || "en").replace(/-/g, "_")
        var two = locale.substring(0, 2)
        if (htmlFolderObject.fileExists(prefix + "_" + locale + ".html"))
            return prefix + "_" + locale + ".html"
        if (htmlFolderObject.fileExists(prefix + "_" + two + ".html"))
            return prefix + "_" + two + ".html"
        var nested = htmlFolderObject.folder("html")
        var names = nested.exists ? nested.fileNames("*" + two + "_??.html") : []
        if (names.length > 0)
            return "html/" + names[0]
        return prefix + "_en.html"
    }

    function restoreDefaultInfoText() {
        var name = getHtmlFileName("toolSummary")
        toolInfoText = htmlFolderObject.fileExists(name) ? htmlFolderObject.readTextFile(name) : ""
    }

    function restoreSideBar() {
        if (toolId === "")
            return
        if (Corvala.settings.boolValue(toolKey(toolId, "sideBarVisible"), true))
            sideBar.show()
    }

    onCurrentInfoTextChanged: {
        if (currentInfoText !== "")
            toolInfoText = currentInfoText
        else
            restoreDefaultInfoText()
    }

    // The active app --------------------------------------------------------------------------------
    function selectActiveApp(quit) {
        quitOnRejected = quit === true
        if (useAppFileDialog) {
            folderDialog.title = qsTr("%1 - Select App Folder").arg(title)
            folderDialog.open()
        } else {
            appsDialogObject.title = qsTr("%1 - Select App").arg(title)
            appsDialogObject.open()
        }
    }

    function setActiveApp(info) {
        if (!info)
            return
        if (info.isLocal)
            chosenPath.url = info.pathUrl
        else
            downloadApp(info)
    }

    function clearActiveApp() {
        chosenPath.filePath = ""
    }

    function downloadApp(info, callback, noPrompt) {
        if (!info)
            return
        function start() {
            downloadCallback = callback || null
            appPackage.appInfo = info
            appPackage.download()
        }
        if (noPrompt) {
            start()
            return
        }
        var text = info.isLocal
            ? qsTr(" %1 is already on your local system.\r\nWould you like to download it again?").arg(info.title)
            : qsTr(" %1 is not on your local system.\r\nWould you like to download it now?").arg(info.title)
        messageBoxObject.confirmYesNo(qsTr("Download App"), text, start)
    }

    function applyChosenPath() {
        var path = chosenPath.filePath
        if (path === "")
            return
        appInfoObject.path = chosenPath.isFolder ? path : chosenPath.path
    }

    function checkActiveApp() {
        if (!appRequired || appInfoObject.isValid || chosenPath.filePath === "")
            return
        invalidAppDialog.title = title
        invalidAppDialog.informativeText = chosenPath.filePath
        invalidAppDialog.open()
    }

    // Sign-in shared with the other tools -------------------------------------------------------------
    function sharedObject() {
        return Pallforge.sharedData.object || {}
    }

    function writeShared(object) {
        Pallforge.sharedData.object = object
    }

    function onPortalSignedInChanged() {
        var shared = sharedObject()
        if (portalObject.signedIn) {
            shared.signedIn = true
            shared.refreshToken = portalObject.refreshToken
        } else {
            shared.signedIn = false
            delete shared.portalUrl
            delete shared.authorizationUrl
            delete shared.refreshToken
        }
        writeShared(shared)
    }

    function onOAuthSignIn() {
        var shared = sharedObject()
        var token = ""
        if (shared.signedIn === true) {
            shared.signedIn = false
            // Loose equality: a URL object and its text compare equal.
            if (shared.portalUrl == portalObject.url && shared.refreshToken) {
                console.log("Using shared refresh token")
                token = shared.refreshToken
            } else {
                console.log("Shared authorization mismatch", shared.portalUrl)
            }
        } else {
            delete shared.portalUrl
            delete shared.authorizationUrl
            delete shared.refreshToken
        }
        writeShared(shared)
        if (token !== "") {
            portalObject.setRefreshToken(token)
            return
        }
        if (signInDialog)
            signInDialog.destroy()
        signInDialog = signInDialogComponent.createObject(toolWindow, {
            authorizationUrl: portalObject.authorizationUrl
        })
        signInDialog.open()
    }

    function signInAccepted(dialog) {
        var shared = sharedObject()
        shared.signedIn = false
        shared.portalUrl = String(portalObject.url)
        shared.authorizationUrl = String(dialog.authorizationUrl)
        writeShared(shared)
        portalObject.setAuthorizationCode(dialog.authorizationCode)
    }

    Component.onCompleted: {
        if (sharedObject().signedIn === true) {
            console.log("Shared data signin")
            portalObject.signIn()
        }
        if (appRequired && !appInfoObject.isValid) {
            var args = typeof commandLine !== "undefined" && commandLine ? commandLine.positionalArguments : []
            if (args && args.length > 0) {
                if (args[0] !== "")
                    chosenPath.filePath = args[0]
                else if (!chosenPath.exists)
                    selectActiveApp(true)
            } else {
                selectActiveApp(true)
            }
        }
        restoreSideBar()
        appWindowInitialized()
    }

    // Owned objects -----------------------------------------------------------------------------------
    AppInfo {
        id: appInfoObject

        onPathChanged: toolWindow.checkActiveApp()
    }

    FileInfo {
        id: chosenPath

        onFilePathChanged: toolWindow.applyChosenPath()
    }

    FileFolder {
        id: qmlFolderObject

        path: ":/qml"
        Component.onCompleted: {
            if (toolWindow.currentInfoText === "")
                toolWindow.restoreDefaultInfoText()
        }
    }

    FileFolder {
        id: htmlFolderObject

        path: ":/html"
    }

    FileFolder {
        id: appFolderObject

        path: appInfoObject.path
    }

    AppInfoList {
        id: appInfoListObject

        portal: portalObject
        autoRefresh: false
        nullTitle: toolWindow.nullAppTitle
        nullThumbnail: toolWindow.nullAppThumbnail
    }

    AppToolConfig {
        id: toolConfigObject

        settings: Corvala.settings
    }

    Portal {
        id: portalObject

        url: toolConfigObject.portalUrl
        name: toolConfigObject.portalName
        ignoreSslErrors: toolConfigObject.ignoreSslErrors
        clientId: toolConfigObject.clientId
        userAgent: toolConfigObject.userAgent

        onSignedInChanged: toolWindow.onPortalSignedInChanged()
        onOAuthSignIn: toolWindow.onOAuthSignIn()
    }

    Connections {
        target: Pallforge.sharedData
        function onDataChanged() {
            var shared = toolWindow.sharedObject()
            console.log("Shared data changed", PortalUtil.maskJson(shared))
            if (shared.signedIn === true && !portalObject.signedIn && !portalObject.busy)
                portalObject.signIn()
        }
    }

    Connections {
        target: sideBar
        function onVisibleChanged() {
            if (toolWindow.toolId !== "")
                Corvala.settings.setValue(toolWindow.toolKey(toolWindow.toolId, "sideBarVisible"), sideBar.visible)
        }
    }

    AppsDialog {
        id: appsDialogObject

        appInfoList: appInfoListObject
        onAccepted: toolWindow.setActiveApp(appInfo)
        onRejected: {
            if (toolWindow.quitOnRejected)
                Qt.quit()
        }
    }

    FileDialog {
        id: folderDialog

        selectFolder: true
        onAccepted: chosenPath.url = folder
        onRejected: {
            if (toolWindow.quitOnRejected)
                Qt.quit()
        }
    }

    MessageDialog {
        id: invalidAppDialog

        icon: StandardIcon.Critical
        text: qsTr("Folder does not contain a valid app project")
        onAccepted: toolWindow.selectActiveApp(true)
        onRejected: Qt.quit()
    }

    MessageBox {
        id: messageBoxObject
    }

    AppPackage {
        id: appPackage

        portal: portalObject
        onProgress: {
            itemProgressObject.percentage = percentage
            itemProgressObject.secondsRemaining = secondsRemainingEstimate
        }
        onStatusMessageChanged: itemProgressObject.message = statusMessage
        onStatusChanged: {
            switch (status) {
            case ItemPackage.Downloading:
                itemProgressObject.show(qsTr("Downloading %1").arg(appInfo ? appInfo.title : ""))
                break
            case ItemPackage.Ready:
                itemProgressObject.hide()
                if (appInfo)
                    chosenPath.filePath = appInfo.path
                var callback = toolWindow.downloadCallback
                messageBoxObject.message(null, qsTr("Download Completed"),
                                         qsTr("%1 download completed").arg(appInfo ? appInfo.title : ""),
                                         "", "", callback, callback)
                appInfoListObject.refresh()
                break
            case ItemPackage.Error:
                itemProgressObject.hide()
                messageBoxObject.message(StandardIcon.Warning, qsTr("Download Error"), error.message, error.details, "")
                break
            }
        }
    }

    Component {
        id: signInDialogComponent

        SignInDialog {
            bannerColor: toolConfigObject.bannerColor
            bannerTextColor: toolConfigObject.bannerTextColor
            onAccepted: toolWindow.signInAccepted(this)
        }
    }

    // Layout ------------------------------------------------------------------------------------------
    Image {
        anchors.fill: parent
        source: toolWindow.backgroundImage
        fillMode: Image.Tile
    }

    Item {
        id: toolArea

        anchors { left: sideBar.visible ? sideBar.right : parent.left; right: parent.right
                  top: summary.visible ? summary.bottom : parent.top; bottom: statusBar.visible ? statusBar.top : parent.bottom
                  margins: 5 * toolWindow.unit }
    }

    AppSummary {
        id: summary

        anchors { left: sideBar.visible ? sideBar.right : parent.left; right: parent.right; top: parent.top
                  leftMargin: 80 * toolWindow.unit }
        height: sideBar.bannerHeight
        visible: toolWindow.showAppSummary
        appInfo: appInfoObject
    }

    ToolSideBar {
        id: sideBar

        objectName: "toolSideBar"
        anchors { top: parent.top; bottom: parent.bottom }
        toolConfig: toolConfigObject
        portal: portalObject
        toolShortName: toolWindow.toolShortName
        infoText: toolWindow.toolInfoText
    }

    ImageButton {
        id: toolIconButton

        x: sideBar.visible ? sideBar.x + sideBar.width - width / 2 : 10 * toolWindow.unit
        y: 10 * toolWindow.unit
        width: 75 * toolWindow.unit
        height: width
        source: toolWindow.toolIcon
        glowColor: containsMouse ? toolConfigObject.highlightColor : "transparent"

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            propagateComposedEvents: true
            onClicked: sideBar.toggle()
            onPressAndHold: toolWindow.iconPressAndHold(mouse.button)
        }
    }

    Rectangle {
        id: statusBar

        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 22 * toolWindow.unit
        visible: toolWindow.showAppSummary
        color: "#e0e0e0"

        Text {
            anchors { left: parent.left; verticalCenter: parent.verticalCenter; leftMargin: 6 * toolWindow.unit }
            text: appInfoObject.path
            color: "#4c4c4c"
        }
    }

    // While a dialog is open, the window is veiled and takes no clicks.
    Rectangle {
        anchors.fill: parent
        visible: folderDialog.visible || invalidAppDialog.visible || appsDialogObject.visible
        color: "#90000000"

        MouseArea {
            anchors.fill: parent
        }

        Column {
            anchors.centerIn: parent
            spacing: 10 * toolWindow.unit

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 75 * toolWindow.unit
                height: width
                source: toolWindow.toolIcon
                fillMode: Image.PreserveAspectCrop
            }

            Text {
                text: toolWindow.title
                font.pointSize: 30
                font.bold: true
                color: "white"
            }
        }
    }

    ItemProgress {
        id: itemProgressObject
    }
}
