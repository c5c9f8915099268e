import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// Two tools, two processes, one shared sign-in: tool A (this test) signs in through the dialog; tool B,
// started later in the same settings store and temporary folder, signs in with the shared refresh
// token and no dialog; A signing out leaves B signed in. No log line of B holds the refresh token.
Item {
    id: root

    width: 400
    height: 300

    readonly property int timeout: 60000
    property string peerLog: ""
    property var peer: null

    Component {
        id: appWindowComponent

        AppWindow {
            appTitle: "First Tool"
            appRequired: false
            visible: true
        }
    }

    TestCase {
        name: "TwoTools"
        when: windowShown

        function cleanupTestCase() {
            Corvala.settings.remove("Portal/portalUrl")
        }

        function peerLines(marker) {
            return peerLog.split("\n").filter(function(line) { return line.indexOf(marker) >= 0 })
        }

        function test_sharedSignIn() {
            // The web view takes no self-signed certificate: the portal is the peer's plain listener.
            Corvala.settings.setValue("Portal/portalUrl", httpServer)
            Corvala.settings.synchronize()
            Pallforge.sharedData.object = {}

            var toolA = createTemporaryObject(appWindowComponent, root)
            toolA.portal.signIn()
            tryCompare(toolA.portal, "signedIn", true, timeout)
            var refreshToken = toolA.portal.refreshToken
            verify(refreshToken !== "")
            server.clear()

            peer = Pallforge.run(peerTool, peerToolArguments)
            peer.standardError.connect(function(text) { peerLog += text })
            peer.standardOutput.connect(function(text) { peerLog += text })
            tryVerify(function() { return peerLines("SECONDTOOL signedIn true").length === 1 }, timeout,
                      "second tool signed in")
            compare(peerLines("SECONDTOOL dialog").length, 0)
            var grants = server.records().filter(function(r) {
                return r.path.indexOf("/oauth2/token") >= 0 && r.bodyText.indexOf("grant_type=refresh_token") >= 0
            })
            compare(grants.length, 1)
            verify(grants[0].bodyText.indexOf("refresh_token=" + refreshToken) >= 0)

            // A signs out: B sees the shared object change and stays signed in, says so and ends.
            var changes = peerLines("SECONDTOOL shared false").length
            toolA.portal.signOut()
            compare(Pallforge.sharedData.object.signedIn, false)
            tryVerify(function() { return peerLines("SECONDTOOL shared false").length > changes }, timeout,
                      "second tool saw the sign-out")
            tryVerify(function() { return peerLines("SECONDTOOL still").length === 1 }, timeout)
            compare(peerLines("SECONDTOOL still")[0].indexOf("SECONDTOOL still true") >= 0, true)
            compare(peerLines("SECONDTOOL signedIn false").length, 0)
            // The second tool ends by itself.
            tryCompare(peer, "state", 0, timeout)

            verify(peerLog.indexOf(refreshToken) < 0, "the refresh token is in the second tool's log")
        }
    }
}
