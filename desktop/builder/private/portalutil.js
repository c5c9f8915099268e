.pragma library

// What the portal types share: the log forms that hide credentials, and the reading of the sign-in
// page's title.

var mask = "****"
var secretKeys = ["token", "refresh_token", "refreshToken", "code", "client_secret", "access_token"]

// "key=value" pairs of a query or form text, for every secret key.
function maskText(text) {
    if (text === undefined || text === null)
        return ""
    return String(text).replace(/((?:^|[?&;\s"'])(?:token|refresh_token|refreshToken|code|client_secret|access_token)=)[^&\s"']*/gi,
                                "$1" + mask)
}

// A deep copy of a value with every secret key's value masked and every text masked.
function maskValue(value) {
    if (value === undefined || value === null)
        return value
    if (Array.isArray(value))
        return value.map(maskValue)
    if (typeof value === "string")
        return maskText(value)
    if (typeof value === "object") {
        if (value instanceof Date)
            return value
        var copy = {}
        for (var key in value) {
            var v = value[key]
            // An error's numeric "code" is no secret; an authorization code is a text.
            var secret = secretKeys.indexOf(key) >= 0 && (key !== "code" || typeof v === "string")
            if (secret && v !== undefined && v !== null && String(v) !== "")
                copy[key] = mask
            else
                copy[key] = maskValue(v)
        }
        return copy
    }
    return value
}

function maskJson(value) {
    return JSON.stringify(maskValue(value), undefined, 2)
}

function originOf(url) {
    var match = /^([a-z][a-z0-9+.-]*):\/\/([^\/?#]*)/i.exec(String(url || ""))
    if (!match)
        return ""
    var authority = match[2].replace(/^.*@/, "").toLowerCase()
    return match[1].toLowerCase() + "://" + authority
}

// What a sign-in page's title says: {code: "..."} for the portal's success page, {denied: true} when
// the user cancelled there, else null. Only a page from the authorization URL's own host (scheme, host
// and port) may hand over a code; any other page's title is ignored.
function readSignInTitle(title, pageUrl, authorizationUrl) {
    title = String(title || "")
    var pageOrigin = originOf(pageUrl)
    if (pageOrigin === "" || pageOrigin !== originOf(authorizationUrl))
        return null
    var marker = "SUCCESS code="
    var at = title.indexOf(marker)
    if (at >= 0)
        return { code: title.replace(marker, "") }
    if (title === "Denied error=access_denied")
        return { denied: true }
    return null
}
