import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Private 1.0

// Portal sign-in against the local portal peer over HTTPS (self-signed certificate).
Item {
    id: root

    readonly property int timeout: 20000

    Component {
        id: portalComponent

        Portal {
            url: httpsServer
            clientId: "testclientid"
            userAgent: "PalloraTest/1.0"
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "Portal"

        function init() {
            var folder = Corvala.fileFolder(portalRoot)
            folder.removeFile("token.json")
            folder.removeFile("faults.json")
            server.clear()
        }

        function requests(pathPart) {
            return server.records().filter(function(r) { return r.path.indexOf(pathPart) >= 0 })
        }

        function signedInPortal(properties) {
            var portal = createTemporaryObject(portalComponent, root, properties || { ignoreSslErrors: true })
            verify(portal)
            portal.setAuthorizationCode("abc")
            tryCompare(portal, "signedIn", true, timeout)
            return portal
        }

        function test_certificateRefusedByDefault() {
            // A host name of its own: the engine's connections to 127.0.0.1 that other tests opened with the
            // certificate accepted are reused without a new check.
            var portal = createTemporaryObject(portalComponent, root,
                                               { url: httpsServer.replace("127.0.0.1", "localhost") })
            compare(portal.ignoreSslErrors, false)
            portal.setAuthorizationCode("abc")
            compare(portal.busy, true)
            tryCompare(portal, "busy", false, timeout)
            compare(portal.signedIn, false)
            compare(portal.token, "")
            compare(requests("/oauth2/token").length, 0)
        }

        function test_codeSignIn() {
            var portal = signedInPortal()
            compare(portal.busy, false)
            compare(portal.username, "alice")
            verify(portal.info !== null)
            compare(portal.user.fullName, "Alice Example")
            compare(portal.refreshToken, "rt-secret-abc")

            var tokenRequests = requests("/oauth2/token")
            compare(tokenRequests.length, 1)
            compare(tokenRequests[0].method, "POST")
            verify(tokenRequests[0].path.indexOf("code") < 0, tokenRequests[0].path)
            var body = tokenRequests[0].bodyText
            verify(body.indexOf("code=abc") >= 0, body)
            verify(body.indexOf("grant_type=authorization_code") >= 0, body)
            verify(body.indexOf("client_id=testclientid") >= 0, body)

            var descriptions = requests("/portals/self").concat(requests("/community/users/alice"))
            compare(descriptions.length, 2)
            for (var i = 0; i < descriptions.length; ++i) {
                compare(descriptions[i].method, "POST")
                verify(descriptions[i].bodyText.indexOf("f=pjson") >= 0)
                verify(descriptions[i].bodyText.indexOf("token=" + portal.token) >= 0)
            }
            verify(String(portal.userThumbnailUrl).endsWith("?token=" + portal.token), portal.userThumbnailUrl)
        }

        function test_shortLivedTokenRenews() {
            Corvala.fileFolder(portalRoot).writeJsonFile("token.json", { expires_in: 6 })
            var portal = signedInPortal()
            var first = portal.token
            server.clear()
            tryVerify(function() { return requests("/oauth2/token").length > 0 }, 3000)
            var renewal = requests("/oauth2/token")[0]
            verify(renewal.bodyText.indexOf("grant_type=refresh_token") >= 0, renewal.bodyText)
            verify(renewal.bodyText.indexOf("refresh_token=rt-secret-abc") >= 0)
            tryVerify(function() { return portal.token !== first }, timeout)
            compare(portal.signedIn, true)
        }

        function test_signInWhileSignedInIsQuiet() {
            var portal = signedInPortal()
            spy.clear()
            spy.target = portal
            spy.signalName = "oAuthSignIn"
            portal.signIn()
            compare(spy.count, 0)
            portal.signOut()
            compare(portal.signedIn, false)
            portal.signIn()
            compare(spy.count, 1)
        }

        function test_newUrlSignsOut() {
            var portal = signedInPortal()
            portal.url = httpServer
            compare(portal.signedIn, false)
            compare(portal.info, null)
            compare(portal.token, "")
            compare(portal.refreshToken, "")
        }

        function test_failures_data() {
            return [
                { tag: "bad code", code: "bad", faults: null },
                { tag: "server error", code: "abc", faults: { token: "500" } },
                { tag: "connection dropped", code: "abc", faults: { token: "drop" } },
            ]
        }

        function test_failures(data) {
            if (data.faults)
                Corvala.fileFolder(portalRoot).writeJsonFile("faults.json", data.faults)
            var portal = createTemporaryObject(portalComponent, root, { ignoreSslErrors: true })
            portal.setAuthorizationCode(data.code)
            tryCompare(portal, "busy", false, timeout)
            compare(portal.signedIn, false)
            compare(portal.token, "")
            compare(portal.isBusy, false)
        }

        function test_refreshTokenSignIn() {
            var portal = createTemporaryObject(portalComponent, root, { ignoreSslErrors: true })
            portal.setRefreshToken("rt-shared")
            compare(portal.busy, true)
            tryCompare(portal, "signedIn", true, timeout)
            compare(portal.refreshToken, "rt-shared")
            var grant = requests("/oauth2/token")[0].bodyText
            verify(grant.indexOf("grant_type=refresh_token") >= 0)
        }

        function test_autoLoginWithStoredRefreshToken() {
            var folder = Corvala.fileFolder(testFolder)
            folder.removeFile("oauth.ini")
            var store = folder.settingsFile("oauth.ini")
            store.setValue("OAuth/client_id", "testclientid")
            store.setValue("OAuth/refresh_token", "rt-stored")
            var portal = createTemporaryObject(portalComponent, root, { ignoreSslErrors: true, localStorage: store })
            portal.autoLogin()
            tryCompare(portal, "signedIn", true, timeout)
            verify(requests("/oauth2/token")[0].bodyText.indexOf("refresh_token=rt-stored") >= 0)
            compare(store.value("OAuth/refresh_token"), "rt-stored")
            portal.signOut()
            compare(store.contains("OAuth/refresh_token"), false)
            compare(store.contains("OAuth/client_id"), false)
        }

        function test_signInButton() {
            var portal = signedInPortal()
            var button = createTemporaryQmlObject("import Terrik.Pallforge.Private 1.0\nSignInButton {}", root)
            button.portal = portal
            compare(button.text, "Sign out")
            compare(button.tooltip, "Sign out Alice Example")
            spy.clear()
            spy.target = portal
            spy.signalName = "oAuthSignIn"
            button.clicked()
            compare(portal.signedIn, false)
            compare(button.text, "Sign in")
            button.clicked()
            compare(spy.count, 1)
            button.portal = null
            button.clicked()
        }

        function test_authorizationUrl() {
            var portal = createTemporaryObject(portalComponent, root)
            var expected = httpsServer + "/sharing/rest/oauth2/authorize/?client_id=testclientid"
                + "&grant_type=code&response_type=code&expiration=-1&redirect_uri=urn:ietf:wg:oauth:2.0:oob&locale="
            verify(portal.authorizationUrl.indexOf(expected) === 0, portal.authorizationUrl)
            compare(String(portal.restUrl), httpsServer + "/sharing/rest")
        }
    }
}
