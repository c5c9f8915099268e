import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.3 as FileDialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallbuild 1.0

import "MakeRules.js" as Rules

// Local Make: the command line, the local build pipeline from app folder to project, the platform
// runners and the build log. One instance lives for the window's life; a silent build runs here
// without a window and ends the process with its result.
Item {
    id: localMake

    property var appFolder
    property var appInfo
    property bool deviceDesktop: true
    property bool deviceMobile: true
    property bool appUsesRuntime: false
    property bool enableUWP: false
    property bool backVisible: true

    // Command line and configuration.
    property bool silentBuild: false
    property bool invalidTarget: false
    property string selectedTarget: ""
    property string targetFolder: ""
    property string qmakePathOverride: ""
    property string ndkPathOverride: ""
    property string releaseType: ""
    property string outputType: "build"
    property var signing: ({})

    // Pipeline state.
    property string targetOS: ""
    property string qmakeKey: ""
    property string buildLog: ""
    property bool showSummary: false
    property bool invalidInput: false
    property bool projectFilesCopied: false
    property var makeInfo: ({})
    property bool logVisible: false
    property bool resultVisible: false
    property bool resultSuccess: false
    property string resultTitle: ""
    property string resultText: ""

    readonly property string hostName: Qt.platform.os === "windows" ? "windows"
                                                                      : (Qt.platform.os === "osx" ? "osx" : "linux")
    readonly property string projectPath: targetFolder + "/Project"
    readonly property string toolsFolder: typeof toolsPath !== "undefined" ? String(toolsPath) : ""
    readonly property string scriptsPath: targetFolder + "/Scripts"

    // Target value: target folder name, settings key, platform, needed host capability.
    readonly property var targets: ({
        "win32": [ "Win32", "Win32", Pallbuild.Win32, "win32" ],
        "win64": [ "Win64", "Win64", Pallbuild.Win64, "win64" ],
        "uwp32": [ "uwp32", "UWP32", Pallbuild.UWP, "uwp" ],
        "uwp64": [ "uwp64", "UWP64", Pallbuild.UWP, "uwp" ],
        "uwparm": [ "uwparm", "UWPArm", Pallbuild.UWP, "uwp" ],
        "android": [ "android", "Android", Pallbuild.Android, "android" ],
        "androidarmv8": [ "androidarmv8", "AndroidArmv8", Pallbuild.AndroidArmv8, "android" ],
        "androidx86": [ "androidx86", "Androidx86", Pallbuild.AndroidX86, "android" ],
        "macos": [ "OSX", "MacOS", Pallbuild.MacOS, "macos" ],
        "ios": [ "iOS", "IOS", Pallbuild.IOS, "ios" ],
        "iossim": [ "iOS", "IOS", Pallbuild.IOS, "iossim" ],
        "linux64": [ "Linux", "Linux64", Pallbuild.Linux, "linux" ]
    })

    signal goBack()
    signal buildComplete(var info)
    signal reset()

    // Configuration view ------------------------------------------------------------------------------
    // Rows in display order: label, value, qmake key and label, host capability, needs mobile (else
    // desktop), setting that shows it, selected at start, signing popup.
    readonly property var targetRows: [
        { group: "Android", label: qsTr("ARMv7"), value: "android", key: "Android", qmakeLabel: qsTr("Android ARMv7 qmake executable"), needs: "android", mobile: true, shownBy: "", signing: "android" },
        { group: "Android", label: qsTr("ARMv8"), value: "androidarmv8", key: "AndroidArmv8", qmakeLabel: qsTr("Android ARMv8 qmake executable"), needs: "android", mobile: true, shownBy: "LocalMake/targetAndroidArmv8", signing: "android" },
        { group: "Android", label: qsTr("x86"), value: "androidx86", key: "Androidx86", qmakeLabel: qsTr("Android x86 qmake executable"), needs: "android", mobile: true, shownBy: "", signing: "android" },
        { group: "Apple", label: qsTr("iOS Device"), value: "ios", key: "IOS", qmakeLabel: qsTr("iOS qmake executable"), needs: "ios", mobile: true, shownBy: "", signing: "" },
        { group: "Apple", label: qsTr("iOS Simulator"), value: "iossim", key: "", qmakeLabel: "", needs: "iossim", mobile: true, shownBy: "LocalMake/targetiOSSim", signing: "" },
        { group: "Apple", label: qsTr("macOS"), value: "macos", key: "MacOS", qmakeLabel: qsTr("macOS qmake executable"), needs: "macos", mobile: false, shownBy: "", signing: "" },
        { group: "Windows", label: qsTr("32 bit"), value: "win32", key: "Win32", qmakeLabel: qsTr("Windows 32 bit qmake executable"), needs: "win32", mobile: false, shownBy: "", signing: "windows" },
        { group: "Windows", label: qsTr("64 bit"), value: "win64", key: "Win64", qmakeLabel: qsTr("Windows 64 bit qmake executable"), needs: "win64", mobile: false, shownBy: "", signing: "windows" },
        { group: "Windows", label: qsTr("Universal 32 bit"), value: "uwp32", key: "UWP32", qmakeLabel: qsTr("Universal Windows Platform 32 bit qmake executable"), needs: "uwp", mobile: false, shownBy: "", signing: "uwp" },
        { group: "Windows", label: qsTr("Universal 64 bit"), value: "uwp64", key: "UWP64", qmakeLabel: qsTr("Universal Windows Platform 64 bit qmake executable"), needs: "uwp", mobile: false, shownBy: "", signing: "uwp" },
        { group: "Windows", label: qsTr("Universal ARM"), value: "uwparm", key: "UWPArm", qmakeLabel: qsTr("Universal Windows Platform ARM qmake executable"), needs: "uwp", mobile: true, shownBy: "", signing: "uwp" },
        { group: "Linux", label: qsTr("Ubuntu (64 bit)"), value: "linux64", key: "Linux64", qmakeLabel: qsTr("Linux qmake executable"), needs: "linux", mobile: false, shownBy: "", signing: "" }
    ]

    // Signing from "appinfo.user"; command-line values replace these, passwords live in `signing`.
    property bool androidSignOn: false
    property bool windowsSignOn: false
    property bool uwpSignOn: false
    property var userSigning: ({})

    property string qmakeIndicatorPath: ""
    property string ifwIndicatorPath: String(Corvala.settings.value("IFW/installPath", "") || "")
    readonly property string selectedQmakeLabel: {
        for (var i = 0; i < targetRows.length; ++i) {
            if (targetRows[i].value === selectedTarget)
                return targetRows[i].qmakeLabel;
        }
        return "";
    }
    readonly property bool canStart: {
        if (!selectedTarget.length || !targetFolder.length || invalidTarget)
            return false;
        if (outputType !== "build")
            return true;
        var android = [ "android", "androidarmv8", "androidx86" ].indexOf(selectedTarget) >= 0;
        if (android && androidSignOn && passwordsMissing("android"))
            return false;
        var windows = selectedTarget === "win32" || selectedTarget === "win64";
        if (windows && windowsSignOn && passwordsMissing("windows"))
            return false;
        return true;
    }

    function rowShown(row) {
        return !row.shownBy.length || Corvala.settings.boolValue(row.shownBy, false);
    }

    function rowEnabled(row) {
        if (!hostCan(row.needs))
            return false;
        if (row.signing === "uwp" && appUsesRuntime && !enableUWP)
            return false;
        return row.mobile ? deviceMobile : deviceDesktop;
    }

    function chooseTarget(value) {
        selectedTarget = value;
        refreshIndicators();
    }

    function refreshIndicators() {
        var target = targets[selectedTarget];
        qmakeIndicatorPath = target && selectedTarget !== "iossim"
                ? String(Corvala.settings.value("QMAKE/" + target[1], "") || "") : "";
        ifwIndicatorPath = String(Corvala.settings.value("IFW/installPath", "") || "");
    }

    function signingOn(kind) {
        switch (kind) {
        case "android": return androidSignOn;
        case "windows": return windowsSignOn;
        case "uwp": return uwpSignOn;
        }
        return false;
    }

    function passwordsMissing(kind) {
        switch (kind) {
        case "android": return !String(signing.storepass || "").length || !String(signing.keypass || "").length;
        case "windows": return !String(signing.wincertpass || "").length;
        case "uwp": return !String(signing.uwpcertpass || "").length;
        }
        return false;
    }

    function passwordKeys(kind) {
        switch (kind) {
        case "android": return [ "storepass", "keypass" ];
        case "windows": return [ "wincertpass" ];
        case "uwp": return [ "uwpcertpass" ];
        }
        return [];
    }

    function setPassword(kind, index, text) {
        var next = {};
        for (var key in signing)
            next[key] = signing[key];
        next[passwordKeys(kind)[index]] = text;
        signing = next;
    }

    function openSigning(kind, anchorItem) {
        var labels = {
            android: [ qsTr("Android KeyStore Password"), qsTr("Android Key Password") ],
            windows: [ qsTr("Windows Certificate Password") ],
            uwp: [ qsTr("Universal Platform Certificate Password") ]
        };
        var keys = passwordKeys(kind);
        signingPopup.kind = kind;
        signingPopup.labels = labels[kind] || [];
        signingPopup.passwords = keys.map(function (key) { return signing[key] || ""; });
        signingPopup.parent = anchorItem;
        signingPopup.y = anchorItem.height;
        signingPopup.open();
    }

    // The signing values of "appinfo.user", read whenever the app folder changes until the command
    // line is applied (so a silent build reads them too, and its options win).
    property bool commandLineApplied: false

    function readUserSigning() {
        if ((commandLineApplied && silentBuild) || !appFolder || !appFolder.path
                || !appFolder.fileExists("appinfo.user"))
            return;
        var user = appFolder.settingsFile("appinfo.user");
        var text = function (key) { return String(user.value(key, "") || ""); };
        androidSignOn = user.boolValue("Android/signApk", false);
        windowsSignOn = user.boolValue("Windows/signApp", false);
        uwpSignOn = user.boolValue("UWP/signPackage", false);
        userSigning = {
            wincertpath: text("Windows/certificate"),
            iosprovisioningprofile: text("IOS/provisioningProfile"),
            identity: text("IOS/codeSignIdentity"),
            iosteamid: text("IOS/teamId"),
            iosdistributionmethod: text("IOS/distributionMethod"),
            uwpcertpath: text("UWP/certPath"),
            uwppublisherid: text("UWP/publisherId"),
            macidentity: text("MacOS/codeSignIdentity")
        };
        var next = {};
        for (var given in signing)
            next[given] = signing[given];
        for (var key in userSigning) {
            if (userSigning[key].length)
                next[key] = userSigning[key];
        }
        if (!uwpSignOn)
            delete next.uwpcertpass;
        signing = next;
    }

    Connections {
        target: localMake.appFolder
        ignoreUnknownSignals: true

        function onPathChanged() {
            localMake.readUserSigning();
        }
    }

    onAppFolderChanged: readUserSigning()

    function start() {
        if (!canStart)
            return;
        if (outputType === "build") {
            showLog();
            buildApp();
        } else {
            createProject(true);
        }
    }

    function fileUrl(path) {
        return "file://" + encodeURI(path).replace(/#/g, "%23").replace(/\?/g, "%3F");
    }

    function hostCan(capability) {
        switch (capability) {
        case "win32": return hostName === "windows" && !pallbuild.isWin64Host();
        case "win64": return pallbuild.isWin64Host();
        case "uwp": return hostName === "windows";
        case "macos":
        case "ios": return hostName === "osx";
        case "iossim": return false;
        case "linux": return hostName === "linux";
        case "android": return true;
        }
        return false;
    }

    function invalidTargetText(value) {
        if (value === "win32" && pallbuild.isWin64Host())
            return "32bit windows apps cannot be built with 64bit Windows Pallora build";
        if (value === "win64" && hostName === "windows")
            return "64bit windows apps can be built only with 64bit windows Pallora build";
        if (value === "iossim")
            return "iOS Simulator build is not supported";
        return value + " apps cannot be built on " + hostName;
    }

    // Log -------------------------------------------------------------------------------------------
    function logFile(text) {
        buildLog += text + "\r\n";
        console.log(text);
    }

    function intermediatePath() {
        return targetFolder + "/Intermediate" + (targetOS.length ? "/" + targetOS : "");
    }

    function logPath() {
        return intermediatePath() + "/buildLog.txt";
    }

    // Without a target folder there is nowhere the user chose, so no log is written.
    function saveLogFile() {
        if (!targetFolder.length)
            return;
        logFolder.path = intermediatePath();
        logFolder.makeFolder();
        if (!logFolder.writeTextFile("buildLog.txt", buildLog))
            console.warn("Could not write", logPath());
    }

    function exitApp(status) {
        pallbuild.exitApp(status);
    }

    function showLog() {
        logVisible = true;
    }

    function showResult(success, title, text) {
        resultSuccess = success;
        resultTitle = title;
        resultText = text || "";
        resultVisible = true;
    }

    // Logs, saves and ends a silent build; shows the result otherwise.
    function fail(text, title, status) {
        logFile(text);
        saveLogFile();
        if (silentBuild)
            exitApp(status === undefined ? 1 : status);
        else
            showResult(false, title, text);
    }

    function fileExists(path) {
        return pallbuild.fileExists(path);
    }

    // Command line ----------------------------------------------------------------------------------
    function applyCommandLine() {
        var options = typeof commandLine !== "undefined" && commandLine && commandLine.options
                      ? commandLine.options : {};
        // Keys come sorted: the silent option is read first wherever it stood.
        silentBuild = options.s !== undefined || options.silent !== undefined;
        var value = function (shortName, longName) {
            if (options[shortName] !== undefined)
                return String(options[shortName]);
            if (longName && options[longName] !== undefined)
                return String(options[longName]);
            return undefined;
        };
        var targetValue = value("p", "targetplatform");
        var output = value("o", "output");
        if (output !== undefined)
            targetFolder = output.replace(/\\/g, "/").replace(/\/+$/, "");
        var qmake = value("q", "qmakePath");
        if (qmake !== undefined)
            qmakePathOverride = qmake;
        var ndk = value("ndkPath");
        if (ndk !== undefined)
            ndkPathOverride = ndk;
        var release = value("t", "releasetype");
        if (release !== undefined)
            releaseType = release;
        var keys = [ ["i", "identity"], ["f", "iosprovisioningprofile"], ["g", "iosteamid"],
                     ["n", "iosdistributionmethod"], ["k", "keystore"], ["r", "storepass"], ["a", "alias"],
                     ["d", "keypass"], ["c", "uwpcertpath"], ["w", "uwpcertpass"], ["l", "uwppublishername"],
                     ["j", "uwppublisherid"], ["m", "macidentity"], ["b", "wincertpath"], ["e", "wincertpass"] ];
        var given = {};
        for (var k = 0; k < keys.length; ++k) {
            var v = value(keys[k][0], keys[k][1]);
            if (v !== undefined)
                given[keys[k][1]] = v;
        }
        commandLineApplied = true;
        var merged = {};
        for (var s in signing)
            merged[s] = signing[s];
        for (var g in given)
            merged[g] = given[g];
        signing = merged;
        if (given.uwpcertpath !== undefined)
            uwpSignOn = true;
        if (given.wincertpath !== undefined)
            windowsSignOn = true;

        if (targetValue !== undefined && targetValue !== "") {
            var target = targets[targetValue];
            if (!target) {
                logFile("Unknown Target Platform");
                saveLogFile();
                exitApp(1);
                return;
            }
            if (!hostCan(target[3])) {
                invalidTarget = true;
                var text = invalidTargetText(targetValue);
                logFile(text);
                saveLogFile();
                if (silentBuild)
                    exitApp(1);
                else
                    showResult(false, qsTr("Invalid Target"), text);
                return;
            }
            selectedTarget = targetValue;
        } else {
            selectedTarget = defaultTarget();
        }
        refreshIndicators();

        if (silentBuild) {
            outputType = "build";
            buildApp();
        }
    }

    // The view's own choice for this host and the app's device types.
    function defaultTarget() {
        if (hostName === "linux" && deviceDesktop)
            return "linux64";
        if (hostName === "windows" && deviceDesktop && pallbuild.isWin64Host())
            return "win64";
        if (hostName === "osx" && deviceDesktop)
            return "macos";
        return "";
    }

    // Pipeline --------------------------------------------------------------------------------------
    function importFlags() {
        return scanner.flags;
    }

    function selectedPlatform() {
        var target = targets[selectedTarget];
        if (!target) {
            targetOS = "Win64";
            qmakeKey = "Win64";
            return Pallbuild.Win64;
        }
        targetOS = target[0];
        qmakeKey = target[1];
        return target[2];
    }

    function qmakePathFor(key) {
        if (qmakePathOverride.length)
            return qmakePathOverride;
        return String(Corvala.settings.value("QMAKE/" + key, "") || "");
    }

    function buildApp() {
        outputType = "build";
        if (!appInfo.isValid) {
            fail("Folder does not contain a valid app project", qsTr("Invalid app"));
            return;
        }
        if (!selectedTarget.length) {
            fail("No target platform selected", qsTr("Error"));
            return;
        }
        var platform = selectedPlatform();
        if (!pallbuild.checkPreRequisites(platform)) {
            fail("The required developer tools are not installed. Please refer to the Help for more details.",
                 qsTr("Error"));
            return;
        }
        createProject(false);
    }

    function createProject(summary) {
        showSummary = summary;
        scanner.startProcess();
    }

    function removeProject() {
        var root = targetFolderObject;
        root.path = targetFolder;
        root.removeFolder("Project", true);
        root.removeFolder("Intermediate/" + targetOS, true);
        root.removeFolder("Output", true);
        root.removeFolder("Scripts", true);
    }

    function createAppProject() {
        projectFilesCopied = false;
        invalidInput = false;
        makeInfo = JSON.parse(pallbuild.readResource(":/qml/makeinfo.json"));
        if (scanner.flags.usesCorvalaRuntimePlugin) {
            logFile(" Error : App uses deprecated Terrik.Corvala.Runtime plugin.");
            invalidInput = true;
            if (silentBuild) {
                saveLogFile();
                exitApp(1);
                return;
            }
        }
        if (!targetFolder.length) {
            logFile("Invalid Output Path");
            if (silentBuild) {
                saveLogFile();
                exitApp(1);
            }
            return;
        }
        targetFolderObject.path = targetFolder;
        if (targetFolderObject.fileExists("Project")) {
            if (silentBuild) {
                removeProject();
                buildLog = "";
                buildApp();
                return;
            }
            overwriteDialog.open();
            return;
        }
        targetFolderObject.makePath(projectPath);

        var platform = selectedPlatform();
        if (!properties.fill()) {
            invalidInput = true;
            if (silentBuild) {
                saveLogFile();
                exitApp(1);
                return;
            }
        }
        pallbuild.createProject(targetFolder, appInfo.json, platform);
        if (appInfo.json.multipleInstances !== false)
            projectFolderObject.removeFolder("SingleInstance", true);
        applyNetworkSecurity();
        copyFiles(makeInfo.templateInfo.files, projectPath);
        createIcons();
        console.log("The Project files have been created at " + projectPath + "\n");
        projectFilesCopied = true;
        if (!silentBuild) {
            resultVisible = false;
            saveLogFile();
            if (showSummary && outputType === "create")
                showResult(true, qsTr("Project Created"));
            else if (invalidInput && outputType === "build")
                showResult(false, qsTr("Project Creation Failed."));
        }
        if (invalidInput)
            return;
        if (selectedTarget === "ios" || selectedTarget === "iossim") {
            updatePlist("ios");
            return;
        }
        if (selectedTarget === "macos") {
            updatePlist("osx");
            return;
        }
        if (outputType === "build")
            startBuild();
    }

    // Property lists --------------------------------------------------------------------------------
    property bool iOSPlistUpdated: false
    property bool osxPlistUpdated: false

    // Orientation and status bar keys of the iOS property list from the app's display settings.
    function iOSPlistKeys() {
        var display = appInfo.json.display || {};
        var v = {};
        var device = function (prefix, name) {
            var d = display[name] || {};
            v[prefix + "Portrait"] = d.portrait === undefined ? "" : (d.portrait ? "" : "#");
            v[prefix + "Landscape"] = d.landscape === undefined ? "" : (d.landscape ? "" : "#");
            v[prefix + "HideStatusBar"] = d.showStatusBar === undefined ? "false" : (d.showStatusBar ? "false" : "true");
            v[prefix + "ViewBasedAppearance"] = d.showStatusBar === undefined ? "true" : (d.showStatusBar ? "true" : "false");
        };
        device("iOSPhone", "phone");
        device("iOSTablet", "tablet");
        return v;
    }

    function updatePlist(kind) {
        if (kind === "ios") {
            var keys = iOSPlistKeys();
            for (var key in keys)
                properties.setValue(key, keys[key]);
            copyFiles(makeInfo.create_ios_project.scripts, scriptsPath);
        } else {
            copyFiles(makeInfo.create_osx_project.scripts, scriptsPath);
        }
        plistProcess.kind = kind;
        plistProcess.start(scriptsPath + (kind === "ios" ? "/update-ios-plist.sh" : "/update-osx-plist.sh"), []);
    }

    function plistEnded(exitCode) {
        var ios = plistProcess.kind === "ios";
        if (exitCode === 0) {
            if (ios)
                iOSPlistUpdated = true;
            else
                osxPlistUpdated = true;
            logFile(ios ? "iOS plist updated" : "OSX plist updated");
            if (outputType === "build")
                startBuild();
            else if (!silentBuild)
                showResult(true, qsTr("Project Created"));
            return;
        }
        var text = (ios ? "iOS plist update Failed. \nLog has been saved to "
                        : "macOS plist update failed. \nLog has been saved to ") + logPath();
        logFile(text);
        saveLogFile();
        if (silentBuild)
            exitApp(exitCode);
        else
            buildComplete({ success: false, message: text, logfile: logPath() });
    }

    // Icons and launch images of every platform through the builder plugin; a platform whose icon file
    // is missing keeps the template's default image.
    function createIcons() {
        var resources = appInfo.json.resources || {};
        var pick = function (platform, key, fallback) {
            var own = resources[platform] && resources[platform][key];
            if (own)
                return own;
            return resources[key] || fallback;
        };
        var iconOf = function (platform) {
            var name = pick(platform, "appIcon", "appicon.png");
            if (!appFolder.fileExists(name)) {
                console.log("Could not find " + name + "for " + platform + ". Default app icon will be used.");
                return "";
            }
            return appFolder.filePath(name);
        };
        var backgroundOf = function (platform) {
            var color = pick(platform, "appIconBackgroundColor", "");
            return color ? { backgroundColor: color } : {};
        };
        var icon = function (os, platform, target) {
            var path = iconOf(platform);
            if (path.length)
                Pallforge.createAppIcon(os, path, projectPath + target, backgroundOf(platform));
            return path;
        };
        icon("android", "android", "/Android/res");
        if (iconOf("ios").length)
            projectFolderObject.removeFolder("iOS/Images.xcassets/AppIcon.appiconset", true);
        icon("ios", "ios", "/iOS/Images.xcassets");
        var windowsIcon = icon("windows", "windows", "/Win/AppIcon.ico");
        var macIcon = icon("macos", "macos", "/Mac/AppIcon.icns");
        icon("winrt", "uwp", "/WinRT/assets");
        var linuxIcon = iconOf("linux");
        if (linuxIcon.length)
            Pallforge.copyImage(linuxIcon, projectPath + "/Installer/Linux/appicon.png", 256, 256, "white");
        if (windowsIcon.length)
            Pallforge.createAppIcon("windows", windowsIcon, projectPath + "/Installer/config/icon.ico", {});
        if (macIcon.length)
            Pallforge.createAppIcon("macos", macIcon, projectPath + "/Installer/config/icon.icns", {});
        if (linuxIcon.length)
            Pallforge.copyImage(linuxIcon, projectPath + "/Installer/config/icon.png", 256, 256, "white");
        var logo = selectedTarget === "macos" ? macIcon : (selectedTarget === "linux64" ? linuxIcon : windowsIcon);
        if (logo.length)
            Pallforge.copyImage(logo, projectPath + "/Installer/config/logo.png", 64, 64, "white");

        var launchInfo = function (platform) {
            return {
                backgroundImage: appFolder.filePath(pick(platform, "launchImageBackground", "launchimage-background.png")),
                overlayImage: appFolder.filePath(pick(platform, "launchImageOverlay", "launchimage-overlay.png")),
                iconImage: iconOf(platform),
                backgroundColor: pick(platform, "launchImageBackgroundColor", "white"),
                deviceTypes: Array.isArray(appInfo.json.devicesTypes) ? appInfo.json.devicesTypes : [],
                display: appInfo.json.display || {}
            };
        };
        projectFolderObject.removeFolder("iOS/Images.xcassets/LaunchImage.launchimage", true);
        Pallforge.createLaunchImage("android", projectPath + "/Android/res", launchInfo("android"));
        Pallforge.createLaunchImage("ios", projectPath + "/iOS/Images.xcassets", launchInfo("ios"));
        Pallforge.createLaunchImage("winrt", projectPath + "/WinRT/assets", launchInfo("uwp"));
        Pallforge.createLaunchImage("installer", projectPath + "/Installer/config",
                                    launchInfo(selectedTarget === "macos" ? "macos"
                                               : (selectedTarget === "linux64" ? "linux" : "windows")));
    }

    // The app's own network security configuration replaces the template's; without one (and without
    // trusting user certificates) the template's file goes.
    function applyNetworkSecurity() {
        var android = (appInfo.json.deployment || {}).android || {};
        var relative = "Android/res/xml/network_security_config.xml";
        var custom = false;
        var name = typeof android.networkSecurityConfig === "string" ? android.networkSecurityConfig : "";
        if (name.length && appFolder.fileExists(name)) {
            projectFolderObject.removeFile(relative);
            if (appFolder.copyFile(name, projectPath + "/" + relative)) {
                properties.setValue("androidNetworkConfig",
                                    "android:networkSecurityConfig=\"@xml/network_security_config\"");
                custom = true;
            }
        }
        if (!custom && android.trustUserCertificates !== true && projectFolderObject.fileExists(relative)) {
            projectFolderObject.removeFile(relative);
            console.log("Deleted file : " + relative);
        }
    }

    function startBuild() {
        switch (selectedTarget) {
        case "linux64":
            runLinuxBuild();
            return;
        case "android":
        case "androidarmv8":
        case "androidx86":
            runAndroidBuild(qmakeKey);
            return;
        case "ios":
        case "iossim":
            runiOSBuild();
            return;
        case "macos":
            runOSXBuild();
            return;
        case "win32":
            runWin32Build();
            return;
        case "win64":
            runWin64Build();
            return;
        case "uwp32":
        case "uwp64":
        case "uwparm":
            runUWPBuild();
            return;
        }
        if (!silentBuild)
            showResult(true, qsTr("Project Created"));
    }

    // Template filling --------------------------------------------------------------------------------
    function copyFiles(entries, folder) {
        folderObject.path = folder;
        folderObject.makeFolder();
        for (var i = 0; i < entries.length; ++i)
            copyFile(entries[i], folder);
    }

    function copyFile(entry, folder) {
        if (entry.source === undefined) {
            console.log("Source " + entry.source + " undefined");
            return;
        }
        var source = properties.fillVariables(entry.source);
        var target = properties.fillVariables(entry.target !== undefined ? entry.target : entry.source);
        var destination = folder + "/" + target;
        if (!pallbuild.fileExists(destination) && !pallbuild.copyResource(":/" + source, destination)) {
            console.log("Copy failed " + source + " -> " + destination);
            return;
        }
        if (entry.binary !== true)
            replaceVariables(destination);
    }

    function replaceVariables(file) {
        if (!pallbuild.fillFile(file, properties.set))
            console.log("Could not fill " + file);
    }

    // Runners ---------------------------------------------------------------------------------------
    function qmakeForRunner(kitKey, word) {
        var path = qmakePathFor(qmakeKey);
        console.log("QMAKE Path: " + path);
        if (path.length)
            return path;
        var kitPaths = appInfo.json.makeInfo && appInfo.json.makeInfo.kitPaths;
        var stored = chosenKitPaths[kitKey] || (kitPaths ? kitPaths[kitKey] : undefined);
        if (typeof stored === "string" && pallbuild.isKitQmake(stored))
            return stored;
        if (silentBuild) {
            logFile("Error: " + word + " qmake path has not been set");
            saveLogFile();
            exitApp(1);
        } else {
            askForQmake(kitKey);
        }
        return "";
    }

    // Runner dialog titles by kit key.
    readonly property var qmakeDialogTitles: ({
        androidPath: qsTr("Select an Android qmake Executable"),
        IOSPath: qsTr("Select an iOS qmake Executable"),
        OSXPath: qsTr("Select an OSX qmake Executable"),
        Win32Path: qsTr("Select a Windows 32 bit qmake Executable"),
        Win64Path: qsTr("Select a Windows 64 bit qmake Executable"),
        uwpPath: qsTr("Select a UWP qmake Executable"),
        Linux64Path: qsTr("Select a Linux qmake Executable")
    })

    property var chosenKitPaths: ({})

    function askForQmake(kitKey) {
        qmakeDialog.kitKey = kitKey;
        qmakeDialog.title = qmakeDialogTitles[kitKey] || "";
        qmakeDialog.open();
    }

    // The chosen qmake becomes the app's only kit path, then the runner starts again with it.
    function qmakeChosen(kitKey, path) {
        buildLog = "";
        var json = appInfo.json;
        var makeInfoValue = json.makeInfo && typeof json.makeInfo === "object" ? json.makeInfo : {};
        var kitPaths = {};
        kitPaths[kitKey] = path;
        makeInfoValue.kitPaths = kitPaths;
        json.makeInfo = makeInfoValue;
        if (!appFolder.writeJsonFile("appinfo.json", json))
            console.warn("Could not write the app description");
        var chosen = {};
        chosen[kitKey] = path;
        chosenKitPaths = chosen;
        startBuild();
    }

    function prepareRun(qmake, set, subfolder) {
        properties.setValue("qmakePath", qmake);
        copyFiles(makeInfo[set].scripts, scriptsPath);
        targetFolderObject.path = targetFolder;
        targetFolderObject.makePath(intermediatePath() + "/" + subfolder);
        targetFolderObject.makePath(targetFolder + "/Output");
        showLog();
    }

    function scriptEnded(exitCode) {
        var text = exitCode !== 0 ? "Build Failed. \nLog has been saved to " + logPath() : "Build Successful";
        logFile(text);
        saveLogFile();
        if (silentBuild)
            exitApp(exitCode);
        else
            buildComplete({ success: exitCode === 0, message: text, logfile: logPath() });
    }

    function runLinuxBuild() {
        var qmake = qmakeForRunner("Linux64Path", "Linux");
        if (!qmake.length)
            return;
        prepareRun(qmake, "linux64", "Linux");
        linuxProcess.start(scriptsPath + "/build-linux64.sh", []);
    }

    function runAndroidBuild(key) {
        var qmake = qmakeForRunner("androidPath", "Android");
        if (!qmake.length)
            return;
        var set = (key === "AndroidArmv8" ? "androidarmv8_" : key === "Androidx86" ? "androidx86_" : "android_")
                  + hostName;
        prepareRun(qmake, set, "android");
        var script = scriptsPath + "/build-android" + (hostName === "windows" ? ".bat" : ".sh");
        // Only this script gets the passwords, never its text or the log.
        var environment = {};
        if (properties.value("androidSignOptions", "").length) {
            environment.PALLORA_KEYSTORE_PASSWORD = signing.storepass || "";
            environment.PALLORA_KEY_PASSWORD = signing.keypass || "";
        }
        pallbuild.setProcessEnvironment(androidProcess, environment);
        androidProcess.start(script, []);
    }

    function runiOSBuild() {
        var qmake = qmakeForRunner("IOSPath", "IOS");
        if (!qmake.length)
            return;
        prepareRun(qmake, "ios", "iOS");
        scriptProcess.start(scriptsPath + "/build-ios.sh", []);
    }

    function runOSXBuild() {
        var qmake = qmakeForRunner("OSXPath", "OSX");
        if (!qmake.length)
            return;
        prepareRun(qmake, "macosx", "OSX");
        scriptProcess.start(scriptsPath + "/build-mac.sh", []);
    }

    function runWin32Build() {
        runWindowsBuild("Win32Path", "win32", "Win32");
    }

    function runWin64Build() {
        runWindowsBuild("Win64Path", "win64", "Win64");
    }

    function runWindowsBuild(kitKey, set, subfolder) {
        var qmake = qmakeForRunner(kitKey, "Windows");
        if (!qmake.length)
            return;
        prepareRun(qmake, set, subfolder);
        windowsBuild.installer = "build-installer-" + set + ".bat";
        var environment = {};
        if (properties.value("windowsSignApp", "") === "rem ")
            environment.PALLORA_WINDOWS_CERT_PASSWORD = signing.wincertpass || "";
        pallbuild.setProcessEnvironment(windowsBuild, environment);
        pallbuild.setProcessEnvironment(windowsInstaller, environment);
        windowsBuild.start(scriptsPath + "/build-" + set + ".bat", []);
    }

    // The Windows build ended: copy what the program needs and build the installer, or report.
    function windowsBuildEnded(exitCode) {
        saveLogFile();
        if (exitCode === 0) {
            var flags = scanner.flags;
            pallbuild.copyDependencies(intermediatePath(), selectedPlatform(),
                                       flags.usesVelmoraRuntimePlugin === true
                                       || flags.usesVelmoraRuntimeToolkitPlugin === true);
            windowsInstaller.start(scriptsPath + "/" + windowsBuild.installer, []);
            return;
        }
        if (silentBuild)
            exitApp(exitCode);
        else
            buildComplete({ success: false, message: "Build Failed", logfile: logPath() });
    }

    // The installer's status line comes after the saved log.
    function windowsInstallerEnded(exitCode) {
        saveLogFile();
        var text = exitCode !== 0 ? "Build Failed.\nLog has been saved to " + logPath()
                                  : "Setup created successfully.";
        if (silentBuild) {
            logFile(text);
            exitApp(exitCode);
        } else {
            buildComplete({ success: exitCode === 0, message: text, logfile: logPath() });
        }
    }

    function runUWPBuild() {
        var qmake = qmakeForRunner("uwpPath", "UWP");
        if (!qmake.length)
            return;
        prepareRun(qmake, "uwp", targetOS);
        uwpProcess.ended = false;
        var environment = {};
        if (properties.value("signUWPApp", "") === "rem ")
            environment.PALLORA_UWP_CERT_PASSWORD = signing.uwpcertpass || "";
        pallbuild.setProcessEnvironment(uwpProcess, environment);
        uwpProcess.start(scriptsPath + "/build-uwp.bat", []);
    }

    // A process error ends a Universal build at once with 1; a later end report is dropped.
    function uwpEnded(exitCode, errorText) {
        if (uwpProcess.ended)
            return;
        uwpProcess.ended = true;
        if (errorText !== undefined) {
            logFile(errorText);
            exitCode = 1;
        }
        scriptEnded(exitCode);
    }

    onBuildComplete: showResult(info.success, info.success ? qsTr("Build success!") : qsTr("Build failed"),
                                info.message)
    onReset: {
        buildLog = "";
        logVisible = false;
        resultVisible = false;
    }

    Pallbuild {
        id: pallbuild

        outputFolder: localMake.targetFolder
        inputFolder: localMake.appFolder ? localMake.appFolder.path : ""
        onError: console.log("Pallbuild error:", errorString, category)
        onInfoReceived: console.log(infoString)
    }

    readonly property alias projectProperties: properties

    ProjectProperties {
        id: properties

        make: localMake
        pallbuild: pallbuild
    }

    ImportScanner {
        id: scanner

        make: localMake
        onFlagsReady: {
            properties.setPluginKeys(flags);
            localMake.createAppProject();
        }
    }

    FileFolder {
        id: logFolder
    }

    FileFolder {
        id: targetFolderObject
    }

    FileFolder {
        id: folderObject
    }

    FileFolder {
        id: projectFolderObject

        path: localMake.projectPath
    }

    Process {
        id: linuxProcess

        onStandardOutput: localMake.logFile(output)
        onStandardError: localMake.logFile(error)
        onFinished: localMake.scriptEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                localMake.scriptEnded(1);
        }
    }

    // The property-list updates; their output goes to the debug output only.
    Process {
        id: plistProcess

        property string kind: ""

        onStandardOutput: console.log(output)
        onStandardError: console.log(error)
        onFinished: localMake.plistEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                localMake.plistEnded(1);
        }
    }

    // iOS and macOS build scripts.
    Process {
        id: scriptProcess

        onStandardOutput: localMake.logFile(output)
        onStandardError: localMake.logFile(error)
        onFinished: localMake.scriptEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                localMake.scriptEnded(1);
        }
    }

    Process {
        id: windowsBuild

        property string installer: ""

        onStandardOutput: {
            localMake.logFile(output);
            pallbuild.parseOutput(output);
        }
        onStandardError: {
            localMake.logFile(error);
            pallbuild.parseOutput(error);
        }
        onFinished: localMake.windowsBuildEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                localMake.windowsBuildEnded(1);
        }
    }

    Process {
        id: windowsInstaller

        onStandardOutput: localMake.logFile(output)
        onStandardError: localMake.logFile(error)
        onFinished: localMake.windowsInstallerEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                localMake.windowsInstallerEnded(1);
        }
    }

    // Error output is log text; only a process error or the exit status fails the build.
    Process {
        id: uwpProcess

        property bool ended: false

        onStandardOutput: localMake.logFile(output)
        onStandardError: localMake.logFile(error)
        onFinished: localMake.uwpEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (error !== Process.UnknownError)
                localMake.uwpEnded(1, "Process error: " + error);
        }
    }

    Process {
        id: androidProcess

        onStandardOutput: localMake.logFile(output)
        onStandardError: localMake.logFile(error)
        onFinished: localMake.scriptEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                localMake.scriptEnded(1);
        }
    }

    Dialog {
        id: overwriteDialog

        title: qsTr("Overwrite Project folder?")
        standardButtons: Dialog.Yes | Dialog.No
        modal: true
        anchors.centerIn: parent

        Label {
            text: qsTr("Project folder already exists. Would you like to overwrite it?")
        }

        onAccepted: {
            localMake.removeProject();
            if (localMake.outputType === "build")
                localMake.buildApp();
            else
                localMake.createProject(true);
        }
        onRejected: localMake.reset()
    }

    // The view: targets, output, tool paths, then the build log and the result. -------------------
    LocalMakeSettingsDialog {
        id: settingsDialog

        host: localMake
        onStored: localMake.refreshIndicators()
    }

    property alias settingsDialog: settingsDialog

    SigningPopup {
        id: signingPopup

        property string kind: ""

        objectName: "localSigningPopup"
        onPasswordEdited: localMake.setPassword(kind, index, text)
    }

    FileDialogs.FileDialog {
        id: qmakeDialog

        property string kitKey: ""

        nameFilters: [ "qmake (qmake*)" ]
        onAccepted: localMake.qmakeChosen(kitKey, Corvala.urlInfo(fileUrl).localFile)
    }

    FileDialogs.FileDialog {
        id: outputDialog

        title: qsTr("Select App Project Output Folder")
        selectFolder: true
        onAccepted: localMake.targetFolder = Corvala.urlInfo(fileUrl).localFile
    }

    ColumnLayout {
        objectName: "configuration"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        visible: !localMake.logVisible && !localMake.resultVisible

        RowLayout {
            Layout.fillWidth: true

            Button {
                objectName: "backButton"
                visible: localMake.backVisible
                enabled: !localMake.logVisible
                text: qsTr("Go Back")
                onClicked: localMake.goBack()
            }

            Label {
                Layout.fillWidth: true
                text: qsTr("Local Make configuration")
                font.pixelSize: 20
            }

            ToolButton {
                objectName: "localSettingsButton"
                text: "\u2699"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Local Make Settings")
                onClicked: {
                    settingsDialog.refresh();
                    settingsDialog.open();
                }
            }
        }

        Label {
            text: qsTr("Select target platform")
        }

        GridLayout {
            columns: 4
            columnSpacing: 24

            Repeater {
                model: [ "Android", "Apple", "Windows", "Linux" ]

                delegate: ColumnLayout {
                    Layout.alignment: Qt.AlignTop

                    property string group: modelData

                    Label {
                        text: group
                        font.bold: true
                    }

                    Repeater {
                        model: localMake.targetRows.filter(function (row) { return row.group === group; })

                        delegate: PlatformSelectorRadioButton {
                            id: localSelector

                            objectName: "target_" + modelData.value
                            text: modelData.label
                            platformName: modelData.value
                            qmakeKey: modelData.key
                            qmakeLabel: modelData.qmakeLabel
                            beta: modelData.signing === "uwp"
                            visible: localMake.rowShown(modelData)
                            buttonEnabled: localMake.rowEnabled(modelData)
                            checked: localMake.selectedTarget === modelData.value
                            signingOn: localMake.signingOn(modelData.signing)
                            passwordsMissing: localMake.passwordsMissing(modelData.signing)
                            onCheckedChanged: {
                                if (checked && localMake.selectedTarget !== modelData.value)
                                    localMake.chooseTarget(modelData.value);
                            }
                            onKeyClicked: localMake.openSigning(modelData.signing, localSelector)
                        }
                    }
                }
            }
        }

        RowLayout {
            Label {
                text: qsTr("Output type")
            }

            RadioButton {
                objectName: "outputBuild"
                text: qsTr("Build")
                checked: localMake.outputType === "build"
                onToggled: localMake.outputType = "build"
            }

            RadioButton {
                objectName: "outputCreate"
                text: qsTr("Create project")
                checked: localMake.outputType === "create"
                onToggled: localMake.outputType = "create"
            }
        }

        RowLayout {
            Label {
                text: qsTr("Output folder")
            }

            TextField {
                objectName: "outputFolderField"
                Layout.fillWidth: true
                text: localMake.targetFolder
                selectByMouse: true
                onTextEdited: localMake.targetFolder = text
            }

            Button {
                text: qsTr("Browse")
                onClicked: outputDialog.open()
            }
        }

        LocalMakePathIndicator {
            objectName: "qmakeIndicator"
            visible: localMake.selectedTarget.length > 0 && localMake.selectedQmakeLabel.length > 0
            label: localMake.selectedQmakeLabel
            path: localMake.qmakeIndicatorPath
            onSetPathClicked: {
                settingsDialog.refresh();
                settingsDialog.open();
            }
        }

        LocalMakePathIndicator {
            objectName: "ifwIndicator"
            visible: [ "linux64", "macos", "win32", "win64" ].indexOf(localMake.selectedTarget) >= 0
            label: qsTr("Qt IFW installation folder")
            path: localMake.ifwIndicatorPath
            onSetPathClicked: {
                settingsDialog.refresh();
                settingsDialog.open();
            }
        }

        Item {
            Layout.fillHeight: true
        }

        Button {
            objectName: "mainButton"
            Layout.alignment: Qt.AlignRight
            text: localMake.outputType === "build" ? qsTr("Build App") : qsTr("Create Project Files")
            enabled: localMake.canStart
            onClicked: localMake.start()
        }
    }

    ColumnLayout {
        objectName: "logView"
        anchors.fill: parent
        anchors.margins: 16
        visible: localMake.logVisible && !localMake.resultVisible

        RowLayout {
            BusyIndicator {
                running: parent.visible
            }

            Label {
                text: qsTr("Building %1").arg(localMake.appInfo ? localMake.appInfo.title : "")
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true

            TextArea {
                id: logArea

                readOnly: true
                text: localMake.buildLog
                font.family: "monospace"
                onTextChanged: cursorPosition = length
            }
        }
    }

    ColumnLayout {
        objectName: "resultView"
        anchors.centerIn: parent
        visible: localMake.resultVisible
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 96
            height: 96
            radius: 48
            color: "transparent"
            border.width: 4
            border.color: localMake.resultSuccess ? "green" : "red"

            Label {
                anchors.centerIn: parent
                text: localMake.resultSuccess ? "\u2714" : "\u2716"
                color: localMake.resultSuccess ? "green" : "red"
                font.pixelSize: 48
            }
        }

        Label {
            objectName: "resultTitle"
            Layout.alignment: Qt.AlignHCenter
            text: localMake.resultTitle
            font.pixelSize: 20
        }

        Label {
            objectName: "resultText"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 600
            visible: text.length > 0
            text: localMake.resultText
            wrapMode: Text.WordWrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter

            Button {
                objectName: "openResultButton"
                text: localMake.resultSuccess ? qsTr("Open output folder") : qsTr("Open log file")
                onClicked: Qt.openUrlExternally(localMake.fileUrl(localMake.resultSuccess
                                                                  ? localMake.targetFolder + "/Output"
                                                                  : localMake.intermediatePath()))
            }

            Button {
                objectName: "makeAnotherButton"
                text: qsTr("Make another build")
                onClicked: localMake.reset()
            }

            Button {
                text: qsTr("Close")
                onClicked: Qt.quit()
            }
        }
    }
}
