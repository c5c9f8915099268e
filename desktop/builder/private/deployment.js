.pragma library

// The deployment values of the desktop tools, read once: the file in the module's resources, then the
// keys of the file that PALLORA_DEPLOYMENT names, which win. The caller hands in the Corvala singleton,
// which a library script cannot reach itself.
var cached = null

function readJson(corvala, path) {
    var info = corvala.fileInfo(path)
    if (!info.exists || !info.isFile)
        return null
    return info.folder.readJsonFile(info.fileName)
}

function values(corvala) {
    if (cached)
        return cached
    var result = readJson(corvala, ":/imports/Terrik/Pallforge/Private/deployment.json") || {}
    var overridePath = corvala.environment.value("PALLORA_DEPLOYMENT", "")
    if (overridePath) {
        var extra = readJson(corvala, overridePath)
        if (extra) {
            for (var key in extra)
                result[key] = extra[key]
        } else {
            console.warn("Deployment file not readable:", overridePath)
        }
    }
    cached = result
    return result
}

function value(corvala, key, fallback) {
    var v = values(corvala)[key]
    return v === undefined || v === null ? fallback : v
}
