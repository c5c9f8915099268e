import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// The body of the settings editor: the tab list with its navigation column, one page per entry and
// the Apply bar. The window hands in the app's description, its folder and the command-line options.
Item {
    id: view

    property var appInfo: null
    property var appFolder: null
    property var portal: null
    property var options: ({})
    property var appSchema: null

    readonly property var allTabs: [
        { displayName: qsTr("Details"), internalName: "details", level: 0, parentTab: "", hasView: true, hasSubMenu: false },
        { displayName: qsTr("Resources"), internalName: "resources", level: 0, parentTab: "", hasView: true, hasSubMenu: false },
        { displayName: qsTr("Properties"), internalName: "properties", level: 0, parentTab: "", hasView: true, hasSubMenu: false },
        { displayName: qsTr("Capabilities"), internalName: "capabilities", level: 0, parentTab: "", hasView: true, hasSubMenu: false },
        { displayName: qsTr("Devices"), internalName: "devices", level: 0, parentTab: "", hasView: true, hasSubMenu: false },
        { displayName: qsTr("Platforms"), internalName: "platforms", level: 0, parentTab: "", hasView: false, hasSubMenu: true },
        { displayName: "Android", internalName: "android", level: 1, parentTab: "platforms", hasView: true, hasSubMenu: false },
        { displayName: "iOS", internalName: "ios", level: 1, parentTab: "platforms", hasView: true, hasSubMenu: false },
        { displayName: "macOS", internalName: "macos", level: 1, parentTab: "platforms", hasView: true, hasSubMenu: false },
        { displayName: "Windows", internalName: "windows", level: 1, parentTab: "platforms", hasView: true, hasSubMenu: false },
        { displayName: "Universal Windows Platform", internalName: "uwp", level: 1, parentTab: "platforms", hasView: true, hasSubMenu: false },
        { displayName: qsTr("Advanced"), internalName: "advanced", level: 0, parentTab: "", hasView: true, hasSubMenu: true },
        { displayName: qsTr("Environment"), internalName: "environment", level: 1, parentTab: "advanced", hasView: true, hasSubMenu: false }
    ]
    // The entries this app type offers, in list order.
    property var tabList: allTabs
    property string currentSection: "details"
    property string currentPage: "details"
    property alias toast: toastObject
    readonly property var pages: ({
        details: detailsTab, resources: resourcesTab, properties: propertiesTab, capabilities: capabilitiesTab,
        devices: devicesTab, android: androidTab, ios: iosTab, macos: macosTab, windows: windowsTab,
        uwp: uwpTab, advanced: advancedTab, environment: environmentTab
    })
    readonly property bool appValid: appInfo !== null && appInfo.isValid

    signal applied()

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function entry(name) {
        for (var i = 0; i < tabList.length; ++i) {
            if (tabList[i].internalName === name)
                return tabList[i]
        }
        return null
    }

    function listedNames() {
        return tabList.map(function(e) { return e.internalName })
    }

    function dropTabs() {
        var dropped = []
        if (appInfo && appInfo.isValid && (appInfo.type === AppInfo.Template || appInfo.type === AppInfo.Tool))
            dropped = ["resources", "capabilities", "devices"]
        tabList = allTabs.filter(function(e) { return dropped.indexOf(e.internalName) < 0 })
        if (!entry(currentPage)) {
            currentSection = "details"
            currentPage = "details"
        }
    }

    function updatePages() {
        var names = listedNames()
        for (var i = 0; i < names.length; ++i) {
            var page = pages[names[i]]
            if (page)
                page.update()
        }
    }

    function refresh() {
        dropTabs()
        updatePages()
    }

    function select(name) {
        var e = entry(name)
        if (!e)
            return
        if (e.internalName === currentSection && e.hasSubMenu) {
            if (!e.hasView)
                currentSection = ""
            else
                currentPage = e.internalName
            return
        }
        if (e.level === 0)
            currentSection = e.internalName
        if (e.hasView)
            currentPage = e.internalName
    }

    function selectFromOptions() {
        var name = SettingsUtil.tabFromOptions(options)
        var e = entry(name)
        if (!e)
            return
        if (e.parentTab !== "")
            select(e.parentTab)
        select(name)
    }

    function isEntryVisible(e) {
        return e.level === 0 || e.parentTab === currentSection
    }

    function apply() {
        var names = listedNames()
        for (var i = 0; i < names.length; ++i) {
            var page = pages[names[i]]
            if (page)
                page.apply()
        }
        appInfo.write()
        toastObject.message = qsTr("Settings applied.")
        toastObject.messageType = toastObject.success
        toastObject.show()
        applied()
    }

    function loadSchema() {
        var path = appInfo ? appInfo.path : ""
        if (path === "") {
            appSchema = null
            return
        }
        var folder = Corvala.fileFolder(path)
        var json = folder.fileExists("appinfo.json") ? folder.readJsonFile("appinfo.json") : {}
        var name = json && typeof json.schema === "string" && json.schema !== "" ? json.schema : "appschema.json"
        appSchema = folder.fileExists(name) ? folder.readJsonFile(name) : null
    }

    Component.onCompleted: {
        loadSchema()
        refresh()
        selectFromOptions()
    }

    Connections {
        target: view.appInfo
        function onPathChanged() {
            view.loadSchema()
            view.refresh()
        }
    }

    // Scrolls when the open sub-entries take more height than the window has.
    Flickable {
        id: navigation

        objectName: "navigation"
        anchors { left: parent.left; top: parent.top; bottom: bottomBar.top; topMargin: view.sf(10) }
        width: view.sf(250)
        contentHeight: entries.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: entries

            width: navigation.width

            Repeater {
                model: view.tabList

                delegate: ItemDelegate {
                    objectName: "tab_" + modelData.internalName
                    width: entries.width
                    visible: view.isEntryVisible(modelData)
                    height: visible ? view.sf(40) : 0
                    leftPadding: view.sf(modelData.level === 0 ? 16 : 36)
                    highlighted: view.currentPage === modelData.internalName
                    text: modelData.displayName
                    font.family: PalloraTheme.uiFont
                    onClicked: view.select(modelData.internalName)
                }
            }
        }
    }

    Item {
        id: pageArea

        anchors { left: navigation.right; right: parent.right; top: parent.top; bottom: bottomBar.top
                  margins: view.sf(10) }

        DetailsTab { id: detailsTab; anchors.fill: parent; visible: view.currentPage === name
                     appInfo: view.appInfo; appFolder: view.appFolder; portal: view.portal }
        ResourcesTab { id: resourcesTab; anchors.fill: parent; visible: view.currentPage === name
                       appInfo: view.appInfo; appFolder: view.appFolder }
        PropertiesTab { id: propertiesTab; anchors.fill: parent; visible: view.currentPage === name
                        appInfo: view.appInfo; appFolder: view.appFolder
                        propertiesInfo: view.appSchema ? view.appSchema.propertiesInfo : undefined }
        CapabilitiesTab { id: capabilitiesTab; anchors.fill: parent; visible: view.currentPage === name
                          appInfo: view.appInfo; appFolder: view.appFolder }
        DevicesTab { id: devicesTab; anchors.fill: parent; visible: view.currentPage === name
                     appInfo: view.appInfo; appFolder: view.appFolder }
        AndroidSettingsTab { id: androidTab; anchors.fill: parent; visible: view.currentPage === name
                             appInfo: view.appInfo; appFolder: view.appFolder }
        IOSSettingsTab { id: iosTab; anchors.fill: parent; visible: view.currentPage === name
                         appInfo: view.appInfo; appFolder: view.appFolder }
        MacOSXSettingsTab { id: macosTab; anchors.fill: parent; visible: view.currentPage === name
                            appInfo: view.appInfo; appFolder: view.appFolder }
        WindowsSettingsTab { id: windowsTab; anchors.fill: parent; visible: view.currentPage === name
                             appInfo: view.appInfo; appFolder: view.appFolder }
        WinStoreSettingsTab { id: uwpTab; anchors.fill: parent; visible: view.currentPage === name
                              appInfo: view.appInfo; appFolder: view.appFolder }
        AdvancedTab { id: advancedTab; anchors.fill: parent; visible: view.currentPage === name
                      appInfo: view.appInfo; appFolder: view.appFolder }
        EnvironmentTab { id: environmentTab; anchors.fill: parent; visible: view.currentPage === name
                         appInfo: view.appInfo; appFolder: view.appFolder }
    }

    Item {
        id: bottomBar

        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: view.sf(60)

        ToastNotification {
            id: toastObject

            objectName: "toast"
            anchors { right: applyButton.left; verticalCenter: parent.verticalCenter; rightMargin: view.sf(10) }
            width: view.sf(230)
            hideAutomatically: true
            hideAfter: 4000
        }

        MaterialButton {
            id: applyButton

            objectName: "applyButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: view.sf(10) }
            width: view.sf(140)
            buttonType: PalloraTheme.filledButton
            buttonText: qsTr("Apply")
            enabled: view.appValid
            onClicked: view.apply()
        }
    }
}
