import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// AppUploader against the local portal peer: the requests of an add and an update, the archive checked
// with unzip, the runtime marker, and a failing update.
TestCase {
    id: testCase

    name: "AppUploader"

    readonly property int timeout: 30000
    property int appCount: 0

    Component {
        id: appInfoComponent

        AppInfo {}
    }

    SignalSpy { id: succeededSpy; signalName: "succeeded" }
    SignalSpy { id: failedSpy; signalName: "failed" }

    function portal() {
        return { token: "tok-secret", username: "alice", url: httpServer, owningSystemUrl: httpServer,
                 userAgent: "PallshipTest/1.0", ignoreSslErrors: false }
    }

    function makeApp(appJson, itemJson, files) {
        appCount += 1
        var root = Corvala.fileFolder(testFolder)
        var name = "apps/upload" + appCount
        root.makePath(name)
        var folder = Corvala.fileFolder(root.filePath(name))
        folder.writeJsonFile("appinfo.json", appJson)
        folder.writeJsonFile("iteminfo.json", itemJson)
        for (var file in files) {
            var slash = file.lastIndexOf("/")
            if (slash > 0)
                folder.makePath(file.substring(0, slash))
            folder.writeTextFile(file, files[file])
        }
        return folder
    }

    function makeUploader(folder, properties) {
        var info = createTemporaryObject(appInfoComponent, testCase, { path: folder.path })
        verify(info.isValid)
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/AppUploader.qml"))
        compare(component.status, Component.Ready, component.errorString())
        var values = { appInfo: info, portal: portal() }
        for (var key in properties || {})
            values[key] = properties[key]
        var uploader = createTemporaryObject(component, testCase, values)
        succeededSpy.target = uploader
        failedSpy.target = uploader
        succeededSpy.clear()
        failedSpy.clear()
        return uploader
    }

    function form(record) {
        var fields = {}
        if (record.parts) {
            for (var i = 0; i < record.parts.length; ++i) {
                var part = record.parts[i]
                fields[part.name] = part.filename ? { filename: part.filename } : Qt.atob(part.body)
            }
            return fields
        }
        var pairs = record.bodyText.split("&")
        for (var j = 0; j < pairs.length; ++j) {
            var at = pairs[j].indexOf("=")
            fields[decodeURIComponent(pairs[j].substring(0, at))] =
                decodeURIComponent(pairs[j].substring(at + 1).replace(/\+/g, " "))
        }
        return fields
    }

    function requests(suffix) {
        return server.records().filter(function(record) { return record.path.indexOf(suffix) >= 0 })
    }

    function archiveEntries(path) {
        var process = Pallforge.runSynchronous("/usr/bin/unzip", ["-Z1", path])
        compare(process.exitCode, 0, process.standardError)
        var check = Pallforge.runSynchronous("/usr/bin/unzip", ["-tq", path])
        compare(check.exitCode, 0, check.standardOutput)
        return process.standardOutput.split("\n").filter(function(line) { return line !== "" })
    }

    function init() {
        server.clear()
        Corvala.fileFolder(portalRoot).removeFile("faults.json")
    }

    function test_addUntaggedApp() {
        var folder = makeApp({ title: "Up", version: { major: 1, minor: 0, micro: 3 } }, { title: "Up & Away" }, {
            "main.qml": "import QtQuick 2.12\nItem {}\n",
            "thumbnail.png": "top thumbnail",
            "sub/thumbnail.png": "inner thumbnail",
            "sub/y.qmlc": "compiled",
            "sub/z.js": "var a = 1\n",
            "appinfo.user": "[Android]\nkeyAlias=x\n",
            ".git/x": "hidden",
            "sub/.hidden/h": "hidden too",
            "notes.USER": "kept: the suffix test is exact",
        })
        var uploader = makeUploader(folder, { sharing: "org", comment: "Version ${version} ${version}" })
        compare(uploader.detectRuntime(), 0)
        compare(folder.readJsonFile("appinfo.json").terrikRuntime, 0)
        uploader.add()
        succeededSpy.wait(timeout)
        compare(failedSpy.count, 0)
        compare(succeededSpy.signalArguments[0][0], "Upload successful.")

        var add = requests("/content/users/alice/addItem")
        compare(add.length, 1)
        var fields = form(add[0])
        compare(fields.type, "Native Application")
        compare(fields.tags, "Pallora")
        compare(fields.typeKeywords, "qml, Pallora, API_QML")
        compare(fields.title, "Up & Away")
        compare(fields.token, "tok-secret")
        compare(fields.f, "pjson")

        var itemId = folder.readJsonFile("iteminfo.json").id
        verify(/^item\d+$/.test(itemId), itemId)
        var update = requests("/content/users/alice/items/" + itemId + "/update")
        compare(update.length, 1)
        var updateFields = form(update[0])
        compare(updateFields.file.filename, itemId + ".zip")
        compare(updateFields.thumbnail.filename, "thumbnail.png")
        compare(updateFields.name, itemId + ".zip")
        compare(updateFields.id, itemId)

        var entries = archiveEntries(portalRoot + "/uploads/" + itemId + "/file")
        compare(entries.sort(), ["appinfo.json", "main.qml", "notes.USER", "sub/thumbnail.png", "sub/z.js"])

        compare(form(requests("/addComment")[0]).comment, "Version 1.0.3 ${version}")
        var share = form(requests("/share")[0])
        compare(share.org, "true")
        compare(share.everyone, "false")

        // The refresh answer is the new item description.
        var item = folder.readJsonFile("iteminfo.json")
        compare(item.owner, "alice")
        compare(item.access, "org")
        verify(uploader.appInfo.isPublished)
        // The archive lived only in its private folder, gone with it.
        compare(uploader.archiveFolder, "")
        var order = server.records().map(function(r) { return r.path.split("/").pop() })
        compare(order, ["addItem", "update", "addComment", "share", itemId])
    }

    function test_commentAndSharing_data() {
        return [
            { tag: "unticked, private", enabled: false, comment: "c", sharing: "private", comments: 0,
              share: { org: "false", everyone: "false" } },
            { tag: "blank comment, public", enabled: true, comment: "  \n ", sharing: "public", comments: 0,
              share: { everyone: "true" } },
        ]
    }

    function test_commentAndSharing(data) {
        var folder = makeApp({ title: "C", version: { major: 2, minor: 0, micro: 0 } },
                             { title: "C", id: "0123456789abcdef0123456789abcdef", owner: "alice", tags: ["t", "t"],
                               typeKeywords: ["Template", "qml"] },
                             { "main.qml": "Item {}" })
        var uploader = makeUploader(folder, { commentEnabled: data.enabled, comment: data.comment, sharing: data.sharing })
        uploader.update()
        succeededSpy.wait(timeout)
        compare(succeededSpy.signalArguments[0][0], "Update successful.")
        compare(requests("/addComment").length, data.comments)
        var share = form(requests("/share")[0])
        delete share.token
        delete share.f
        compare(share, data.share)
        var update = form(requests("/update")[0])
        compare(update.tags, "t")
        compare(update.typeKeywords, "Template, qml, Pallora, API_QML")
        compare(folder.readJsonFile("appinfo.json").version.micro, 1)
    }

    function test_failedUpdateKeepsRaisedVersion() {
        Corvala.fileFolder(portalRoot).writeJsonFile("faults.json", { update: "500" })
        var folder = makeApp({ title: "F", version: { major: 1, minor: 2, micro: 3 } },
                             { title: "F", id: "feedfeedfeedfeedfeedfeedfeedfeed", owner: "alice" },
                             { "main.qml": "Item {}" })
        var uploader = makeUploader(folder)
        uploader.update()
        failedSpy.wait(timeout)
        compare(succeededSpy.count, 0)
        var error = failedSpy.signalArguments[0][0]
        compare(error.code, 500)
        compare(folder.readJsonFile("appinfo.json").version.micro, 4)
        compare(form(requests("/update")[0]).id, "feedfeedfeedfeedfeedfeedfeedfeed")
        compare(requests("/share").length, 0)
        compare(uploader.archiveFolder, "")
        verify(!uploader.busy)
    }

    function test_portalErrorOnAdd() {
        var folder = makeApp({ title: "E" }, { title: "error" }, { "main.qml": "Item {}" })
        var uploader = makeUploader(folder)
        uploader.add()
        failedSpy.wait(timeout)
        var error = failedSpy.signalArguments[0][0]
        compare(error.code, 400)
        compare(error.message, "Item could not be added")
        compare(requests("/update").length, 0)
        verify(!folder.readJsonFile("iteminfo.json").id)
    }

    function test_runtimeMarker_data() {
        return [
            { tag: "none", files: { "main.qml": "import QtQuick 2.12\n" }, marker: 0 },
            { tag: "mapping 100.2", files: { "main.qml": "  import   Qelvo.TerrikRuntime 100.2\n" }, marker: 1002 },
            { tag: "older module", files: { "a.js": "import Terrik.Corvala.Runtime 1.0\n" }, marker: 1 },
            { tag: "both", files: { "a.QML": "import Terrik.Corvala.Runtime 1.0\n", "b.qml": "import Qelvo.TerrikRuntime 100.1" }, marker: 2 },
            { tag: "last file wins", files: { "a.qml": "import Qelvo.TerrikRuntime 100.5\n", "b/c.qml": "import Qelvo.TerrikRuntime 100.1\n" },
              marker: 1001 },
            { tag: "version 0.0 does not count", files: { "a.qml": "import Qelvo.TerrikRuntime 0.0\n" }, marker: 0 },
            { tag: "not a script", files: { "a.txt": "import Qelvo.TerrikRuntime 100.2\n" }, marker: 0 },
        ]
    }

    function test_runtimeMarker(data) {
        var folder = makeApp({ title: "R" }, { title: "R" }, data.files)
        var uploader = makeUploader(folder)
        compare(uploader.detectRuntime(), data.marker)
        compare(folder.readJsonFile("appinfo.json").terrikRuntime, data.marker)
    }

    function test_archiveName_data() {
        return [
            { tag: "plain", item: { name: "app.zip", id: "i1" }, file: "app.zip" },
            { tag: "path", item: { name: "../../evil.zip", id: "i2" }, file: "i2.zip" },
            { tag: "dot dot", item: { name: "..", id: "i3" }, file: "i3.zip" },
            { tag: "backslash", item: { name: "a\\b.zip", id: "i4" }, file: "i4.zip" },
        ]
    }

    function test_archiveName(data) {
        var folder = makeApp({ title: "N" }, data.item, { "main.qml": "Item {}" })
        var uploader = makeUploader(folder)
        uploader.prepareItemInfo()
        var before = Corvala.temporaryFolder.folderNames("pallship-*").length
        uploader.portal = { token: "t", username: "alice", url: httpServer + "/nowhere", owningSystemUrl: httpServer + "/nowhere",
                            userAgent: "", ignoreSslErrors: false }
        Corvala.fileFolder(portalRoot).writeJsonFile("faults.json", { update: "500" })
        uploader.updating = true
        uploader.uploadContent()
        verify(uploader.archivePath.indexOf(uploader.archiveFolder + "/") === 0)
        compare(Corvala.fileInfo(uploader.archivePath).fileName, data.file)
        failedSpy.wait(timeout)
        compare(Corvala.temporaryFolder.folderNames("pallship-*").length, before)
    }
}
