import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// CloneApp of a local app: the copy is a new, unpublished app; a failed copy leaves nothing.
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

    function createClone(source) {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/CloneApp.qml"))
        compare(component.status, Component.Ready, component.errorString())
        var clone = createTemporaryObject(component, testCase, {
            sourceAppInfo: source, appsFolderPath: folder().filePath("clone/apps") })
        createdSpy.clear()
        createdSpy.target = clone
        failedSpy.clear()
        failedSpy.target = clone
        return clone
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
}
