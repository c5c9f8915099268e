import QtQuick 2.12
import Terrik.Pallforge 1.0

import "devices.js" as Devices

// Runs an outside program beside the window: runCommand(program, arguments..., callback) flattens the
// arguments and calls back with the exit code, the output and error lines and the process. A program
// that cannot start calls back with the exit code -1.
QtObject {
    id: manager

    // The processes running, held so the garbage collector leaves them until they end.
    property var running: []

    function runCommand(program) {
        var args = Array.prototype.slice.call(arguments)
        var parameters = getParameters(args, 1)
        var callback = getFunction(args.slice(1))
        var process = processComponent.createObject(manager)
        var output = ""
        var errors = ""
        var done = false
        function finish(exitCode) {
            if (done)
                return
            done = true
            // A program can outlive the manager that started it.
            if (!Array.isArray(running))
                return
            running = running.filter(function(other) { return other !== process })
            if (callback)
                callback(exitCode, toArray(output), toArray(errors), process)
            process.destroy()
        }
        process.standardOutput.connect(function(text) { output += text })
        process.standardError.connect(function(text) { errors += text })
        process.finished.connect(function() {
            finish(process.exitStatus === Process.NormalExit ? process.exitCode : -1)
        })
        process.errorChanged.connect(function() {
            if (process.error === Process.FailedToStart)
                finish(-1)
        })
        running = running.concat([process])
        process.start(String(program), parameters)
        return process
    }

    function getParameters(args, offset) {
        return Devices.getParameters(args, offset)
    }

    function getFunction(args) {
        return Devices.getFunction(args)
    }

    function toArray(text) {
        return Devices.toArray(text)
    }

    function trimArray(list) {
        return Devices.trimArray(list)
    }

    property Component processComponent: Component {
        Process {}
    }
}
