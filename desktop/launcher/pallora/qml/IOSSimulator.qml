import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Desktop 1.0
import Terrik.Pallforge 1.0

import "devices.js" as Devices

// Apple's simulators through "xcrun simctl" (macOS only; elsewhere the tool is missing and the
// simulator stays unavailable): the device list, starting a simulator and waiting for it to boot,
// and the companion player with the apps folder linked into its container.
Item {
    id: simulator

    property string xcrun: "xcrun"
    property string openProgram: "open"
    property string lnProgram: "ln"
    property string bundleId: "com.qelvo.pallora.player"
    property string playerAppPath: (typeof toolsPath !== "undefined" ? String(toolsPath) : "") + "/tools/iOS/PalloraPlayer.app"
    property string localAppsFolder: Corvala.environment.value("HOME", "") + "/Terrik/Pallora/Apps"
    property int pollInterval: 3000
    property int maxAttempts: 60

    property bool available: false
    property var osDevices: ({})
    property string bootedOsName
    property var bootedDevice: null
    property string bootedHomePath
    property int attempts: 0
    property bool pollPending: false
    readonly property bool polling: pollTimer.running

    signal updated()
    signal error(string message)

    onError: console.warn("Simulator:", message)

    Component.onCompleted: {
        if (Qt.platform.os === "osx")
            update()
    }

    function update() {
        commands.runCommand(xcrun, "simctl", function(exitCode) {
            available = exitCode >= 0
            if (available)
                list()
        })
    }

    function list() {
        var process = Pallforge.runSynchronous(xcrun, ["simctl", "list", "-j", "devices"])
        parse(process.standardOutput)
    }

    function parse(output) {
        var state = Devices.parseSimulators(output)
        osDevices = state.osDevices
        bootedOsName = state.bootedOsName
        bootedDevice = state.bootedDevice
        updated()
        return state
    }

    function startSimulator(udid) {
        commands.runCommand(openProgram, "-a", "Simulator", "--args", "-CurrentDeviceUDID", udid, function(exitCode) {
            if (exitCode < 0) {
                error(qsTr("Error %1").arg(exitCode))
                return
            }
            attempts = 0
            pollPending = false
            pollTimer.start()
        })
    }

    function poll() {
        if (pollPending)
            return
        if (++attempts > maxAttempts) {
            pollTimer.stop()
            error(qsTr("Timeout waiting for Simulator"))
            return
        }
        pollPending = true
        commands.runCommand(xcrun, "simctl", "getenv", "booted", "HOME", function(exitCode, output) {
            pollPending = false
            if (exitCode !== 0 || !pollTimer.running)
                return
            pollTimer.stop()
            bootedHomePath = output.join("\n").trim()
            launchPlayer()
        })
    }

    // The player's container, once installed, gets the apps folder linked in, then the player starts.
    function launchPlayer(installed) {
        commands.runCommand(xcrun, "simctl", "get_app_container", "booted", bundleId, function(exitCode, output) {
            if (exitCode === 0 && output.length > 0) {
                commands.runCommand(lnProgram, "-s", "-F", localAppsFolder, output[0], function(linkCode) {
                    if (linkCode < 0) {
                        error(qsTr("Error %1").arg(linkCode))
                        return
                    }
                    commands.runCommand(xcrun, "simctl", "launch", "booted", bundleId, function(launchCode) {
                        if (launchCode !== 0)
                            error(qsTr("Error %1").arg(launchCode))
                    })
                })
            } else if (!installed) {
                commands.runCommand(xcrun, "simctl", "install", "booted", playerAppPath, function(installCode) {
                    if (installCode === 0)
                        launchPlayer(true)
                    else
                        error(qsTr("Error %1").arg(installCode))
                })
            } else {
                error(qsTr("Error %1").arg(exitCode))
            }
        })
    }

    CommandManager {
        id: commands
    }

    Timer {
        id: pollTimer

        interval: simulator.pollInterval
        repeat: true
        triggeredOnStart: true
        onTriggered: simulator.poll()
    }
}
