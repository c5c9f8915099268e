import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The debug bridge and the emulator console against a fake SDK made here: its adb prints the tool's
// formats and records every call's arguments; the console is a stub on 127.0.0.1.
TestCase {
    id: testCase

    name: "DeviceTools"
    when: windowShown

    readonly property int timeout: 20000
    property var sdk: null
    property var adb: null

    function sdkFolder() {
        return Corvala.fileFolder(testFolder).folder("sdk")
    }

    // The fake adb: one call a line in adb.log, arguments joined by "|".
    function makeFakeSdk() {
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFolder("sdk", true)
        folder.makePath("sdk/platform-tools")
        folder.makePath("sdk/tools")
        folder.makePath("packages")
        var adbPath = folder.filePath("sdk/platform-tools/adb")
        folder.writeTextFile(adbPath,
            "#!/bin/sh\n"
            + "log=\"$(dirname \"$0\")/adb.log\"\n"
            + "line=\"\"; for a in \"$@\"; do line=\"$line$a|\"; done; echo \"$line\" >> \"$log\"\n"
            + "case \"$*\" in\n"
            + "  devices) printf 'List of devices attached\\nemulator-5554\\tdevice\\nabc\\toffline\\n\\n' ;;\n"
            + "  *' shell getprop') printf '[ro.product.cpu.abilist]: [x86_64,x86]\\n[ro.product.cpu.abi]: [x86_64]\\n[ro.product.model]: [Pixel]\\n' ;;\n"
            + "  *'wait-for-device shell getprop sys.boot_completed') [ -f \"$(dirname \"$0\")/booted\" ] && echo 1 ;;\n"
            + "  *' pm list packages') printf 'package:com.android.settings\\n' ;;\n"
            + "  *' install '*) echo Success ;;\n"
            + "  *' ls -lR '*) printf \"/sdcard/Apps/app:\\n-rw-rw---- root sdcard_rw 5 2020-01-01 10:00 main.qml\\n\" ;;\n"
            + "esac\n")
        var info = Corvala.fileInfo(adbPath)
        verify(info.setPermissions(FileInfo.ReadUser | FileInfo.WriteUser | FileInfo.ExeUser))
        // The fake emulator: lists one AVD; started, it names its serial, notes its folder and runs until
        // the file "stop" appears beside it.
        var emulatorPath = folder.filePath("sdk/tools/emulator")
        folder.writeTextFile(emulatorPath,
            "#!/bin/sh\n"
            + "here=\"$(dirname \"$0\")\"\n"
            + "case \"$1\" in\n"
            + "  -list-avds) echo Pixel ;;\n"
            + "  -avd) pwd > \"$here/emulator.cwd\"\n"
            + "    echo 'emulator: INFO: starting'\n"
            + "    echo 'emulator: Serial number of this emulator (for ADB): emulator-5556'\n"
            + "    i=0; while [ ! -f \"$here/stop\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done ;;\n"
            + "esac\n")
        verify(Corvala.fileInfo(emulatorPath).setPermissions(FileInfo.ReadUser | FileInfo.WriteUser | FileInfo.ExeUser))
        folder.writeTextFile(folder.filePath("packages/PalloraPlayer_x86.apk"), "apk")
        folder.removeFile(folder.filePath("sdk/platform-tools/adb.log"))
    }

    function calls() {
        var text = sdkFolder().readTextFile("platform-tools/adb.log")
        return String(text).split("\n").filter(function(line) { return line !== "" })
    }

    function init() {
        makeFakeSdk()
        sdk = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidSDK.qml")), testCase,
                                    { path: sdkFolder().path })
        adb = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidDebugBridge.qml")), testCase,
                                    { sdk: sdk, packagesPath: Corvala.fileFolder(testFolder).filePath("packages") })
        verify(sdk.installed)
    }

    SignalSpy {
        id: startedSpy

        signalName: "playerStarted"
    }

    function test_devicesAndPlayer() {
        var devices = adb.devices()
        compare(devices.length, 1)
        compare(devices[0].serial, "emulator-5554")
        compare(devices[0].emulator, true)
        compare(devices[0].emulatorId, "5554")

        startedSpy.target = adb
        startedSpy.clear()
        adb.runPlayer(devices[0])
        tryCompare(startedSpy, "count", 1, timeout)
        var apk = Corvala.fileFolder(testFolder).filePath("packages/PalloraPlayer_x86.apk")
        var log = calls()
        var install = log.indexOf("-s|emulator-5554|install|" + apk + "|")
        verify(install > 0, log.join("\n"))
        // The start is detached: wait for its line.
        tryVerify(function() {
            return calls().indexOf("-s|emulator-5554|shell|monkey|-p|com.qelvo.pallora.player|-c|android.intent.category.LAUNCHER|1|") > install
        }, timeout)
    }

    // Without a folder of its own the bridge takes the packages from "tools/Android" beside the programs.
    function test_playerPackageBesideTheTools() {
        var tools = Corvala.fileFolder(toolsPath)
        tools.makePath("../tools/Android")
        verify(tools.writeTextFile("../tools/Android/PalloraPlayer_x86.apk", "apk"))
        verify(!tools.fileExists("PalloraPlayer_x86.apk"))
        var own = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidDebugBridge.qml")),
                                        testCase, { sdk: sdk })
        verify(own.installPlayer({ serial: "emulator-5554", "ro.product.cpu.abi": "x86" }))
        tryVerify(function() {
            return calls().some(function(line) {
                return line.indexOf("-s|emulator-5554|install|" + toolsPath + "/../tools/Android/PalloraPlayer_x86.apk|") === 0
            })
        }, timeout)
    }

    function test_remotePathsAreQuoted() {
        var listed = null
        adb.listRemote("emulator-5554", "/sdcard/My Apps", function(files) { listed = files })
        tryVerify(function() { return listed !== null }, timeout)
        verify(adb.removeRemote("emulator-5554", "/sdcard/it's here.txt"))
        var log = calls()
        verify(log.indexOf("-s|emulator-5554|shell|ls|-lR|'/sdcard/My Apps'|") >= 0, log.join("\n"))
        verify(log.indexOf("-s|emulator-5554|shell|rm|-f|'/sdcard/it'\\''s here.txt'|") >= 0, log.join("\n"))
    }

    function test_unknownAbiInstallsNothing() {
        verify(!adb.installPlayer({ serial: "x", "ro.product.cpu.abi": "mips" }))
        compare(calls(), [])
    }

    SignalSpy {
        id: syncSpy

        signalName: "syncFinished"
    }

    SignalSpy {
        id: syncActiveSpy

        signalName: "syncActiveChanged"
    }

    function test_syncPushesChangedFilesOnly() {
        // The fake device holds app/main.qml, 5 bytes, 2020-01-01 10:00.
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFolder("localapps", true)
        folder.makePath("localapps/app/sub")
        folder.writeTextFile(folder.filePath("localapps/app/main.qml"), "12345")  // newer than the device's
        folder.writeTextFile(folder.filePath("localapps/app/sub/new.js"), "x")
        folder.writeTextFile(folder.filePath("localapps/app/main.qmlc"), "cache")
        folder.writeTextFile(folder.filePath("localapps/app/lib.jsc"), "cache")
        // Every attached device: the fake adb lists emulator-5554 only.
        var emulator = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidEmulator.qml")),
                                             testCase, { sdk: sdk, adb: adb, localAppsFolder: folder.filePath("localapps"),
                                                         deviceAppsFolder: "/sdcard/Apps" })
        syncSpy.target = adb
        syncSpy.clear()
        syncActiveSpy.target = adb
        syncActiveSpy.clear()
        emulator.syncAll("/app")
        verify(adb.syncActive)
        tryCompare(syncSpy, "count", 1, timeout)
        compare(adb.syncActive, false)
        // Active from the listing to the last push without a gap (the menu forgets the device in a gap).
        compare(syncActiveSpy.count, 2)
        var pushes = calls().filter(function(line) { return line.indexOf("|push|") > 0 }).sort()
        var local = folder.filePath("localapps/app")
        compare(pushes, ["-s|emulator-5554|push|" + local + "/main.qml|/sdcard/Apps/app/main.qml|",
                         "-s|emulator-5554|push|" + local + "/sub/new.js|/sdcard/Apps/app/sub/new.js|"])
        verify(calls().indexOf("-s|emulator-5554|shell|ls|-lR|'/sdcard/Apps/app'|") >= 0)
    }

    SignalSpy {
        id: consoleSpy

        signalName: "consoleFinished"
    }

    function test_emulatorConsole() {
        var folder = Corvala.fileFolder(testFolder)
        folder.makePath("home")
        folder.writeTextFile(folder.filePath("home/.emulator_console_auth_token"), "t0ken\n")
        folder.removeFile("console.log")
        var stub = Pallforge.run("/usr/bin/python3", [Qt.resolvedUrl("peers/console_stub.py").toString().replace("file://", ""),
                                             folder.filePath("console.log")])
        var port = ""
        stub.standardOutput.connect(function(text) { port += text })
        tryVerify(function() { return port.trim() !== "" }, timeout)
        var emulator = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidEmulator.qml")),
                                             testCase, { sdk: sdk, adb: adb, homePath: folder.filePath("home") })
        consoleSpy.target = emulator
        consoleSpy.clear()
        emulator.configureEmulator({ serial: "emulator-" + port.trim(), emulator: true, emulatorId: port.trim() })
        tryCompare(consoleSpy, "count", 1, timeout)
        compare(consoleSpy.signalArguments[0][0], true)
        tryVerify(function() { return folder.fileExists("console.log")
                               && folder.readTextFile("console.log").split("\n").length >= 3 }, timeout)
        var lines = folder.readTextFile("console.log").split("\n").map(function(line) { return line.trim() })
        compare(lines, ["auth t0ken", "redir add udp:1900:1900", ""])
    }

    SignalSpy {
        id: bootedSpy

        signalName: "booted"
    }

    function createEmulator() {
        var emulator = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidEmulator.qml")),
                                             testCase, { sdk: sdk, adb: adb, pollInterval: 20 })
        bootedSpy.target = emulator
        bootedSpy.clear()
        return emulator
    }

    function test_emulatorStartPollsUntilBooted() {
        var tools = sdkFolder().folder("tools")
        var emulator = createEmulator()
        emulator.start("Pixel")
        tryCompare(emulator, "startingSerial", "emulator-5556", timeout)
        compare(String(tools.readTextFile("emulator.cwd")).trim(), tools.path)
        var poll = "-s|emulator-5556|wait-for-device|shell|getprop|sys.boot_completed|"
        tryVerify(function() { return calls().filter(function(line) { return line === poll }).length >= 2 }, timeout)
        compare(bootedSpy.count, 0)
        sdkFolder().writeTextFile("platform-tools/booted", "1")
        tryCompare(bootedSpy, "count", 1, timeout)
        compare(bootedSpy.signalArguments[0][0].serial, "emulator-5556")
        compare(emulator.startingProcess, null)
        // Booted: the player is looked for on the device.
        tryVerify(function() { return calls().indexOf("-s|emulator-5556|shell|pm|list|packages|") >= 0 }, timeout)
        tools.writeTextFile("stop", "")
    }

    function test_emulatorThatNeverBootsIsPolledUntilItEnds() {
        var tools = sdkFolder().folder("tools")
        tools.removeFile("stop")
        var emulator = createEmulator()
        emulator.start("Pixel")
        tryCompare(emulator, "startingSerial", "emulator-5556", timeout)
        tools.writeTextFile("stop", "")
        tryCompare(emulator, "startingProcess", null, timeout)
        // The emulator's end also ends polling.
        compare(emulator.polling, false)
        compare(bootedSpy.count, 0)
        tools.removeFile("stop")
    }

    function test_avdProperties() {
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFolder("android", true)
        folder.makePath("android/avd/Pixel.avd")
        folder.writeTextFile(folder.filePath("android/avd/Pixel.ini"), "avd.ini.encoding=UTF-8\npath.rel=avd/Pixel.avd\n")
        folder.writeTextFile(folder.filePath("android/avd/Pixel.avd/config.ini"),
                             "avd.ini.displayname=Pixel 3\nabi.type=x86\nhw.lcd=a=b\n")
        sdk.configFolder = folder.filePath("android")
        var emulator = createEmulator()
        emulator.update()
        compare(emulator.avdList.length, 1)
        compare(emulator.avdList[0].config["hw.lcd=a"], "b")
        compare(emulator.avdLabel(emulator.avdList[0]), "Pixel 3 (x86)")
        compare(emulator.avdLabel({ name: "Bare", config: {} }), "Bare")
    }

    function test_menu() {
        var folder = Corvala.fileFolder(testFolder)
        var manager = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/VirtualDeviceManager.qml")),
                                            testCase, { sdk: sdk, adb: adb, localAppsFolder: folder.filePath("localapps") })
        var app = createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfo {}", testCase)
        folder.makePath("localapps/menuapp")
        folder.folder("localapps/menuapp").writeJsonFile("appinfo.json", { title: "Menu App" })
        folder.folder("localapps/menuapp").writeJsonFile("iteminfo.json", { title: "Menu App", type: "Native Application" })
        app.path = folder.filePath("localapps/menuapp")
        verify(app.isValid)
        manager.showMenu(app)
        tryCompare(manager.menu, "opened", true, timeout)
        function labels() { return manager.entries.map(function(entry) { return entry.label }) }
        compare(labels(), ["Android Emulator :5554 (x86_64)", "Android Virtual Devices"])
        // The device opens its two sync entries; the AVD toggle closes them and shows the AVDs.
        manager.activate(manager.entries[0])
        compare(labels(), ["Android Emulator :5554 (x86_64)", "Menu App", "All apps", "Android Virtual Devices"])
        manager.activate(manager.entries[3])
        compare(labels(), ["Android Emulator :5554 (x86_64)", "Android Virtual Devices", "Pixel"])
        manager.activate(manager.entries[0])
        // "All apps" syncs through the emulator component; while it runs the entries say where.
        manager.activate(manager.entries[2])
        verify(manager.syncActive)
        compare(manager.currentlySyncingSerial, "emulator-5554")
        compare(labels(), ["Android Emulator :5554 (x86_64)", "Syncing in progress", "Syncing in progress",
                           "Android Virtual Devices"])
        compare(manager.entries[1].enabled, false)
        manager.currentlySyncingSerial = "other"
        compare(manager.entries[2].label, "Syncing another device currently")
        tryCompare(manager, "syncActive", false, timeout)
        compare(manager.currentlySyncingSerial, "")
        verify(calls().indexOf("-s|emulator-5554|shell|ls|-lR|'/sdcard/Terrik/Pallora/Apps'|") >= 0, calls().join("\n"))
        verify(calls().indexOf("-s|emulator-5554|push|" + folder.filePath("localapps/menuapp/appinfo.json")
                               + "|/sdcard/Terrik/Pallora/Apps/menuapp/appinfo.json|") >= 0, calls().join("\n"))
        compare(labels(), ["Android Emulator :5554 (x86_64)", "Menu App", "All apps", "Android Virtual Devices"])
        manager.menu.close()
    }

    function test_menuWithoutSdk() {
        var missing = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidSDK.qml")), testCase,
                                            { path: Corvala.fileFolder(testFolder).filePath("nosdk") })
        var manager = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/VirtualDeviceManager.qml")),
                                            testCase, { sdk: missing })
        manager.showMenu(null)
        compare(manager.entries.map(function(entry) { return entry.type }), ["sdkHelp"])
        compare(manager.entries[0].label, "Android SDK not installed.\nClick for more information.")
        manager.menu.close()
    }

    function test_qtCreatorSdkPath() {
        var home = Corvala.fileFolder(Corvala.environment.value("HOME", ""))
        home.makePath(".config/QtProject")
        home.writeTextFile(".config/QtProject/QtCreator.ini",
                           "[AndroidConfigurations]\nSDKLocation=" + testFolder + "/gone/sdk\n")
        var fromCreator = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/AndroidSDK.qml")), testCase)
        home.removeFile(".config/QtProject/QtCreator.ini")
        compare(fromCreator.fromQtCreator, true)
        compare(fromCreator.qtSDKPathValid, false)
        compare(fromCreator.path, testFolder + "/gone/sdk")
        var manager = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/VirtualDeviceManager.qml")),
                                            testCase, { sdk: fromCreator })
        manager.showMenu(null)
        tryCompare(manager.setupErrorBox, "visible", true, timeout)
        compare(manager.setupErrorBox.title, "Virtual Device Setup Error")
        compare(manager.setupErrorBox.text, "Android SDK Path Doesn't Exist")
        verify(manager.setupErrorBox.informativeText.indexOf(testFolder + "/gone/sdk") > 0)
        // The menu opens anyway.
        tryCompare(manager.menu, "opened", true, timeout)
        manager.setupErrorBox.close()
        manager.menu.close()
    }
}
