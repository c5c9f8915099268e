import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "devices.js" as Devices

// The Android debug bridge of an SDK: attached devices, their properties, the companion player and the
// files of a sync. Paths given to the device's shell are quoted for it: adb joins shell arguments into
// one line. A sync brings a device's folder in step with a local one: the files the device lacks, or
// holds at another size or older, are pushed one at a time from a queue; remote files without a local
// counterpart stay unless deleteRemote is given (no caller gives it).
QtObject {
    id: adb

    property var sdk: null
    property string playerPackage: "com.qelvo.pallora.player"
    // The folder holding the player packages PalloraPlayer_<armv7|x86>.apk: the installation's
    // "tools/Android" beside the programs' folder (inside the application bundle on macOS).
    property string packagesPath: typeof toolsPath === "undefined" ? ""
        : String(toolsPath) + (Qt.platform.os === "osx" ? "/tools/Android" : "/../tools/Android")
    readonly property string program: sdk ? sdk.path + "/platform-tools/adb" : ""

    // The sync queue: {type (1 copy, 2 delete), serial, localPath, remotePath}, one action every 25 ms.
    property var syncQueue: []
    property int listings: 0
    readonly property bool syncActive: syncTimer.running || listings > 0

    signal playerStarted(var device)
    signal syncStarted()
    signal syncFinished()
    signal syncMessage(string message)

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

    // The processes running, held so the garbage collector leaves them until they end.
    property var running: []

    function runAsync(args, onFinished) {
        var process = Pallforge.run(program, args)
        var output = ""
        running = running.concat([process])
        process.standardOutput.connect(function(text) { output += text })
        process.finished.connect(function() {
            // A program can outlive the bridge that started it.
            if (!Array.isArray(running))
                return
            running = running.filter(function(other) { return other !== process })
            onFinished(process.exitCode, output)
        })
        return process
    }

    // One property, waiting for the device: callback(exitCode, output lines).
    function getProperties(serial, name, callback) {
        return runAsync(["-s", serial, "wait-for-device", "shell", "getprop", name], function(exitCode, output) {
            callback(exitCode, Devices.toArray(output))
        })
    }

    function attachedDeviceProperties() {
        return devices()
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

    function localFiles(folderPath) {
        var folder = Corvala.fileFolder(folderPath)
        if (!folder.exists)
            return []
        return folder.fileNames("*", true).map(function(name) {
            var info = folder.fileInfo(name)
            return { path: String(name).replace(/\\/g, "/"), size: info.size, modified: new Date(info.lastModified).getTime() }
        })
    }

    // Queues what brings remotePath on the device in step with localPath; deviceLabel names the device in
    // the messages (the serial when absent).
    function syncFiles(serial, localPath, remotePath, deleteRemote, deviceLabel) {
        var label = deviceLabel || serial
        syncMessage(qsTr("Getting remote file list for %1").arg(label))
        listings++
        listRemote(serial, remotePath, function(remoteFiles) {
            var files = localFiles(localPath)
            syncMessage(qsTr("Processing %1 files for %2").arg(Math.max(files.length, Object.keys(remoteFiles).length))
                        .arg(label))
            var actions = Devices.syncActions(files, remoteFiles, !!deleteRemote).map(function(action) {
                return { type: action.type, serial: serial, localPath: localPath + "/" + action.path,
                         remotePath: remotePath + "/" + action.path }
            })
            syncMessage("")
            syncQueue = syncQueue.concat(actions)
            if (syncQueue.length > 0 && !syncTimer.running) {
                syncTimer.start()
                syncStarted()
            }
            // Only now: a sync that goes on pushing stays active without a gap.
            listings--
        })
    }

    function syncStop() {
        syncQueue = []
    }

    function syncNext() {
        if (syncQueue.length === 0) {
            syncTimer.stop()
            syncMessage("")
            syncFinished()
            return
        }
        var rest = syncQueue.slice()
        var action = rest.shift()
        syncQueue = rest
        var name = action.localPath.substring(action.localPath.lastIndexOf("/") + 1)
        if (action.type === 1) {
            syncMessage(qsTr("Copying %1 to %2").arg(name).arg(action.serial))
            push(action.serial, action.localPath, action.remotePath)
        } else if (action.type === 2) {
            syncMessage(qsTr("Deleting %1 from %2").arg(name).arg(action.serial))
            removeRemote(action.serial, action.remotePath)
        }
    }

    property Timer syncTimer: Timer {
        interval: 25
        repeat: true
        onTriggered: adb.syncNext()
    }
}
