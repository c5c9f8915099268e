import QtQuick 2.15
import QtQuick.Dialogs 1.3 as FileDialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The platform runners: each finds the target's qmake, copies and fills its scripts, runs them and
// reports the end, to the view or, in a silent build, as the process's exit status. The iOS and macOS
// property-list updates that come before their builds run here too.
Item {
    id: runners

    property var pipeline

    property bool iOSPlistUpdated: false
    property bool osxPlistUpdated: false

    signal buildComplete(var info)

    // Property lists --------------------------------------------------------------------------------
    // Orientation and status bar keys of the iOS property list from the app's display settings.
    function iOSPlistKeys() {
        var display = pipeline.appInfo.json.display || {};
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
                pipeline.projectProperties.setValue(key, keys[key]);
            pipeline.copyFiles(pipeline.makeInfo.create_ios_project.scripts, pipeline.scriptsPath);
        } else {
            pipeline.copyFiles(pipeline.makeInfo.create_osx_project.scripts, pipeline.scriptsPath);
        }
        plistProcess.kind = kind;
        plistProcess.start(pipeline.scriptsPath + (kind === "ios" ? "/update-ios-plist.sh" : "/update-osx-plist.sh"),
                           []);
    }

    function plistEnded(exitCode) {
        var ios = plistProcess.kind === "ios";
        if (exitCode === 0) {
            if (ios)
                iOSPlistUpdated = true;
            else
                osxPlistUpdated = true;
            pipeline.logFile(ios ? "iOS plist updated" : "OSX plist updated");
            if (pipeline.outputType === "build")
                pipeline.startBuild();
            else if (!pipeline.silentBuild)
                pipeline.showResult(true, qsTr("Project Created"));
            return;
        }
        var text = (ios ? "iOS plist update Failed. \nLog has been saved to "
                        : "macOS plist update failed. \nLog has been saved to ") + pipeline.logPath();
        pipeline.logFile(text);
        pipeline.saveLogFile();
        if (pipeline.silentBuild)
            pipeline.exitApp(exitCode);
        else
            buildComplete({ success: false, message: text, logfile: pipeline.logPath() });
    }

    // Finding qmake ---------------------------------------------------------------------------------
    function qmakeForRunner(kitKey, word) {
        var path = pipeline.qmakePathFor(pipeline.qmakeKey);
        console.log("QMAKE Path: " + path);
        if (path.length)
            return path;
        var json = pipeline.appInfo.json;
        var kitPaths = json.makeInfo && json.makeInfo.kitPaths;
        var stored = chosenKitPaths[kitKey] || (kitPaths ? kitPaths[kitKey] : undefined);
        if (typeof stored === "string" && pipeline.pallbuild.isKitQmake(stored))
            return stored;
        if (pipeline.silentBuild) {
            pipeline.logFile("Error: " + word + " qmake path has not been set");
            pipeline.saveLogFile();
            pipeline.exitApp(1);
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
        pipeline.buildLog = "";
        var json = pipeline.appInfo.json;
        var makeInfoValue = json.makeInfo && typeof json.makeInfo === "object" ? json.makeInfo : {};
        var kitPaths = {};
        kitPaths[kitKey] = path;
        makeInfoValue.kitPaths = kitPaths;
        json.makeInfo = makeInfoValue;
        if (!pipeline.appFolder.writeJsonFile("appinfo.json", json))
            console.warn("Could not write the app description");
        var chosen = {};
        chosen[kitKey] = path;
        chosenKitPaths = chosen;
        pipeline.startBuild();
    }

    // Running ---------------------------------------------------------------------------------------
    function prepareRun(qmake, set, subfolder) {
        pipeline.projectProperties.setValue("qmakePath", qmake);
        pipeline.copyFiles(pipeline.makeInfo[set].scripts, pipeline.scriptsPath);
        folder.path = pipeline.targetFolder;
        folder.makePath(pipeline.intermediatePath() + "/" + subfolder);
        folder.makePath(pipeline.targetFolder + "/Output");
        pipeline.showLog();
    }

    function scriptEnded(exitCode) {
        var text = exitCode !== 0 ? "Build Failed. \nLog has been saved to " + pipeline.logPath() : "Build Successful";
        pipeline.logFile(text);
        pipeline.saveLogFile();
        if (pipeline.silentBuild)
            pipeline.exitApp(exitCode);
        else
            buildComplete({ success: exitCode === 0, message: text, logfile: pipeline.logPath() });
    }

    function runLinuxBuild() {
        var qmake = qmakeForRunner("Linux64Path", "Linux");
        if (!qmake.length)
            return;
        prepareRun(qmake, "linux64", "Linux");
        linuxProcess.start(pipeline.scriptsPath + "/build-linux64.sh", []);
    }

    function runAndroidBuild(key) {
        var qmake = qmakeForRunner("androidPath", "Android");
        if (!qmake.length)
            return;
        var set = (key === "AndroidArmv8" ? "androidarmv8_" : key === "Androidx86" ? "androidx86_" : "android_")
                  + pipeline.hostName;
        prepareRun(qmake, set, "android");
        var script = pipeline.scriptsPath + "/build-android" + (pipeline.hostName === "windows" ? ".bat" : ".sh");
        // Only this script gets the passwords, never its text or the log.
        var environment = {};
        if (pipeline.projectProperties.value("androidSignOptions", "").length) {
            environment.PALLORA_KEYSTORE_PASSWORD = pipeline.signing.storepass || "";
            environment.PALLORA_KEY_PASSWORD = pipeline.signing.keypass || "";
        }
        pipeline.pallbuild.setProcessEnvironment(androidProcess, environment);
        androidProcess.start(script, []);
    }

    function runiOSBuild() {
        var qmake = qmakeForRunner("IOSPath", "IOS");
        if (!qmake.length)
            return;
        prepareRun(qmake, "ios", "iOS");
        scriptProcess.start(pipeline.scriptsPath + "/build-ios.sh", []);
    }

    function runOSXBuild() {
        var qmake = qmakeForRunner("OSXPath", "OSX");
        if (!qmake.length)
            return;
        prepareRun(qmake, "macosx", "OSX");
        scriptProcess.start(pipeline.scriptsPath + "/build-mac.sh", []);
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
        if (pipeline.projectProperties.value("windowsSignApp", "") === "rem ")
            environment.PALLORA_WINDOWS_CERT_PASSWORD = pipeline.signing.wincertpass || "";
        pipeline.pallbuild.setProcessEnvironment(windowsBuild, environment);
        pipeline.pallbuild.setProcessEnvironment(windowsInstaller, environment);
        windowsBuild.start(pipeline.scriptsPath + "/build-" + set + ".bat", []);
    }

    // The Windows build ended: copy what the program needs and build the installer, or report.
    function windowsBuildEnded(exitCode) {
        pipeline.saveLogFile();
        if (exitCode === 0) {
            var flags = pipeline.importFlags();
            pipeline.pallbuild.copyDependencies(pipeline.intermediatePath(), pipeline.selectedPlatform(),
                                                flags.usesVelmoraRuntimePlugin === true
                                                || flags.usesVelmoraRuntimeToolkitPlugin === true);
            windowsInstaller.start(pipeline.scriptsPath + "/" + windowsBuild.installer, []);
            return;
        }
        if (pipeline.silentBuild)
            pipeline.exitApp(exitCode);
        else
            buildComplete({ success: false, message: "Build Failed", logfile: pipeline.logPath() });
    }

    // The installer's status line comes after the saved log.
    function windowsInstallerEnded(exitCode) {
        pipeline.saveLogFile();
        var text = exitCode !== 0 ? "Build Failed.\nLog has been saved to " + pipeline.logPath()
                                  : "Setup created successfully.";
        if (pipeline.silentBuild) {
            pipeline.logFile(text);
            pipeline.exitApp(exitCode);
        } else {
            buildComplete({ success: exitCode === 0, message: text, logfile: pipeline.logPath() });
        }
    }

    function runUWPBuild() {
        var qmake = qmakeForRunner("uwpPath", "UWP");
        if (!qmake.length)
            return;
        prepareRun(qmake, "uwp", pipeline.targetOS);
        uwpProcess.ended = false;
        var environment = {};
        if (pipeline.projectProperties.value("signUWPApp", "") === "rem ")
            environment.PALLORA_UWP_CERT_PASSWORD = pipeline.signing.uwpcertpass || "";
        pipeline.pallbuild.setProcessEnvironment(uwpProcess, environment);
        uwpProcess.start(pipeline.scriptsPath + "/build-uwp.bat", []);
    }

    // A process error ends a Universal build at once with 1; a later end report is dropped.
    function uwpEnded(exitCode, errorText) {
        if (uwpProcess.ended)
            return;
        uwpProcess.ended = true;
        if (errorText !== undefined) {
            pipeline.logFile(errorText);
            exitCode = 1;
        }
        scriptEnded(exitCode);
    }

    FileFolder {
        id: folder
    }

    FileDialogs.FileDialog {
        id: qmakeDialog

        property string kitKey: ""

        nameFilters: [ "qmake (qmake*)" ]
        onAccepted: runners.qmakeChosen(kitKey, Corvala.urlInfo(fileUrl).localFile)
    }

    Process {
        id: linuxProcess

        onStandardOutput: runners.pipeline.logFile(output)
        onStandardError: runners.pipeline.logFile(error)
        onFinished: runners.scriptEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                runners.scriptEnded(1);
        }
    }

    // The property-list updates; their output goes to the debug output only.
    Process {
        id: plistProcess

        property string kind: ""

        onStandardOutput: console.log(output)
        onStandardError: console.log(error)
        onFinished: runners.plistEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                runners.plistEnded(1);
        }
    }

    // iOS and macOS build scripts.
    Process {
        id: scriptProcess

        onStandardOutput: runners.pipeline.logFile(output)
        onStandardError: runners.pipeline.logFile(error)
        onFinished: runners.scriptEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                runners.scriptEnded(1);
        }
    }

    Process {
        id: windowsBuild

        property string installer: ""

        onStandardOutput: {
            runners.pipeline.logFile(output);
            runners.pipeline.pallbuild.parseOutput(output);
        }
        onStandardError: {
            runners.pipeline.logFile(error);
            runners.pipeline.pallbuild.parseOutput(error);
        }
        onFinished: runners.windowsBuildEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                runners.windowsBuildEnded(1);
        }
    }

    Process {
        id: windowsInstaller

        onStandardOutput: runners.pipeline.logFile(output)
        onStandardError: runners.pipeline.logFile(error)
        onFinished: runners.windowsInstallerEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                runners.windowsInstallerEnded(1);
        }
    }

    // Error output is log text; only a process error or the exit status fails the build.
    Process {
        id: uwpProcess

        property bool ended: false

        onStandardOutput: runners.pipeline.logFile(output)
        onStandardError: runners.pipeline.logFile(error)
        onFinished: runners.uwpEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (error !== Process.UnknownError)
                runners.uwpEnded(1, "Process error: " + error);
        }
    }

    Process {
        id: androidProcess

        onStandardOutput: runners.pipeline.logFile(output)
        onStandardError: runners.pipeline.logFile(error)
        onFinished: runners.scriptEnded(exitStatus === Process.NormalExit ? exitCode : (exitCode || 1))
        onErrorChanged: {
            if (state === Process.NotRunning && error === Process.FailedToStart)
                runners.scriptEnded(1);
        }
    }
}
