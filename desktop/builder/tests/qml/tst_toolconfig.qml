import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The window's utilities, the tool configuration, the version check and the tool actions.
Item {
    id: root

    readonly property int timeout: 20000

    Component {
        id: windowComponent

        AppWindow {
            appRequired: false
            appTitle: "Test Tool"
        }
    }

    Component {
        id: configComponent

        AppToolConfig {}
    }

    Component {
        id: versionCheckComponent

        PalloraVersionCheck {}
    }

    Component {
        id: toolActionComponent

        PalloraActionWithTool {
            currentApp: AppInfo {}
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "ToolConfig"

        property var appWindow: null

        function initTestCase() {
            appWindow = windowComponent.createObject(root)
            verify(appWindow)
        }

        function cleanupTestCase() {
            appWindow.destroy()
        }

        function init() {
            var folder = Corvala.fileFolder(portalRoot)
            folder.removeFile("faults.json")
            folder.removeFile("versions.json")
            commandLine.options = {}
        }

        function test_toolKeyAndRot13AndScale() {
            compare(appWindow.toolKey("Custom", "command"), "Tool-Custom/command")
            compare(appWindow.rot13("Abc-123xyZ"), "Nop-123klM")
            compare(appWindow.rot13(appWindow.rot13("Hello, World")), "Hello, World")
            compare(appWindow.sf(10), 10 * Corvala.displayScaleFactor)
        }

        function test_formatRelativeDate_data() {
            var second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour
            return [
                { tag: "null", age: null, expected: "App Unmodified" },
                { tag: "30 seconds", age: 30 * second, expected: "Just now" },
                { tag: "just under a minute", age: 59 * second, expected: "Just now" },
                { tag: "just over a minute", age: 61 * second, expected: "1 minute ago" },
                { tag: "5 minutes", age: 5 * minute, expected: "5 minutes ago" },
                { tag: "2 hours", age: 2 * hour, expected: "2 hours ago" },
                { tag: "1 day and a bit", age: 30 * hour, expected: "1 day ago" },
                { tag: "8 days", age: 8 * day, expected: "1 week ago" },
                { tag: "29 days", age: 29 * day, expected: "4 weeks ago" },
                { tag: "31 days", age: 31 * day, expected: "" },
            ]
        }

        function test_formatRelativeDate(data) {
            var date = data.age === null ? null : new Date(Date.now() - data.age)
            var expected = data.expected !== "" ? data.expected : appWindow.formatDate(date)
            compare(appWindow.formatRelativeDate(date), expected)
        }

        function test_formatRelativeDateOfNoDate() {
            compare(appWindow.formatRelativeDate(new Date(0)), "App Unmodified")
            compare(appWindow.formatRelativeDate(new Date("not a date")), "Not Available")
        }

        function test_isNewer_data() {
            return [
                { tag: "minor up", key: "3.3", app: "3.2.79", newer: true },
                { tag: "patch only", key: "3.2.100", app: "3.2.79", newer: false },
                { tag: "same", key: "3.2.79", app: "3.2.79", newer: false },
                { tag: "major up", key: "4.0", app: "3.2.79", newer: true },
                { tag: "older", key: "3.1.200", app: "3.2.79", newer: false },
            ]
        }

        function test_isNewer(data) {
            var check = createTemporaryObject(versionCheckComponent, root)
            compare(check.isNewer(data.key, data.app), data.newer)
        }

        function test_versionCheck() {
            Corvala.fileFolder(portalRoot).writeTextFile("versions.json",
                '{"secured": {"linux": {"versions": {"3.2.79": {"v": 1}, "3.3.0": {"v": 2}, "4.0": {"v": 3}}},'
                + ' "mac": {"versions": {"9.0": {}}}}}')
            var check = createTemporaryObject(versionCheckComponent, root)
            compare(String(check.url), httpServer + "/en/pallora/versions.json")
            spy.clear()
            spy.target = check
            spy.signalName = "newVersionAvailable"
            check.send()
            spy.wait(timeout)
            compare(check.updateVersion, "3.3.0")
            compare(check.updateVersionInfo.v, 2)
            compare(spy.count, 1)
            compare(String(check.updateLink), httpServer + "/en/pallora/download/")
        }

        function test_versionCheckFailureSetsNothing_data() {
            return [
                { tag: "500", faults: '{"versions": "500"}', versions: "" },
                { tag: "unexpected shape", faults: "{}", versions: '{"secured": {"linux": []}}' },
                { tag: "not JSON", faults: "{}", versions: "<html>" },
            ]
        }

        function test_versionCheckFailureSetsNothing(data) {
            Corvala.fileFolder(portalRoot).writeTextFile("faults.json", data.faults)
            if (data.versions !== "")
                Corvala.fileFolder(portalRoot).writeTextFile("versions.json", data.versions)
            var check = createTemporaryObject(versionCheckComponent, root)
            spy.clear()
            spy.target = check
            spy.signalName = "newVersionAvailable"
            check.send()
            tryCompare(check, "readyState", NetworkRequest.ReadyStateComplete, timeout)
            compare(check.updateVersion, "")
            compare(spy.count, 0)
        }

        function settingsFile(name) {
            var folder = Corvala.fileFolder(testFolder)
            folder.removeFile(name)
            return folder.settingsFile(name)
        }

        function test_udidAndUserAgent() {
            var settings = settingsFile("udid.ini")
            compare(settings.value("udid", ""), "")
            var first = createTemporaryObject(configComponent, root, { settings: settings })
            first.load()
            verify(/^[0-9a-f]{32}$/.test(first.udid), first.udid)
            compare(settings.value("udid"), first.udid)
            var second = createTemporaryObject(configComponent, root, { settings: settings })
            second.load()
            compare(second.udid, first.udid)
            verify(second.userAgent.indexOf(first.udid) >= 0, second.userAgent)
            verify(second.userAgent.indexOf("Qt " + Corvala.qtVersion) >= 0, second.userAgent)
            verify(second.userAgent.indexOf("Qt 5.15") >= 0, second.userAgent)
            verify(second.userAgent.indexOf("Corvala/" + Corvala.version) >= 0, second.userAgent)
        }

        function test_saveWithDefaultPortalRemovesTheKey() {
            var settings = settingsFile("portal.ini")
            settings.setValue("Portal/portalUrl", "https://127.0.0.1:1/elsewhere")
            var config = createTemporaryObject(configComponent, root, { settings: settings })
            config.load()
            compare(config.portalUrl, "https://127.0.0.1:1/elsewhere")
            compare(config.showPortalUrl, true)
            config.portalUrl = config.defaultPortalUrl
            config.save()
            settings.synchronize()
            compare(settings.contains("Portal/portalUrl"), false)
            var text = Corvala.fileFolder(testFolder).readTextFile("portal.ini")
            verify(!/\[Portal\][^\[]*portalUrl/.test(text), text)
            // The content keys stay, each with its value.
            compare(settings.value("Content/featuredGroupId"), config.defaultFeaturedGroupId)
        }

        function test_deploymentValues() {
            var config = createTemporaryObject(configComponent, root)
            // The test's deployment file replaces the portal; the rest comes from the module's file.
            compare(config.defaultPortalUrl, httpsServer)
            compare(config.clientId, "testclientid")
            verify(/^[0-9a-f]{32}$/.test(config.palloraAppsPublicGroupId), config.palloraAppsPublicGroupId)
            verify(/^[0-9a-f]{32}$/.test(config.defaultFeaturedGroupId))
            compare(config.oldSamplesGroupIds.length, 4)
        }

        // An app folder with the given display settings.
        function makeApp(name, display) {
            var folder = Corvala.fileFolder(testFolder)
            folder.makePath("apps/" + name)
            var app = folder.folder("apps/" + name)
            app.writeJsonFile("appinfo.json", { title: name, display: display })
            app.writeJsonFile("iteminfo.json", { title: name, type: "Native Application" })
            return app.path
        }

        function toolsFolder() {
            return Corvala.fileFolder(toolsPath)
        }

        function startedArguments(tool) {
            var folder = toolsFolder()
            tryVerify(function() { return folder.fileExists(tool + ".args") }, timeout)
            var text = folder.readTextFile(tool + ".args")
            return text.split("\n").filter(function(line) { return line !== "" })
        }

        function test_runPlayer_data() {
            return [
                { tag: "high DPI", display: { enableHighDpi: true }, locale: "", expected: ["--enablehighdpi"] },
                { tag: "high DPI as text", display: { enableHighDpi: "true" }, locale: "", expected: [] },
                { tag: "no display", display: {}, locale: "", expected: [] },
                { tag: "locale given", display: {}, locale: "de", expected: ["--locale", "de"] },
            ]
        }

        function test_runPlayer(data) {
            toolsFolder().removeFile("Pallplay.args")
            toolsFolder().removeFile("Pallplay.pid")
            var appPath = makeApp("player" + data.tag.replace(/ /g, ""), data.display)
            if (data.locale !== "")
                commandLine.options = { locale: data.locale }
            var action = createTemporaryObject(toolActionComponent, appWindow.contentItem, {
                palloraToolName: "Pallplay", palloraToolCommand: "Pallplay", appContext: true
            })
            action.currentApp.path = appPath
            verify(action.currentApp.isValid)
            action.trigger()
            verify(action.toolPid > 0)
            compare(startedArguments("Pallplay"), [appPath].concat(data.expected))
            tryVerify(function() { return toolsFolder().fileExists("Pallplay.pid") }, timeout)
            compare(Number(toolsFolder().readTextFile("Pallplay.pid").trim()), action.toolPid)
        }

        function test_nothingStarts_data() {
            return [
                { tag: "custom tool without a command", name: "Custom", command: "", appContext: false, app: true },
                { tag: "app tool without an app", name: "Pallconf", command: "Pallconf", appContext: true, app: false },
            ]
        }

        function test_nothingStarts(data) {
            Corvala.settings.remove("Tool-Custom/command")
            var action = createTemporaryObject(toolActionComponent, appWindow.contentItem, {
                palloraToolName: data.name, palloraToolCommand: data.command, appContext: data.appContext
            })
            if (data.app)
                action.currentApp.path = makeApp("nothing", {})
            action.trigger()
            compare(action.toolPid, 0)
        }

        // A tool without the app's context starts for the gallery's current app.
        function test_runForGalleryItem() {
            toolsFolder().removeFile("Pallconf.args")
            var galleryApp = makeApp("galleryitem", {})
            var current = Qt.createQmlObject("import Terrik.Corvala 1.0\nAppInfo {}", root)
            current.path = galleryApp
            appsView.currentItem = current
            commandLine.options = { locale: "fr" }
            var action = createTemporaryObject(toolActionComponent, appWindow.contentItem, {
                palloraToolName: "Settings", palloraToolCommand: "Pallconf", appContext: false
            })
            action.currentApp.path = makeApp("activeapp", {})
            action.trigger()
            verify(action.toolPid > 0)
            compare(startedArguments("Pallconf"), [galleryApp, "--locale", "fr"])
            appsView.currentItem = null
            current.destroy()
        }

        function test_customTool() {
            toolsFolder().removeFile("customtool.args")
            Corvala.settings.setValue("Tool-Editor/command", toolsPath + "/customtool")
            var action = createTemporaryObject(toolActionComponent, appWindow.contentItem, {
                palloraToolName: "Editor", palloraToolCommand: "", appContext: false
            })
            var appPath = makeApp("custom", {})
            action.currentApp.path = appPath
            action.trigger()
            verify(action.toolPid > 0)
            var args = startedArguments("customtool")
            compare(args.length, 2)
            compare(args[0], appPath + "/" + action.currentApp.projectFile)
            Corvala.settings.remove("Tool-Editor/command")
        }
    }
}
