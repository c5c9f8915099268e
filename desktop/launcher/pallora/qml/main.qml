import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Desktop 1.0
import Terrik.Corvala.Networking 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

import "community.js" as Community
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

    // The window's own labels follow the theme.
    palette.windowText: PalloraTheme.primaryForeground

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
            createOverlay.operation = operation
        })
        operation.created.connect(function() {
            if (clearSearch) {
                clearFilters()
                searchField.text = ""
            }
            pendingPath = operation.newAppInfo.path
            appInfoList.refresh(false)
            watchPaused = false
            createOverlay.operation = null
            createdToast.message = qsTr("The app %1 has been created").arg(operation.copyTitle)
            createdToast.show()
            operation.destroy()
        })
        operation.failed.connect(function(reason) {
            watchPaused = false
            createOverlay.operation = null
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
        text: displayName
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
        text: displayName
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
        text: displayName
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
        text: displayName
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
        text: displayName
        palloraToolName: "Pallterm"
        palloraToolCommand: "Pallterm"
        palloraExecutableName: "Pallterm"
        currentApp: mainWindow.appInfo
    }

    PalloraActionWithTool {
        id: editAction

        displayName: qsTr("Edit")
        text: displayName
        palloraToolName: "QtCreator"
        palloraExecutableName: "Qt Creator"
        appContext: false
        currentApp: mainWindow.appInfo
        enabled: appInfo.isLocal && appInfo.isValid
    }

    PalloraActionWithTool {
        id: filesAction

        displayName: qsTr("Files")
        text: displayName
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

    // The apps folder ------------------------------------------------------------------------------
    FileSystemWatcher {
        id: appsWatcher

        paths: [appInfoList.folderPath(AppInfoList.Apps)]
        onFolderChanged: {
            if (!mainWindow.watchPaused)
                appInfoList.refresh(false)
        }
    }

    // The other actions ------------------------------------------------------------------------------
    // Every action closes the gallery's context menu after its effect.
    function actionDone() {
        if (contextMenu.visible)
            contextMenu.close()
    }

    readonly property var selectedApp: appsView.currentItem ? appsView.currentItem : null
    readonly property var actions: ({
        make: makeAction, files: filesAction, console: consoleAction, edit: editAction, settings: settingsAction,
        player: playerAction, deploy: deployAction, virtualDevice: virtualDeviceAction, newApp: newAppAction,
        viewOnline: viewOnlineAction, refresh: refreshAction, help: helpAction, download: downloadAction,
        about: aboutAction, duplicate: duplicateAction, delete: deleteAction, search: searchAction,
        options: optionsAction
    })

    Connections {
        target: playerAction
        function onTriggered() { mainWindow.actionDone() }
    }
    Connections {
        target: settingsAction
        function onTriggered() { mainWindow.actionDone() }
    }
    Connections {
        target: makeAction
        function onTriggered() { mainWindow.actionDone() }
    }
    Connections {
        target: deployAction
        function onTriggered() { mainWindow.actionDone() }
    }
    Connections {
        target: editAction
        function onTriggered() { mainWindow.actionDone() }
    }
    Connections {
        target: filesAction
        function onTriggered() { mainWindow.actionDone() }
    }
    Connections {
        target: consoleAction
        function onTriggered() { mainWindow.actionDone() }
    }

    PalloraAction {
        id: virtualDeviceAction

        text: qsTr("Virtual Device")
        onTriggered: {
            deviceManager.showMenu(appSelected ? mainWindow.appInfo : null)
            actionDone()
        }
    }

    PalloraAction {
        id: newAppAction

        text: qsTr("New App")
        onTriggered: {
            openNewAppDialog()
            actionDone()
        }
    }

    PalloraAction {
        id: viewOnlineAction

        text: qsTr("Open")
        enabled: selectedApp !== null && selectedApp.isPublished
        onTriggered: {
            openWebLink(String(portal.owningSystemUrl) + "/home/item.html?id=" + selectedApp.itemId)
            actionDone()
        }
    }

    PalloraAction {
        id: refreshAction

        text: qsTr("Refresh")
        onTriggered: {
            appInfoList.refresh(true)
            actionDone()
        }
    }

    PalloraAction {
        id: helpAction

        text: qsTr("QtAssistant")
        tooltip: qsTr("Help")
        enabled: Networking.isOnline
        onTriggered: {
            openWebLink(Deployment.value(Corvala, "documentationUrl", ""))
            actionDone()
        }
    }

    PalloraAction {
        id: downloadAction

        text: selectedApp && selectedApp.isUpdateAvailable ? qsTr("Update") : qsTr("Download")
        enabled: selectedApp !== null && (!selectedApp.isLocal || selectedApp.isUpdateAvailable)
        onTriggered: {
            downloadApp(selectedApp, function() { appInfoList.refresh(false) })
            actionDone()
        }
    }

    PalloraAction {
        id: aboutAction

        text: qsTr("About")
        onTriggered: {
            aboutDialog.open()
            actionDone()
        }
    }

    PalloraAction {
        id: duplicateAction

        text: qsTr("Duplicate")
        enabled: selectedApp !== null && selectedApp.isLocal
        onTriggered: {
            openDuplicateDialog(mainWindow.appInfo)
            actionDone()
        }
    }

    PalloraAction {
        id: deleteAction

        text: qsTr("Delete")
        enabled: selectedApp !== null && selectedApp.isLocal
        onTriggered: {
            deleteAppDialog.open()
            actionDone()
        }
    }

    PalloraAction {
        id: searchAction

        text: qsTr("Search")
        enabled: !appsView.noApps
        onTriggered: actionDone()
    }

    PalloraAction {
        id: optionsAction

        text: qsTr("Options")
        onTriggered: {
            openOptions()
            actionDone()
        }
    }

    managePortalsAction: optionsAction

    Shortcut { sequence: "F5"; onActivated: refreshAction.trigger() }

    // The window: community panel, gallery and side panel (mirrored when the side panel is on the left),
    // then the sync status bar.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "toolbar"
            Layout.fillWidth: true
            Layout.margins: sf(4)

            ToolButton {
                objectName: "consoleButton"
                action: consoleAction
            }
            ToolButton {
                id: virtualDeviceButton

                objectName: "virtualDeviceButton"
                action: virtualDeviceAction
            }
            ToolButton {
                objectName: "preferencesButton"
                text: qsTr("Preferences")
                onClicked: preferencesPanel.open()
            }
            ToolButton { action: refreshAction }
            ToolButton {
                action: helpAction
                ToolTip.visible: hovered
                ToolTip.text: helpAction.tooltip
            }
            ToolButton { action: aboutAction }
            Item { Layout.fillWidth: true }
            ToolButton {
                id: communityButton

                objectName: "communityButton"
                text: qsTr("Community") + (communityDot.visible ? " •" : "")
                checked: showCommunityEngagementPanel
                onClicked: showCommunityEngagementPanel = !showCommunityEngagementPanel
                ToolTip.visible: hovered
                ToolTip.text: communityTooltip
            }
        }

        RowLayout {
            id: body

            objectName: "body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            LayoutMirroring.enabled: !sidePanelOnRight
            LayoutMirroring.childrenInherit: false

            PalloraCommunityView {
                id: communityView

                objectName: "communityView"
                Layout.preferredWidth: sf(300)
                Layout.fillHeight: true
                visible: showCommunityEngagementPanel
                title: qsTr("Community")
                groupId: Number(Deployment.value(Corvala, "communityGroupId", 0))
                groupUrl: Deployment.value(Corvala, "communityGroupUrl", "")
                onClosePanel: showCommunityEngagementPanel = false
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: sf(8)

                RowLayout {
                    Layout.fillWidth: true

                    ThemeTextField {
                        id: searchField

                        objectName: "searchField"
                        Layout.fillWidth: true
                        placeholderText: activeFocus ? qsTr("Search by title @username #tag") : qsTr("Search")
                        onTextChanged: setSearchText(text)
                    }

                    ToolButton {
                        objectName: "filterButton"
                        text: qsTr("Filter")
                        highlighted: filterCount > 0
                        onClicked: filterPanel.open()
                    }

                    ToolButton {
                        objectName: "dateSortButton"
                        text: qsTr("Date")
                        onClicked: {
                            sortByDate()
                            appInfoList.refresh(false)
                        }
                    }

                    ToolButton {
                        objectName: "nameSortButton"
                        text: qsTr("Name")
                        onClicked: {
                            sortByName()
                            appInfoList.refresh(false)
                        }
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
                    visible: !noApps
                    appInfoList: mainWindow.appInfoList
                    portal: mainWindow.portal
                    galleryCardSizeRatio: mainWindow.galleryCardSizeRatio

                    onClicked: activate(appInfo)
                    onPressAndHold: activate(appInfo)
                    onCurrentItemChanged: activate(currentItem)
                    onDoubleClicked: {
                        if (appInfo && (appInfo.isLocal || appInfo.isPublished))
                            runApp(appInfo)
                        else
                            openNewAppDialog()
                    }
                    onStatusClicked: {
                        activate(appInfo)
                        if (!appInfo.isPublished)
                            deployAction.trigger()
                        else if (status === 1)
                            downloadApp(appInfo, function() { appInfoList.refresh(false) })
                    }
                    onRightClicked: openContextMenu(appInfo)

                    function activate(info) {
                        if (info && info.isLocal)
                            setActiveApp(info)
                        else
                            clearActiveApp()
                    }
                }

                ColumnLayout {
                    objectName: "noAppsPage"
                    visible: appsView.noApps
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Good apps come from good ideas.")
                    }
                    Button {
                        Layout.alignment: Qt.AlignHCenter
                        action: newAppAction
                    }
                    Item {
                        Layout.fillHeight: true
                    }
                }
            }

            StudioSidePanel {
                id: sidePanel

                objectName: "sidePanel"
                Layout.preferredWidth: sf(260)
                Layout.fillHeight: true
                visible: showSidePanel && !appsView.noFilteredApps
                appInfo: selectedApp
                actions: mainWindow.actions
                onTitleEdited: appInfoList.refresh(false)
                onShowQrCode: qrPanel.open()
            }
        }

        // Shown while a sync runs.
        RowLayout {
            objectName: "syncStatusBar"
            Layout.fillWidth: true
            Layout.margins: sf(4)
            visible: deviceManager.syncActive

            Label {
                objectName: "syncCountLabel"
                text: qsTr("Syncing %1 items").arg(deviceManager.syncCount)
            }
            Label {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: deviceManager.syncMessage
            }
            Button {
                objectName: "cancelSyncButton"
                text: qsTr("Cancel Sync")
                onClicked: deviceManager.syncStop()
            }
        }
    }

    // The tooltip of the community toggle; the dot shows new content while the panel is hidden.
    readonly property string communityTooltip: communityView.newContent && !showCommunityEngagementPanel
        ? qsTr("New Content Available")
        : showCommunityEngagementPanel ? qsTr("Hide Community Panel") : qsTr("Show Community Panel")

    Item {
        id: communityDot

        visible: communityView.newContent && !showCommunityEngagementPanel
    }

    VirtualDeviceManager {
        id: deviceManager

        objectName: "deviceManager"
        localAppsFolder: appInfoList.folderPath(AppInfoList.Apps)
        // Centred under its toolbar button.
        menuX: Math.max(0, virtualDeviceButton.mapToItem(mainWindow.contentItem, virtualDeviceButton.width / 2, 0).x - menuWidth / 2)
        menuY: virtualDeviceButton.mapToItem(mainWindow.contentItem, 0, virtualDeviceButton.height).y
    }

    property alias deviceManager: deviceManager

    // The filter check boxes.
    Popup {
        id: filterPanel

        objectName: "filterPanel"
        x: Math.max(0, mainWindow.width - width - sf(20))
        y: sf(80)

        contentItem: ColumnLayout {
            Repeater {
                model: [
                    { name: "filterMine", label: qsTr("Mine") },
                    { name: "filterOrg", label: qsTr("Organization") },
                    { name: "filterShared", label: qsTr("Shared") },
                    { name: "filterLocal", label: qsTr("Local") },
                    { name: "filterCloud", label: qsTr("Cloud") },
                    { name: "filterUpdateAvailable", label: qsTr("Update Available") },
                    { name: "filterUnpublished", label: qsTr("Unpublished") }
                ]

                delegate: CheckBox {
                    text: modelData.label
                    checked: mainWindow[modelData.name]
                    onToggled: setFilter(modelData.name, checked)
                }
            }
            Button {
                text: qsTr("Clear All")
                onClicked: clearFilters()
            }
        }
    }

    PreferencesPanel {
        id: preferencesPanel

        objectName: "preferencesPanel"
        mainWindow: mainWindow
        x: sf(80)
        y: sf(40)
    }

    // The context menu of a card: each entry only while its action is enabled.
    function openContextMenu(info) {
        if (info && info.isLocal)
            setActiveApp(info)
        for (var i = 0; i < appInfoList.filteredApps.length; i++) {
            if (appInfoList.filteredApps[i] === info)
                appsView.currentIndex = i
        }
        contextMenu.popup()
    }

    // The context menu's entries as shown now, "-" for a divider.
    function contextMenuLabels() {
        var labels = []
        for (var i = 0; i < contextMenu.count; i++) {
            var item = contextMenu.itemAt(i)
            if (item.text === undefined)
                labels.push("-")
            else if (item.shown)
                labels.push(item.text)
        }
        return labels
    }

    Menu {
        id: contextMenu

        objectName: "contextMenu"

        MenuItem {
            readonly property bool shown: downloadAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: downloadAction.text
            onTriggered: downloadAction.trigger()
        }
        MenuItem {
            readonly property bool shown: deployAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: deployAction.text
            onTriggered: deployAction.trigger()
        }
        MenuSeparator {}
        MenuItem {
            readonly property bool shown: editAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Edit in Qt Creator")
            onTriggered: editAction.trigger()
        }
        MenuItem {
            readonly property bool shown: settingsAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Settings")
            onTriggered: settingsAction.trigger()
        }
        MenuItem {
            readonly property bool shown: makeAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Make")
            onTriggered: makeAction.trigger()
        }
        MenuItem {
            readonly property bool shown: playerAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Run")
            onTriggered: playerAction.trigger()
        }
        MenuItem {
            readonly property bool shown: filesAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Open in folder")
            onTriggered: filesAction.trigger()
        }
        MenuItem {
            readonly property bool shown: viewOnlineAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Open Online")
            onTriggered: viewOnlineAction.trigger()
        }
        MenuSeparator {}
        MenuItem {
            readonly property bool shown: duplicateAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Duplicate")
            onTriggered: duplicateAction.trigger()
        }
        MenuItem {
            readonly property bool shown: deleteAction.enabled
            visible: shown
            height: visible ? implicitHeight : 0
            text: qsTr("Delete")
            onTriggered: deleteAction.trigger()
        }
    }

    // The selected app's QR code, which the companion player on a phone reads to download the item.
    function qrText(info) {
        return info && info.itemId
            ? "terrik-pallora-player://%1@%2?id=%3".arg(portal.username || "").arg(String(portal.url)).arg(info.itemId)
            : ""
    }

    Popup {
        id: qrPanel

        objectName: "qrPanel"
        readonly property string value: qrText(selectedApp)
        x: Math.max(0, mainWindow.width - width - sf(280))
        y: sf(80)
        width: sf(240)
        height: sf(260)

        contentItem: Item {
            QRCode {
                anchors.centerIn: parent
                width: sf(200)
                height: sf(200)
                visible: qrPanel.value !== ""
                value: qrPanel.value
            }
            Label {
                anchors.centerIn: parent
                visible: qrPanel.value === ""
                text: qsTr("Not Available")
            }
        }
    }

    // The QR code closes with the selection that had it.
    Connections {
        target: mainWindow
        function onSelectedAppChanged() {
            if (qrPanel.visible && (!selectedApp || !selectedApp.itemId || appsView.noFilteredApps))
                qrPanel.close()
        }
    }

    // Overlays: refreshing, and a create or duplicate under way.
    ActivityOverlay {
        id: refreshOverlay

        objectName: "refreshOverlay"
        visible: appInfoList.isRefreshing
        titleText: qsTr("Refreshing Apps. Please Wait.")
    }

    ActivityOverlay {
        id: createOverlay

        objectName: "createOverlay"
        property var operation: null
        visible: operation !== null && operation.busy
        titleText: operation ? qsTr("Creating %1").arg(operation.copyTitle) : ""
        activityText: operation ? operation.progressMessage : ""
        percentage: operation ? operation.progressValue * 100 : 0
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

        // The mapping module's version, read when the dialog first opens; "" without the module.
        property string runtimeVersion
        onVisibleChanged: {
            if (!visible || runtimeVersion !== "")
                return
            try {
                var probe = Qt.createQmlObject("import QtQml 2.12\nimport Qelvo.TerrikRuntime 100.4\n"
                    + "QtObject { readonly property string version: TerrikRuntimeEnvironment.version }", aboutDialog)
                runtimeVersion = probe.version
                probe.destroy()
            } catch (e) {
                console.log("No mapping module:", e.message || e)
            }
        }

        ColumnLayout {
            anchors.fill: parent
            Label {
                textFormat: Text.StyledText
                text: qsTr("Pallora for Terrik <b>%1</b>").arg(productVersion)
            }
            Label { text: Deployment.value(Corvala, "copyright", "") }
            Label {
                textFormat: Text.StyledText
                text: '<a href="%1">%2</a> · <a href="%3">%4</a>'
                    .arg(Deployment.value(Corvala, "legalUrl", "")).arg(qsTr("Legal"))
                    .arg(Deployment.value(Corvala, "acknowledgementsUrl", "")).arg(qsTr("Acknowledgements"))
                onLinkActivated: openWebLink(link)
            }
            Label { text: qsTr("Corvala version:") + " " + Corvala.version }
            Label { text: qsTr("Qt version:") + " " + Corvala.qtVersion }
            Label {
                objectName: "runtimeVersionLabel"
                text: qsTr("Terrik Runtime SDK for Qt:") + " " + aboutDialog.runtimeVersion
            }
            Label { text: qsTr("Operating system:") + " " + Corvala.osDisplayName }
            Label { text: qsTr("Kernel:") + " " + Corvala.kernelType + " " + Corvala.kernelVersion }
            Label { text: qsTr("SSL library version:") + " " + Corvala.sslLibraryVersion }
            Label { text: qsTr("SSL library build version:") + " " + Corvala.sslLibraryBuildVersion }
            Label {
                readonly property string installDir: String(Corvala.settings.value("installDir", ""))
                textFormat: Text.StyledText
                text: qsTr("Install location:") + " " + (installDir !== ""
                    ? '<a href="%1">%2</a>'.arg(Community.escapeHtml(Corvala.fileFolder(installDir).url))
                                           .arg(Community.escapeHtml(installDir)) : "")
                onLinkActivated: Qt.openUrlExternally(link)
            }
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

    function openNewAppDialog() {
        var component = Qt.createComponent("NewAppDialog.qml")
        var dialog = component.createObject(mainWindow, {
            toolConfig: toolConfig,
            baseQuery: baseQuery,
            createCopy: function(source, newTitle) { return cloneApp(source, newTitle, true) }
        })
        if (dialog)
            dialog.open()
        else
            console.warn("Cannot open the New App dialog:", component.errorString())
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
