import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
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
        signing = given;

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
        if (outputType === "build")
            startBuild();
    }

    function createIcons() {
        var resources = appInfo.json.resources || {};
        var iconOf = function (platform) {
            var name = resources.appIcon || "appicon.png";
            if (resources[platform] && resources[platform].appIcon)
                name = resources[platform].appIcon;
            if (!appFolder.fileExists(name)) {
                console.log("Could not find " + name + "for " + platform + ". Default app icon will be used.");
                return "";
            }
            return appFolder.filePath(name);
        };
        var linuxIcon = iconOf("linux");
        if (linuxIcon.length) {
            Pallforge.copyImage(linuxIcon, projectPath + "/Installer/Linux/appicon.png", 256, 256, "white");
            Pallforge.copyImage(linuxIcon, projectPath + "/Installer/config/icon.png", 256, 256, "white");
            if (selectedTarget === "linux64")
                Pallforge.copyImage(linuxIcon, projectPath + "/Installer/config/logo.png", 64, 64, "white");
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
        var stored = kitPaths ? kitPaths[kitKey] : undefined;
        if (typeof stored === "string" && pallbuild.isKitQmake(stored))
            return stored;
        if (silentBuild) {
            logFile("Error: " + word + " qmake path has not been set");
            saveLogFile();
            exitApp(1);
        } else {
            showResult(false, qsTr("Error"), "Error: " + word + " qmake path has not been set");
        }
        return "";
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

    // The view: output folder, build or create, log and result.
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Button {
                text: qsTr("Back")
                onClicked: localMake.goBack()
            }

            Label {
                text: qsTr("Local Make")
                font.pixelSize: 20
            }
        }

        RowLayout {
            Label {
                text: qsTr("Output folder")
            }

            TextField {
                Layout.fillWidth: true
                text: localMake.targetFolder
                onEditingFinished: localMake.targetFolder = text
            }
        }

        RowLayout {
            Button {
                text: qsTr("Create Project Files")
                enabled: !localMake.invalidTarget && localMake.selectedTarget.length > 0
                onClicked: {
                    localMake.outputType = "create";
                    localMake.createProject(true);
                }
            }

            Button {
                text: qsTr("Build")
                enabled: !localMake.invalidTarget && localMake.selectedTarget.length > 0
                onClicked: localMake.buildApp()
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: localMake.logVisible

            TextArea {
                readOnly: true
                text: localMake.buildLog
                font.family: "monospace"
            }
        }

        Label {
            visible: localMake.resultVisible
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: "<b>" + localMake.resultTitle + "</b><br>" + localMake.resultText
            color: localMake.resultSuccess ? "green" : "#FF6D3B"
        }
    }
}
