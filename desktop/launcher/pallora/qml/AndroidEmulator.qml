import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0
import Terrik.Pallforge 1.0

import "devices.js" as Devices

// The SDK's emulator: its AVDs, and its console on 127.0.0.1, which forwards the SSDP port into the
// emulator so the console program's announcements reach the player.
Item {
    id: emulator

    property var sdk: null
    property var adb: null
    // A sync copies this folder (the gallery's) into the player's apps folder on the device.
    property string localAppsFolder
    property string deviceAppsFolder: "/sdcard/Terrik/Pallora/Apps"
    property bool deleteRemote: false
    readonly property string program: sdk ? sdk.path + "/tools/emulator" : ""
    property string homePath: Corvala.environment.value("HOME", "")
    property var pendingCommands: []
    property int answers: 0
    property bool commandsSent: false

    // The AVDs with their configuration (avd.ini.displayname, abi.type), read by update().
    property var avdList: []
    // An AVD being started: its process until the device has booted, and the serial it printed.
    property var startingProcess: null
    property string startingSerial
    property bool pollPending: false
    property int pollInterval: 5000
    readonly property bool polling: pollTimer.running

    signal consoleFinished(bool ok)
    signal booted(var device)

    function avds() {
        var process = Pallforge.runSynchronous(program, ["-list-avds"])
        return process.exitCode === 0 ? Devices.parseAvdList(process.standardOutput) : []
    }

    function avdsList() {
        return sdk && sdk.installed ? avds() : []
    }

    // Per AVD its INI values, with the lines of the config.ini its path.rel names as config.
    function getAvdProperties(names) {
        return names.map(function(name) {
            var properties = sdk.readConfigIni("avd/" + name + ".ini")
            properties.name = name
            properties.config = properties["path.rel"] ? sdk.readConfigIni(properties["path.rel"] + "/config.ini") : {}
            return properties
        })
    }

    function avdLabel(properties) {
        var config = properties.config || {}
        var display = config["avd.ini.displayname"] || properties["avd.ini.displayname"]
        var abi = config["abi.type"] || properties["abi.type"]
        return display ? qsTr("%1 (%2)").arg(display).arg(abi || "") : properties.name
    }

    function update() {
        avdList = getAvdProperties(avdsList())
    }

    // Starts an AVD; once it names its serial, its boot is polled, and when booted the player runs on it.
    function start(avd) {
        if (startingProcess)
            stopPolling()
        startingSerial = ""
        var process = processComponent.createObject(emulator, { workingDirectory: sdk.path + "/tools" })
        var buffered = ""
        process.standardOutput.connect(function(text) {
            buffered += text
            var parts = buffered.split(/\r?\n/)
            buffered = parts.pop()
            for (var i = 0; i < parts.length && emulator.startingSerial === ""; i++) {
                var serial = Devices.emulatorSerial(parts[i])
                if (serial !== "") {
                    emulator.startingSerial = serial
                    pollTimer.start()
                }
            }
        })
        process.finished.connect(function() {
            if (emulator.startingProcess === process)
                emulator.stopPolling()
        })
        startingProcess = process
        process.start(program, ["-avd", avd])
        return process
    }

    function stopPolling() {
        pollTimer.stop()
        pollPending = false
        startingProcess = null
    }

    function pollBoot() {
        if (pollPending || !adb)
            return
        pollPending = true
        var serial = startingSerial
        adb.getProperties(serial, "sys.boot_completed", function(exitCode, lines) {
            pollPending = false
            if (!pollTimer.running || lines.length === 0 || lines[0] === "")
                return
            var process = startingProcess
            stopPolling()
            if (process)
                process.detach()
            var device = adb.properties(serial)
            booted(device)
            runPlayer(device)
        })
    }

    function runPlayer(device) {
        configureEmulator(device)
        if (adb)
            adb.runPlayer(device)
    }

    // The player first, then the files: subPath is "/" + an app folder's name for one app, empty for all.
    function sync(device, subPath) {
        if (!adb)
            return
        runPlayer(device)
        var path = subPath || ""
        adb.syncFiles(device.serial, localAppsFolder + path, deviceAppsFolder + path, deleteRemote,
                      device["ro.product.model"] || device.serial)
    }

    // The same on every attached device.
    function syncAll(subPath) {
        if (!adb)
            return
        var devices = adb.attachedDeviceProperties()
        for (var i = 0; i < devices.length; i++)
            sync(devices[i], subPath)
    }

    function installPlayer(device) {
        return adb ? adb.installPlayer(device) : false
    }

    Timer {
        id: pollTimer

        interval: emulator.pollInterval
        repeat: true
        onTriggered: emulator.pollBoot()
    }

    Component {
        id: processComponent

        Process {}
    }

    function configureEmulator(device) {
        if (!device || !device.emulator)
            return
        var token = Corvala.fileFolder(homePath).readTextFile(".emulator_console_auth_token")
        pendingCommands = Devices.consoleCommands(token)
        answers = 0
        commandsSent = false
        consoleSocket.connectToHost("127.0.0.1", Number(device.emulatorId))
    }

    TcpSocket {
        id: consoleSocket

        onDataReceived: {
            var lines = String(data).split(/\r?\n/)
            for (var i = 0; i < lines.length; i++) {
                var line = lines[i].trim()
                if (line.indexOf("KO:") === 0) {
                    console.warn("Emulator command failed:", line)
                    disconnectFromHost()
                    emulator.consoleFinished(false)
                    return
                }
                if (line !== "OK")
                    continue
                if (!emulator.commandsSent) {
                    emulator.commandsSent = true
                    // In text mode the socket ends what it sends with a line break itself.
                    sendData(emulator.pendingCommands.join("\n"))
                } else if (++emulator.answers === emulator.pendingCommands.length) {
                    disconnectFromHost()
                    emulator.consoleFinished(true)
                    return
                }
            }
        }
    }
}
