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

// Cloud Make ----------------------------------------------------------------------------------------

var docsBase = "https://doc.pallora.example/make/";
var runtimeDeprecationPage = docsBase + "runtime-deprecation";
var signingPage = docsBase + "signing";
var previewPage = docsBase + "preview-features";

function link(url, text) {
    return "<a href=\"" + url + "\">" + text + "</a>";
}

// Status of one platform build as its record shows it. `color` "foreground" stands for the theme's.
function statusRecord(platform, entry, buildId) {
    var info = entry && typeof entry === "object" ? entry : {};
    var status = str(info.status);
    var progress = Number(info.progress);
    if (!isFinite(progress))
        progress = 0;
    var record = {
        platform: str(platform),
        platformName: platformDisplayName(str(platform)),
        buildId: buildId === undefined ? "" : buildId,
        status: status,
        progress: progress,
        estimatedTimeRemaining: isFinite(Number(info.estimatedTimeRemaining))
                                && info.estimatedTimeRemaining !== null && info.estimatedTimeRemaining !== undefined
                                ? Number(info.estimatedTimeRemaining) : -1,
        finishedTime: "",
        message2: "",
        icon: "process1",
        color: "foreground",
        statusText: status
    };
    switch (status) {
    case "queued":
        record.statusText = tr("Queued");
        break;
    case "started":
        record.icon = progress < 0.05 ? "process2" : "process3";
        record.statusText = progress < 0.05 ? tr("Started") : tr("In Progress");
        break;
    case "success":
        record.icon = "check";
        record.color = "green";
        record.statusText = tr("Completed");
        var finish = new Date(info.finishTime);
        if (info.finishTime !== undefined && !isNaN(finish.getTime()))
            record.finishedTime = shortDateTime(finish);
        break;
    case "failed":
        record.icon = "close";
        record.color = "#FF6D3B";
        record.statusText = info.reason === "cancelled" ? tr("Cancelled") : tr("Failed");
        record.message2 = str(info.reason);
        break;
    }
    record.message1 = record.platformName + " <b>" + record.statusText + "</b>";
    return record;
}

// The local short date and time format where Qt's helpers are reachable (not in a bare JS engine).
function shortDateTime(date) {
    if (typeof Qt !== "undefined" && Qt.formatDateTime && Qt.locale)
        return Qt.formatDateTime(date, Qt.locale().dateTimeFormat(1));
    return date.toISOString();
}

// The records of a "statusInfo" object in its order; anything but an object gives none.
function statusRecords(statusInfo, buildId) {
    var records = [];
    if (!statusInfo || typeof statusInfo !== "object" || Array.isArray(statusInfo))
        return records;
    var platforms = Object.keys(statusInfo);
    for (var i = 0; i < platforms.length; ++i)
        records.push(statusRecord(platforms[i], statusInfo[platforms[i]], buildId));
    return records;
}

function percentText(progress) {
    var value = Number(progress);
    return Math.round((isFinite(value) ? value : 0) * 100) + "%";
}

function analysisRecord(icon, color, message1, message2, blocks) {
    return { icon: icon, color: color, message1: message1, message2: message2 || "", blocks: blocks === true };
}

// A script array, or a list handed over from C++ (a sequence that is no Array), as an Array.
function listOf(value) {
    if (Array.isArray(value))
        return value;
    if (value && typeof value === "object" && typeof value.length === "number")
        return Array.prototype.slice.call(value);
    return [];
}

function hasTarget(targets, names) {
    for (var i = 0; i < names.length; ++i) {
        if (targets.indexOf(names[i]) >= 0)
            return true;
    }
    return false;
}

