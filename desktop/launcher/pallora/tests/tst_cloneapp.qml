import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Private 1.0 as Private

// CloneApp of a local app and of a portal item (the local portal peer): the copy is a new, unpublished
// app; a failed copy leaves nothing.
TestCase {
    id: testCase

    name: "CloneApp"

    readonly property int timeout: 20000

    SignalSpy {
        id: createdSpy

        signalName: "created"
    }

    SignalSpy {
        id: failedSpy

        signalName: "failed"
    }

    function folder() {
        return Corvala.fileFolder(testFolder)
    }

    function init() {
        folder().removeFolder("clone", true)
        folder().makePath("clone/source/My App")
        folder().makePath("clone/apps")
    }

    function makeSource() {
        var app = folder().folder("clone/source/My App")
        app.writeJsonFile("appinfo.json", {
            title: "My App", version: { major: 2, minor: 3, micro: 4 }, urlScheme: "myapp",
            deployment: { android: { packageName: "com.x.app", minimumApi: 21 }, ios: { bundleId: "com.x.ios" },
                          macos: { bundleId: "com.x.mac" }, uwp: { packageName: "p", productID: "q", publisherID: "r" },
                          productUrl: "https://x.example", publisherName: "X", keep: true },
            make: { showQelvoLicense: true, other: 1 }
        })
        app.writeJsonFile("iteminfo.json", { id: "abc", name: "app.zip", owner: "ann", ownerFolder: "f",
                                             tags: ["a", "b"], title: "My App", type: "Code Sample" })
        app.writeTextFile("main.qml", "import QtQuick 2.12\nItem {}\n")
        var info = createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfo {}", testCase)
        info.path = app.path
        verify(info.isValid)
        return info
    }

    Private.Portal {
        id: peerPortal

        url: httpServer
    }

    function createClone(source) {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/CloneApp.qml"))
        compare(component.status, Component.Ready, component.errorString())
        var clone = createTemporaryObject(component, testCase, {
            sourceAppInfo: source, portal: peerPortal, appsFolderPath: folder().filePath("clone/apps") })
        createdSpy.clear()
        createdSpy.target = clone
        failedSpy.clear()
        failedSpy.target = clone
        return clone
    }

    // Without a folder given, the copy lands in the apps folder the gallery shows, not in the process's
    // current folder.
    function test_appsFolderFoundByItself() {
        var source = makeSource()
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/CloneApp.qml"))
        var clone = createTemporaryObject(component, testCase, { sourceAppInfo: source, portal: peerPortal })
        var list = createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfoList {}", testCase)
        compare(clone.appsFolderPath, list.folderPath(AppInfoList.Apps))
        createdSpy.clear()
        createdSpy.target = clone
        clone.clone("Found Title")
        tryCompare(createdSpy, "count", 1, timeout)
        var copy = Corvala.fileInfo(clone.newAppInfo.path)
        compare(copy.folder.path, Corvala.fileFolder(list.folderPath(AppInfoList.Apps)).path)
        verify(copy.folder.path !== Corvala.fileFolder(".").path)
        compare(clone.newAppInfo.title, "Found Title")
        Corvala.fileFolder(list.folderPath(AppInfoList.Apps)).removeFolder(copy.fileName, true)
    }

    function test_localCopy() {
        var source = makeSource()
        verify(source.isLocal)
        var clone = createClone(source)
        clone.clone("New Title")
        tryCompare(createdSpy, "count", 1, timeout)
        compare(clone.busy, false)

        var apps = folder().folder("clone/apps")
        var names = apps.folderNames()
        compare(names.length, 1)
        var copy = apps.folder(names[0])
        verify(copy.fileExists("main.qml"))
        var json = copy.readJsonFile("appinfo.json")
        compare(json.version, { major: 1, minor: 0, micro: 1 })
        compare(json.urlScheme, undefined)
        compare(json.deployment.android, { minimumApi: 21 })
        compare(json.deployment.ios, {})
        compare(json.deployment.macos, {})
        compare(json.deployment.uwp, {})
        compare(json.deployment.productUrl, undefined)
        compare(json.deployment.publisherName, undefined)
        compare(json.deployment.keep, true)
        compare(json.make, { other: 1 })

        var item = copy.readJsonFile("iteminfo.json")
        compare(item.title, "New Title")
        compare(item.type, "Native Application")
        var removed = ["id", "name", "owner", "ownerFolder", "tags"]
        for (var i = 0; i < removed.length; i++)
            compare(item[removed[i]], undefined, removed[i])
        compare(clone.newAppInfo.title, "New Title")
        compare(clone.newAppInfo.version, "1.0.1")

        // The source is untouched.
        compare(folder().folder("clone/source/My App").readJsonFile("iteminfo.json").id, "abc")
    }

    function test_failedCopyLeavesNothing() {
        var source = makeSource()
        var clone = createClone(source)
        // The source goes away after it was chosen.
        folder().removeFolder("clone/source", true)
        ignoreWarning(new RegExp("Copy failed:"))
        clone.clone("Lost")
        tryCompare(failedSpy, "count", 1, timeout)
        compare(createdSpy.count, 0)
        compare(clone.busy, false)
        compare(folder().folder("clone/apps").folderNames(), [])
        compare(folder().folder("clone/apps").fileNames(), [])
    }

    readonly property string portalItemId: "b0000000000000000000000000000001"

    // The peer's item: its data a zip of an app, its thumbnail a PNG.
    function makePortalItem() {
        var portal = Corvala.fileFolder(portalRoot)
        portal.removeFile("faults.json")
        var source = folder()
        source.makePath("zipsource")
        source.folder("zipsource").writeJsonFile("appinfo.json", { title: "Portal App", urlScheme: "portalapp" })
        source.folder("zipsource").writeTextFile("main.qml", "import QtQuick 2.12\nItem {}\n")
        var zip = createTemporaryQmlObject("import Terrik.Corvala 1.0; ZipWriter {}", testCase)
        zip.path = portalRoot + "/data/" + portalItemId
        verify(zip.addFile(source.filePath("zipsource/appinfo.json"), "appinfo.json"))
        verify(zip.addFile(source.filePath("zipsource/main.qml"), "main.qml"))
        zip.close()
        portal.makePath("info/" + portalItemId + "/thumbnail")
        portal.removeFile(portal.filePath("info/" + portalItemId + "/thumbnail/t.png"))
        var png = Qt.resolvedUrl("../SplashScreen.png").toString().replace("file://", "")
        verify(Corvala.fileInfo(png).folder.copyFile("SplashScreen.png",
                                                     portal.filePath("info/" + portalItemId + "/thumbnail/t.png")))
        portal.writeJsonFile("items/" + portalItemId + ".json", {
            id: portalItemId, title: "Portal App", type: "Code Sample", owner: "maker", name: "app.zip",
            ownerFolder: "f1", tags: ["sample"], thumbnail: "thumbnail/t.png", typeKeywords: []
        })
        var info = createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfo {}", testCase)
        info.itemId = portalItemId
        info.title = "Portal App"
        verify(!info.isLocal)
        return info
    }

    function test_portalCopy() {
        var clone = createClone(makePortalItem())
        var messages = []
        clone.progressMessageChanged.connect(function() { messages.push(clone.progressMessage) })
        clone.clone("From Portal")
        tryCompare(createdSpy, "count", 1, timeout)
        compare(failedSpy.count, 0)
        compare(clone.busy, false)

        var apps = folder().folder("clone/apps")
        compare(apps.fileNames("*.zip"), [])
        var names = apps.folderNames()
        compare(names.length, 1)
        var copy = apps.folder(names[0])
        verify(copy.fileExists("main.qml"))
        verify(copy.fileExists("thumbnail.png"))
        var item = copy.readJsonFile("iteminfo.json")
        compare(item.title, "From Portal")
        compare(item.type, "Native Application")
        compare(item.id, undefined)
        compare(item.owner, undefined)
        compare(item.tags, undefined)
        compare(copy.readJsonFile("appinfo.json").urlScheme, undefined)
        for (var i = 0; i < ["Downloading item info", "Downloading package", "Downloading thumbnail"].length; i++) {
            var expected = ["Downloading item info", "Downloading package", "Downloading thumbnail"][i]
            verify(messages.indexOf(expected) >= 0, expected + " in " + messages.join(", "))
        }
    }

    function test_portalCopyFailure_data() {
        return [
            { tag: "item info", fault: "item" },
            { tag: "package", fault: "data" },
            { tag: "thumbnail", fault: "thumbnail" },
        ]
    }

    function test_portalCopyFailure(data) {
        var source = makePortalItem()
        var faults = {}
        faults[data.fault] = "500"
        Corvala.fileFolder(portalRoot).writeJsonFile("faults.json", faults)
        var clone = createClone(source)
        ignoreWarning(new RegExp("Copy failed:"))
        clone.clone("Never")
        tryCompare(failedSpy, "count", 1, timeout)
        Corvala.fileFolder(portalRoot).removeFile("faults.json")
        compare(createdSpy.count, 0)
        compare(clone.busy, false)
        compare(folder().folder("clone/apps").folderNames(), [])
        compare(folder().folder("clone/apps").fileNames(), [])
    }
}
