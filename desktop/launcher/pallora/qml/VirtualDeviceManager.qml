import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

import "devices.js" as Devices
import "gallery.js" as Gallery
import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The Virtual Device menu: attached Android devices (each syncs the current app or all apps through the
// emulator component, the debug bridge running the sync), the booted iOS simulator, Android virtual
// devices and iOS simulators to start.
Item {
    id: manager

    property var sdk: defaultSdk
    property var adb: defaultAdb
    property var androidEmulator: defaultEmulator
    property var iosSimulator: defaultSimulator
    property string localAppsFolder
    // The player's apps folder on the device.
    property string deviceAppsFolder: "/sdcard/Terrik/Pallora/Apps"
    property bool deleteRemote: false

    readonly property int syncCount: adb ? adb.syncQueue.length : 0
    readonly property bool syncActive: adb ? adb.syncActive : false
    property string syncMessage
    property string currentlySyncingDeviceId
    property string currentlySyncingSerial

    // The menu: where it opens, and what it shows.
    property real menuX: 0
    property real menuY: 0
    property real menuWidth: 300
    property var menuApp: null
    property var devices: []
    property string expandedSerial
    property bool avdsExpanded: false
    property bool simulatorsExpanded: false
    readonly property var entries: menuEntries()
    property alias menu: menuPopup
    property alias setupErrorBox: setupErrorBox

    function showMenu(app) {
        menuApp = app && app.isValid ? app : null
        expandedSerial = ""
        avdsExpanded = false
        simulatorsExpanded = false
        if (sdk.fromQtCreator && !sdk.qtSDKPathValid) {
            setupErrorBox.informativeText = qsTr("The Android SDK path (%1) set in QtCreator doesn't exist or is corrupted. Please fix the path in QtCreator. <a href=\"%2\">Click here for more information.</a>")
                .arg(sdk.path).arg(Deployment.value(Corvala, "qtCreatorAndroidHelpUrl", ""))
            setupErrorBox.open()
        }
        if (sdk.installed) {
            androidEmulator.update()
            devices = adb.attachedDeviceProperties()
        } else {
            devices = []
        }
        if (iosSimulator.available)
            iosSimulator.list()
        menuPopup.open()
    }

    // The menu's entries, top to bottom: {type, label, enabled, ...}.
    function menuEntries() {
        var list = []
        if (!sdk || !androidEmulator || !iosSimulator)
            return list
        var hasVsEmulator = false
        for (var i = 0; i < devices.length; i++) {
            var device = devices[i]
            hasVsEmulator = hasVsEmulator || Devices.isVisualStudioEmulator(device)
            list.push({ type: "device", label: Devices.deviceLabel(device), enabled: true, device: device })
            if (expandedSerial !== device.serial)
                continue
            var busyText = syncActive
                ? (currentlySyncingSerial === device.serial ? qsTr("Syncing in progress") : qsTr("Syncing another device currently"))
                : ""
            if (menuApp)
                list.push({ type: "syncApp", label: busyText || menuApp.title, enabled: !syncActive, device: device })
            list.push({ type: "syncAll", label: busyText || qsTr("All apps"), enabled: !syncActive, device: device })
        }
        if (iosSimulator.bootedDevice) {
            list.push({ type: "booted", label: "%1 %2".arg(iosSimulator.bootedDevice.name).arg(iosSimulator.bootedOsName),
                        enabled: true })
        }
        var avds = androidEmulator.avdList
        if (!sdk.installed) {
            list.push({ type: "sdkHelp", label: qsTr("Android SDK not installed.\nClick for more information."), enabled: true })
        } else if (avds.length === 0 && !hasVsEmulator) {
            list.push({ type: "avdHelp", label: qsTr("Android Virtual Devices not installed.\nClick for more information."),
                        enabled: true })
        } else {
            list.push({ type: "avdToggle", label: qsTr("Android Virtual Devices"), enabled: true })
            for (var a = 0; avdsExpanded && a < avds.length; a++)
                list.push({ type: "avd", label: androidEmulator.avdLabel(avds[a]), enabled: true, name: avds[a].name })
        }
        if (iosSimulator.available && !iosSimulator.bootedDevice) {
            list.push({ type: "simulatorToggle", label: qsTr("iOS Simulators"), enabled: true })
            var simulators = simulatorsExpanded ? Devices.availableSimulators(iosSimulator.osDevices) : []
            for (var s = 0; s < simulators.length; s++)
                list.push({ type: "simulator", label: simulators[s].name, enabled: true, udid: simulators[s].udid })
        }
        return list
    }

    function activate(entry) {
        switch (entry.type) {
        case "device":
            expandedSerial = expandedSerial === entry.device.serial ? "" : entry.device.serial
            avdsExpanded = simulatorsExpanded = false
            break
        case "syncApp":
            sync(entry.device, "/" + Corvala.fileInfo(menuApp.path).fileName)
            menuPopup.close()
            break
        case "syncAll":
            sync(entry.device, "")
            menuPopup.close()
            break
        case "booted":
            iosSimulator.launchPlayer()
            menuPopup.close()
            break
        case "sdkHelp":
            openHelp("androidSdkHelpUrl")
            break
        case "avdHelp":
            openHelp("androidAvdHelpUrl")
            break
        case "avdToggle":
            avdsExpanded = !avdsExpanded
            simulatorsExpanded = false
            expandedSerial = ""
            break
        case "simulatorToggle":
            simulatorsExpanded = !simulatorsExpanded
            avdsExpanded = false
            expandedSerial = ""
            break
        case "avd":
            androidEmulator.start(entry.name)
            menuPopup.close()
            break
        case "simulator":
            if (iosSimulator.bootedDevice && iosSimulator.bootedDevice.udid === entry.udid)
                iosSimulator.launchPlayer()
            else
                iosSimulator.startSimulator(entry.udid)
            menuPopup.close()
            break
        }
    }

    function openHelp(key) {
        var url = Deployment.value(Corvala, key, "")
        if (Gallery.isWebLink(url))
            Qt.openUrlExternally(url)
    }

    function sync(device, subPath) {
        if (syncActive || !adb)
            return
        currentlySyncingDeviceId = device["ro.product.model"] || device.serial
        currentlySyncingSerial = device.serial
        androidEmulator.sync(device, subPath)
    }

    function syncStop() {
        if (adb)
            adb.syncStop()
    }

    Connections {
        target: manager.adb

        function onSyncMessage(message) {
            manager.syncMessage = message
        }

        function onSyncActiveChanged() {
            if (!manager.adb.syncActive) {
                manager.currentlySyncingDeviceId = ""
                manager.currentlySyncingSerial = ""
            }
        }
    }

    AndroidSDK {
        id: defaultSdk
    }

    AndroidDebugBridge {
        id: defaultAdb

        sdk: manager.sdk
    }

    AndroidEmulator {
        id: defaultEmulator

        sdk: manager.sdk
        adb: manager.adb
        localAppsFolder: manager.localAppsFolder
        deviceAppsFolder: manager.deviceAppsFolder
        deleteRemote: manager.deleteRemote
    }

    IOSSimulator {
        id: defaultSimulator

        localAppsFolder: manager.localAppsFolder
    }

    Private.MessageBox {
        id: setupErrorBox

        objectName: "setupErrorBox"
        title: qsTr("Virtual Device Setup Error")
        text: qsTr("Android SDK Path Doesn't Exist")
    }

    Popup {
        id: menuPopup

        objectName: "virtualDeviceMenu"
        x: manager.menuX
        y: manager.menuY
        width: manager.menuWidth
        padding: 0

        contentItem: Column {
            Repeater {
                model: menuPopup.visible ? manager.entries : []

                delegate: ItemDelegate {
                    width: manager.menuWidth
                    text: modelData.label
                    enabled: modelData.enabled
                    leftPadding: modelData.type === "avd" || modelData.type === "simulator"
                                 || modelData.type === "syncApp" || modelData.type === "syncAll" ? 32 : 12
                    font.bold: modelData.type === "avdToggle" || modelData.type === "simulatorToggle"
                    onClicked: manager.activate(modelData)
                }
            }
        }
    }
}
