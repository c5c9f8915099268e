import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge.Private 1.0 as Private

// Copies an app into the apps folder as a new, unpublished app: a local app folder by copy, a portal
// item by download and unpacking. A copy that ends without an app clears busy, leaves no partial folder
// or archive behind and reports failed(reason).
Item {
    id: cloneApp

    property AppInfo sourceAppInfo: null
    property var portal: null
    // The apps folder: the app list's folderPath(AppInfoList.Apps), the one the gallery shows.
    property string appsFolderPath: appsList.folderPath(AppInfoList.Apps)
    property string title
    property alias newAppInfo: newAppInfoObject
    property bool busy: false
    property string progressMessage
    property real progressValue: 0

    // The copy under way.
    property string copyTitle
    property string copyFolderName
    property string copyFolderPath

    signal started()
    signal created()
    signal failed(string reason)

    AppInfoList {
        id: appsList
    }

    function appsFolder() {
        return Corvala.fileFolder(appsFolderPath)
    }

    function clone(newTitle) {
        if (busy || !sourceAppInfo)
            return
        started()
        copyTitle = newTitle || sourceAppInfo.title
        busy = true
        copyFolderName = Corvala.createId()
        copyFolderPath = appsFolder().filePath(copyFolderName)
        if (sourceAppInfo.isLocal)
            localCopy()
        else
            portalCopy()
    }

    function setProgress(message, value) {
        progressMessage = message
        progressValue = value
    }

    // Ends a copy without an app: nothing of it stays.
    function fail(reason) {
        console.warn("Copy failed:", reason)
        var folder = appsFolder()
        if (copyFolderName !== "") {
            if (folder.folder(copyFolderName).exists)
                folder.removeFolder(copyFolderName, true)
            folder.removeFile(copyFolderName + ".zip")
        }
        setProgress("", 0)
        busy = false
        failed(reason)
    }

    function localCopy() {
        var source = Corvala.fileInfo(sourceAppInfo.path)
        if (!appsFolder().makeFolder() && !appsFolder().exists) {
            fail(qsTr("The apps folder %1 cannot be made").arg(appsFolderPath))
            return
        }
        if (!source.exists || !source.folder.copyFile(source.fileName, copyFolderPath)) {
            fail(qsTr("%1 cannot be copied to %2").arg(sourceAppInfo.path).arg(copyFolderPath))
            return
        }
        finish()
    }

    function portalCopy() {
        setProgress(qsTr("Downloading item info"), 0)
        portalItem.requestInfo(sourceAppInfo.itemId)
    }

    function cleanDescription() {
        var info = newAppInfoObject
        info.path = copyFolderPath
        var itemKeys = ["itemInfo/id", "itemInfo/name", "itemInfo/owner", "itemInfo/ownerFolder", "itemInfo/tags"]
        for (var i = 0; i < itemKeys.length; i++)
            info.setValue(itemKeys[i], undefined)
        info.setValue("itemInfo/type", "Native Application")
        var deployment = info.value("deployment", null)
        if (deployment && typeof deployment === "object") {
            var members = { android: ["packageName"], ios: ["bundleId"], macos: ["bundleId"],
                            uwp: ["packageName", "productID", "publisherID"] }
            for (var platform in members) {
                if (deployment[platform] && typeof deployment[platform] === "object") {
                    for (var m = 0; m < members[platform].length; m++)
                        delete deployment[platform][members[platform][m]]
                }
            }
            delete deployment.productUrl
            delete deployment.publisherName
            info.setValue("deployment", deployment)
        }
        var make = info.value("make", null)
        if (make && typeof make === "object") {
            delete make.showQelvoLicense
            info.setValue("make", make)
        }
        info.setValue("urlScheme", undefined)
        info.majorVersion = 1
        info.minorVersion = 0
        info.microVersion = 1
        info.title = copyTitle
    }

    function finish() {
        setProgress(qsTr("Updating app information"), 0)
        cleanDescription()
        newAppInfoObject.write()
        setProgress("", 0)
        busy = false
        created()
    }

    AppInfo {
        id: newAppInfoObject
    }

    Private.PortalItem {
        id: portalItem

        portal: cloneApp.portal

        onItemInfoChanged: {
            if (!cloneApp.busy || !itemInfo)
                return
            cloneApp.setProgress(qsTr("Downloading package"), 0)
            download(cloneApp.sourceAppInfo.itemId, cloneApp.appsFolder().filePath(cloneApp.copyFolderName + ".zip"))
        }
        onDownloaded: {
            if (!cloneApp.busy)
                return
            cloneApp.appsFolder().makePath(cloneApp.copyFolderName)
            cloneApp.setProgress(qsTr("Unpacking"), 0)
            zipReader.path = path
            zipReader.extractAll(cloneApp.copyFolderPath)
        }
        onThumbnailDownloaded: {
            if (!cloneApp.busy)
                return
            Corvala.fileFolder(cloneApp.copyFolderPath).writeJsonFile("iteminfo.json", itemInfo)
            cloneApp.finish()
        }
        onFailed: {
            if (cloneApp.busy)
                cloneApp.fail(error && error.message ? String(error.message) : qsTr("Portal request failed"))
        }
        onProgressChanged: {
            if (cloneApp.busy && cloneApp.progressMessage !== qsTr("Unpacking"))
                cloneApp.progressValue = progress
        }
    }

    ZipReader {
        id: zipReader

        onProgress: cloneApp.setProgress(qsTr("Unpacking %1").arg(fileName), percent / 100)
        onCompleted: {
            close()
            cloneApp.appsFolder().removeFile(cloneApp.copyFolderName + ".zip")
            cloneApp.setProgress(qsTr("Downloading thumbnail"), 0)
            portalItem.downloadThumbnail(portalItem.itemInfo, Corvala.fileFolder(cloneApp.copyFolderPath).filePath("thumbnail.png"))
        }
        onError: {
            close()
            console.warn("ZIP Error")
            cloneApp.fail(qsTr("The package cannot be unpacked"))
        }
    }
}
