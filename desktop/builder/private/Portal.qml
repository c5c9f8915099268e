import QtQuick 2.12
import Terrik.Corvala 1.0

import "deployment.js" as Deployment
import "portalutil.js" as PortalUtil

// The user's portal: OAuth 2 sign-in for installed programs (the code comes back in the sign-in page's
// title), token renewal before expiry, and the portal's and the user's descriptions.
Item {
    id: portal

    readonly property string defaultPortalUrl: Deployment.value(Corvala, "portalUrl", "https://portal.pallora.example")
    property string name: "Terrik Online"
    property url url: defaultPortalUrl
    property url portalUrl: url
    property url owningSystemUrl: portalUrl
    readonly property url restUrl: owningSystemUrl + "/sharing/rest"
    property string username
    property string token
    property date expires
    // Certificate errors are refused unless the owner says otherwise.
    property bool ignoreSslErrors: false
    readonly property bool userReady: token !== "" && info !== null && user !== null
    readonly property bool signedIn: userReady

    readonly property int expiryModeSignal: 0
    readonly property int expiryModeSignOut: 1
    readonly property int expiryModeSignIn: 2
    readonly property int expiryModeRenew: 3
    property int expiryMode: expiryModeRenew

    property bool isPortal
    property bool busy: false
    property bool isBusy: false
    readonly property string settingsGroup: "OAuth"
    property Settings localStorage: null
    property var info: null
    property var user: null
    property url userThumbnailUrl: token !== "" && user && user.thumbnail
        ? restUrl + "/community/users/" + username + "/info/" + user.thumbnail + "?token=" + token
        : "images/no_user.png"
    property string userAgent
    property string redirectUri: "urn:ietf:wg:oauth:2.0:oob"
    readonly property string authorizationEndpoint: portalUrl + "/sharing/rest/oauth2/authorize/"
    property LocaleInfo localeInfo: Corvala.localeInfo(Qt.locale().uiLanguages[0])
    readonly property string authorizationUrl: authorizationEndpoint + "?client_id=" + clientId
        + "&grant_type=code&response_type=code&expiration=-1&redirect_uri=" + redirectUri
        + "&locale=" + (localeInfo ? localeInfo.qelvoName : "")
    property string clientId
    property string refreshToken
    property date lastLogin
    property date lastRenewed

    signal oAuthSignIn()
    signal expired()

    // Set while the portal is made: the first URL is no change of portal and keeps a stored sign-in.
    property bool completed: false

    Component.onCompleted: completed = true

    onUrlChanged: {
        if (!completed)
            return
        info = null
        signOut()
    }

    onSignedInChanged: busy = false

    function signIn() {
        if (signedIn)
            return
        oAuthSignIn()
    }

    function signOut() {
        expiryTimer.stop()
        // Answers still on their way belong to the old sign-in.
        ++tokenGeneration
        isBusy = false
        busy = false
        token = ""
        user = null
        refreshToken = ""
        if (localStorage) {
            localStorage.remove(settingsGroup + "/client_id")
            localStorage.remove(settingsGroup + "/refresh_token")
            localStorage.remove(settingsGroup + "/date_saved")
        }
    }

    function setAuthorizationCode(code) {
        busy = true
        getTokenFromCode(clientId, redirectUri, code)
    }

    function setRefreshToken(value) {
        refreshToken = value || ""
        if (refreshToken === "")
            return
        busy = true
        getTokenFromRefreshToken(clientId, refreshToken)
    }

    function autoLogin() {
        if (!localStorage)
            return
        var savedClientId = localStorage.value(settingsGroup + "/client_id", "")
        var savedToken = localStorage.value(settingsGroup + "/refresh_token", "")
        var saved = localStorage.value(settingsGroup + "/date_saved", "")
        lastLogin = saved ? new Date(saved) : new Date()
        if (savedClientId && savedToken) {
            busy = true
            getTokenFromRefreshToken(savedClientId, savedToken)
        }
    }

    function getTokenFromCode(clientIdValue, redirectUriValue, code) {
        if (!clientIdValue || !redirectUriValue || !code) {
            busy = false
            return
        }
        refreshToken = ""
        sendTokenRequest(clientIdValue, {
            grant_type: "authorization_code",
            client_id: clientIdValue,
            code: code,
            redirect_uri: redirectUriValue
        })
    }

    function getTokenFromRefreshToken(clientIdValue, refreshTokenValue) {
        if (!clientIdValue || !refreshTokenValue) {
            busy = false
            return
        }
        refreshToken = refreshTokenValue
        sendTokenRequest(clientIdValue, {
            grant_type: "refresh_token",
            client_id: clientIdValue,
            refresh_token: refreshTokenValue
        })
    }

    function renew() {
        if (refreshToken !== "" && clientId !== "")
            getTokenFromRefreshToken(clientId, refreshToken)
        else
            signOut()
    }

    // The code and the refresh token go in a POST body, never in the URL.
    function sendTokenRequest(clientIdValue, fields) {
        isBusy = true
        clientId = clientIdValue
        expiryTimer.stop()
        var generation = ++tokenGeneration
        post(portalUrl + "/sharing/rest/oauth2/token", fields, function(request) {
            // An answer to a request that a later one replaced is dropped.
            if (generation !== tokenGeneration)
                return
            var result = outcome(request)
            if (result.error !== undefined && !(request.status === 200 && request.response
                                                && request.response.error)) {
                failTokenRequest(result.error)
                return
            }
            tokenResponse(request.response)
        })
    }

    property int tokenGeneration: 0

    // One request object per request: a request in flight cannot be sent again.
    function post(requestUrl, fields, done) {
        var request = requestComponent.createObject(portal, { url: requestUrl })
        request.headers.userAgent = userAgent
        request.readyStateChanged.connect(function() {
            if (request.readyState !== NetworkRequest.ReadyStateComplete)
                return
            try {
                done(request)
            } finally {
                request.destroy()
            }
        })
        request.send(fields)
        return request
    }

    function failTokenRequest(message) {
        console.error("Portal token request failed:", PortalUtil.maskText(message))
        isBusy = false
        busy = false
    }

    // A member of an answer that must be text: anything else (an object, a list) counts as missing.
    function textOf(value) {
        return typeof value === "string" ? value : typeof value === "number" ? String(value) : ""
    }

    function tokenResponse(response) {
        if (!response || typeof response !== "object")
            response = {}
        if (textOf(response.refresh_token) !== "")
            refreshToken = textOf(response.refresh_token)
        username = textOf(response.username)
        token = textOf(response.access_token)
        var now = new Date()
        lastRenewed = now
        var seconds = Number(response.expires_in)
        if (!isFinite(seconds))
            seconds = 0
        expires = new Date(now.getTime() + seconds * 1000)
        isBusy = false
        if (token === "") {
            // No access token, no sign-in: the answer's error goes to the log only.
            console.error("Portal token response without a token:",
                          PortalUtil.maskJson(response.error ? response.error : response))
            busy = false
            return
        }
        if (localStorage) {
            localStorage.setValue(settingsGroup + "/client_id", clientId)
            localStorage.setValue(settingsGroup + "/refresh_token", refreshToken)
            localStorage.setValue(settingsGroup + "/date_saved", now.toISOString())
        }
        // Five seconds before expiry, but never a loop of renewals for a token that lives a moment.
        if (seconds > 0) {
            expiryTimer.interval = Math.min(2147483647, Math.max(1000, seconds * 1000 - 5000))
            expiryTimer.start()
        }
        sendDescriptionRequests()
    }

    function sendDescriptionRequests() {
        var fields = { f: "pjson" }
        if (token !== "")
            fields.token = token
        var generation = tokenGeneration
        post(restUrl + "/portals/self", fields, function(request) {
            if (generation !== tokenGeneration)
                return
            var result = outcome(request)
            if (result.error !== undefined) {
                descriptionFailed("description", result.error)
                return
            }
            isPortal = !!result.response.isPortal
            info = result.response
        })
        post(restUrl + "/community/users/" + username, fields, function(request) {
            if (generation !== tokenGeneration)
                return
            var result = outcome(request)
            if (result.error !== undefined) {
                descriptionFailed("user", result.error)
                return
            }
            user = result.response
        })
    }

    // The outcome of a finished request: {response} for a JSON answer, or {error: text}.
    function outcome(request) {
        if (request.errorCode !== 0 && request.status === 0)
            return { error: request.errorText }
        if (request.status !== 200)
            return { error: "HTTP " + request.status + " " + request.statusText }
        var response = request.response
        if (!response || typeof response !== "object" || Array.isArray(response))
            return { error: "Not a JSON object" }
        if (response.error)
            return { error: JSON.stringify(PortalUtil.maskValue(response.error)) }
        return { response: response }
    }

    function descriptionFailed(what, message) {
        console.error("Portal", what, "request failed:", PortalUtil.maskText(message))
        if (!signedIn)
            busy = false
    }

    Timer {
        id: expiryTimer

        repeat: false
        onTriggered: {
            switch (portal.expiryMode) {
            case portal.expiryModeSignIn:
                portal.signIn()
                break
            case portal.expiryModeSignOut:
                portal.signOut()
                break
            case portal.expiryModeRenew:
                portal.renew()
                break
            default:
                portal.expired()
            }
        }
    }

    Component {
        id: requestComponent

        NetworkRequest {
            method: "POST"
            responseType: "json"
            ignoreSslErrors: portal.ignoreSslErrors
        }
    }
}
