import QtQuick 2.12
import Terrik.Pallforge 1.0
import Terrik.Corvala 1.0
import Terrik.Corvala.Desktop 1.0
import Terrik.Pallforge.Private 1.0 as Private

// An action that starts another desktop program for the active app: a sibling tool, the player, an
// outside editor or a user-defined tool. The launcher's toolsPath, commandLine, localeArg,
// enableHighDPIArg and appsView, and the window's toolKey, come from the QML context.
PalloraAction {
    id: action

    property AppInfo currentApp: null
    readonly property bool isMac: Qt.platform.os === "osx"
    property int toolPid: 0

    onToolPidChanged: console.log("toolPid:", toolPid)
    onTriggered: runTool(palloraToolName, palloraToolCommand, appContext, userContext)

    function contextValue(name, fallback) {
        switch (name) {
        case "toolsPath":
            return typeof toolsPath !== "undefined" ? String(toolsPath) : fallback
        case "commandLine":
            return typeof commandLine !== "undefined" ? commandLine : fallback
        case "localeArg":
            return typeof localeArg !== "undefined" ? String(localeArg) : fallback
        case "enableHighDPIArg":
            return typeof enableHighDPIArg !== "undefined" ? String(enableHighDPIArg) : fallback
        case "appsView":
            return typeof appsView !== "undefined" ? appsView : fallback
        }
        return fallback
    }

    function settingsKey(toolName, subKey) {
        if (typeof toolKey === "function")
            return toolKey(toolName, subKey)
        return "Tool-" + toolName + "/" + subKey
    }

    function program(command) {
        var path = contextValue("toolsPath", "") + "/" + command
        if (isMac)
            path += ".app/Contents/MacOS/" + palloraExecutableName
        return path
    }

    // "--locale <value>", only when the launcher itself was given one.
    function localeArguments() {
        var line = contextValue("commandLine", null)
        var name = contextValue("localeArg", "locale")
        if (line && line.options && line.options[name] !== undefined && line.options[name] !== "")
            return ["--" + name, String(line.options[name])]
        return []
    }

    function start(command, args) {
        toolPid = Pallforge.runDetached(program(command), args)
        return toolPid
    }

    function runTool(toolName, toolCommand, inAppContext, inUserContext) {
        var validApp = currentApp !== null && currentApp.isValid
        if (inAppContext) {
            if (!validApp) {
                console.log("No active app")
                return
            }
            if (toolName === "Files") {
                Qt.openUrlExternally(Corvala.resolvedPathUrl(currentApp.path))
                return
            }
            var args = [currentApp.path].concat(localeArguments())
            if (toolCommand === "Pallplay") {
                var display = currentApp.value("display", {})
                if (display && display.enableHighDpi === true)
                    args.push("--" + contextValue("enableHighDPIArg", "enablehighdpi"))
            }
            start(toolCommand, args)
            return
        }
        if (toolCommand) {
            if (!validApp)
                return
            var view = contextValue("appsView", null)
            var item = view ? view.currentItem : null
            start(toolCommand, [item ? item.path : currentApp.path].concat(localeArguments()))
            return
        }
        if (validApp) {
            runCustomTool(toolName, [currentApp.path + "/" + currentApp.projectFile,
                                     Corvala.resolvedPath(currentApp.source)])
        }
    }

    // The user's own tool: its command is a setting; without one nothing starts.
    function runCustomTool(toolName, args) {
        var command = Corvala.settings.value(settingsKey(toolName, "command"), "")
        if (!command)
            return
        if (isMac)
            command += "/Contents/MacOS/" + palloraExecutableName
        toolPid = Pallforge.runDetached(command, args || [])
    }
}
