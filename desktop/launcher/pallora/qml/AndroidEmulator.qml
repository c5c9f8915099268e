import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0
import Terrik.Pallforge 1.0

import "devices.js" as Devices

// The SDK's emulator: its AVDs, and its console on 127.0.0.1, which forwards the SSDP port into the
// emulator so the console program's announcements reach the player.
Item {
    id: emulator

    property var sdk: null
    property var adb: null
    readonly property string program: sdk ? sdk.path + "/tools/emulator" : ""
    property string homePath: Corvala.environment.value("HOME", "")
    property var pendingCommands: []
    property int answers: 0
    property bool commandsSent: false

    signal consoleFinished(bool ok)

    function avds() {
        var process = Pallforge.runSynchronous(program, ["-list-avds"])
        return process.exitCode === 0 ? Devices.parseAvdList(process.standardOutput) : []
    }

    function configureEmulator(device) {
        if (!device || !device.emulator)
            return
        var token = Corvala.fileFolder(homePath).readTextFile(".emulator_console_auth_token")
        pendingCommands = Devices.consoleCommands(token)
        answers = 0
        commandsSent = false
        consoleSocket.connectToHost("127.0.0.1", Number(device.emulatorId))
    }

    TcpSocket {
        id: consoleSocket

        onDataReceived: {
            var lines = String(data).split(/\r?\n/)
            for (var i = 0; i < lines.length; i++) {
                var line = lines[i].trim()
                if (line.indexOf("KO:") === 0) {
                    console.warn("Emulator command failed:", line)
                    disconnectFromHost()
                    emulator.consoleFinished(false)
                    return
                }
                if (line !== "OK")
                    continue
                if (!emulator.commandsSent) {
                    emulator.commandsSent = true
                    // In text mode the socket ends what it sends with a line break itself.
                    sendData(emulator.pendingCommands.join("\n"))
                } else if (++emulator.answers === emulator.pendingCommands.length) {
                    disconnectFromHost()
                    emulator.consoleFinished(true)
                    return
                }
            }
        }
    }
}
