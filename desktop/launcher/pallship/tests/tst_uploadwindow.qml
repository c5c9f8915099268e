import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The upload window over its uploader: the button and warning for a published app, the error box of a
// failed update and the toast of a successful one, against the local portal peer.
TestCase {
    id: testCase

    name: "UploadWindow"
    when: windowShown

    readonly property int timeout: 30000
    property var window: null
    property var folder: null

    function initTestCase() {
        var root = Corvala.fileFolder(testFolder)
        root.makePath("apps/window")
        folder = Corvala.fileFolder(root.filePath("apps/window"))
        folder.writeJsonFile("appinfo.json", { title: "Window App", version: { major: 1, minor: 2, micro: 3 } })
        folder.writeJsonFile("iteminfo.json", { title: "Window App", id: "abcdefabcdefabcdefabcdefabcdefab", owner: "bob",
                                                access: "public" })
        folder.writeTextFile("main.qml", "import QtQuick 2.12\nItem {}\n")
        commandLine.positionalArguments = [folder.path]
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/main.qml"))
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        tryVerify(function() { return window.appInfo.isValid }, timeout)
    }

    function cleanupTestCase() {
        if (window)
            window.destroy()
    }

    function init() {
        Corvala.fileFolder(portalRoot).removeFile("faults.json")
    }

    function test_publishedAppShowsUpdate() {
        var button = findChild(window.contentItem, "actionButton")
        compare(button.buttonText, "Update")
        // Nobody signed in: enabled, and the warning asks for a sign-in.
        verify(button.enabled)
        compare(findChild(window.contentItem, "warningText").text, "Please sign in to proceed")
        // The sharing follows the item's access.
        compare(window.uploader.sharing, "public")
    }

    function test_failedUpdateOpensError() {
        Corvala.fileFolder(portalRoot).writeJsonFile("faults.json", { update: "500" })
        window.uploader.portal = { token: "t", username: "bob", url: httpServer, owningSystemUrl: httpServer,
                                   userAgent: "", ignoreSslErrors: false }
        window.proceed("update")
        tryVerify(function() { return window.errorBox.visible }, timeout)
        compare(window.errorBox.title, "Error")
        compare(window.errorBox.informativeText, "Code: 500")
        compare(folder.readJsonFile("appinfo.json").version.micro, 4)
        window.errorBox.close()
    }

    function test_successShowsToast() {
        window.uploader.portal = { token: "t", username: "bob", url: httpServer, owningSystemUrl: httpServer,
                                   userAgent: "", ignoreSslErrors: false }
        window.proceed("update")
        tryVerify(function() { return window.toast.visible }, timeout)
        compare(window.toast.message, "Update successful.")
    }
}
