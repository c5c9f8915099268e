.pragma library

// Pure rules of the build tool, shared by its views, its tests and the fuzz targets: nothing here
// touches files, settings or the network.

function tr(text) {
    return typeof qsTr === "function" ? qsTr(text) : text;
}

// The service's password scrambling: letters move 13 places in their own alphabet.
function rot13(text) {
    var source = String(text);
    var result = "";
    for (var i = 0; i < source.length; ++i) {
        var c = source.charCodeAt(i);
        if (c >= 65 && c <= 90)
            c = (c - 65 + 13) % 26 + 65;
        else if (c >= 97 && c <= 122)
            c = (c - 97 + 13) % 26 + 97;
        result += String.fromCharCode(c);
    }
    return result;
}

function remainingTimeText(ms) {
    if (ms === -1 || ms === undefined || ms === null)
        return tr("0 secs");
    var seconds = Math.round(Number(ms) / 1000);
    if (!isFinite(seconds) || seconds < 0)
        return "";
    if (seconds === 0)
        return tr("0 secs");
    if (seconds === 1)
        return tr("1 sec");
    if (seconds < 60)
        return tr("%1 secs").arg(seconds);
    var minutes = Math.round(seconds / 60);
    return minutes === 1 ? tr("1 min") : tr("%1 mins").arg(minutes);
}

// At least three dot-separated parts, the first starting with a letter; iOS also allows "-".
function isValidAndroidPackageName(name) {
    return /^[A-Za-z]([A-Za-z_0-9]*[.]){2}[A-Za-z_0-9.]*$/.test(String(name));
}

function isValidIOSBundleId(name) {
    return /^[A-Za-z]([A-Za-z_0-9\-]*[.]){2}[A-Za-z_0-9\-.]*$/.test(String(name));
}

function platformDisplayName(platform) {
    switch (platform) {
    case "ios": return "iOS";
    case "android": return "Android";
    case "linux64": return "Ubuntu";
    case "macos": return "macOS";
    case "win32": return tr("Windows \n32 bit");
    case "win64": return tr("Windows \n64 bit");
    case "uwp32": return tr("Windows \nUniversal 32 bit");
    case "uwp64": return tr("Windows \nUniversal 64 bit");
    case "uwparm": return tr("Windows \nUniversal ARM");
    }
    return platform;
}

// "tool://Name?commandline=option" as a program of the tools folder and its arguments; anything
// that could leave the tools folder gives null.
function toolLink(link, appFolder, toolsPath) {
    var text = String(link);
    var prefix = "tool://";
    if (text.indexOf(prefix) !== 0)
        return null;
    var rest = text.substring(prefix.length);
    var query = "";
    var q = rest.indexOf("?");
    if (q >= 0) {
        query = rest.substring(q + 1);
        rest = rest.substring(0, q);
    }
    if (rest.length === 0 || rest.indexOf("/") >= 0 || rest.indexOf("\\") >= 0 || rest.indexOf("..") >= 0)
        return null;
    var args = [ appFolder ];
    var pairs = query.length ? query.split("&") : [];
    for (var i = 0; i < pairs.length; ++i) {
        var eq = pairs[i].indexOf("=");
        if (eq < 0 || pairs[i].substring(0, eq) !== "commandline")
            continue;
        var option = decodeURIComponent(pairs[i].substring(eq + 1));
        if (option.length === 1)
            args.push("-" + option);
        else if (option.length > 1)
            args.push("--" + option);
        break;
    }
    return { program: toolsPath + "/" + rest, arguments: args };
}