// The findings before a cloud build: `c` holds the portal token and e-mail, the notification type, the
// item id, the app description, the chosen platform names and the signing state.
function analysisRecords(c) {
    var records = [];
    var json = c.appJson && typeof c.appJson === "object" ? c.appJson : {};
    var deployment = json.deployment && typeof json.deployment === "object" ? json.deployment : {};
    var targets = listOf(c.platforms);
    var settings = "tool://Pallconf";
    if (!str(c.token).length)
        records.push(analysisRecord("close", "#FF6D3B", tr("<b>You need to be signed in to Terrik Online</b>"), "", true));
    if (!str(c.email).length)
        records.push(analysisRecord("close", "#FF6D3B", tr("<b>Your Terrik Online profile is missing a valid email</b>"), "", true));
    else if (c.notifications !== "none")
        records.push(analysisRecord("check", "green", tr("Build notifications will be sent to <b>%1</b>").arg(escapeXml(c.email))));
    else
        records.push(analysisRecord("info", "gold", tr("No build notifications will be sent via email.")));
    if (!str(c.itemId).length)
        records.push(analysisRecord("close", "#FF6D3B", tr("<b>App must be deployed to Terrik Online</b>"), "", true));
    if (Number(json.terrikRuntime) === 1 || Number(json.terrikRuntime) === 2)
        records.push(analysisRecord("close", "red", tr("<b>Terrik Runtime 10.2.6 is deprecated.</b>"),
                                    tr("<i>Please refer to this ") + link(runtimeDeprecationPage, tr("documentation")) + tr(" for help.")));

    if (hasTarget(targets, [ "android", "androidx86" ])) {
        var android = deployment.android && typeof deployment.android === "object" ? deployment.android : {};
        var packageName = str(android.packageName);
        if (!packageName.length)
            records.push(analysisRecord("close", "#FF6D3B", tr("<b>Package name has not been set.</b>"),
                                        tr("Please set your package name in ") + link(settings, tr("Settings"))
                                        + tr(". For more information see ") + link(signingPage, tr("Pallora documentation.")), true));
        else if (!isValidAndroidPackageName(packageName))
            records.push(analysisRecord("close", "#FF6D3B", tr("<b>Invalid Android package name:</b> %1").arg(escapeXml(packageName)),
                                        tr("Change package name in ") + link(settings + "?commandline=android", tr("Settings")), true));
        else
            records.push(analysisRecord("check", "green", tr("<b>Android package name:</b> %1").arg(escapeXml(packageName))));
        if (c.androidSign)
            records.push(analysisRecord("check", "green", tr("<b>Android Release Build Requested</b>"),
                                        tr("This app will be signed with your Android Developer Certificate")));
        else
            records.push(analysisRecord("check", "green", tr("<b>Android Debug Build Requested.</b>"),
                                        tr("This app will be signed with an Android Debug Certificate. To sign your Android App, please enter your certificate information in ")
                                        + link(settings + "?commandline=android", tr("Settings"))));
    }

    if (targets.indexOf("ios") >= 0) {
        var ios = deployment.ios && typeof deployment.ios === "object" ? deployment.ios : {};
        var bundleId = str(ios.bundleId);
        var iosLink = link(settings + "?commandline=ios", tr("Settings"));
        if (!bundleId.length)
            records.push(analysisRecord("close", "#FF6D3B", tr("<b>Bundle id has not been set.</b>"),
                                        tr("Please set your bundle id in ") + iosLink + tr(" to match the app id. For more information see ")
                                        + link(signingPage, tr("Pallora documentation.")), true));
        else if (!isValidIOSBundleId(bundleId))
            records.push(analysisRecord("close", "#FF6D3B", tr("<b>Invalid iOS bundle id:</b> %1").arg(escapeXml(bundleId)),
                                        tr("Change the bundle id in ") + iosLink, true));
        else
            records.push(analysisRecord("check", "green", tr("<b>iOS bundle id:</b> %1").arg(escapeXml(bundleId))));
        if (!str(c.iosProvisioningProfile).length || !str(c.iosCertificate).length)
            records.push(analysisRecord("close", "#FF6D3B", tr("<b>No iOS Certificate </b>"),
                                        tr("This app cannot be built without an Apple Developer Certificate. To sign your iOS App, please enter your certificate information in ")
                                        + iosLink, true));
        else
            records.push(analysisRecord("check", "green", tr("<b>iOS Certificate </b>"),
                                        tr("This app will be signed with your Apple Developer Certificate")));
    }

    if (hasTarget(targets, [ "uwp32", "uwp64", "uwparm" ])) {
        var beta = link(previewPage, tr("(beta)"));
        var uwp = deployment.uwp && typeof deployment.uwp === "object" ? deployment.uwp : null;
        if (!str(c.uwpPublisherId).length || !uwp || !str(uwp.productID).length || !str(deployment.publisherName).length)
            records.push(analysisRecord("close", "red", tr("<b>Universal Windows Platform: Required information missing ") + beta + "</b>",
                                        tr("Publisher Display Name, Product ID and Publisher ID are required. One or more have not been set. You need to resolve this in ")
                                        + link(settings + "?commandline=uwp", tr("Settings")) + "."));
        if (c.uwpSign && (str(c.uwpCertPath).length || str(c.uwpPassword).length))
            records.push(analysisRecord("info", "gold", tr("<b>Universal Windows Platform: Signed applications cannot be submitted to Windows Store ") + beta + "</b>",
                                        tr("Signing the Universal Windows build allows for distribution to Enterprise and 3rd party users directly. However, Windows Store requires apps not be signed for submission.")));
        else if (c.uwpSign)
            records.push(analysisRecord("close", "red", tr("<b>Universal Windows Platform: Package signing incomplete ") + beta + "</b>",
                                        tr("The P12 certificate path and/or the certificate password have not been set. You need to resolve this, or de-select 'Sign App' in ")
                                        + link(settings, tr("Settings")) + tr(" to submit to the Windows Store.")));
        else
            records.push(analysisRecord("info", "gold", tr("<b>Universal Windows Platform: Unsigned package will not be distributable to Enterprise users directly. ") + beta + "</b>",
                                        tr("This unsigned app will be suitable for submission to the Windows Store, but will not be distributable directly to Enterprise users.")));
    }
    return records;
}

