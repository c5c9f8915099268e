import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Authentication"

    function createdOrError(version, source) {
        try {
            const object = Qt.createQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n"
                                              + source, this)
            object.destroy()
            return ""
        } catch (e) {
            return e.qmlErrors[0].message
        }
    }

    function test_declarations_data() {
        return [
            { tag: "CredentialCache", version: "100.4", source: "CredentialCache {}",
              error: "The Terrik type CredentialCache is not creatable" },
            { tag: "AuthenticationManager", version: "100.4", source: "AuthenticationManager {}",
              error: "Element is not creatable." },
            { tag: "AuthenticationChallenge", version: "100.0", source: "AuthenticationChallenge {}", error: "" },
            { tag: "oAuthRefreshToken at 100.0", version: "100.0", source: "Credential { oAuthRefreshToken: 'r' }",
              error: "\"Credential.oAuthRefreshToken\" is not available in Qelvo.TerrikRuntime 100.0." },
            { tag: "oAuthRefreshToken at 100.1", version: "100.1", source: "Credential { oAuthRefreshToken: 'r' }",
              error: "" },
            { tag: "Pkcs12Info", version: "100.0", source: "Pkcs12Info { password: 'p' }", error: "" },
        ]
    }

    function test_declarations(data) {
        compare(createdOrError(data.version, data.source), data.error)
    }

    function test_emptyChallenge() {
        const challenge = Qt.createQmlObject("import Qelvo.TerrikRuntime 100.4\nAuthenticationChallenge {}", this)
        compare(challenge.authenticationChallengeType, Enums.AuthenticationChallengeTypeUnknown)
        compare(challenge.proposedCredential, null)
        compare(challenge.error, null)
        compare(challenge.sslErrors, [])
        challenge.continueWithCredential(null)
        challenge.destroy()
    }

    function test_cacheThroughTheManager() {
        const credential = Qt.createQmlObject("import Qelvo.TerrikRuntime 100.4\nCredential { username: 'ada' }",
                                              this)
        const cache = AuthenticationManager.credentialCache
        verify(cache !== AuthenticationManager.credentialCache)
        verify(cache.setCredential(credential, "https://host.example/rest"))
        verify(AuthenticationManager.credentialCache.credential("https://host.example/rest") === credential)
        compare(cache.credential("https://unknown.example"), null)
        verify(!cache.setCredential(null, "https://host.example/rest"))
        cache.removeAllCredentials()
        compare(cache.credential("https://host.example/rest"), null)
        credential.destroy()
    }
}
