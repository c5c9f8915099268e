import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Private 1.0 as Private

import "../Private/portalutil.js" as PortalUtil

// The root window of every desktop tool: the active app, the app list and downloads, the portal
// sign-in shared with the other running tools, the tool configuration and the header.
ApplicationWindow {
    id: appWindow

    readonly property real unit: Corvala.displayScaleFactor

    property bool appWindowAtMinimumWidth: width <= minimumWidth
    property bool appWindowAtMinimumHeight: height <= minimumHeight
    property bool appRequired: true
    property bool useAppFileDialog: false
    property bool showToolIcon: true
    property bool showAppSummary: appRequired
    property bool showStatusBar: showAppSummary
    property int appTypes: AppInfo.App
    property string appTitle
    property string currentInfoText: readHtml("toolSummary")
    property bool autoRefreshAppGallery: Corvala.settings.boolValue("autoRefreshAppGallery", true)
    property bool showSignInButton: true
    property bool allowManagePortals: false
    property var managePortalsAction: null

    property alias appDisplayTitle: titleText.text
    property alias appButtons: appButtonsLoader
    property alias appIcon: toolIcon.icon
    property alias appsAutoRefresh: appInfoListObject.autoRefresh
    property alias appInfoList: appInfoListObject
    property alias appInfo: appInfoObject
    property alias portal: portalObject
    property alias qmlFolder: qmlFolderObject
    property alias htmlFolder: htmlFolderObject
    property alias appFolder: appFolderObject
    property alias toolConfig: toolConfigObject
    property alias appsDialog: appsDialogObject
    property alias messageBox: messageBoxObject
    property alias versionCheck: versionCheckObject
    property var signInDialog: null

    property bool quitOnRejected: false

    signal appWindowInitialized()
    // A URL type, so the system's URL handling can call it by its signature openUrl(QUrl).
    signal openUrl(url url)
    signal iconPressAndHold(var button)
    signal failedToLogin()

    width: sf(1000)
    height: sf(650)
    minimumWidth: sf(800)
    minimumHeight: sf(600)
    color: PalloraTheme.primaryBackground
    title: appTitle

    // Every plain control of every tool (labels, radio buttons, check boxes, fields, buttons, dialogs
    // and popups) takes the theme's colours from here, not Qt's light default palette.
    palette.window: PalloraTheme.primaryBackground
    palette.windowText: PalloraTheme.primaryForeground
    palette.base: PalloraTheme.inputBackground
    palette.alternateBase: PalloraTheme.secondaryBackground
    palette.text: PalloraTheme.primaryForeground
    palette.button: PalloraTheme.buttonBackground
    palette.buttonText: PalloraTheme.buttonForeground
    palette.brightText: PalloraTheme.primaryButtonForeground
    palette.highlight: PalloraTheme.primaryButtonBackground
    palette.highlightedText: PalloraTheme.primaryButtonForeground
    palette.light: PalloraTheme.buttonPressedBackground
    palette.midlight: PalloraTheme.secondaryDividerColor
    palette.mid: PalloraTheme.secondaryBorderColor
    palette.dark: PalloraTheme.primaryBorderColor
    palette.shadow: PalloraTheme.primaryDividerColor
    palette.toolTipBase: PalloraTheme.tertiaryBackground
    palette.toolTipText: PalloraTheme.primaryForeground
    palette.link: PalloraTheme.hyperlinkColor
    palette.linkVisited: PalloraTheme.hyperlinkColor

    onAutoRefreshAppGalleryChanged: Corvala.settings.setValue("autoRefreshAppGallery", autoRefreshAppGallery, true)

    // Utilities the tools call by name ------------------------------------------------------------
    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function toolKey(toolName, subKey) {
        return "Tool-" + toolName + "/" + subKey
    }

    function rot13(text) {
        return String(text).replace(/[a-zA-Z]/g, function(c) {
            var base = c <= "Z" ? 65 : 97
            return String.fromCharCode((c.charCodeAt(0) - base + 13) % 26 + base)
        })
    }

    function formatDate(date) {
        return Qt.formatDate(date, Qt.locale().dateFormat(Locale.ShortFormat))
    }

    function formatRelativeDate(date) {
        if (date === undefined || date === null)
            return qsTr("App Unmodified")
        var value = date instanceof Date ? date : new Date(date)
        var time = value.getTime()
        if (isNaN(time))
            return qsTr("Not Available")
        if (time <= 0)
            return qsTr("App Unmodified")
        var d = new Date().getTime() - time
        var minute = 60 * 1000, hour = 60 * minute, day = 24 * hour
        var n
        if (d > 30 * day)
            return formatDate(value)
        if (d > 7 * day) {
            n = Math.round(d / (7 * day))
            return n === 1 ? qsTr("%1 week ago").arg(n) : qsTr("%1 weeks ago").arg(n)
        }
        if (d > day) {
            n = Math.round(d / day)
            return n === 1 ? qsTr("%1 day ago").arg(n) : qsTr("%1 days ago").arg(n)
        }
        if (d > hour) {
            n = Math.round(d / hour)
            return n === 1 ? qsTr("%1 hour ago").arg(n) : qsTr("%1 hours ago").arg(n)
        }
        if (d > minute) {
            n = Math.round(d / minute)
            return n === 1 ? qsTr("%1 minute ago").arg(n) : qsTr("%1 minutes ago").arg(n)
        }
        if (d <= minute)
            return qsTr("Just now")
        return qsTr("Not Available")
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

    function readHtml(prefix) {
        var name = getHtmlFileName(prefix)
        return htmlFolderObject.fileExists(name) ? htmlFolderObject.readTextFile(name) : ""
    }

    // The active app ---------------------------------------------------------------------------------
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
            ? qsTr("%1 is already on your local system.\n\nWould you like to download it again?").arg(info.title)
            : qsTr("%1 is not on your local system.\n\nWould you like to download it now?").arg(info.title)
        messageBoxObject.confirmYesNo(qsTr("Download App"), text, start)
    }

    property var downloadCallback: null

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

    // Sign-in shared with the other tools ----------------------------------------------------------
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
            var orgId = portalObject.user && portalObject.user.orgId ? portalObject.user.orgId : ""
            appInfoListObject.searchQuery = ("((type:\"Native Application\" AND NOT type:\"Native Application Installer\") "
                + "OR (tags:\"app\" AND tags:\"qml\" AND type:\"Code Sample\")) AND (access:shared OR access:private "
                + "OR access:org OR (group:%1 AND access:public) OR (orgid:%2 AND access:public))")
                .arg(toolConfigObject.palloraAppsPublicGroupId).arg(orgId)
            appInfoListObject.autoRefresh = autoRefreshAppGallery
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
            if (String(shared.portalUrl) === String(portalObject.url) && shared.refreshToken)
                token = shared.refreshToken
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
        openSignInDialog()
    }

    function openSignInDialog() {
        if (signInDialog)
            signInDialog.destroy()
        signInDialog = signInDialogComponent.createObject(appWindow, {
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

    function onSharedDataChanged() {
        var shared = sharedObject()
        if (shared.signedIn === true && !portalObject.signedIn && !portalObject.busy)
            portalObject.signIn()
    }

    Component.onCompleted: {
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
        appWindowInitialized()
        versionCheckObject.send()
    }

    // Owned objects -----------------------------------------------------------------------------------
    AppInfo {
        id: appInfoObject

        onPathChanged: appWindow.checkActiveApp()
    }

    FileInfo {
        id: chosenPath

        onFilePathChanged: appWindow.applyChosenPath()
    }

    FileFolder {
        id: qmlFolderObject

        path: ":/qml"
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

        property bool isSorted: false

        signal sorted()
        signal sortCleared()

        portal: portalObject
        autoRefresh: false
        onSorted: isSorted = true
        onSortCleared: isSorted = false
    }

    AppToolConfig {
        id: toolConfigObject

        settings: Corvala.settings
        onLoadComplete: {
            if (appWindow.sharedObject().signedIn === true)
                portalObject.signIn()
        }
    }

    Private.Portal {
        id: portalObject

        url: toolConfigObject.portalUrl
        name: toolConfigObject.portalName
        ignoreSslErrors: toolConfigObject.ignoreSslErrors
        clientId: toolConfigObject.clientId
        userAgent: toolConfigObject.userAgent

        onSignedInChanged: appWindow.onPortalSignedInChanged()
        onOAuthSignIn: appWindow.onOAuthSignIn()
    }

    Connections {
        target: Pallforge.sharedData
        function onDataChanged() { appWindow.onSharedDataChanged() }
    }

    AppsDialog {
        id: appsDialogObject

        appInfoList: appInfoListObject
        onAccepted: appWindow.setActiveApp(appInfo)
        onRejected: {
            if (appWindow.quitOnRejected)
                Qt.quit()
        }
    }

    Dialogs.FileDialog {
        id: folderDialog

        selectFolder: true
        onAccepted: chosenPath.url = folder
        onRejected: {
            if (appWindow.quitOnRejected)
                Qt.quit()
        }
    }

    Dialogs.MessageDialog {
        id: invalidAppDialog

        objectName: "invalidAppDialog"
        icon: Dialogs.StandardIcon.Critical
        text: qsTr("Folder does not contain a valid app project")
        onAccepted: appWindow.selectActiveApp(true)
    }

    AppPackage {
        id: appPackage

        portal: portalObject
        onProgress: {
            activityOverlay.percentage = percentage
            activityOverlay.secondsRemaining = secondsRemainingEstimate
        }
        onStatusMessageChanged: activityOverlay.activityText = statusMessage
        onStatusChanged: {
            switch (status) {
            case ItemPackage.Downloading:
                activityOverlay.show(qsTr("Downloading %1").arg(appInfo ? appInfo.title : ""))
                break
            case ItemPackage.Ready:
                activityOverlay.hide()
                if (appInfo)
                    chosenPath.filePath = appInfo.path
                var callback = appWindow.downloadCallback
                messageBoxObject.message(null, qsTr("Download Completed"),
                                         qsTr("%1 download completed").arg(appInfo ? appInfo.title : ""),
                                         "", "", callback, callback)
                appInfoListObject.refresh()
                break
            case ItemPackage.Error:
                activityOverlay.hide()
                messageBoxObject.message(null, qsTr("Download Error"), error.message, error.details, "")
                break
            }
        }
    }

    PalloraVersionCheck {
        id: versionCheckObject
    }

    Component {
        id: signInDialogComponent

        SignInDialog {
            onAccepted: appWindow.signInAccepted(this)
            onVisibleChanged: {
                if (!visible && authorizationCode === "")
                    appWindow.failedToLogin()
            }
        }
    }

    // Header ------------------------------------------------------------------------------------------
    header: Rectangle {
        id: headerBar

        objectName: "appWindowHeader"
        height: appWindow.sf(70)
        color: PalloraTheme.secondaryBackground
        LayoutMirroring.enabled: PalloraTheme.rtl
        LayoutMirroring.childrenInherit: true

        Rectangle {
            objectName: "brandStrip"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: appWindow.sf(4)
            color: PalloraTheme.brandPurple200
        }

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: appWindow.sf(4)
            color: PalloraTheme.primaryDividerColor
        }

        Row {
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; leftMargin: appWindow.sf(12)
                      topMargin: appWindow.sf(4); bottomMargin: appWindow.sf(4) }
            spacing: appWindow.sf(10)

            PalloraIcon {
                id: toolIcon

                anchors.verticalCenter: parent.verticalCenter
                visible: appWindow.showToolIcon
                iconFontSizeMultiplier: 1.5
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    id: titleText

                    objectName: "appTitle"
                    text: appWindow.appTitle
                    textFormat: Text.RichText
                    color: PalloraTheme.primaryForeground
                    font.family: PalloraTheme.uiFont
                    font.pointSize: updateNotice.visible ? PalloraTheme.mediumFontSizePoint : PalloraTheme.largeFontSizePoint
                }

                MaterialButton {
                    id: updateNotice

                    objectName: "updateNotice"
                    visible: versionCheckObject.updateVersion !== ""
                    buttonType: PalloraTheme.hyperlinkButton
                    buttonText: qsTr("Update available")
                    iconSource: PalloraTheme.icon.download2
                    onClicked: Qt.openUrlExternally(versionCheckObject.updateLink)
                }
            }

            Rectangle {
                width: appWindow.sf(1)
                height: parent.height * 0.6
                anchors.verticalCenter: parent.verticalCenter
                color: PalloraTheme.primaryDividerColor
            }

            Loader {
                id: appButtonsLoader

                anchors.verticalCenter: parent.verticalCenter
            }
        }

        UserButton {
            id: userButton

            objectName: "userButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: appWindow.sf(8) }
            width: appWindow.sf(180)
            height: appWindow.sf(50)
            visible: appWindow.showSignInButton
            enabled: !portalObject.busy
            portal: portalObject
            action: PalloraAction {
                onTriggered: userPanel.visible = !userPanel.visible
            }
        }
    }

    // The user panel floats under the user button; leaving it for the window closes it.
    MouseArea {
        objectName: "userPanelCatcher"
        anchors.fill: parent
        visible: userPanel.visible
        hoverEnabled: true
        z: 99
        onEntered: userButton.action.trigger()
    }

    Rectangle {
        id: userPanel

        objectName: "userPanel"
        visible: false
        z: 100
        width: appWindow.sf(220)
        height: panelColumn.implicitHeight + appWindow.sf(16)
        anchors { right: parent.right; top: parent.top; rightMargin: appWindow.sf(8) }
        color: PalloraTheme.floatingPanelBackground
        border.color: PalloraTheme.floatingPanelBorderColor

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        Column {
            id: panelColumn

            anchors { left: parent.left; right: parent.right; top: parent.top; margins: appWindow.sf(8) }
            spacing: appWindow.sf(6)

            Text {
                width: parent.width
                text: portalObject.signedIn && portalObject.user ? portalObject.user.fullName : qsTr("Not Signed In")
                color: PalloraTheme.primaryForeground
                font.family: PalloraTheme.uiFontDemi
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                visible: portalObject.signedIn
                text: portalObject.user && portalObject.user.email ? portalObject.user.email : ""
                color: PalloraTheme.secondaryForeground
                font.family: PalloraTheme.uiFont
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                text: "<a href=\"%1\">%1</a>".arg(portalObject.url)
                linkColor: PalloraTheme.hyperlinkColor
                font.family: PalloraTheme.uiFont
                elide: Text.ElideRight
                onLinkActivated: Qt.openUrlExternally(link)
            }

            MaterialButton {
                visible: appWindow.allowManagePortals
                enabled: appWindow.managePortalsAction !== null
                buttonType: PalloraTheme.textButton
                buttonText: qsTr("Manage Portals")
                onClicked: appWindow.managePortalsAction.trigger()
            }

            MaterialButton {
                objectName: "signInOutButton"
                buttonText: portalObject.signedIn ? qsTr("Sign Out") : qsTr("Sign In")
                onClicked: {
                    userPanel.visible = false
                    if (portalObject.signedIn)
                        portalObject.signOut()
                    else
                        portalObject.signIn()
                }
            }
        }
    }

    MessageBox {
        id: messageBoxObject
    }

    ActivityOverlay {
        id: activityOverlay

        anchors.fill: parent
        z: 200
    }
}
