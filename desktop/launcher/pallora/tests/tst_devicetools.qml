import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The debug bridge and the emulator console against a fake SDK made here: its adb prints the tool's
// formats and records every call's arguments; the console is a stub on 127.0.0.1.
TestCase {
    id: testCase

    name: "DeviceTools"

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
            + "  *' shell getprop') printf '[ro.product.cpu.abilist]: [x86_64,x86]\\n[ro.product.model]: [Pixel]\\n' ;;\n"
            + "  *' pm list packages') printf 'package:com.android.settings\\n' ;;\n"
            + "  *' install '*) echo Success ;;\n"
            + "  *' ls -lR '*) printf \"/sdcard/Apps/app:\\n-rw-rw---- root sdcard_rw 5 2020-01-01 10:00 main.qml\\n\" ;;\n"
            + "esac\n")
        var info = Corvala.fileInfo(adbPath)
        verify(info.setPermissions(FileInfo.ReadUser | FileInfo.WriteUser | FileInfo.ExeUser))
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

    function test_syncPushesChangedFilesOnly() {
        // The fake device holds app/main.qml, 5 bytes, 2020-01-01 10:00.
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFolder("localapps", true)
        folder.makePath("localapps/app/sub")
        folder.writeTextFile(folder.filePath("localapps/app/main.qml"), "12345")  // newer than the device's
        folder.writeTextFile(folder.filePath("localapps/app/sub/new.js"), "x")
        folder.writeTextFile(folder.filePath("localapps/app/main.qmlc"), "cache")
        folder.writeTextFile(folder.filePath("localapps/app/lib.jsc"), "cache")
        var manager = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/VirtualDeviceManager.qml")),
                                            testCase, { adb: adb, localAppsFolder: folder.filePath("localapps"),
                                                        deviceAppsFolder: "/sdcard/Apps" })
        syncSpy.target = manager
        syncSpy.clear()
        manager.sync({ serial: "emulator-5554" }, "/app")
        tryCompare(syncSpy, "count", 1, timeout)
        compare(manager.syncActive, false)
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
        var stub = Pallforge.run("python3", [Qt.resolvedUrl("peers/console_stub.py").toString().replace("file://", ""),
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
}
