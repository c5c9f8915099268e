import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// Adding a portal: the self description, then the version rule, against portals of a local peer.
TestCase {
    id: testCase

    name: "PortalAdder"
    when: windowShown

    readonly property int timeout: 20000
    property string peerUrl
    property var peer: null

    SignalSpy { id: addedSpy; signalName: "added" }
    SignalSpy { id: failedSpy; signalName: "failed" }
    SignalSpy { id: credentialsSpy; signalName: "credentialsRequired" }

    function initTestCase() {
        var folder = Corvala.fileFolder(testFolder)
        peer = Pallforge.run("/usr/bin/python3", [Qt.resolvedUrl("peers/portal_peer.py").toString().replace("file://", ""),
                                                  folder.filePath("portalpeer.log")])
        var port = ""
        peer.standardOutput.connect(function(text) { port += text })
        tryVerify(function() { return port.trim() !== "" }, timeout)
        peerUrl = "http://127.0.0.1:" + port.trim()
    }

    function createAdder() {
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFile("adder.ini")
        var list = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/PortalsList.qml")), testCase,
                                         { settings: folder.settingsFile("adder.ini"), publicPortalUrl: "https://public.example" })
        var adder = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/PortalAdder.qml")), testCase,
                                          { portalsList: list })
        addedSpy.target = adder
        failedSpy.target = adder
        credentialsSpy.target = adder
        addedSpy.clear()
        failedSpy.clear()
        credentialsSpy.clear()
        return adder
    }

    function test_version_data() {
        return [
            { tag: "3.10 added", version: "3.10", added: true },
            { tag: "6.1 added", version: "6.1", added: true },
            { tag: "3.9 refused", version: "3.9", added: false },
        ]
    }

    function test_version(data) {
        var adder = createAdder()
        var url = peerUrl + "/v/" + data.version
        adder.add(url)
        if (data.added) {
            tryCompare(addedSpy, "count", 1, timeout)
            var entry = adder.portalsList.entries()[addedSpy.signalArguments[0][0]]
            compare(entry.url, url)
            compare(entry.name, "Test Portal (" + url + ")")
            compare(entry.isPortal, true)
            compare(entry.supportsOAuth, false)
            // The same URL again is refused at once.
            adder.add(url)
            compare(failedSpy.count, 1)
            compare(failedSpy.signalArguments[0][0], "Portal with the same URL has already been added")
        } else {
            tryCompare(failedSpy, "count", 1, timeout)
            compare(failedSpy.signalArguments[0][0], "Pallora requires Portal for Terrik 10.4 or later")
            compare(adder.portalsList.count, 1)
        }
    }

    function test_httpPortalGetsNoCredentials() {
        var adder = createAdder()
        adder.username = "ann"
        adder.password = "secret"
        adder.add(peerUrl + "/locked")
        tryCompare(failedSpy, "count", 1, timeout)
        compare(credentialsSpy.count, 0)
        verify(/\(204\)$/.test(failedSpy.signalArguments[0][0]), failedSpy.signalArguments[0][0])
        var log = Corvala.fileFolder(testFolder).readTextFile("portalpeer.log")
        var locked = String(log).split("\n").filter(function(line) { return line.indexOf("/locked/") >= 0 })
        verify(locked.length > 0)
        for (var i = 0; i < locked.length; i++)
            verify(/ -$/.test(locked[i]), locked[i])
    }

    // An https portal asking for credentials: the Portal Credential dialog, a wrong answer, then the
    // right one; and deleting the added portal again.
    function test_credentialDialogAndDelete() {
        var folder = Corvala.fileFolder(testFolder)
        var tlsPeer = Pallforge.run("/usr/bin/python3", [Qt.resolvedUrl("peers/portal_peer.py").toString().replace("file://", ""),
                                                         folder.filePath("tlspeer.log"), "--tls"])
        var port = ""
        tlsPeer.standardOutput.connect(function(text) { port += text })
        tryVerify(function() { return port.trim() !== "" }, timeout)
        var url = "https://127.0.0.1:" + port.trim() + "/basic"

        var saved = 0
        var toolConfig = { portalUrl: "", portalName: "", ignoreSslErrors: false, defaultPortalUrl: "https://public.example",
                           contentPortalUrl: "", proFormaGroupId: "", samplesGroupId: "", featuredGroupId: "",
                           save: function() { ++saved } }
        var dialog = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/OptionsDialog.qml")), testCase,
                                           { toolConfig: toolConfig })
        verify(dialog)
        var credentials = dialog.credentialDialog
        dialog.addPortal(url, true)
        tryCompare(credentials, "visible", true, timeout)
        compare(credentials.title, "Portal Credential")
        compare(credentials.invalidShown, false)
        dialog.sendCredentials("ann", "wrong")
        tryCompare(credentials, "visible", true, timeout)
        compare(credentials.invalidShown, true)
        credentials.usernameField.text = "ann"
        credentials.passwordField.text = "secret"
        dialog.sendCredentials("ann", "secret")
        var list = dialog.portalsView.portalsList
        tryVerify(function() { return list.find(url) >= 0 }, timeout)
        compare(credentials.visible, false)
        compare(credentials.usernameField.text, "")
        compare(credentials.passwordField.text, "")
        compare(toolConfig.portalUrl, url)
        compare(dialog.adder.password, "")
        var log = String(folder.readTextFile("tlspeer.log")).split("\n")
        verify(log.some(function(line) { return line.indexOf("/basic/sharing/rest/portals/self Basic ") >= 0 }))

        // The added portal, selected, can go; the first entry cannot.
        compare(dialog.portalsView.canDeleteCurrent, true)
        dialog.deletePortal()
        var box = dialog.messageBox
        tryCompare(box, "visible", true, timeout)
        compare(box.title, "Delete Portal")
        compare(box.text, "Are you sure you want to delete?")
        compare(list.find(url) >= 0, true)
        box.yes()
        compare(list.find(url), -1)
        compare(dialog.portalsView.currentIndex, 0)
        compare(dialog.portalsView.canDeleteCurrent, false)
    }
}
