import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0

// The simulator control and the command runner under it. The simulator tools exist only on macOS: here
// scripts made by the test stand for "xcrun", "open" and "ln", answering in the tools' forms and
// recording every call (arguments joined by "|").
TestCase {
    id: testCase

    name: "IOSSimulator"

    readonly property int timeout: 20000

    function tools() {
        return Corvala.fileFolder(testFolder).folder("simtools")
    }

    function writeScript(name, body) {
        var path = tools().filePath(name)
        tools().writeTextFile(path, "#!/bin/sh\nhere=\"$(dirname \"$0\")\"\n"
            + "line=\"" + name + "|\"; for a in \"$@\"; do line=\"$line$a|\"; done; echo \"$line\" >> \"$here/calls.log\"\n"
            + body)
        verify(Corvala.fileInfo(path).setPermissions(FileInfo.ReadUser | FileInfo.WriteUser | FileInfo.ExeUser))
        return path
    }

    function calls() {
        return String(tools().readTextFile("calls.log")).split("\n").filter(function(line) { return line !== "" })
    }

    function init() {
        Corvala.fileFolder(testFolder).removeFolder("simtools", true)
        Corvala.fileFolder(testFolder).makePath("simtools")
        writeScript("xcrun",
            "case \"$*\" in\n"
            + "  simctl) exit 0 ;;\n"
            + "  'simctl list -j devices') echo '{\"devices\": {\"iOS 17\": [{\"name\": \"Phone\", \"udid\": \"U1\", "
            + "\"state\": \"Shutdown\", \"availability\": \"(available)\"}]}}' ;;\n"
            + "  'simctl getenv booted HOME') [ -f \"$here/booted\" ] && { echo '  /sim/home  '; exit 0; }; exit 1 ;;\n"
            + "  'simctl get_app_container booted com.qelvo.pallora.player') [ -f \"$here/installed\" ] && { echo /sim/container; exit 0; }; exit 1 ;;\n"
            + "  'simctl install booted '*) touch \"$here/installed\" ;;\n"
            + "  'simctl launch booted com.qelvo.pallora.player') touch \"$here/launched\" ;;\n"
            + "esac\n")
        writeScript("open", "exit 0\n")
        writeScript("ln", "exit 0\n")
    }

    SignalSpy {
        id: updatedSpy

        signalName: "updated"
    }

    SignalSpy {
        id: errorSpy

        signalName: "error"
    }

    function createSimulator(properties) {
        var values = { xcrun: tools().filePath("xcrun"), openProgram: tools().filePath("open"),
                       lnProgram: tools().filePath("ln"), localAppsFolder: "/local/apps", pollInterval: 20,
                       playerAppPath: "/tools/PalloraPlayer.app" }
        for (var key in properties)
            values[key] = properties[key]
        var simulator = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/IOSSimulator.qml")),
                                              testCase, values)
        updatedSpy.target = simulator
        updatedSpy.clear()
        errorSpy.target = simulator
        errorSpy.clear()
        return simulator
    }

    function test_startInstallAndLaunch() {
        var simulator = createSimulator({})
        simulator.update()
        tryCompare(updatedSpy, "count", 1, timeout)
        compare(simulator.available, true)
        compare(simulator.bootedDevice, null)
        simulator.startSimulator("U1")
        tryVerify(function() { return calls().filter(function(line) { return line.indexOf("xcrun|simctl|getenv|") === 0 }).length >= 2 },
                  timeout)
        tools().writeTextFile("booted", "")
        tryVerify(function() { return tools().fileExists("launched") }, timeout)
        compare(simulator.bootedHomePath, "/sim/home")
        compare(simulator.polling, false)
        var log = calls()
        verify(log.indexOf("open|-a|Simulator|--args|-CurrentDeviceUDID|U1|") >= 0, log.join("\n"))
        // Not installed at first: installed, then linked and launched.
        var install = log.indexOf("xcrun|simctl|install|booted|/tools/PalloraPlayer.app|")
        var link = log.indexOf("ln|-s|-F|/local/apps|/sim/container|")
        var launch = log.indexOf("xcrun|simctl|launch|booted|com.qelvo.pallora.player|")
        verify(install >= 0 && link > install && launch > link, log.join("\n"))
        compare(errorSpy.count, 0)
    }

    function test_timeout() {
        var simulator = createSimulator({ maxAttempts: 3 })
        simulator.startSimulator("U1")
        tryCompare(errorSpy, "count", 1, timeout)
        compare(errorSpy.signalArguments[0][0], "Timeout waiting for Simulator")
        compare(calls().filter(function(line) { return line.indexOf("xcrun|simctl|getenv|") === 0 }).length, 3)
        compare(simulator.polling, false)
    }

    function test_toolMissing() {
        var simulator = createSimulator({ xcrun: tools().filePath("missing") })
        simulator.available = true
        simulator.update()
        tryCompare(simulator, "available", false, timeout)
        compare(updatedSpy.count, 0)
    }

    function test_parse() {
        var simulator = createSimulator({})
        var state = simulator.parse(JSON.stringify({ devices: { "iOS 17": [
            { name: "A", udid: "1", state: "Shutdown", availability: "(available)" },
            { name: "B", udid: "2", state: "Booted", availability: "(available)" }] } }))
        compare(updatedSpy.count, 1)
        compare(simulator.bootedDevice.name, "B")
        compare(simulator.bootedOsName, "iOS 17")
        simulator.parse("{")
        compare(simulator.bootedDevice, null)
    }

    function test_commandManager() {
        var commands = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/CommandManager.qml")), testCase)
        var result = null
        commands.runCommand("/bin/sh", "-c", ["printf '\\n a \\n\\nb\\n\\n'; echo oops >&2; exit 3"], null,
                            function(exitCode, output, errors) { result = [exitCode, output, errors] })
        tryVerify(function() { return result !== null }, timeout)
        compare(result, [3, ["a", "", "b"], ["oops"]])
        result = null
        commands.runCommand(tools().filePath("missing"), function(exitCode, output) { result = [exitCode, output] })
        tryVerify(function() { return result !== null }, timeout)
        compare(result, [-1, []])
    }
}
