import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0

import "../qml/gallery.js" as Gallery

// The studio window: search and match rules, running an app, and links of the URL scheme. The window is
// the real main.qml; the runner gives it the launcher's root-context names and recording tool scripts.
Item {
    id: root

    readonly property int timeout: 20000
    width: 800
    height: 600

    TestCase {
        name: "GalleryRules"

        function app(title, owner, tags) {
            return { title: title, owner: owner || "", tags: tags || [], access: "private", isLocal: true,
                     isPublished: false, isUpdateAvailable: false, itemId: "" }
        }

        function noFilters() {
            return { access: [] }
        }

        function test_search_data() {
            return [
                { tag: "words form one phrase", text: "map viewer", title: "viewer map", shown: false },
                { tag: "phrase inside a title", text: "map viewer", title: "My Map Viewer", shown: true },
                { tag: "tag prefix, any case", text: "#maps", tags: ["Maps"], shown: true },
                { tag: "tag prefix of a longer tag", text: "#maps", tags: ["mapsets"], shown: true },
                { tag: "tag not at the start", text: "#maps", tags: ["roadmaps"], shown: false },
                { tag: "every tag must match", text: "#maps #roads", tags: ["maps"], shown: false },
                { tag: "every tag matches", text: "#maps #roads", tags: ["roads", "Mapsets"], shown: true },
                { tag: "owner prefix, any case", text: "@ann", owner: "Annette", shown: true },
                { tag: "other owner", text: "@ann", owner: "bob", shown: false },
                { tag: "lone @ adds nothing", text: "@", owner: "bob", shown: true },
                { tag: "invalid expression as text", text: "c++", title: "c++ tools", shown: true },
                { tag: "invalid expression, no match", text: "c++", title: "cpp tools", shown: false },
                { tag: "unbalanced parenthesis", text: "(map", title: "a (map", shown: true },
                { tag: "empty text", text: "", title: "anything", shown: true },
            ]
        }

        function test_search(data) {
            var search = Gallery.parseSearch(data.text)
            compare(Gallery.matchApp(app(data.title || "t", data.owner, data.tags), search, noFilters(), ""),
                    data.shown)
        }

        function test_filters_data() {
            return [
                { tag: "mine while signed out", filters: { filterMine: true }, user: "", shown: true },
                { tag: "mine, another owner", filters: { filterMine: true }, user: "bob", shown: false },
                { tag: "access org", filters: { access: ["org"] }, user: "", shown: false },
                { tag: "access private", filters: { access: ["shared", "priv"] }, user: "", shown: true },
                { tag: "cloud", filters: { filterCloud: true }, user: "", shown: false },
                { tag: "unpublished", filters: { filterUnpublished: true }, user: "", shown: true },
            ]
        }

        function test_filters(data) {
            var filters = data.filters
            if (!filters.access)
                filters.access = []
            compare(Gallery.matchApp(app("t", "ann"), Gallery.parseSearch(""), filters, data.user), data.shown)
        }

        function test_links_data() {
            return [
                { tag: "https", url: "https://x.example/a", web: true },
                { tag: "http upper case", url: "HTTP://x.example", web: true },
                { tag: "javascript", url: "javascript:alert(1)", web: false },
                { tag: "file", url: "file:///etc/passwd", web: false },
                { tag: "tool", url: "tool://Pallconf", web: false },
            ]
        }

        function test_links(data) {
            compare(Gallery.isWebLink(data.url), data.web)
        }

        function test_categories_data() {
            return [
                { tag: "Graphics: Visualization sample", category: "Graphics", tags: ["sample", "visualization3d"], shown: null },
                { tag: "Graphics: only the first tag of the pair", category: "Graphics", tags: ["Sample"], shown: false },
                { tag: "Graphics: the last tag alone", category: "Graphics", tags: ["Visualization"], shown: null },
                { tag: "All: any sample", category: "All", tags: ["Samples"], shown: null },
                { tag: "All: no tags", category: "All", tags: [], shown: false },
            ]
        }

        function test_categories(data) {
            var category = Gallery.sampleCategories.filter(function(c) { return c.name === data.category })[0]
            compare(Gallery.categoryMatch(category.tags, data.tags), data.shown)
        }

        function test_hosts_data() {
            return [
                { tag: "address", host: "127.0.0.1", valid: "127.0.0.1" },
                { tag: "name", host: "portal.example.org", valid: "portal.example.org" },
                { tag: "empty", host: "", valid: "" },
                { tag: "blank inside", host: "a b", valid: "" },
                { tag: "shell text", host: "a;rm -rf ~", valid: "" },
                { tag: "path", host: "a/b", valid: "" },
                { tag: "leading dash", host: "-a", valid: "" },
            ]
        }

        function test_hosts(data) {
            compare(Gallery.validHost(data.host), data.valid)
        }
    }

    TestCase {
        id: windowCase

        name: "StudioWindow"
        when: windowShown

        property var window: null

        function init() {
            commandLine.options = {}
            var component = Qt.createComponent(Qt.resolvedUrl("../qml/main.qml"))
            compare(component.status, Component.Ready, component.errorString())
            window = createTemporaryObject(component, root)
            verify(window)
        }

        function makeApp(name, json) {
            var folder = Corvala.fileFolder(testFolder)
            folder.makePath("apps/" + name)
            var app = folder.folder("apps/" + name)
            json.title = name
            app.writeJsonFile("appinfo.json", json)
            app.writeJsonFile("iteminfo.json", { title: name, type: "Native Application" })
            return app.path
        }

        function toolsFolder() {
            return Corvala.fileFolder(toolsPath)
        }

        function startedArguments(tool) {
            var folder = toolsFolder()
            tryVerify(function() { return folder.fileExists(tool + ".args") }, timeout)
            return folder.readTextFile(tool + ".args").split("\n").filter(function(line) { return line !== "" })
        }

        function test_runApp_data() {
            return [
                { tag: "locale and high dpi", locale: "de", json: { display: { enableHighDpi: true } },
                  expected: ["--locale", "de", "--enablehighdpi"] },
                { tag: "no locale given", locale: "", json: { display: { enableHighDpi: false } }, expected: [] },
            ]
        }

        function test_runApp(data) {
            toolsFolder().removeFile("Pallplay.args")
            if (data.locale !== "")
                commandLine.options = { locale: data.locale }
            var path = makeApp("run" + data.tag.replace(/ /g, ""), data.json)
            var info = window.appInfo
            info.path = path
            verify(info.isValid)
            window.runApp(info)
            compare(startedArguments("Pallplay"), [path].concat(data.expected))
        }

        function test_runShortcut() {
            toolsFolder().removeFile("Pallplay.args")
            commandLine.options = { locale: "de" }
            var path = makeApp("shortcut", { display: { enableHighDpi: true } })
            window.appInfo.path = path
            window.show()
            window.requestActivate()
            tryCompare(window, "active", true, timeout)
            keyClick(Qt.Key_R, Qt.AltModifier | Qt.ShiftModifier)
            compare(startedArguments("Pallplay"), [path, "--locale", "de", "--enablehighdpi"])
        }

        function test_olderRuntimeNotRun() {
            toolsFolder().removeFile("Pallplay.args")
            var path = makeApp("older", { terrikRuntime: 2 })
            window.appInfo.path = path
            var box = findChild(window, "notSupportedBox") || window.children.filter(function(c) {
                return c.objectName === "notSupportedBox" })[0]
            window.runApp(window.appInfo)
            verify(box)
            compare(box.title, "App Not Supported")
            tryCompare(box, "visible", true, timeout)
            verify(!toolsFolder().fileExists("Pallplay.args"))
            box.close()
        }

        function test_linkAsksBeforeRetargeting() {
            // A host other than the current portal's.
            var before = String(window.portal.url)
            var host = before.indexOf("://127.0.0.1") >= 0 ? "localhost" : "127.0.0.1"
            window.handleOpenUrl("terrik-pallora://ann@" + host + "?id=abc")
            var box = window.messageBox
            tryCompare(box, "visible", true, timeout)
            compare(box.text, "Open app from " + host + "?")
            compare(String(window.portal.url), before)
            box.no()
            compare(String(window.portal.url), before)
            compare(window.downloadPanels.length, 1)
            verify(!window.downloadPanels[0].accepted)
        }

        function test_linksIgnored_data() {
            return [
                { tag: "no id", url: "terrik-pallora://ann@127.0.0.1" },
                { tag: "empty id", url: "terrik-pallora://ann@127.0.0.1?id=" },
                { tag: "other scheme", url: "terrik-pallorax://ann@127.0.0.1?id=abc" },
            ]
        }

        function test_linksIgnored(data) {
            window.handleOpenUrl(data.url)
            compare(window.downloadPanels.length, 0)
            verify(!window.messageBox.visible)
        }

        function test_cloneFailureSaysWhy() {
            var path = makeApp("tobelost", {})
            window.appInfo.path = path
            verify(window.appInfo.isLocal)
            Corvala.fileFolder(testFolder).removeFolder("apps/tobelost", true)
            ignoreWarning(new RegExp("Copy failed:"))
            var operation = window.cloneApp(window.appInfo, "Lost", false)
            verify(operation)
            tryCompare(window.messageBox, "visible", true, timeout)
            compare(window.messageBox.title, "Could not create Lost")
            verify(window.messageBox.text.indexOf("cannot be copied") >= 0)
            compare(window.watchPaused, false)
            window.messageBox.close()
        }

        function test_cloneSelectsNewApp() {
            var path = makeApp("tobecopied", {})
            window.appInfo.path = path
            var operation = window.cloneApp(window.appInfo, "Copied App", true)
            verify(operation)
            var newPath = operation.newAppInfo.path
            tryCompare(window, "watchPaused", false, timeout)
            verify(newPath.indexOf(window.appInfoList.folderPath(AppInfoList.Apps)) === 0)
            verify(Corvala.fileFolder(newPath).fileExists("appinfo.json"))
            Corvala.fileFolder(newPath).removeFolder()
        }

        function test_duplicateDialog() {
            var path = makeApp("toduplicate", {})
            window.appInfo.path = path
            var dialog = window.openDuplicateDialog(window.appInfo)
            verify(dialog)
            compare(dialog.titleText, "toduplicate")
            dialog.titleText = "  "
            dialog.create()
            compare(window.watchPaused, false)
            dialog.titleText = "Twin"
            dialog.create()
            tryVerify(function() {
                return !window.watchPaused && Corvala.fileFolder(window.appInfoList.folderPath(AppInfoList.Apps))
                    .folderNames().some(function(name) {
                        var info = Corvala.fileFolder(window.appInfoList.folderPath(AppInfoList.Apps)).folder(name)
                            .readJsonFile("iteminfo.json")
                        return info && info.title === "Twin"
                    })
            }, timeout)
        }

        function test_deleteLocalOnly() {
            var path = makeApp("todelete", {})
            window.appInfo.path = path
            var dialog = findChild(window, "deleteAppDialog")
            verify(dialog)
            dialog.currentAppInfo = window.appInfo
            // Signed out, an unpublished app: only the local choice.
            compare(dialog.cloudAllowed, false)
            dialog.localAndCloud = true
            compare(dialog.deleteApp(), false)
            verify(!Corvala.fileFolder(path).exists)
        }

        function test_optionsChoosePortalAndSave() {
            var dialog = window.openOptions()
            verify(dialog)
            var before = String(window.toolConfig.portalUrl)
            var list = dialog.portalsView.portalsList
            var index = list.append({ url: "https://chosen.example/portal", name: "Chosen", ignoreSslErrors: true,
                                      isPortal: true, supportsOAuth: true })
            dialog.portalsView.select(index)
            compare(String(window.toolConfig.portalUrl), "https://chosen.example/portal")
            compare(window.toolConfig.portalName, "Chosen")
            compare(window.toolConfig.ignoreSslErrors, true)
            dialog.setContent("samplesGroupId", "  abc  ")
            compare(window.toolConfig.samplesGroupId, "abc")
            dialog.closeAndSave()
            compare(Corvala.settings.value("Portal/portalUrl", ""), "https://chosen.example/portal")
            // Back to where the other tests expect it.
            window.toolConfig.portalUrl = before
            window.toolConfig.ignoreSslErrors = false
            window.toolConfig.save()
            list.remove(index)
        }

        function test_malformedHostIgnored() {
            ignoreWarning(new RegExp("Ignoring a link with an empty or malformed host"))
            window.handleOpenUrl("terrik-pallora://127.0.0.1%3Bx?id=abc")
            verify(!window.messageBox.visible)
            compare(window.downloadPanels.length, 1)
            verify(!window.downloadPanels[0].accepted)
        }

        // An app in the list's own apps folder, selected in the gallery.
        function makeSelectedApp(name, json) {
            var apps = Corvala.fileFolder(window.appInfoList.folderPath(AppInfoList.Apps))
            apps.makePath(name)
            var app = apps.folder(name)
            json.title = name
            app.writeJsonFile("appinfo.json", json)
            app.writeJsonFile("iteminfo.json", { title: name, type: "Native Application" })
            window.appInfoList.refresh(false)
            tryVerify(function() { return window.selectMatching("", app.path) }, timeout)
            tryCompare(window.appInfo, "path", app.path, timeout)
            return app
        }

        function test_sidePanelAndContextMenu() {
            var app = makeSelectedApp("sidepanel", {})
            var panel = findChild(window, "sidePanel")
            tryCompare(panel, "visible", true, timeout)
            compare(findChild(panel, "sidePanelTitle").text, "sidepanel")
            verify(findChild(panel, "sidePanelVersion").text.indexOf("Version: ") === 0)
            compare(findChild(panel, "sidePanelOwner").visible, false)
            // A local app signed out: the main button uploads.
            compare(findChild(panel, "sidePanelMainButton").text, "Upload")
            compare(window.contextMenuLabels(),
                    ["Upload", "-", "Edit in Qt Creator", "Settings", "Make", "Run", "Open in folder", "-",
                     "Duplicate", "Delete"])

            // A new title is written; a blank one is not.
            verify(!panel.commitTitle("   "))
            verify(panel.commitTitle("Renamed"))
            compare(app.readJsonFile("iteminfo.json").title, "Renamed")
            app.removeFolder()
        }

        function test_aboutRows() {
            var about = findChild(window, "aboutDialog")
            about.open()
            tryCompare(about, "visible", true, timeout)
            var label = findChild(about.contentItem, "runtimeVersionLabel")
            verify(label.text.indexOf("Terrik Runtime SDK for Qt:") === 0)
            about.close()
        }

        function test_qrCode() {
            compare(window.qrText({ itemId: "abc" }),
                    "terrik-pallora-player://" + (window.portal.username || "") + "@" + String(window.portal.url) + "?id=abc")
            compare(window.qrText({ itemId: "" }), "")
            compare(window.qrText(null), "")
        }

        function test_preferencesStoredAtOnce() {
            var panel = findChild(window, "preferencesPanel")
            panel.open()
            findChild(panel, "sideLeft").clicked()
            compare(window.sidePanelOnRight, false)
            compare(Corvala.settings.boolValue("sidePanelOnRight", true), false)
            compare(findChild(window, "body").LayoutMirroring.enabled, true)
            findChild(panel, "cardLarge").clicked()
            compare(Corvala.settings.numberValue("galleryCardSizeRatio", 1.0), 1.2)
            findChild(panel, "autoRefreshNo").clicked()
            compare(Corvala.settings.boolValue("autoRefreshAppGallery", true), false)
            // Back to the defaults for the other tests.
            findChild(panel, "sideRight").clicked()
            findChild(panel, "cardNormal").clicked()
            findChild(panel, "autoRefreshYes").clicked()
            compare(window.sidePanelOnRight, true)
            compare(findChild(window, "body").LayoutMirroring.enabled, false)
            panel.close()
        }

        function test_communityToggle() {
            var view = findChild(window, "communityView")
            window.showCommunityEngagementPanel = true
            compare(window.communityTooltip, "Hide Community Panel")
            window.showCommunityEngagementPanel = false
            compare(Corvala.settings.boolValue("showCommunityEngagementPanel", true), false)
            compare(window.communityTooltip, "Show Community Panel")
            view.newContent = true
            compare(window.communityTooltip, "New Content Available")
            view.closePanel()
            window.showCommunityEngagementPanel = true
            compare(window.communityTooltip, "Hide Community Panel")
            view.closePanel()
            compare(window.showCommunityEngagementPanel, false)
            window.showCommunityEngagementPanel = true
        }

        function test_filtersAndSyncBar() {
            window.setFilter("filterLocal", true)
            window.setFilter("filterOrg", true)
            compare(window.filterCount, 2)
            compare(window.access, ["org"])
            compare(findChild(window, "filterButton").highlighted, true)
            window.clearFilters()
            compare(window.filterCount, 0)
            compare(findChild(window, "filterButton").highlighted, false)

            var manager = window.deviceManager
            var bar = findChild(window, "syncStatusBar")
            compare(bar.visible, false)
            manager.adb.listings = 1
            manager.adb.syncQueue = [{ type: 1, serial: "s", localPath: "/a", remotePath: "/b" }]
            tryCompare(bar, "visible", true, timeout)
            compare(findChild(bar, "syncCountLabel").text, "Syncing 1 items")
            findChild(bar, "cancelSyncButton").clicked()
            compare(manager.syncCount, 0)
            manager.adb.listings = 0
            tryCompare(bar, "visible", false, timeout)
        }

        function test_createOverlayFollowsCopy() {
            var path = makeApp("overlaid", {})
            window.appInfo.path = path
            var overlay = findChild(window, "createOverlay")
            var operation = window.cloneApp(window.appInfo, "Overlaid Copy", false)
            verify(operation)
            tryCompare(window, "watchPaused", false, timeout)
            compare(overlay.operation, null)
            compare(overlay.visible, false)
        }
    }
}
