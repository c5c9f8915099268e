.pragma library

// Pure helpers of the settings editor's pages, kept out of the views so tests call them directly.

// The tab a command line asks for: the last test that holds wins, so "-r" beats every other option.
// The long names of the advanced and resources options count like their short names.
function tabFromOptions(options) {
    options = options || {}
    function has(name) {
        return Object.prototype.hasOwnProperty.call(options, name)
    }
    var tab = ""
    if (has("d") || has("advanced"))
        tab = "advanced"
    if (has("a") || has("android"))
        tab = "android"
    if (has("i") || has("ios"))
        tab = "ios"
    if (has("m") || has("macos"))
        tab = "macos"
    if (has("w") || has("windows"))
        tab = "windows"
    if (has("b") || has("uwp"))
        tab = "uwp"
    if (has("r") || has("resourcestab"))
        tab = "resources"
    return tab
}

// A comma-separated text as a list: parts trimmed, empty parts dropped.
function splitList(text) {
    var result = []
    var parts = String(text === undefined || text === null ? "" : text).split(",")
    for (var i = 0; i < parts.length; ++i) {
        var part = parts[i].trim()
        if (part !== "")
            result.push(part)
    }
    return result
}

// A list as a script array: Qt hands string-list properties over as sequences, which are no arrays.
function toArray(list) {
    if (list === null || list === undefined || typeof list === "string")
        return []
    if (Array.isArray(list))
        return list
    if (typeof list.length === "number")
        return Array.prototype.slice.call(list)
    return []
}

function joinList(list, separator) {
    return toArray(list).join(separator)
}

// The rich text of an editor as it is stored: an empty document becomes "", otherwise the editor's
// boilerplate style block goes and anything before <html> is cut.
function storedRichText(text) {
    text = String(text === undefined || text === null ? "" : text)
    var last = text.lastIndexOf("\">")
    var end = text.indexOf("</p>")
    if (last >= 0 && end >= 0 && text.substring(last + 2, end) === "<br />")
        return ""
    text = text.replace(/<style type="text\/css">[\r\n]*p, li \{ white-space: pre-wrap; \}[\r\n]*<\/style>/, "")
    var html = text.indexOf("<html>")
    if (html > 0)
        text = text.substring(html)
    return text
}

function defaultAppId(itemId) {
    return itemId ? "com.qelvo.app" + itemId : "com.qelvo.palloraapp"
}

// An item id with dashes in the groups 8-4-4-4-12, or a new UUID for an app without one.
function uwpPackageDefault(itemId, newUuid) {
    if (!itemId)
        return newUuid
    var id = String(itemId)
    return [id.substring(0, 8), id.substring(8, 12), id.substring(12, 16), id.substring(16, 20),
            id.substring(20)].join("-")
}

function roundHalfAway(value) {
    return value < 0 ? -Math.round(-value) : Math.round(value)
}

// A row value of "Other Properties" as stored by its type.
function convertValue(type, text) {
    if (type === "number")
        return roundHalfAway(parseFloat(text))
    if (type === "boolean") {
        var word = String(text).toLowerCase()
        return word === "true" || word === "1" || word === "yes" || word === "y"
    }
    return text
}

function valueType(value) {
    if (value === null || value === undefined)
        return "string"
    if (typeof value === "number" || typeof value === "boolean" || typeof value === "string")
        return typeof value
    return "object"
}

// How a stored value shows in a table cell: objects and lists as compact JSON.
function valueText(value) {
    if (value === null || value === undefined)
        return ""
    if (typeof value === "object")
        return JSON.stringify(value)
    return String(value)
}

// A deep copy; a member that arrived empty (a null in the file) stays as null rather than vanishing.
function copyValue(value) {
    if (value === undefined || value === null)
        return null
    if (Array.isArray(value))
        return value.map(copyValue)
    if (typeof value === "object" && !(value instanceof Date)) {
        var copy = {}
        for (var key in value)
            copy[key] = copyValue(value[key])
        return copy
    }
    return value
}

function copyObject(value) {
    return value && typeof value === "object" && !Array.isArray(value) ? copyValue(value) : {}
}

// The names every category of a schema describes.
function schemaNames(propertiesInfo) {
    var names = []
    var categories = propertiesInfo && Array.isArray(propertiesInfo.categoryInfos) ? propertiesInfo.categoryInfos : []
    for (var i = 0; i < categories.length; ++i) {
        var infos = categories[i] && Array.isArray(categories[i].propertyInfos) ? categories[i].propertyInfos : []
        for (var j = 0; j < infos.length; ++j) {
            if (infos[j] && infos[j].name)
                names.push(String(infos[j].name))
        }
    }
    return names
}

// The URL scheme rule: a letter, then letters, digits and hyphens.
function isValidUrlScheme(text) {
    return /^[A-Za-z][A-Za-z0-9-]*$/.test(text)
}
