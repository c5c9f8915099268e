.pragma library

// The virtual-device tools' output read as data: adb's device list and property lines, "ls -lR"
// listings, AVD INI files and the simulator tool's JSON. Pure functions of their text; each reads a
// line at a time with expressions that cannot backtrack without bound, so any output parses fast.

function lines(text) {
    return String(text === undefined || text === null ? "" : text).split(/\r?\n/)
}

// "adb devices": the serials whose state is "device" (offline and unauthorized ones are left out).
function parseDeviceList(text) {
    var serials = []
    var all = lines(text)
    for (var i = 0; i < all.length; i++) {
        var match = /^(\S+)\t+device\s*$/.exec(all[i])
        if (match)
            serials.push(match[1])
    }
    return serials
}

// "getprop" lines "[key]: [value]" as members, with the serial and the emulator's id.
function parseProperties(text, serial) {
    var properties = {}
    var all = lines(text)
    for (var i = 0; i < all.length; i++) {
        var match = /^\[([^\]]*)\]:\s*\[([^\]]*)\]?\s*$/.exec(all[i])
        if (match && match[1] !== "__proto__")
            properties[match[1]] = match[2]
    }
    properties.serial = String(serial || "")
    properties.emulator = properties.serial.indexOf("emulator-") === 0
    if (properties.emulator)
        properties.emulatorId = properties.serial.substring(properties.serial.indexOf("-") + 1)
    return properties
}

// key=value lines, split at the last "=".
function parseIni(text) {
    var values = {}
    var all = lines(text)
    for (var i = 0; i < all.length; i++) {
        var at = all[i].lastIndexOf("=")
        if (at < 0)
            continue
        var key = all[i].substring(0, at).trim()
        if (key !== "" && key !== "__proto__")
            values[key] = all[i].substring(at + 1).trim()
    }
    return values
}

// "emulator -list-avds": one AVD name a line.
function parseAvdList(text) {
    return lines(text).map(function(line) { return line.trim() }).filter(function(line) {
        return line !== "" && line.indexOf(" ") < 0
    })
}

// The player package's suffix for a device's ABIs: "armv7", "x86", or "" when none is known.
function playerSuffix(properties) {
    var list = properties["ro.product.cpu.abilist"]
    var abis = list ? String(list).split(",") : [String(properties["ro.product.cpu.abi"] || "")]
    for (var i = 0; i < abis.length; i++) {
        var abi = abis[i].trim()
        if (abi === "armeabi-v7a" || abi === "arm64-v8a")
            return "armv7"
        if (abi === "x86" || abi === "x86_64")
            return "x86"
    }
    return ""
}

// adb joins "shell" arguments into one device shell line: a path goes in single quotes.
function shellQuote(path) {
    return "'" + String(path).replace(/'/g, "'\\''") + "'"
}

// "ls -lR" of a remote folder: files by path relative to it, with size and time (to the minute's end).
function parseListing(text, remoteFolder) {
    var files = {}
    var root = String(remoteFolder || "").replace(/\/+$/, "")
    var folder = root
    var all = lines(text)
    var fileLine = /^-[-rwxsStT]{9}\S*\s+(?:\S+\s+){2,3}?(\d+)\s+(\d{4})-(\d{2})-(\d{2})\s+(\d{2}):(\d{2})\s+(.+)$/
    for (var i = 0; i < all.length; i++) {
        var line = all[i]
        if (line.charAt(0) === "/") {
            folder = line.substring(0, line.length - 1)
            continue
        }
        var match = fileLine.exec(line)
        if (!match)
            continue
        var path = folder + "/" + match[7]
        var relative = path.indexOf(root + "/") === 0 ? path.substring(root.length + 1) : path
        if (relative === "__proto__")
            continue
        files[relative] = {
            size: Number(match[1]),
            date: new Date(Number(match[2]), Number(match[3]) - 1, Number(match[4]), Number(match[5]),
                           Number(match[6]), 59, 999).getTime()
        }
    }
    return files
}

// Compiled QML and script caches stay on the desktop.
function isCacheFile(name) {
    return /.(qmlc|jsc)$/i.test(String(name))
}

// The sync queue: local files [{path, size, modified}] with paths relative to the apps folder against
// the remote listing. A copy (1) for a file missing, resized or newer; a delete (2) of remote files with
// no local counterpart only with deleteRemote; a refresh marker (3) when anything was queued.
function syncActions(localFiles, remoteFiles, deleteRemote) {
    var actions = []
    var local = {}
    for (var i = 0; i < localFiles.length; i++) {
        var file = localFiles[i]
        var path = String(file.path).replace(/\\/g, "/")
        local[path] = true
        if (isCacheFile(path))
            continue
        var remote = Object.prototype.hasOwnProperty.call(remoteFiles, path) ? remoteFiles[path] : null
        if (!remote || remote.size !== file.size || file.modified > remote.date)
            actions.push({ type: 1, path: path })
    }
    if (deleteRemote) {
        for (var name in remoteFiles) {
            if (!local[name])
                actions.push({ type: 2, path: name })
        }
    }
    if (actions.length > 0)
        actions.push({ type: 3, path: "" })
    return actions
}

// The simulator tool's device list: devices by OS and the first booted device.
function parseSimulators(text) {
    var state = { osDevices: {}, bootedOsName: "", bootedDevice: null }
    var json
    try {
        json = JSON.parse(String(text))
    } catch (e) {
        return state
    }
    var devices = json && typeof json.devices === "object" && json.devices !== null ? json.devices : {}
    state.osDevices = devices
    for (var osName in devices) {
        var list = Array.isArray(devices[osName]) ? devices[osName] : []
        for (var i = 0; i < list.length; i++) {
            if (list[i] && list[i].state === "Booted" && !state.bootedDevice) {
                state.bootedOsName = osName
                state.bootedDevice = list[i]
            }
        }
    }
    return state
}

// The emulator console's commands: the token file's first line, then the SSDP port forward.
function consoleCommands(tokenText) {
    var commands = []
    var token = lines(tokenText)[0].trim()
    if (token !== "")
        commands.push("auth " + token)
    commands.push("redir add udp:1900:1900")
    return commands
}
