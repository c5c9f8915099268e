import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// Adding a portal: the self description, then the version rule, against portals of a local peer.
TestCase {
    id: testCase

    name: "PortalAdder"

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
}
