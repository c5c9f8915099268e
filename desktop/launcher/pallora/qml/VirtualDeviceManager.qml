import QtQuick 2.12
import Terrik.Corvala 1.0

import "devices.js" as Devices

// Keeps the gallery's apps folder in step with a device's: the files a device lacks, or holds at
// another size or older, are pushed one at a time from a queue. Remote files without a local
// counterpart stay unless deleteRemote is set (nothing sets it).
Item {
    id: manager

    property var adb: null
    property string localAppsFolder
    // The player's apps folder on the device.
    property string deviceAppsFolder: "/sdcard/Pallora/Apps"
    property bool deleteRemote: false

    property var queue: []
    readonly property int syncCount: queue.length
    readonly property bool syncActive: queueTimer.running || listing
    property bool listing: false
    property string syncMessage
    property string currentlySyncingDeviceId

    signal syncStarted()
    signal syncFinished()

    function localFiles(folderPath) {
        var folder = Corvala.fileFolder(folderPath)
        if (!folder.exists)
            return []
        return folder.fileNames("*", true).map(function(name) {
            var info = folder.fileInfo(name)
            return { path: String(name).replace(/\\/g, "/"), size: info.size, modified: new Date(info.lastModified).getTime() }
        })
    }

    function sync(device, subPath) {
        if (syncActive || !adb)
            return
        var path = subPath || ""
        var remote = deviceAppsFolder + path
        var local = localAppsFolder + path
        currentlySyncingDeviceId = device["ro.product.model"] || device.serial
        syncMessage = qsTr("Getting remote file list for %1").arg(currentlySyncingDeviceId)
        listing = true
        adb.listRemote(device.serial, remote, function(remoteFiles) {
            listing = false
            var files = localFiles(local)
            syncMessage = qsTr("Processing %1 files for %2").arg(Math.max(files.length, Object.keys(remoteFiles).length))
                .arg(currentlySyncingDeviceId)
            var actions = Devices.syncActions(files, remoteFiles, deleteRemote).map(function(action) {
                return { type: action.type, serial: device.serial, localPath: local + "/" + action.path,
                         remotePath: remote + "/" + action.path }
            })
            syncMessage = ""
            queue = queue.concat(actions)
            if (queue.length > 0 && !queueTimer.running) {
                queueTimer.start()
                syncStarted()
            } else if (queue.length === 0) {
                currentlySyncingDeviceId = ""
            }
        })
    }

    function syncStop() {
        queue = []
    }

    Timer {
        id: queueTimer

        interval: 25
        repeat: true
        onTriggered: {
            if (manager.queue.length === 0) {
                stop()
                manager.syncMessage = ""
                manager.currentlySyncingDeviceId = ""
                manager.syncFinished()
                return
            }
            var rest = manager.queue.slice()
            var action = rest.shift()
            manager.queue = rest
            var name = action.localPath.substring(action.localPath.lastIndexOf("/") + 1)
            if (action.type === 1) {
                manager.syncMessage = qsTr("Copying %1 to %2").arg(name).arg(action.serial)
                manager.adb.push(action.serial, action.localPath, action.remotePath)
            } else if (action.type === 2) {
                manager.syncMessage = qsTr("Deleting %1 from %2").arg(name).arg(action.serial)
                manager.adb.removeRemote(action.serial, action.remotePath)
            }
        }
    }
}
