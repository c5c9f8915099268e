import QtQuick 2.15
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallbuild 1.0

import "LocalTargets.js" as Targets

// The local build pipeline: from the app folder and the configuration the view sets to a filled
// project, then the platform runner. It keeps the build log, and in a silent build it ends the process
// with the result instead of showing it.
Item {
    id: pipeline

    // Configuration, set by the Local Make view and its command line.
    property var appFolder
    property var appInfo
    property bool silentBuild: false
    property string selectedTarget: ""
    property string targetFolder: ""
    property string qmakePathOverride: ""
    property string ndkPathOverride: ""
    property string releaseType: ""
    property string outputType: "build"
    property var signing: ({})
    property bool windowsSignOn: false
    property bool uwpSignOn: false

    // Build state.
    property string targetOS: ""
    property string qmakeKey: ""
    property string buildLog: ""
    property bool showSummary: false
    property bool invalidInput: false
    property bool projectFilesCopied: false
    property var makeInfo: ({})

    readonly property string hostName: Qt.platform.os === "windows" ? "windows"
                                                                      : (Qt.platform.os === "osx" ? "osx" : "linux")
    readonly property string projectPath: targetFolder + "/Project"
    readonly property string toolsFolder: typeof toolsPath !== "undefined" ? String(toolsPath) : ""
    readonly property string scriptsPath: targetFolder + "/Scripts"

    readonly property alias pallbuild: pallbuildObject
    readonly property alias projectProperties: properties
    readonly property alias runners: runnersObject

    // What the view shows.
    signal logShown()
    signal resultShown(bool success, string title, string text)
    signal resultHidden()
    signal overwriteAsked()
    signal buildComplete(var info)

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
        pallbuildObject.exitApp(status);
    }

    function showLog() {
        logShown();
    }

    function showResult(success, title, text) {
        resultShown(success, title, text || "");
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
        return pallbuildObject.fileExists(path);
    }

    // Pipeline --------------------------------------------------------------------------------------
    function importFlags() {
        return scanner.flags;
    }

    function selectedPlatform() {
        var target = Targets.find(selectedTarget);
        if (!target) {
            targetOS = "Win64";
            qmakeKey = "Win64";
            return Pallbuild.Win64;
        }
        targetOS = target.targetOS;
        qmakeKey = target.key;
        return Pallbuild[target.platform];
    }

    function qmakePathFor(key) {
        return qmakePathOverride.length ? qmakePathOverride : storedQmakePath(key);
    }

    function storedQmakePath(key) {
        var stored = String(Corvala.settings.value("QMAKE/" + key, "") || "");
        return stored.length ? stored : fallbackQmakePath(key);
    }

    // Without a stored one, a Linux build on Linux takes the system's Qt 5 qmake.
    function fallbackQmakePath(key) {
        return key === "Linux64" && hostName === "linux" ? pallbuildObject.defaultQmakePath() : "";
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
        var linux = platform === Pallbuild.Linux;
        var missing = pallbuildObject.missingTools(platform, linux ? qmakePathFor(qmakeKey) : "");
        // The installer framework is no Debian package: a Linux build makes the program without it.
        var needed = missing.filter(function (tool) { return !(linux && tool === "binarycreator"); });
        if (needed.length) {
            fail("The required developer tools are not installed: " + needed.join(", ")
                 + ". Please refer to the Help for more details.", qsTr("Error"));
            return;
        }
        if (missing.length)
            logFile("The Qt installer framework (binarycreator) is not installed: the program is built without its installer.");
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
        makeInfo = JSON.parse(pallbuildObject.readResource(":/qml/makeinfo.json"));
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
            overwriteAsked();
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
        pallbuildObject.createProject(targetFolder, appInfo.json, platform);
        if (appInfo.json.multipleInstances !== false)
            projectFolderObject.removeFolder("SingleInstance", true);
        applyNetworkSecurity();
        copyFiles(makeInfo.templateInfo.files, projectPath);
        createIcons();
        console.log("The Project files have been created at " + projectPath + "\n");
        projectFilesCopied = true;
        if (!silentBuild) {
            resultHidden();
            saveLogFile();
            if (showSummary && outputType === "create")
                showResult(true, qsTr("Project Created"));
            else if (invalidInput && outputType === "build")
                showResult(false, qsTr("Project Creation Failed."));
        }
        if (invalidInput)
            return;
        if (selectedTarget === "ios" || selectedTarget === "iossim") {
            runnersObject.updatePlist("ios");
            return;
        }
        if (selectedTarget === "macos") {
            runnersObject.updatePlist("osx");
            return;
        }
        if (outputType === "build")
            startBuild();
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
            runnersObject.runLinuxBuild();
            return;
        case "android":
        case "androidarmv8":
        case "androidx86":
            runnersObject.runAndroidBuild(qmakeKey);
            return;
        case "ios":
        case "iossim":
            runnersObject.runiOSBuild();
            return;
        case "macos":
            runnersObject.runOSXBuild();
            return;
        case "win32":
            runnersObject.runWin32Build();
            return;
        case "win64":
            runnersObject.runWin64Build();
            return;
        case "uwp32":
        case "uwp64":
        case "uwparm":
            runnersObject.runUWPBuild();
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
        if (!pallbuildObject.fileExists(destination) && !pallbuildObject.copyResource(":/" + source, destination)) {
            console.log("Copy failed " + source + " -> " + destination);
            return;
        }
        if (entry.binary !== true)
            replaceVariables(destination);
    }

    function replaceVariables(file) {
        if (!pallbuildObject.fillFile(file, properties.set))
            console.log("Could not fill " + file);
    }

    Pallbuild {
        id: pallbuildObject

        outputFolder: pipeline.targetFolder
        inputFolder: pipeline.appFolder ? pipeline.appFolder.path : ""
        onError: console.log("Pallbuild error:", errorString, category)
        onInfoReceived: console.log(infoString)
    }

    ProjectProperties {
        id: properties

        make: pipeline
        pallbuild: pallbuildObject
    }

    ImportScanner {
        id: scanner

        make: pipeline
        onFlagsReady: {
            properties.setPluginKeys(flags);
            pipeline.createAppProject();
        }
    }

    LocalMakeRunners {
        id: runnersObject

        pipeline: pipeline
        onBuildComplete: pipeline.buildComplete(info)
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

        path: pipeline.projectPath
    }
}
