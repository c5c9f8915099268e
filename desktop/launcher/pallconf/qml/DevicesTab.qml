import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// Device types and the display options of each: "devicesTypes", "multipleInstances" and the desktop,
// tablet and phone members of "display" (other members, such as "windows", stay).
SettingsTab {
    id: tab

    readonly property var windowModes: [
        { text: qsTr("Default"), value: "default" },
        { text: qsTr("Normal"), value: "normal" },
        { text: qsTr("Full Screen"), value: "fullscreen" },
        { text: qsTr("Maximized"), value: "maximized" },
        { text: qsTr("Minimized"), value: "minimized" }
    ]
    property alias types: typeSet
    property alias desktop: desktopSet
    property alias tablet: tabletSet
    property alias phone: phoneSet
    property bool multipleInstances: true

    name: "devices"
    title: qsTr("Devices")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function windowModeIndex(value) {
        for (var i = 0; i < windowModes.length; ++i) {
            if (windowModes[i].value === value)
                return i
        }
        return 0
    }

    function numberOf(text) {
        var number = parseInt(text, 10)
        return isNaN(number) ? 0 : number
    }

    function mobileDefaults() {
        return { portrait: true, landscape: true, showStatusBar: true }
    }

    function merged(defaults, stored) {
        var json = defaults
        stored = SettingsUtil.copyObject(stored)
        for (var key in stored)
            json[key] = stored[key]
        return json
    }

    function load() {
        if (!appInfo || !appInfo.isValid)
            return
        var list = appInfo.value("devicesTypes", [])
        var json = { desktop: false, tablet: false, phone: false }
        if (!Array.isArray(list) || list.length === 0)
            json = { desktop: true, tablet: true, phone: true }
        else
            list.forEach(function(name) { if (json.hasOwnProperty(name)) json[name] = true })
        typeSet.json = json
        showTypes()

        var display = SettingsUtil.copyObject(appInfo.value("display", {}))
        var desktopJson = SettingsUtil.copyObject(display.desktop)
        if (desktopJson.hasOwnProperty("fullScreen")) {
            if (desktopJson.fullScreen === true)
                desktopJson.windowMode = "fullscreen"
            delete desktopJson.fullScreen
        }
        desktopSet.json = merged({ minimumWidth: 0, minimumHeight: 0, windowMode: "default" }, desktopJson)
        tabletSet.json = merged(mobileDefaults(), display.tablet)
        phoneSet.json = merged(mobileDefaults(), display.phone)
        windowModeBox.currentIndex = windowModeIndex(desktopSet.windowMode)
        var multiple = appInfo.value("multipleInstances", true)
        multipleInstances = typeof multiple === "boolean" ? multiple : true
    }

    // The switches show the stored types: set here, not bound, since a binding made before the set
    // holds its keys never learns of them, and a toggle would end it.
    function showTypes() {
        desktopSwitch.checked = typeSet.desktop === true
        tabletSwitch.checked = typeSet.tablet === true
        phoneSwitch.checked = typeSet.phone === true
    }

    onUpdate: load()

    onApply: {
        if (!appInfo || !appInfo.isValid)
            return
        appInfo.setValue("multipleInstances", multipleInstances)
        var names = ["desktop", "tablet", "phone"]
        var list = names.filter(function(name) { return typeSet[name] === true })
        appInfo.setValue("devicesTypes", list)
        var display = SettingsUtil.copyObject(appInfo.value("display", {}))
        display.desktop = desktopSet.json
        display.phone = phoneSet.json
        display.tablet = tabletSet.json
        appInfo.setValue("display", display)
    }

    Connections {
        target: tab.appInfo
        function onPathChanged() { tab.load() }
    }

    PropertySet {
        id: typeSet

        json: ({ desktop: true, tablet: true, phone: true })
        onValueChanged: tab.showTypes()
        Component.onCompleted: tab.showTypes()
    }
    PropertySet { id: desktopSet; json: ({ minimumWidth: 0, minimumHeight: 0, windowMode: "default" }) }
    PropertySet { id: tabletSet; json: tab.mobileDefaults() }
    PropertySet { id: phoneSet; json: tab.mobileDefaults() }

    Component {
        id: orientationComponent

        Column {
            property var set: null
            property string prefix

            ThemeSwitch {
                objectName: prefix + "_portrait"
                text: qsTr("Portrait")
                checked: !!set && set.portrait === true
                enabled: !!set && !(checked && set.landscape !== true)
                onToggled: {
                    set.json = { portrait: checked }
                    checked = Qt.binding(function() { return !!set && set.portrait === true })
                }
            }
            ThemeSwitch {
                objectName: prefix + "_landscape"
                text: qsTr("Landscape")
                checked: !!set && set.landscape === true
                enabled: !!set && !(checked && set.portrait !== true)
                onToggled: {
                    set.json = { landscape: checked }
                    checked = Qt.binding(function() { return !!set && set.landscape === true })
                }
            }
            ThemeSwitch {
                objectName: prefix + "_statusBar"
                text: qsTr("Status Bar")
                checked: !!set && set.showStatusBar === true
                onToggled: {
                    set.json = { showStatusBar: checked }
                    checked = Qt.binding(function() { return !!set && set.showStatusBar === true })
                }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: parent.width
            spacing: tab.sf(6)

            Label { text: tab.title; font.pointSize: PalloraTheme.mediumFontSizePoint }

            ThemeSwitch {
                id: desktopSwitch

                objectName: "desktopSwitch"
                text: qsTr("Desktop")
                onToggled: typeSet.json = { desktop: checked }
            }

            Column {
                visible: desktopSwitch.checked
                leftPadding: tab.sf(30)
                spacing: tab.sf(4)

                Label { text: qsTr("Minimum Size [width x height]") }
                Row {
                    spacing: tab.sf(6)

                    ThemeTextField {
                        objectName: "minimumWidthField"
                        width: tab.sf(80)
                        placeholderText: qsTr("Width")
                        text: desktopSet.minimumWidth !== undefined ? String(desktopSet.minimumWidth) : ""
                        validator: IntValidator { bottom: 0 }
                        onEditingFinished: desktopSet.json = { minimumWidth: tab.numberOf(text) }
                    }
                    Label { anchors.verticalCenter: parent.verticalCenter; text: "x" }
                    ThemeTextField {
                        objectName: "minimumHeightField"
                        width: tab.sf(80)
                        placeholderText: qsTr("Height")
                        text: desktopSet.minimumHeight !== undefined ? String(desktopSet.minimumHeight) : ""
                        validator: IntValidator { bottom: 0 }
                        onEditingFinished: desktopSet.json = { minimumHeight: tab.numberOf(text) }
                    }
                }

                Label { text: qsTr("Window Mode") }
                ThemeComboBox {
                    id: windowModeBox

                    objectName: "windowModeBox"
                    width: tab.sf(200)
                    model: tab.windowModes
                    textRole: "text"
                    onActivated: desktopSet.json = { windowMode: tab.windowModes[index].value }
                }

                ThemeCheckBox {
                    objectName: "multipleInstancesBox"
                    text: qsTr("Allow multiple desktop instances (Windows and Linux only)")
                    checked: tab.multipleInstances
                    onToggled: tab.multipleInstances = checked
                }
            }

            ThemeSwitch {
                id: tabletSwitch

                objectName: "tabletSwitch"
                text: qsTr("Tablet")
                onToggled: typeSet.json = { tablet: checked }
            }

            Loader {
                active: tabletSwitch.checked
                visible: active
                x: tab.sf(30)
                sourceComponent: orientationComponent
                onLoaded: { item.prefix = "tablet"; item.set = tabletSet }
            }

            ThemeSwitch {
                id: phoneSwitch

                objectName: "phoneSwitch"
                text: qsTr("Phone")
                onToggled: typeSet.json = { phone: checked }
            }

            Loader {
                active: phoneSwitch.checked
                visible: active
                x: tab.sf(30)
                sourceComponent: orientationComponent
                onLoaded: { item.prefix = "phone"; item.set = phoneSet }
            }
        }
    }
}