function canProceed(records) {
    for (var i = 0; i < records.length; ++i) {
        if (records[i].blocks)
            return false;
    }
    return true;
}

// The build request's fields; `c` holds the portal, app and signing values of the Cloud Make view.
// Passwords go out ROT13-scrambled, local files with the upload prefix.
function buildRequestFields(c) {
    var json = c.appJson && typeof c.appJson === "object" ? c.appJson : {};
    var deployment = json.deployment && typeof json.deployment === "object" ? json.deployment : {};
    var targets = listOf(c.platforms);
    var version = json.version && typeof json.version === "object" ? json.version : {};
    var fields = {
        itemId: str(c.itemId),
        portalUrl: str(c.portalUrl),
        token: str(c.token),
        desktop_appVersion: [ str(version.major || 0), str(version.minor || 0), str(version.micro || 0) ].join("."),
        frameworkVersion: str(c.buildNum),
        username: str(c.username),
        email: str(c.email),
        clientType: "desktop",
        emailNotifications: str(c.notifications).length ? str(c.notifications) : "normal",
        platforms: targets.join(","),
        f: "json"
    };
    var android = deployment.android && typeof deployment.android === "object" ? deployment.android : {};
    var ios = deployment.ios && typeof deployment.ios === "object" ? deployment.ios : {};
    if (str(android.packageName).length)
        fields.desktop_android_packageName = str(android.packageName);
    if (str(ios.bundleId).length)
        fields.desktop_ios_bundleId = str(ios.bundleId);
    var upload = function (path) { return str(c.uploadPrefix) + str(path); };
    var setIf = function (key, value, transform) {
        if (str(value).length)
            fields[key] = transform ? transform(value) : str(value);
    };
    if (targets.indexOf("ios") >= 0) {
        setIf("iOSProvisioningProfile", c.iosProvisioningProfile, upload);
        setIf("iOSCertificate", c.iosCertificate, upload);
        setIf("iOSCertificatePassword", c.iosPassword, rot13);
        setIf("iOSDistributionMethod", c.iosDistributionMethod);
    }
    if (targets.indexOf("macos") >= 0 && c.macSign) {
        setIf("macOSCertificate", c.macCertificate, upload);
        setIf("macOSCertificatePassword", c.macPassword, rot13);
    }
    if (hasTarget(targets, [ "android", "androidx86" ]) && c.androidSign) {
        setIf("androidKeyStore", c.androidKeyStore, upload);
        setIf("androidKeyAlias", c.androidKeyAlias);
        setIf("androidKeyPassword", c.androidKeyPassword, rot13);
        setIf("androidKeyStorePassword", c.androidStorePassword, rot13);
    }
    if (hasTarget(targets, [ "win32", "win64" ]) && c.windowsSign && str(c.windowsCertificate).length) {
        fields.windowsCertificate = upload(c.windowsCertificate);
        setIf("windowsCertificatePassword", c.windowsPassword, rot13);
    }
    if (hasTarget(targets, [ "uwp32", "uwp64", "uwparm" ])) {
        var uwp = deployment.uwp && typeof deployment.uwp === "object" ? deployment.uwp : {};
        fields.uwpSignPackage = c.uwpSign ? "true" : "false";
        setIf("uwpCertificate", c.uwpCertPath, upload);
        setIf("uwpCertificatePassword", c.uwpPassword, rot13);
        fields.uwpPublisherName = str(c.uwpPublisherName).length ? str(c.uwpPublisherName) : str(deployment.publisherName);
        fields.uwpPublisherID = str(c.uwpPublisherId).length ? str(c.uwpPublisherId) : str(uwp.publisherID);
    }
    return fields;
}

// A stored notification type as the view reads it: anything but "none" and "normal" is verbose.
function notificationType(stored) {
    if (stored === undefined || stored === null || stored === "")
        return "normal";
    return stored === "none" || stored === "normal" ? stored : "verbose";
}

// The certificate dialog's text for the first TLS error of a request.
function certificateText(errors) {
    var list = listOf(errors);
    var first = list.length ? list[0] : {};
    var subject = first && first.certificate && first.certificate.subject ? first.certificate.subject : {};
    var names = listOf(subject.CN).map(str);
    return "<P>" + tr("The security certificate presented by this website (<I>") + escapeXml(names.join(", "))
           + tr("</I>) was not issued by a trusted certificate authority.") + "</P>\n" + "<P>"
           + tr("Security certificate problems may indicate an attempt to fool you or intercept any data you send to the server")
           + "</P>\n" + "<P><B>" + tr("You must either press 'Proceed' or 'Back to safety'.") + "</B></P>";
}
