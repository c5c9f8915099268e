import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Desktop 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

import "gallery.js" as Gallery
import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The studio window: the gallery of local and portal apps with its search, filters and sorting, and
// the actions that start the sibling programs for the selected app.
AppWindow {
    id: mainWindow

    readonly property string urlScheme: "terrik-pallora"
    readonly property string localeArg: "locale"
    readonly property string enableHighDPIArg: "enablehighdpi"
    property string baseQuery: '((type:"Native Application" AND NOT type:"Native Application Installer") OR (tags:"app" AND tags:"qml" AND type:"Code Sample")) '
    property bool includePublic: false
    property bool sidePanelOnRight: Corvala.settings.boolValue("sidePanelOnRight", true)
    property bool showCommunityEngagementPanel: Corvala.settings.boolValue("showCommunityEngagementPanel", true)
    property real galleryCardSizeRatio: Corvala.settings.numberValue("galleryCardSizeRatio", 1.0)
    readonly property bool showSidePanel: !appsView.noApps
    readonly property string loggedInUser: portal.signedIn ? String(portal.username) : ""

    // Search and filter state of the gallery.
    property var search: Gallery.parseSearch("")
    property var access: []
    property int filterCount: 0
    property bool filterMine: false
    property bool filterOrg: false
    property bool filterShared: false
    property bool filterLocal: false
    property bool filterCloud: false
    property bool filterUpdateAvailable: false
    property bool filterUnpublished: false

    // Sorting: date 2 unsorted, 1 newest first, 0 oldest first; name -1 unsorted, 0 or 1.
    property int dateSortMode: 2
    property int nameSortMode: -1
    property bool sortRequested: false

    // Selection across refreshes.
    property string pendingItemId
    property string pendingPath
    property string rememberedItem

    // A create or duplicate pauses the folder watcher.
    property bool watchPaused: false
    property alias appsView: appsView
    property var downloadPanels: []

    appTitle: "Pallora"
    appDisplayTitle: "Pallora"
    title: qsTr("Pallora for Terrik")
    appRequired: false
    allowManagePortals: true

    onSidePanelOnRightChanged: Corvala.settings.setValue("sidePanelOnRight", sidePanelOnRight, true)
    onShowCommunityEngagementPanelChanged: Corvala.settings.setValue("showCommunityEngagementPanel", showCommunityEngagementPanel, true)
    onGalleryCardSizeRatioChanged: Corvala.settings.setValue("galleryCardSizeRatio", galleryCardSizeRatio, 1.0)

    onOpenUrl: handleOpenUrl(url)

    Component.onCompleted: {
        sortByDate()
        sortRequested = true
        appInfoList.searchQuery = baseQuery + " AND (access:shared OR access:private OR access:org)"
        appInfoList.refresh(false)
        replaceRetiredGroupIds()
        appInfoList.filter.matchFunction = matchApp
    }

    // Links of the URL scheme ---------------------------------------------------------------------
    function handleOpenUrl(url) {
        console.log("openUrl:", url)
        var info = Corvala.urlInfo(url)
        if (String(info.scheme).toLowerCase() !== urlScheme || !info.hasQuery)
            return
        var id = info.queryParameters ? String(info.queryParameters.id || "") : ""
        if (id === "")
            return
        var component = Qt.createComponent("AppDownloadPanel.qml")
        var panel = component.createObject(mainWindow.contentItem, {
            mainWindow: mainWindow,
            portal: portal,
            portalUsername: String(info.userName || ""),
            portalHost: String(info.host || ""),
            itemId: id
        })
        if (panel)
            downloadPanels.push(panel)
        else
            console.warn("Cannot open the link:", component.errorString())
    }

    // The group ids the tool configuration has retired give way to the current ones.
    function replaceRetiredGroupIds() {
        var templates = Corvala.settings.value("Content/templatesGroupId", "")
        if (templates && toolConfig.oldProFormaGroupIds.indexOf(templates) >= 0)
            Corvala.settings.setValue("Content/templatesGroupId", toolConfig.proFormaGroupId)
        var samples = Corvala.settings.value("Content/samplesGroupId", "")
        if (samples && toolConfig.oldSamplesGroupIds.indexOf(samples) >= 0)
            Corvala.settings.setValue("Content/samplesGroupId", toolConfig.samplesGroupId)
    }

    // Search, filters and sorting -----------------------------------------------------------------
    function setSearchText(text) {
        search = Gallery.parseSearch(text)
        appInfoList.filter.filterChanged()
    }

    function filterState() {
        return {
            access: access,
            filterMine: filterMine,
            filterLocal: filterLocal,
            filterCloud: filterCloud,
            filterUpdateAvailable: filterUpdateAvailable,
            filterUnpublished: filterUnpublished
        }
    }

    function matchApp(app) {
        return Gallery.matchApp({
            title: app.title,
            owner: app.owner,
            tags: app.tags,
            access: app.access,
            isLocal: app.isLocal,
            isPublished: app.isPublished,
            isUpdateAvailable: app.isUpdateAvailable,
            itemId: app.itemId
        }, search, filterState(), loggedInUser)
    }

    function setFilter(name, checked) {
        if (mainWindow[name] === checked)
            return
        mainWindow[name] = checked
        filterCount += checked ? 1 : -1
        var words = []
        if (filterOrg)
            words.push("org")
        if (filterShared)
            words.push("shared")
        access = words
        appInfoList.filter.filterChanged()
    }

    function clearFilters() {
        filterMine = filterOrg = filterShared = filterLocal = filterCloud = false
        filterUpdateAvailable = filterUnpublished = false
        access = []
        filterCount = 0
        appInfoList.filter.filterChanged()
    }

    function sortByDate() {
        nameSortMode = -1
        dateSortMode = dateSortMode === 1 ? 0 : 1
        appInfoList.sortByDate(dateSortMode)
        sortRequested = true
    }

    function sortByName() {
        dateSortMode = 2
        nameSortMode = nameSortMode === 0 ? 1 : 0
        appInfoList.sortByName(nameSortMode)
        sortRequested = true
    }

    // Selection ------------------------------------------------------------------------------------
    function selectApp(itemId) {
        pendingItemId = itemId || ""
        appInfoList.refresh(false)
    }

    function selectMatching(itemId, path) {
        var apps = appInfoList.filteredApps
        for (var i = 0; i < apps.length; i++) {
            if ((itemId && apps[i].itemId === itemId) || (path && apps[i].path === path)) {
                appsView.currentIndex = i
                return true
            }
        }
        return false
    }

    Connections {
        target: appInfoList

        function onRefreshStart() {
            var item = appsView.currentItem
            mainWindow.rememberedItem = item ? (item.itemId || item.path || "") : ""
        }

        function onRefreshComplete() {
            selectTimer.restart()
        }
    }

    Timer {
        id: selectTimer

        interval: 50
        onTriggered: {
            if (sortRequested) {
                sortRequested = false
                appsView.currentIndex = appsView.noFilteredApps ? -1 : 0
            } else if (pendingItemId || pendingPath) {
                selectMatching(pendingItemId, pendingPath)
                pendingItemId = ""
                pendingPath = ""
            } else if (rememberedItem) {
                selectMatching(rememberedItem, rememberedItem)
            }
        }
    }

    // Running apps and tools -----------------------------------------------------------------------
    function getRuntime(info) {
        return info ? Gallery.runtimeOf(info.json) : 0
    }

    function runApp(info) {
        if (!info)
            return
        if (!info.isLocal) {
            downloadApp(info, function() { appInfoList.refresh(false) })
            return
        }
        var runtime = getRuntime(info)
        if (runtime === 1 || runtime === 2) {
            notSupportedBox.open()
            return
        }
        var program = toolsPath + "/Pallplay"
        if (Qt.platform.os === "osx")
            program += ".app/Contents/MacOS/Pallplay"
        playerAction.toolPid = Pallforge.runDetached(program,
            Gallery.playerArguments(info.path, commandLine, info.value("display", {})))
    }

    // Copies an app (New App, Duplicate) with the folder watcher paused; the new app is selected after
    // the next refresh. A copy that ends without an app says why.
    function cloneApp(source, newTitle, clearSearch) {
        var component = Qt.createComponent("CloneApp.qml")
        var operation = component.createObject(mainWindow, {
            sourceAppInfo: source,
            portal: portal,
            appsFolderPath: appInfoList.folderPath(AppInfoList.Apps)
        })
        if (!operation) {
            console.warn("Cannot copy the app:", component.errorString())
            return null
        }
        operation.started.connect(function() {
            watchPaused = true
        })
        operation.created.connect(function() {
            if (clearSearch) {
                clearFilters()
                searchField.text = ""
            }
            pendingPath = operation.newAppInfo.path
            appInfoList.refresh(false)
            watchPaused = false
            createdToast.message = qsTr("The app %1 has been created").arg(operation.copyTitle)
            createdToast.show()
            operation.destroy()
        })
        operation.failed.connect(function(reason) {
            watchPaused = false
            messageBox.message(undefined, qsTr("Could not create %1").arg(operation.copyTitle), reason)
            operation.destroy()
        })
        operation.clone(newTitle)
        return operation
    }

    function openWebLink(url) {
        if (Gallery.isWebLink(url))
            Qt.openUrlExternally(url)
        else
            console.warn("Not a web link, not opened:", url)
    }

    readonly property bool appSelected: appInfo.isValid

    PalloraActionWithTool {
        id: playerAction

        displayName: qsTr("Run")
        palloraToolName: "Pallplay"
        palloraToolCommand: "Pallplay"
        palloraExecutableName: "Pallplay"
        appContext: true
        currentApp: mainWindow.appInfo
        enabled: appSelected
    }

    PalloraActionWithTool {
        id: settingsAction

        displayName: qsTr("Settings")
        palloraToolName: "Pallconf"
        palloraToolCommand: "Pallconf"
        palloraExecutableName: "Pallconf"
        appContext: true
        currentApp: mainWindow.appInfo
        enabled: appSelected
    }

    PalloraActionWithTool {
        id: makeAction

        displayName: qsTr("Make")
        palloraToolName: "Pallbuild"
        palloraToolCommand: "Pallbuild"
        palloraExecutableName: "Pallbuild"
        appContext: true
        currentApp: mainWindow.appInfo
        enabled: appSelected
    }

    PalloraActionWithTool {
        id: deployAction

        displayName: qsTr("Upload")
        palloraToolName: "Pallship"
        palloraToolCommand: "Pallship"
        palloraExecutableName: "Pallship"
        appContext: true
        currentApp: mainWindow.appInfo
        enabled: uploadEnabled(mainWindow.appInfo)
    }

    PalloraActionWithTool {
        id: consoleAction

        displayName: qsTr("Console")
        palloraToolName: "Pallterm"
        palloraToolCommand: "Pallterm"
        palloraExecutableName: "Pallterm"
        currentApp: mainWindow.appInfo
    }

    PalloraActionWithTool {
        id: editAction

        displayName: qsTr("Edit")
        palloraToolName: "QtCreator"
        palloraExecutableName: "Qt Creator"
        appContext: false
        currentApp: mainWindow.appInfo
        enabled: appInfo.isLocal && appInfo.isValid
    }

    PalloraActionWithTool {
        id: filesAction

        displayName: qsTr("Files")
        palloraToolName: "Files"
        appContext: true
        currentApp: mainWindow.appInfo
        enabled: appSelected
    }

    function uploadEnabled(info) {
        if (!info || !info.isValid || !info.isLocal)
            return false
        if (!portal.signedIn)
            return true
        var user = String(portal.username)
        var owner = String(info.owner || "")
        return owner === user || !info.isPublished
            || (info.isUpdatedLocally && (owner === "" || owner.toLowerCase() === user.toLowerCase()))
    }

    Shortcut { sequence: "Alt+Shift+R"; onActivated: if (playerAction.enabled) playerAction.trigger() }
    Shortcut { sequence: "Alt+Shift+S"; onActivated: if (settingsAction.enabled) settingsAction.trigger() }
    Shortcut { sequence: "Alt+Shift+M"; onActivated: if (makeAction.enabled) makeAction.trigger() }
    Shortcut { sequence: "Alt+Shift+C"; onActivated: consoleAction.trigger() }
    Shortcut { sequence: "Alt+Shift+E"; onActivated: if (editAction.enabled) editAction.trigger() }
    Shortcut { sequence: "Alt+Shift+F"; onActivated: if (filesAction.enabled) filesAction.trigger() }
    Shortcut { sequence: "Alt+Shift+Up"; onActivated: if (deployAction.enabled) deployAction.trigger() }
    Shortcut { sequence: "F5"; onActivated: appInfoList.refresh(true) }

    // The apps folder ------------------------------------------------------------------------------
    FileSystemWatcher {
        id: appsWatcher

        paths: [appInfoList.folderPath(AppInfoList.Apps)]
        onFolderChanged: {
            if (!mainWindow.watchPaused)
                appInfoList.refresh(false)
        }
    }

    // The gallery ----------------------------------------------------------------------------------
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: sf(8)

        RowLayout {
            Layout.fillWidth: true

            TextField {
                id: searchField

                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: activeFocus ? qsTr("Search by title @username #tag") : qsTr("Search")
                onTextChanged: setSearchText(text)
            }

            Label {
                objectName: "galleryHeader"
                text: appInfoList.filteredApps.length < appInfoList.apps.length
                    ? qsTr("%1 out of %2 apps").arg(appInfoList.filteredApps.length).arg(appInfoList.apps.length)
                    : qsTr("%1 Apps").arg(appInfoList.apps.length)
            }
        }

        AppsGridView {
            id: appsView

            Layout.fillWidth: true
            Layout.fillHeight: true
            appInfoList: mainWindow.appInfoList
            portal: mainWindow.portal
            galleryCardSizeRatio: mainWindow.galleryCardSizeRatio

            onClicked: activate(appInfo)
            onPressAndHold: activate(appInfo)
            onCurrentItemChanged: activate(currentItem)
            onDoubleClicked: {
                if (appInfo && (appInfo.isLocal || appInfo.isPublished))
                    runApp(appInfo)
            }
            onStatusClicked: {
                activate(appInfo)
                if (!appInfo.isPublished)
                    deployAction.trigger()
                else if (status === 1)
                    downloadApp(appInfo, function() { appInfoList.refresh(false) })
            }

            function activate(info) {
                if (info && info.isLocal)
                    setActiveApp(info)
                else
                    clearActiveApp()
            }
        }

        Label {
            visible: appsView.noApps
            text: qsTr("Good apps come from good ideas.")
        }
    }

    // Dialogs ----------------------------------------------------------------------------------------
    Private.MessageBox {
        id: notSupportedBox

        objectName: "notSupportedBox"
        title: qsTr("App Not Supported")
        text: qsTr("Pallora Desktop doesn't support apps built using the older Terrik Runtime version 10.2.6.\n\nFor further information please refer to the Pallora documentation.")
    }

    PalloraDialog {
        id: aboutDialog

        objectName: "aboutDialog"
        title: qsTr("About Pallora")

        contentItem: ColumnLayout {
            Label {
                textFormat: Text.RichText
                text: qsTr("Pallora for Terrik <b>%1</b>").arg(productVersion)
            }
            Label { text: Deployment.value(Corvala, "copyright", "") }
            Label {
                textFormat: Text.RichText
                text: '<a href="%1">%2</a> · <a href="%3">%4</a>'
                    .arg(Deployment.value(Corvala, "legalUrl", "")).arg(qsTr("Legal"))
                    .arg(Deployment.value(Corvala, "acknowledgementsUrl", "")).arg(qsTr("Acknowledgements"))
                onLinkActivated: openWebLink(link)
            }
            Label { text: qsTr("Corvala version:") + " " + Corvala.version }
            Label { text: qsTr("Qt version:") + " " + Corvala.qtVersion }
            Label { text: qsTr("Operating system:") + " " + Corvala.osDisplayName }
            Label { text: qsTr("Kernel:") + " " + Corvala.kernelType + " " + Corvala.kernelVersion }
            Label { text: qsTr("SSL library version:") + " " + Corvala.sslLibraryVersion }
            Label { text: qsTr("SSL library build version:") + " " + Corvala.sslLibraryBuildVersion }
            Label { text: qsTr("Install location:") + " " + Corvala.settings.value("installDir", "") }
        }
    }

    Shortcut { sequence: "F1"; onActivated: aboutDialog.open() }

    DeleteAppDialog {
        id: deleteAppDialog

        objectName: "deleteAppDialog"
        currentAppInfo: appsView.currentItem && appsView.currentItem.isLocal ? mainWindow.appInfo : null
        portal: mainWindow.portal
        appInfoList: mainWindow.appInfoList
        onOnlineItemDeleted: {
            createdToast.message = qsTr("Online item successfully deleted")
            createdToast.show()
            appInfoList.refresh(true)
        }
        onOnlineItemDeleteError: {
            createdToast.message = qsTr("Error deleting online item: %1").arg(error && error.message ? error.message : "")
            createdToast.show()
        }
    }

    function openOptions() {
        var component = Qt.createComponent("OptionsDialog.qml")
        var dialog = component.createObject(mainWindow, { toolConfig: toolConfig })
        if (dialog)
            dialog.open()
        else
            console.warn("Cannot open the options:", component.errorString())
        return dialog
    }

    function openDuplicateDialog(info) {
        var component = Qt.createComponent("DuplicateAppDialog.qml")
        var dialog = component.createObject(mainWindow, {
            appInfo: info || mainWindow.appInfo,
            createCopy: function(source, newTitle) { cloneApp(source, newTitle, false) }
        })
        if (dialog)
            dialog.open()
        return dialog
    }

    ToastNotification {
        id: createdToast

        objectName: "createdToast"
        hideAutomatically: true
        hideAfter: 3000
    }
}
