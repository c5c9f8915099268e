import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Private 1.0 as Private

// The Delete App dialog with a portal signed in to the local peer: the cloud choice only for the
// owner's published app, and the portal item deleted or the failure reported.
TestCase {
    id: testCase

    name: "DeleteAppDialog"
    when: windowShown

    readonly property int timeout: 20000

    Private.Portal {
        id: peerPortal

        url: httpsServer
        clientId: "testclientid"
        ignoreSslErrors: true
    }

    SignalSpy {
        id: deletedSpy

        signalName: "onlineItemDeleted"
    }

    SignalSpy {
        id: errorSpy

        signalName: "onlineItemDeleteError"
    }

    function initTestCase() {
        peerPortal.setAuthorizationCode("abc")
        tryCompare(peerPortal, "signedIn", true, timeout)
    }

    function makeApp(name, itemId, owner) {
        var folder = Corvala.fileFolder(testFolder)
        folder.makePath("delete/" + name)
        var app = folder.folder("delete/" + name)
        app.writeJsonFile("appinfo.json", { title: name })
        app.writeJsonFile("iteminfo.json", { id: itemId, title: name, owner: owner, type: "Native Application" })
        var info = createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfo {}", testCase)
        info.path = app.path
        return info
    }

    function createDialog(info) {
        var dialog = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/DeleteAppDialog.qml")), testCase,
                                           { currentAppInfo: info, portal: peerPortal })
        deletedSpy.target = dialog
        deletedSpy.clear()
        errorSpy.target = dialog
        errorSpy.clear()
        return dialog
    }

    function test_cloudDeletion_data() {
        return [
            { tag: "deleted", itemId: "item1", deleted: 1, errors: 0 },
            { tag: "portal refuses", itemId: "missing", deleted: 0, errors: 1 },
        ]
    }

    function test_cloudDeletion(data) {
        server.clear()
        var info = makeApp("cloud" + data.itemId, data.itemId, String(peerPortal.username))
        verify(info.isPublished)
        var path = info.path
        var dialog = createDialog(info)
        compare(dialog.cloudAllowed, true)
        dialog.localAndCloud = true
        if (data.errors > 0)
            ignoreWarning(new RegExp("Error deleting online item:"))
        verify(dialog.deleteApp())
        tryCompare(deletedSpy, "count", data.deleted, timeout)
        tryCompare(errorSpy, "count", data.errors, timeout)
        // The local folder goes first, whatever the portal answers.
        verify(!Corvala.fileFolder(path).exists)
        var requests = server.records().filter(function(r) {
            return r.path.indexOf("/items/" + data.itemId + "/delete") > 0 && r.method === "POST" })
        compare(requests.length, 1)
    }

    function test_otherOwnerLocalOnly() {
        var info = makeApp("bobs", "item2", "bob")
        var dialog = createDialog(info)
        compare(dialog.cloudAllowed, false)
        dialog.localAndCloud = true
        compare(dialog.deleteApp(), false)
        verify(!Corvala.fileFolder(info.path).exists)
        compare(server.records().filter(function(r) { return r.path.indexOf("/items/item2/") > 0 }).length, 0)
    }
}
