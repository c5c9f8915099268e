import QtQuick 2.12
import Terrik.Corvala 1.0

import "uploader.js" as Uploader

// The steps of an upload, without a view: the runtime marker, the item description, the archive and
// the portal requests add, update, comment, sharing and refresh. The portal is read only for token,
// username, url, owningSystemUrl, userAgent and ignoreSslErrors.
Item {
    id: uploader

    property var appInfo: null
    property var portal: null
    // "private", "org" or "public".
    property string sharing: "private"
    property bool commentEnabled: true
    property string comment: "Version ${version}"

    property var itemInfo: ({})
    property bool adding: false
    property bool updating: false
    readonly property bool busy: adding || updating
    property string statusText
    property real progress: 0
    property string archiveFolder
    property string archivePath

    signal succeeded(string message)
    signal failed(var error)

    visible: false

    function appFolder() {
        return Corvala.fileFolder(appInfo.path)
    }

    function restUrl() {
        return String(portal.owningSystemUrl) + "/sharing/rest"
    }

    function portalRestUrl() {
        return String(portal.url) + "/sharing/rest"
    }

    function appTypeName() {
        if (appInfo.type === AppInfo.Template)
            return "template"
        if (appInfo.type === AppInfo.Tool)
            return "tool"
        return "app"
    }

    // Reads every QML and JavaScript file of the app, stores the marker as "terrikRuntime" and writes
    // the description. Returns the marker (2: both kinds).
    function detectRuntime() {
        var folder = appFolder()
        var names = folder.fileNames("*", true)
        var perFile = []
        for (var i = 0; i < names.length; ++i) {
            if (Uploader.isScript(names[i]))
                perFile.push(Uploader.runtimesOf(folder.readTextFile(names[i])))
        }
        var marker = Uploader.runtimeMarker(perFile)
        appInfo.setValue("terrikRuntime", marker)
        appInfo.write()
        return marker
    }

    function prepareItemInfo() {
        var stored = appFolder().readJsonFile("iteminfo.json")
        itemInfo = Uploader.preparedItemInfo(stored, appTypeName())
        return itemInfo
    }

    // Zips the app folder into path: deflated, entries dated by their files. Returns the number of files.
    function makeArchive(path) {
        var folder = appFolder()
        var root = Corvala.fileInfo(folder.path)
        var names = folder.fileNames("*", true)
        var writer = zipComponent.createObject(uploader, { path: path })
        var count = 0
        try {
            for (var i = 0; i < names.length; ++i) {
                var name = names[i]
                if (Uploader.isExcluded(name)) {
                    if (Uploader.isUserFile(name))
                        console.warn("Skipping", name)
                    continue
                }
                var filePath = folder.filePath(name)
                // A link that leads out of the app folder would upload a file the app does not own.
                var info = Corvala.fileInfo(filePath)
                if (info.isSymLink && Corvala.fileInfo(info.symLinkTarget).filePath.indexOf(root.filePath + "/") !== 0) {
                    console.warn("Skipping link out of the app folder", name)
                    continue
                }
                if (!writer.addFile(filePath, name.replace(/\\/g, "/"), "", count > 0))
                    throw new Error("Cannot add " + name)
                ++count
            }
        } finally {
            writer.close()
            writer.destroy()
        }
        return count
    }

    function setStatus(text) {
        statusText = text
    }

    function finishWithError(error) {
        removeArchive()
        adding = false
        updating = false
        progress = 0
        failed(error)
    }

    function post(url, fields, done, uploadPrefix) {
        var request = requestComponent.createObject(uploader, { url: url })
        // The item's own fields are never file uploads, whatever text they begin with.
        request.uploadPrefix = uploadPrefix || ""
        request.headers.userAgent = portal.userAgent || ""
        request.ignoreSslErrors = portal.ignoreSslErrors === true
        request.progressChanged.connect(function() { uploader.progress = request.progress })
        request.readyStateChanged.connect(function() {
            if (request.readyState !== NetworkRequest.ReadyStateComplete)
                return
            var error = Uploader.requestError(request.status, request.statusText, request.errorCode, request.errorText,
                                              request.response)
            var response = request.response
            request.destroy()
            done(error, response)
        })
        var body = { token: portal.token, f: "pjson" }
        for (var key in fields)
            body[key] = fields[key]
        request.send(body)
        return request
    }

    // A new private folder in the system's temporary folder for the archive.
    function makeArchiveFolder() {
        var temporary = Corvala.temporaryFolder
        var name = "pallship-" + Corvala.createUuidString(2)
        if (!temporary.makePath(name))
            return ""
        var path = temporary.filePath(name)
        Corvala.fileInfo(path).permissions = 0x7700
        return path
    }

    function removeArchive() {
        if (archiveFolder !== "") {
            var folder = Corvala.fileFolder(archiveFolder)
            folder.removeFile(Uploader.archiveName(itemInfo))
            folder.removeFolder()
        }
        archiveFolder = ""
        archivePath = ""
    }

    function add() {
        adding = true
        updating = false
        prepareItemInfo()
        setStatus(qsTr("Uploading ") + appInfo.title)
        post(restUrl() + "/content/users/" + encodeURIComponent(portal.username) + "/addItem",
             Uploader.formFields(itemInfo), function(error, response) {
                 if (!error && (!response || !response.id))
                     error = { code: "", message: qsTr("The portal gave no item id"), details: "" }
                 if (error) {
                     finishWithError(error)
                     return
                 }
                 var info = itemInfo
                 info.name = response.id + ".zip"
                 info.id = response.id
                 itemInfo = info
                 appFolder().writeJsonFile("iteminfo.json", itemInfo)
                 uploadContent()
             })
    }

    function update() {
        updating = true
        adding = false
        appInfo.microVersion = appInfo.microVersion + 1
        appInfo.write()
        prepareItemInfo()
        uploadContent()
    }

    function uploadContent() {
        archiveFolder = makeArchiveFolder()
        if (archiveFolder === "") {
            finishWithError({ code: "", message: qsTr("Cannot create a temporary folder"), details: "" })
            return
        }
        archivePath = archiveFolder + "/" + Uploader.archiveName(itemInfo)
        try {
            makeArchive(archivePath)
        } catch (e) {
            finishWithError({ code: "", message: String(e.message || e), details: "" })
            return
        }
        // A prefix no item field can carry marks the two file parts.
        var prefix = "@" + Corvala.createUuidString(2) + ":"
        var fields = Uploader.formFields(itemInfo)
        fields.file = prefix + archivePath
        // An app without a thumbnail is uploaded without one rather than not at all.
        if (appFolder().fileExists("thumbnail.png"))
            fields.thumbnail = prefix + appFolder().filePath("thumbnail.png")
        setStatus(qsTr("Updating %1").arg(appInfo.title))
        post(restUrl() + "/content/users/" + encodeURIComponent(portal.username) + "/items/"
             + encodeURIComponent(itemInfo.id) + "/update", fields, function(error) {
                 removeArchive()
                 if (error) {
                     finishWithError(error)
                     return
                 }
                 addComment()
             }, prefix)
    }

    function addComment() {
        var text = comment.trim()
        if (!commentEnabled || text === "") {
            share()
            return
        }
        setStatus(qsTr("Adding comment"))
        post(portalRestUrl() + "/content/items/" + encodeURIComponent(itemInfo.id) + "/addComment",
             { comment: Uploader.commentText(comment, appInfo.version) }, function(error) {
                 if (error)
                     console.log("addCommentRequest error:", error.message)
                 share()
             })
    }

    function sharingLabel() {
        return sharing === "org" ? qsTr("My organization") : sharing === "public" ? qsTr("Everyone (Public)")
                                                                                  : qsTr("Not shared (Private)")
    }

    function share() {
        setStatus(qsTr("Setting app's sharing: %1").arg(sharingLabel()))
        post(portalRestUrl() + "/content/items/" + encodeURIComponent(itemInfo.id) + "/share",
             Uploader.sharingFields(sharing), function(error) {
                 if (error)
                     console.log("sharing error:", error.message)
                 refresh()
             })
    }

    function refresh() {
        setStatus(qsTr("Refreshing item information"))
        post(restUrl() + "/content/items/" + encodeURIComponent(itemInfo.id), {}, function(error, response) {
            if (error) {
                finishWithError(error)
                return
            }
            itemInfo = response
            appFolder().writeJsonFile("iteminfo.json", response)
            appInfo.refresh()
            var message = adding ? qsTr("Upload successful.") : qsTr("Update successful.")
            adding = false
            updating = false
            progress = 0
            succeeded(message)
        })
    }

    Component {
        id: requestComponent

        NetworkRequest {
            method: "POST"
            responseType: "json"
        }
    }

    Component {
        id: zipComponent

        ZipWriter {}
    }
}
