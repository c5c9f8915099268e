import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "devices.js" as Devices

// The Android debug bridge of an SDK: attached devices, their properties, the companion player and the
// files of a sync. Paths given to the device's shell are quoted for it: adb joins shell arguments into
// one line.
QtObject {
    id: adb

    property var sdk: null
    property string playerPackage: "com.qelvo.pallora.player"
    // The folder holding the player packages PalloraPlayer_<armv7|x86>.apk.
    property string packagesPath: typeof toolsPath !== "undefined" ? String(toolsPath) : ""
    readonly property string program: sdk ? sdk.path + "/platform-tools/adb" : ""

    signal playerStarted(var device)

    function runSynchronous(args) {
        var process = Pallforge.runSynchronous(program, args)
        if (process.exitCode !== 0) {
            console.warn("adb error:", process.exitCode, process.standardError)
            return ""
        }
        return String(process.standardOutput)
    }

    function devices() {
        return Devices.parseDeviceList(runSynchronous(["devices"])).map(properties)
    }

    function properties(serial) {
        return Devices.parseProperties(runSynchronous(["-s", serial, "shell", "getprop"]), serial)
    }

    function runAsync(args, onFinished) {
        var process = Pallforge.run(program, args)
        var output = ""
        process.standardOutput.connect(function(text) { output += text })
        process.finished.connect(function() { onFinished(process.exitCode, output) })
        return process
    }

    // The player on a device: opened when installed, else installed and started.
    function runPlayer(device) {
        runAsync(["-s", device.serial, "shell", "pm", "list", "packages"], function(exitCode, output) {
            if (output.split(/\r?\n/).indexOf("package:" + playerPackage) >= 0)
                Pallforge.runDetached(program, ["-s", device.serial, "shell", "am", "start", "-a",
                                                "android.intent.action.VIEW", "-d", "terrik-pallora-player://"])
            else
                installPlayer(device)
        })
    }

    function installPlayer(device) {
        var suffix = Devices.playerSuffix(device)
        if (suffix === "") {
            console.log("Unrecognised abi:", device["ro.product.cpu.abilist"] || device["ro.product.cpu.abi"])
            return false
        }
        var apk = packagesPath + "/PalloraPlayer_" + suffix + ".apk"
        if (!Corvala.fileInfo(apk).exists) {
            console.log("APK not found:", apk)
            return false
        }
        runAsync(["-s", device.serial, "install", apk], function(exitCode) {
            if (exitCode === 0)
                startPlayer(device)
        })
        return true
    }

    function startPlayer(device) {
        Pallforge.runDetached(program, ["-s", device.serial, "shell", "monkey", "-p", playerPackage, "-c",
                                         "android.intent.category.LAUNCHER", "1"])
        playerStarted(device)
    }

    function listRemote(serial, remoteFolder, onListed) {
        runAsync(["-s", serial, "shell", "ls", "-lR", Devices.shellQuote(remoteFolder)], function(exitCode, output) {
            if (exitCode !== 0)
                console.warn("Remote listing failed:", exitCode)
            onListed(exitCode === 0 ? Devices.parseListing(output, remoteFolder) : {})
        })
    }

    function push(serial, localPath, remotePath) {
        return Pallforge.runSynchronous(program, ["-s", serial, "push", localPath, remotePath]).exitCode === 0
    }

    function removeRemote(serial, remotePath) {
        return Pallforge.runSynchronous(program, ["-s", serial, "shell", "rm", "-f", Devices.shellQuote(remotePath)]).exitCode === 0
    }
}
