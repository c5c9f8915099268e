.pragma library

// The keys of "appinfo.user", the per-app signing file beside "appinfo.json", with their types and the
// defaults they read as. The file is always reached through the app folder's settings object, which
// drops a key written empty; no password is ever stored here.
var keys = [
    { key: "Android/signApk", type: "bool", defaultValue: false },
    { key: "Android/keyStorePath", type: "text", defaultValue: "" },
    { key: "Android/keyAlias", type: "text", defaultValue: "" },
    { key: "IOS/provisioningProfile", type: "text", defaultValue: "" },
    { key: "IOS/certificate", type: "text", defaultValue: "" },
    { key: "IOS/distributionMethod", type: "text", defaultValue: "development" },
    { key: "IOS/codeSignIdentity", type: "text", defaultValue: "" },
    { key: "IOS/teamId", type: "text", defaultValue: "" },
    { key: "MacOS/signApp", type: "bool", defaultValue: false },
    { key: "MacOS/certificate", type: "text", defaultValue: "" },
    { key: "MacOS/codeSignIdentity", type: "text", defaultValue: "" },
    { key: "Windows/signApp", type: "bool", defaultValue: false },
    { key: "Windows/certificate", type: "text", defaultValue: "" },
    { key: "UWP/publisherId", type: "text", defaultValue: "" },
    { key: "UWP/signPackage", type: "bool", defaultValue: false },
    { key: "UWP/certPath", type: "text", defaultValue: "" },
    { key: "UWP/publisherName", type: "text", defaultValue: "" },
    { key: "CloudMake/targetAndroid", type: "bool", defaultValue: false },
    { key: "CloudMake/targetAndroidx86", type: "bool", defaultValue: false },
    { key: "CloudMake/targetiOS", type: "bool", defaultValue: false },
    { key: "CloudMake/targetiOSSim", type: "bool", defaultValue: false },
    { key: "CloudMake/targetMacOS", type: "bool", defaultValue: false },
    { key: "CloudMake/targetLinux64", type: "bool", defaultValue: false },
    { key: "CloudMake/targetWin32", type: "bool", defaultValue: false },
    { key: "CloudMake/targetWin64", type: "bool", defaultValue: false },
    { key: "CloudMake/targetUWP32", type: "bool", defaultValue: false },
    { key: "CloudMake/targetUWP64", type: "bool", defaultValue: false },
    { key: "CloudMake/targetUWPARM", type: "bool", defaultValue: false },
    { key: "CloudMake/notifications", type: "text", defaultValue: "normal" }
]

function entry(key) {
    for (var i = 0; i < keys.length; ++i) {
        if (keys[i].key === key)
            return keys[i]
    }
    return null
}

// A key read by its type: booleans through boolValue, texts as text.
function read(settings, key) {
    var e = entry(key)
    if (!e)
        return undefined
    if (e.type === "bool")
        return settings.boolValue(key, e.defaultValue)
    var value = settings.value(key, e.defaultValue)
    return value === undefined || value === null ? e.defaultValue : String(value)
}

function write(settings, key, value) {
    settings.setValue(key, value)
}
