.pragma library

// The gallery's search and match rules, pure functions of their inputs so tests reach them directly.

// A search word as an expression; a word that is no valid expression matches as literal text.
function wordPattern(word) {
    try {
        new RegExp(word)
        return word
    } catch (e) {
        return word.replace(/[.*+?^${}()|[\]\\\/]/g, "\\$&")
    }
}

// Search text to {titlesRegEx, ownersRegEx, tagsToFilter}: "@name" words match owners, "#tag" words
// tags, the other words together one phrase of the title.
function parseSearch(text) {
    var state = { titlesRegEx: null, ownersRegEx: null, tagsToFilter: [] }
    if (!text)
        return state
    var words = String(text).split(" ")
    var owners = []
    var phrase = ""
    for (var i = 0; i < words.length; i++) {
        var word = words[i].trim()
        if (word.indexOf("@") >= 0 && word.length > 1)
            owners.push("^(" + wordPattern(word.substring(1)) + ")")
        else if (word.indexOf("#") >= 0 && word.length > 1)
            state.tagsToFilter.push(word.substring(1))
        else if (word.length > 0 && word !== "@" && word !== "#")
            phrase += wordPattern(word) + " "
    }
    if (owners.length > 0)
        state.ownersRegEx = new RegExp(owners.join("|"), "i")
    phrase = phrase.trim()
    if (phrase.length > 0)
        state.titlesRegEx = new RegExp("(" + phrase + ")", "i")
    return state
}

function startsWithIgnoringCase(text, start) {
    return String(text || "").toLowerCase().indexOf(String(start).toLowerCase()) === 0
}

// Whether an app shows in the gallery. app: {title, owner, tags, access, isLocal, isPublished,
// isUpdateAvailable, itemId}; filters: {access, filterMine, filterLocal, filterCloud,
// filterUpdateAvailable, filterUnpublished}; user: the signed-in user name.
function matchApp(app, search, filters, user) {
    if (search.titlesRegEx && !search.titlesRegEx.test(app.title || ""))
        return false
    if (search.ownersRegEx && !search.ownersRegEx.test(app.owner || ""))
        return false
    // Every tag searched for must begin one of the app's tags.
    var tags = app.tags || []
    for (var t = 0; t < search.tagsToFilter.length; t++) {
        var found = false
        for (var k = 0; k < tags.length && !found; k++)
            found = startsWithIgnoringCase(tags[k], search.tagsToFilter[t])
        if (!found)
            return false
    }
    var access = filters.access || []
    if (access.length > 0) {
        var allowed = false
        for (var a = 0; a < access.length && !allowed; a++)
            allowed = startsWithIgnoringCase(app.access, access[a])
        if (!allowed)
            return false
    }
    if (filters.filterMine && String(app.owner || "").indexOf(user || "") !== 0)
        return false
    if (filters.filterLocal && !app.isLocal)
        return false
    if (filters.filterCloud && !app.isPublished)
        return false
    if (filters.filterUpdateAvailable && !app.isUpdateAvailable)
        return false
    if (filters.filterUnpublished && app.itemId)
        return false
    return true
}

// The mapping runtime an app uses: 0 when its description names none.
function runtimeOf(json) {
    var value = json ? json.terrikRuntime : undefined
    return typeof value === "number" ? value : (value === undefined || value === null ? 0 : Number(value) || 0)
}

// The player's arguments for an app folder: the folder, the launcher's own locale pair, high dpi.
function playerArguments(path, commandLine, display) {
    var args = [path]
    var options = commandLine && commandLine.options ? commandLine.options : {}
    if (options.locale !== undefined && options.locale !== "") {
        var locale = options.locale
        args.push("--locale", String(Array.isArray(locale) ? locale[locale.length - 1] : locale))
    }
    if (display && display.enableHighDpi === true)
        args.push("--enablehighdpi")
    return args
}

// Links from feeds, descriptions and posts open only on the web.
function isWebLink(url) {
    return /^https?:\/\//i.test(String(url || ""))
}

// The host of a "terrik-pallora" link when it is a plain host name or address; "" otherwise.
function validHost(host) {
    var text = String(host || "")
    if (text.length === 0 || text.length > 253)
        return ""
    return /^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$/.test(text) ? text : ""
}
