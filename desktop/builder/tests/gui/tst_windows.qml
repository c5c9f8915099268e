import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

// The tools' windows on a real display (Xvfb): start with an app folder, with a folder that holds no
// app, the header drawn, the portal sign-in through the dialog, and the older tool window.
Item {
    id: root

    width: 400
    height: 300

    readonly property int timeout: 30000

    Component {
        id: appWindowComponent

        AppWindow {
            property int initialized: 0

            appTitle: "Test Tool"
            visible: true
            onAppWindowInitialized: ++initialized
        }
    }

    Component {
        id: toolWindowComponent

        Private.AppToolWindow {
            property int initialized: 0

            title: "Old Tool"
            appRequired: false
            visible: true
            onAppWindowInitialized: ++initialized
        }
    }

    Component {
        id: styledButtonComponent

        Private.StyledButton {
            text: "Hold"
            width: 120
            height: 40
            activateDelay: 1000
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "Windows"
        when: windowShown

        function init() {
            commandLine.positionalArguments = []
            Corvala.settings.setValue("Portal/ignoreSslErrors", true)
            var shared = Pallforge.sharedData
            shared.object = {}
        }

        function makeApp(name) {
            var folder = Corvala.fileFolder(testFolder)
            folder.makePath("apps/" + name)
            var app = folder.folder("apps/" + name)
            app.writeJsonFile("appinfo.json", { title: name })
            app.writeJsonFile("iteminfo.json", { title: name, type: "Native Application" })
            return app.path
        }

        function test_startWithAppFolder() {
            var appPath = makeApp("Started")
            commandLine.positionalArguments = [appPath]
            var window = createTemporaryObject(appWindowComponent, root)
            verify(window)
            compare(window.initialized, 1)
            compare(window.appInfo.isValid, true)
            compare(window.appInfo.path, appPath)
            compare(window.appsDialog.visible, false)
            compare(findChild(window, "invalidAppDialog").visible, false)
        }

        function test_startWithFolderWithoutApp() {
            var folder = Corvala.fileFolder(testFolder)
            folder.makePath("notanapp")
            commandLine.positionalArguments = [testFolder + "/notanapp"]
            var window = createTemporaryObject(appWindowComponent, root)
            compare(window.initialized, 1)
            var dialog = findChild(window, "invalidAppDialog")
            verify(dialog)
            tryCompare(dialog, "visible", true, timeout)
            compare(dialog.text, "Folder does not contain a valid app project")
            compare(dialog.informativeText, testFolder + "/notanapp")
            compare(dialog.title, window.title)
            dialog.close()
        }

        function test_startWithoutArgumentsAsksForAnApp() {
            var window = createTemporaryObject(appWindowComponent, root)
            tryCompare(window.appsDialog, "visible", true, timeout)
            compare(window.appsDialog.title, "Test Tool - Select App")
            window.appsDialog.close()
        }

        function test_headerIsDrawn() {
            commandLine.positionalArguments = [makeApp("Drawn")]
            var window = createTemporaryObject(appWindowComponent, root, { width: 900, height: 600 })
            var title = findChild(window.header, "appTitle")
            waitForRendering(title)
            compare(title.text, "Test Tool")
            verify(title.visible)
            var userName = findChild(window.header, "userName")
            compare(userName.text, "Sign In")
            verify(findChild(window.header, "userButton").visible)

            // The window's root item: its grab is the whole window.
            var image = grabImage(window.contentItem.parent)
            if (Corvala.environment.value("PALLFORGE_SCREENSHOT", "") !== "")
                image.save(Corvala.environment.value("PALLFORGE_SCREENSHOT", ""))
            compare(image.width, window.width)
            compare(image.height, window.height)
            // The brand strip along the top, the theme's background below the header.
            var strip = image.pixel(image.width / 2, 1)
            verify(Qt.colorEqual(strip, "#8f499c"), strip)
            var body = image.pixel(image.width / 2, image.height - 20)
            verify(Qt.colorEqual(body, PalloraTheme.primaryBackground), body)
            if (Corvala.environment.value("PALLFORGE_SCREENSHOT", "") !== "")
                image.save(Corvala.environment.value("PALLFORGE_SCREENSHOT", ""))
        }

        // The web view takes no self-signed certificate: this portal is the peer's plain HTTP listener.
        function test_signInThroughTheDialog() {
            Corvala.settings.setValue("Portal/portalUrl", httpServer)
            commandLine.positionalArguments = [makeApp("Signer")]
            var window = createTemporaryObject(appWindowComponent, root)
            compare(String(window.portal.url), httpServer)
            server.clear()
            window.portal.signIn()
            verify(window.signInDialog !== null)
            tryCompare(window.portal, "signedIn", true, timeout)
            compare(window.signInDialog.visible, false)
            var shared = Pallforge.sharedData.object
            compare(shared.signedIn, true)
            compare(shared.refreshToken, "rt-secret-abc")
            compare(shared.portalUrl, httpServer)
            compare(findChild(window.header, "userName").text, "Alice")

            // A second window of this process signs in with the shared token, without a dialog.
            var second = createTemporaryObject(appWindowComponent, root)
            tryCompare(second.portal, "signedIn", true, timeout)
            compare(second.signInDialog, null)
            var grants = server.records().filter(function(r) {
                return r.path.indexOf("/oauth2/token") >= 0 && r.bodyText.indexOf("grant_type=refresh_token") >= 0
            })
            compare(grants.length, 1)

            // Signing out in one leaves the other signed in.
            window.portal.signOut()
            compare(window.portal.signedIn, false)
            compare(Pallforge.sharedData.object.signedIn, false)
            compare(second.portal.signedIn, true)
            Corvala.settings.remove("Portal/portalUrl")
        }

        function test_userPanel() {
            commandLine.positionalArguments = [makeApp("Panel")]
            var window = createTemporaryObject(appWindowComponent, root)
            var panel = findChild(window, "userPanel")
            var button = findChild(window.header, "userButton")
            compare(panel.visible, false)
            button.action.trigger()
            compare(panel.visible, true)
            compare(findChild(window, "userPanelCatcher").visible, true)
            compare(findChild(panel, "signInOutButton").buttonText, "Sign In")
            button.action.trigger()
            compare(panel.visible, false)
            compare(findChild(window, "userPanelCatcher").visible, false)
        }

        function test_downloadPrompt() {
            var appPath = makeApp("Prompted")
            commandLine.positionalArguments = [appPath]
            var window = createTemporaryObject(appWindowComponent, root)
            window.downloadApp(window.appInfo)
            var box = window.messageBox
            tryCompare(box, "opened", true, timeout)
            compare(box.title, "Download App")
            compare(box.text, "Prompted is already on your local system.\n\nWould you like to download it again?")
            compare(box.yesNo, true)
            box.answerNo()
            tryCompare(box, "visible", false, timeout)
        }

        // A portal app comes down into the apps folder, becomes the active app, and the caller hears of it.
        function test_downloadPortalApp() {
            Corvala.settings.setValue("Portal/portalUrl", httpServer)
            commandLine.positionalArguments = [makeApp("Before")]
            var window = createTemporaryObject(appWindowComponent, root)
            var itemId = "0a1b2c3d4e5f60718293a4b5c6d7e8f9"
            var source = Corvala.fileFolder(testFolder)
            source.makePath("zipsource")
            source.folder("zipsource").writeJsonFile("appinfo.json", { title: "Fetched" })
            source.folder("zipsource").writeTextFile("main.qml", "import QtQuick 2.12\nItem {}\n")
            var zip = Qt.createQmlObject("import Terrik.Corvala 1.0\nZipWriter {}", root)
            zip.path = portalRoot + "/data/" + itemId
            verify(zip.addFile(testFolder + "/zipsource/appinfo.json", "appinfo.json"))
            verify(zip.addFile(testFolder + "/zipsource/main.qml", "main.qml"))
            zip.close()
            zip.destroy()
            Corvala.fileFolder(portalRoot).writeJsonFile("items/" + itemId + ".json",
                { id: itemId, title: "Fetched", type: "Native Application", owner: "alice" })

            var info = Qt.createQmlObject("import Terrik.Corvala 1.0\nAppInfo {}", root)
            info.itemId = itemId
            info.title = "Fetched"
            var called = 0
            window.downloadApp(info, function() { ++called }, true)
            var box = window.messageBox
            tryCompare(box, "opened", true, timeout)
            compare(box.title, "Download Completed")
            compare(box.text, "Fetched download completed")
            tryCompare(window.appInfo, "isValid", true, timeout)
            compare(window.appInfo.title, "Fetched")
            verify(window.appInfo.path.indexOf("/Terrik/Pallora/Apps/") >= 0, window.appInfo.path)
            box.accept()
            tryCompare(box, "visible", false, timeout)
            compare(called, 1)
            info.destroy()
            Corvala.settings.remove("Portal/portalUrl")
        }

        function test_downloadError() {
            commandLine.positionalArguments = [makeApp("Erring")]
            var window = createTemporaryObject(appWindowComponent, root)
            var info = Qt.createQmlObject("import Terrik.Corvala 1.0\nAppInfo {}", root)
            info.itemId = "../outside"
            window.downloadApp(info, null, true)
            var box = window.messageBox
            tryCompare(box, "opened", true, timeout)
            compare(box.title, "Download Error")
            compare(box.text, "Invalid item id: ../outside")
            box.accept()
            compare(window.appInfo.title, "Erring")
            info.destroy()
        }

        function test_toolWindowSharedSignIn_data() {
            return [
                { tag: "same portal", shared: "http", dialog: false },
                { tag: "other portal", shared: "http://127.0.0.1:1", dialog: true },
            ]
        }

        function test_toolWindowSharedSignIn(data) {
            Corvala.settings.setValue("Portal/portalUrl", httpServer)
            var sharedUrl = data.shared === "http" ? httpServer : data.shared
            Pallforge.sharedData.object = { signedIn: true, portalUrl: sharedUrl, refreshToken: "rt-shared" }
            server.clear()
            var window = createTemporaryObject(toolWindowComponent, root)
            if (data.dialog) {
                verify(window.signInDialog !== null)
                compare(window.portal.signedIn, false)
                compare(Pallforge.sharedData.object.signedIn, false)
                window.signInDialog.close()
            } else {
                tryCompare(window.portal, "signedIn", true, timeout)
                compare(window.signInDialog, null)
                var grant = server.records().filter(function(r) { return r.path.indexOf("/oauth2/token") >= 0 })[0]
                verify(grant.bodyText.indexOf("refresh_token=rt-shared") >= 0)
            }
            Corvala.settings.remove("Portal/portalUrl")
        }

        function test_toolWindowSideBar_data() {
            return [
                { tag: "hidden last time", toolId: "Old", stored: false, visible: false },
                { tag: "shown last time", toolId: "Old", stored: true, visible: true },
                { tag: "no tool id", toolId: "", stored: false, visible: false },
            ]
        }

        function test_toolWindowSideBar(data) {
            Corvala.settings.setValue("Tool-Old/sideBarVisible", data.stored)
            Corvala.settings.remove("Tool-/sideBarVisible")
            var window = createTemporaryObject(toolWindowComponent, root, { toolId: data.toolId })
            compare(window.initialized, 1)
            compare(window.toolSideBar.visible, data.visible)
            window.toolSideBar.toggle()
            tryCompare(window.toolSideBar, "visible", !data.visible, timeout)
            if (data.toolId !== "")
                compare(Corvala.settings.boolValue("Tool-Old/sideBarVisible", !data.stored), !data.visible)
            else
                compare(Corvala.settings.contains("Tool-/sideBarVisible"), false)
        }

        function test_toolLinks() {
            var window = createTemporaryObject(toolWindowComponent, root, { toolId: "Links" })
            var tools = Corvala.fileFolder(toolsPath)
            tools.removeFile("Pallconf.args")
            window.toolSideBar.openLink("tool://Pallconf")
            tryVerify(function() { return tools.fileExists("Pallconf.args") }, timeout)
            window.toolSideBar.hide()

            var before = window.toolSideBar.toolProcesses.length
            var names = ["tool://../x", "tool://", "tool://a/b", "tool://a\\b"]
            for (var i = 0; i < names.length; ++i) {
                ignoreWarning(new RegExp("Not a tool name:"))
                window.toolSideBar.openLink(names[i])
            }
            compare(window.toolSideBar.toolProcesses.length, before)
        }

        function test_holdToActivate() {
            var button = createTemporaryObject(styledButtonComponent, root)
            spy.clear()
            spy.target = button
            spy.signalName = "activated"
            mousePress(button, 20, 20)
            tryVerify(function() { return button.progress >= 0.5 }, timeout)
            mouseRelease(button, 20, 20)
            tryCompare(button, "progress", 0, timeout)
            compare(spy.count, 0)
            compare(button.checked, false)

            mousePress(button, 20, 20)
            spy.wait(timeout)
            mouseRelease(button, 20, 20)
            compare(spy.count, 1)
            compare(button.checked, true)
            compare(button.progress, 1)

            // A press on a checked button unchecks it at once.
            mousePress(button, 20, 20)
            compare(button.checked, false)
            compare(button.progress, 0)
            mouseRelease(button, 20, 20)
            button.checked = true
            compare(button.progress, 1)
        }
    }
}
