.pragma library

// Pure rules of the upload tool: what goes into the archive, the runtime marker and the item description.

// Whether a path relative to the app folder stays out of the archive: the top-level item files, hidden
// files and everything in hidden folders, compiled caches, and "*.user" files such as "appinfo.user".
function isExcluded(relativePath) {
    var path = String(relativePath)
    var lower = path.toLowerCase()
    if (lower === "iteminfo.json" || lower === "thumbnail.png")
        return true
    if (path.charAt(0) === "." || path.indexOf("/.") >= 0 || path.indexOf("\\.") >= 0)
        return true
    if (/\.(qmlc|jsc)$/i.test(path))
        return true
    return isUserFile(path)
}

function isUserFile(relativePath) {
    var name = String(relativePath).split(/[\\/]/).pop()
    var dot = name.lastIndexOf(".")
    return dot >= 0 && name.substring(dot + 1) === "user"
}

function isScript(relativePath) {
    return /\.(qml|js)$/i.test(String(relativePath))
}

// The runtimes one file's text imports: {older: 0 or 1, mapping: the version digits run together}.
function runtimesOf(text) {
    var result = { older: 0, mapping: 0 }
    var lines = String(text).split(/\r\n|\r|\n/)
    for (var i = 0; i < lines.length; ++i) {
        var line = lines[i]
        if (line.indexOf("import Terrik.Corvala.Runtime 1.0") === 0)
            result.older = 1
        var match = /^\s*import\s*Qelvo\.TerrikRuntime\s*(\d+)\.(\d+)/.exec(line)
        if (match) {
            var value = parseInt(match[1] + match[2], 10)
            if (value > 0)
                result.mapping = value
        }
    }
    return result
}

// The marker of all files: each kind's value from the last file that has it.
function runtimeMarker(perFile) {
    var older = 0
    var mapping = 0
    for (var i = 0; i < perFile.length; ++i) {
        if (perFile[i].older > 0)
            older = perFile[i].older
        if (perFile[i].mapping > 0)
            mapping = perFile[i].mapping
    }
    if (older > 0 && mapping > 0)
        return 2
    return mapping > older ? mapping : older
}

function uniqueList(list) {
    var result = []
    for (var i = 0; i < list.length; ++i) {
        if (result.indexOf(list[i]) < 0)
            result.push(list[i])
    }
    return result
}

// The item description as uploaded: type, keywords and tags as the portal lists native apps.
function preparedItemInfo(stored, appType) {
    var info = stored && typeof stored === "object" && !Array.isArray(stored) ? JSON.parse(JSON.stringify(stored)) : {}
    info.type = "Native Application"
    var keywords = Array.isArray(info.typeKeywords) ? info.typeKeywords.slice() : []
    keywords.push("qml", "Pallora", "API_QML")
    if (appType === "template")
        keywords.push("Template")
    else if (appType === "tool")
        keywords.push("Tool")
    info.typeKeywords = uniqueList(keywords)
    var tags = Array.isArray(info.tags) ? info.tags.slice() : []
    if (tags.length === 0)
        tags.push("Pallora")
    info.tags = uniqueList(tags)
    return info
}

// The form fields of an item description: lists joined with ", ", objects as JSON.
function formFields(info) {
    var fields = {}
    for (var key in info) {
        var value = info[key]
        if (value === undefined || value === null)
            continue
        if (Array.isArray(value))
            fields[key] = value.join(", ")
        else if (typeof value === "object")
            fields[key] = JSON.stringify(value)
        else
            fields[key] = String(value)
    }
    return fields
}

// The archive's file name: the item's name when it is a plain file name, else the id and ".zip".
function archiveName(info) {
    var name = info && typeof info.name === "string" ? info.name : ""
    if (name !== "" && name !== "." && name !== ".." && !/[\/\\]/.test(name) && name.indexOf("..") < 0)
        return name
    var id = info && info.id ? String(info.id).replace(/[^A-Za-z0-9_-]/g, "") : ""
    return (id !== "" ? id : "app") + ".zip"
}

// The comment as sent: the first "${version}" replaced by the version text.
function commentText(comment, version) {
    return String(comment).replace("${version}", function() { return version })
}

function sharingFields(sharing) {
    if (sharing === "org")
        return { org: true, everyone: false }
    if (sharing === "public")
        return { everyone: true }
    return { org: false, everyone: false }
}

function sharingOf(access) {
    return access === "org" || access === "public" ? access : "private"
}

// A finished request's failure, or null: {code, message, details}.
function requestError(status, statusText, errorCode, errorText, response) {
    if (status !== 200)
        return { code: status !== 0 ? status : errorCode, message: statusText || errorText || "", details: "" }
    if (response && typeof response === "object" && response.error) {
        var error = response.error
        var details = error.details
        return { code: error.code !== undefined ? error.code : "", message: error.message || "",
                 details: Array.isArray(details) ? details.join("\n") : details !== undefined && details !== null ? String(details) : "" }
    }
    return null
}