// Titles as file names: no blanks, none of the signs shells, paths and installers treat specially.
function installName(title) {
    var name = String(title === undefined || title === null ? "" : title)
                   .replace(/[\s&\/\\#,+()\[\]$~%.:*@^=\-_<>?!|;{}'"`]/g, "");
    return name.length ? name : "Default";
}

function xmlDisplayName(name) {
    var text = String(name === undefined || name === null ? "" : name);
    if (!text.length)
        return "Default";
    return escapeXml(text);
}

function androidDisplayName(name) {
    var text = String(name === undefined || name === null ? "" : name);
    if (!text.length)
        return "Default";
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "\\\"").replace(/'/g, "\\'");
}

function versionCode(major, minor, micro, targetOS) {
    var arch = targetOS === "androidx86" ? 1 : (targetOS === "androidarmv8" ? 2 : 0);
    var part = function (value) {
        var n = parseInt(value, 10);
        return isFinite(n) ? n : 0;
    };
    return part(major) * 10000000 + part(minor) * 10000 + part(micro) * 10 + arch;
}

// Import flags in log order: label, module names, least version.
var importFlagTable = [
    [ "usesCorvalaPlugin", [ "Terrik.Corvala" ] ],
    [ "usesCorvalaRuntimePlugin", [ "Terrik.Corvala.Runtime" ] ],
    [ "usesVelmoraRuntimePlugin", [ "Qelvo.TerrikRuntime" ] ],
    [ "usesVelmoraRuntimeToolkitPlugin",
      [ "Qelvo.TerrikRuntime.Toolkit.Controls", "Qelvo.TerrikRuntime.Toolkit.Dialogs" ] ],
    [ "usesQtLabsPlatformPlugin", [ "Qt.labs.platform" ] ],
    [ "usesChartsPlugin", [ "QtCharts" ] ],
    [ "usesWebViewPlugin", [ "QtWebEngineView", "Terrik.Corvala.WebView" ] ],
    [ "usesCorvalaWebViewPlugin", [ "Terrik.Corvala.WebView" ] ],
    [ "usesQtWebViewPlugin", [ "QtWebView" ] ],
    [ "usesMultimediaPlugin", [ "QtMultimedia", "Terrik.Corvala.Multimedia" ] ],
    [ "usesSpeechPlugin", [ "Terrik.Corvala.Speech" ] ],
    [ "usesLocationPlugin", [ "QtLocation" ] ],
    [ "usesQtQuick2ControlsPlugin", [ "QtQuick.Controls" ], 2.0 ],
    [ "usesAuthenticationPlugin", [ "Terrik.Corvala.Authentication" ] ],
    [ "usesDevicesPlugin", [ "Terrik.Corvala.Devices" ] ],
    [ "usesBluetoothPlugin", [ "QtBluetooth" ] ],
    [ "usesInterAppCommunicationPlugin", [ "Terrik.Corvala.InterAppCommunication" ] ],
    [ "usesLocalNotificationPlugin", [ "Terrik.Corvala.Notifications.Local" ] ],
    [ "usesPlatformPlugin", [ "Terrik.Corvala.Platform" ] ]
];

function importFlagLabels() {
    return importFlagTable.map(function (row) { return row[0]; });
}

// The scanner's answer (an array of {name, version}) as label -> bool. Module names are walked from
// the last to the first; the hits (module names as listed) go to `hits` when given.
function importFlags(entries, hits) {
    var list = Array.isArray(entries) ? entries : [];
    var flags = {};
    for (var f = 0; f < importFlagTable.length; ++f) {
        var row = importFlagTable[f];
        var names = row[1];
        var least = row.length > 2 ? row[2] : undefined;
        var found = false;
        for (var n = names.length - 1; n >= 0 && !found; --n) {
            var wanted = names[n].toLowerCase();
            for (var e = 0; e < list.length; ++e) {
                var entry = list[e];
                if (!entry || typeof entry !== "object" || typeof entry.name !== "string")
                    continue;
                if (entry.name.toLowerCase() !== wanted)
                    continue;
                if (least !== undefined) {
                    var version = parseFloat(entry.version);
                    if (!(version >= least))
                        continue;
                }
                found = true;
                if (hits)
                    hits.push(names[n]);
                break;
            }
        }
        flags[row[0]] = found;
    }
    return flags;
}

// The builds of an item status answer that still run, one entry per platform build.
function buildsInProgress(answer) {
    var result = [];
    if (!Array.isArray(answer))
        return result;
    for (var b = 0; b < answer.length; ++b) {
        var build = answer[b];
        if (!build || typeof build !== "object")
            continue;
        var info = build.statusInfo;
        if (!info || typeof info !== "object" || Array.isArray(info))
            continue;
        var platforms = Object.keys(info);
        for (var p = 0; p < platforms.length; ++p) {
            var entry = info[platforms[p]];
            if (!entry || typeof entry !== "object")
                continue;
            if (entry.status === "success" || entry.status === "failed")
                continue;
            result.push({
                platform: platforms[p],
                buildId: build.appBuildId,
                status: entry.status,
                progress: entry.progress,
                startTime: entry.startTime,
                estimatedTimeRemaining: entry.estimatedTimeRemaining
            });
        }
    }
    return result;
}

// How an answer of the build request or a build status query reads: "sent", "error" or "unknown".
function judgeBuildAnswer(answer, errorCode, errorText) {
    if (answer && typeof answer === "object" && !Array.isArray(answer) && answer.appBuildId !== undefined
        && answer.email !== undefined && answer.statusInfo !== undefined)
        return { result: "sent", buildId: answer.appBuildId, email: String(answer.email) };
    if (errorCode && errorText)
        return { result: "error", message: tr("Build request failed - Error %1 - %2").arg(errorCode).arg(errorText) };
    if (answer && typeof answer === "object" && answer.code !== undefined && answer.message !== undefined)
        return { result: "error",
                 message: tr("Build request failed - Error %1 - %2").arg(answer.code).arg(answer.message) };
    return { result: "unknown", message: tr("Build request failed for an unknown reason.") };
}

// Every platform of a status answer is done.
function buildComplete(statusInfo) {
    if (!statusInfo || typeof statusInfo !== "object")
        return false;
    var keys = Object.keys(statusInfo);
    for (var i = 0; i < keys.length; ++i) {
        var entry = statusInfo[keys[i]];
        var status = entry && typeof entry === "object" ? entry.status : undefined;
        if (status !== "success" && status !== "failed")
            return false;
    }
    return true;
}

function str(value) {
    return value === undefined || value === null ? "" : String(value);
}

// Texts placed inside a C++ string literal.
function escapeCpp(value) {
    return str(value).replace(/\\/g, "\\\\").replace(/"/g, "\\\"").replace(/\n/g, "\\n")
        .replace(/\r/g, "\\r").replace(/\t/g, "\\t").replace(/\?\?/g, "?\\?");
}

// Texts placed inside a JavaScript or QML string literal, quoted either way.
function escapeJs(value) {
    return str(value).replace(/\\/g, "\\\\").replace(/"/g, "\\\"").replace(/'/g, "\\'")
        .replace(/\n/g, "\\n").replace(/\r/g, "\\r").replace(/\t/g, "\\t")
        .replace(/\u2028/g, "\\u2028").replace(/\u2029/g, "\\u2029");
}

// A desktop entry value: one line, its escapes doubled.
function escapeDesktop(value) {
    return str(value).replace(/\\/g, "\\\\").replace(/\n/g, "\\n").replace(/\r/g, "\\r")
        .replace(/\t/g, "\\t");
}

function escapeXml(value) {
    return str(value).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "&quot;").replace(/'/g, "&apos;");
}

// A URL scheme: a letter, then letters, digits, "+", "-", ".".
function isUrlScheme(value) {
    return /^[A-Za-z][A-Za-z0-9+\-.]*$/.test(str(value));
}

// Launch schemes, protocols and bundle ids that reach scripts keep letters, digits, "-", ".".
function isSafeIdentifier(value) {
    return /^[A-Za-z0-9\-.]+$/.test(str(value));
}
