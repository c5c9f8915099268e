import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// One switch per capability over one property set; Apply writes the whole set as "capabilities", so
// keys the page does not show (such as "ios") go back as they came.
SettingsTab {
    id: tab

    readonly property var defaults: ({
        network: true, location: true, backgroundLocation: false, highAccuracyLocation: false, camera: false,
        audio: false, microphone: false, bluetooth: false, backgroundBluetoothCentral: false, storage: false,
        fileSharing: false, vibration: false, localnotification: false, biometricAuthentication: false,
        beacon: false
    })
    readonly property var switches: [
        { label: qsTr("Network"), key: "network" },
        { label: qsTr("Location"), key: "location" },
        { label: qsTr("Background Location"), key: "backgroundLocation", parentKey: "location" },
        { label: qsTr("High Accuracy Location"), key: "highAccuracyLocation", beta: true },
        { label: qsTr("Camera"), key: "camera" },
        { label: qsTr("Audio"), key: "audio" },
        { label: qsTr("Microphone"), key: "microphone" },
        { label: qsTr("Bluetooth"), key: "bluetooth" },
        { label: qsTr("Background Bluetooth Central"), key: "backgroundBluetoothCentral", parentKey: "bluetooth", beta: true },
        { label: qsTr("External Storage"), key: "storage" },
        { label: qsTr("File Sharing"), key: "fileSharing" },
        { label: qsTr("Vibration"), key: "vibration" },
        { label: qsTr("Local Notifications"), key: "localnotification" },
        { label: qsTr("Biometric Authentication"), key: "biometricAuthentication" },
        { label: qsTr("Beacon"), key: "beacon", beta: true }
    ]
    readonly property string documentationUrl: "https://doc.pallora.qelvo.com/capabilities.html"
    readonly property string previewUrl: "https://doc.pallora.qelvo.com/preview-features.html"
    property alias capabilities: capabilitySet
    property alias messageBox: messageBoxObject

    name: "capabilities"
    title: qsTr("Capabilities required by %1").arg(appInfo ? appInfo.title : "")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function values(changes) {
        var json = {}
        for (var key in changes)
            json[key] = changes[key]
        capabilitySet.json = json
    }

    // A user's toggle with its rules: the dependent switches follow, and turning the beacon off asks
    // whether what it turned on should go too.
    function toggle(key, on) {
        var changes = {}
        changes[key] = on
        if (!on && key === "location")
            changes.backgroundLocation = false
        if (!on && key === "bluetooth")
            changes.backgroundBluetoothCentral = false
        if (key === "beacon" && on) {
            changes.bluetooth = true
            changes.location = true
            changes.backgroundLocation = true
        }
        values(changes)
        if (key === "beacon" && !on)
            messageBoxObject.confirmYesNo(qsTr("Turn off features required by beacon?"),
                                          qsTr("The beacon capability turns on Location, Background Location and Bluetooth capabilities if they weren't already on. Would you like to turn those off as well?"),
                                          function() {
                                              values({ bluetooth: false, backgroundBluetoothCentral: false,
                                                       location: false, backgroundLocation: false })
                                          })
    }

    function load() {
        if (!appInfo || !appInfo.isValid)
            return
        var json = SettingsUtil.copyObject(defaults)
        var stored = SettingsUtil.copyObject(appInfo.value("capabilities", {}))
        for (var key in stored)
            json[key] = stored[key]
        capabilitySet.json = json
    }

    onUpdate: load()

    onApply: {
        if (!appInfo || !appInfo.isValid)
            return
        appInfo.setValue("capabilities", capabilitySet.json)
    }

    Connections {
        target: tab.appInfo
        function onPathChanged() { tab.load() }
    }

    PropertySet {
        id: capabilitySet

        json: tab.defaults
    }

    MessageBox {
        id: messageBoxObject
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: parent.width
            spacing: tab.sf(4)

            Label {
                width: parent.width
                text: tab.title
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font.pointSize: PalloraTheme.mediumFontSizePoint
            }

            Label {
                width: parent.width
                text: qsTr("Learn more about <a href=\"%1\">capabilities</a>.").arg(tab.documentationUrl)
                textFormat: Text.StyledText
                linkColor: PalloraTheme.hyperlinkColor
                onLinkActivated: Qt.openUrlExternally(link)
            }

            Repeater {
                model: tab.switches

                delegate: Row {
                    readonly property bool shown: !modelData.parentKey || capabilitySet[modelData.parentKey] === true

                    visible: shown
                    height: shown ? implicitHeight : 0
                    leftPadding: modelData.parentKey ? tab.sf(30) : 0
                    spacing: tab.sf(8)

                    ThemeSwitch {
                        objectName: "switch_" + modelData.key
                        text: modelData.label
                        checked: capabilitySet[modelData.key] === true
                        onToggled: tab.toggle(modelData.key, checked)
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: modelData.beta === true
                        text: "<a href=\"%1\">%2</a>".arg(tab.previewUrl).arg(qsTr("Beta"))
                        textFormat: Text.StyledText
                        linkColor: PalloraTheme.hyperlinkColor
                        onLinkActivated: Qt.openUrlExternally(link)
                    }
                }
            }
        }
    }
}
