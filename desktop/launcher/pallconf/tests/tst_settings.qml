import QtQuick 2.12
import QtTest 1.12
import QtQuick.Window 2.12
import Terrik.Corvala 1.0

// The settings editor's view over real app folders: tab choice and navigation, each page's load and
// Apply into "appinfo.json", "iteminfo.json" and the signing file "appinfo.user".
TestCase {
    id: testCase

    name: "Settings"
    when: windowShown
    width: 1000
    height: 700

    property int appCount: 0

    Component {
        id: appInfoComponent

        AppInfo {}
    }

    Component {
        id: folderComponent

        FileFolder {}
    }

    // A fresh app folder with the given descriptions; returns {folder, info, path}.
    function makeApp(appJson, itemJson, extraFiles) {
        appCount += 1
        var root = Corvala.fileFolder(testFolder)
        var name = "apps/settings" + appCount
        root.makePath(name)
        var folder = createTemporaryObject(folderComponent, testCase, { path: root.filePath(name) })
        folder.writeJsonFile("appinfo.json", appJson || { title: "Settings App", version: { major: 1, minor: 0, micro: 3 } })
        folder.writeJsonFile("iteminfo.json", itemJson || { title: "Settings App", tags: ["x"] })
        for (var file in extraFiles || {})
            folder.writeTextFile(file, typeof extraFiles[file] === "string" ? extraFiles[file] : JSON.stringify(extraFiles[file]))
        var info = createTemporaryObject(appInfoComponent, testCase, { path: folder.path })
        verify(info.isValid)
        return { folder: folder, info: info, path: folder.path }
    }

    function makeView(app, options) {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/SettingsView.qml"))
        compare(component.status, Component.Ready, component.errorString())
        // On the window's content item: the test case itself is an invisible item.
        var view = createTemporaryObject(component, testCase.Window.contentItem, { appInfo: app.info, appFolder: app.folder,
                                                                 options: options || {}, width: 1000, height: 700 })
        verify(view)
        return view
    }

    function stored(app) {
        return app.folder.readJsonFile("appinfo.json")
    }

    function storedItem(app) {
        return app.folder.readJsonFile("iteminfo.json")
    }

    function userFile(app) {
        return app.folder.fileExists("appinfo.user") ? app.folder.readTextFile("appinfo.user") : ""
    }

    // Tab choice -------------------------------------------------------------------------------------

    function test_tabFromCommandLine_data() {
        return [
            { tag: "nothing", options: {}, page: "details" },
            { tag: "-r", options: { r: true }, page: "resources" },
            { tag: "-d", options: { d: true }, page: "advanced", section: "advanced" },
            { tag: "-d -r", options: { d: true, r: true }, page: "resources" },
            { tag: "--resourcestab", options: { resourcestab: true }, page: "resources" },
            { tag: "--advanced", options: { advanced: true }, page: "advanced" },
            { tag: "-a", options: { a: "" }, page: "android", section: "platforms" },
            { tag: "--android last", options: { android: "" }, page: "android", section: "platforms" },
            { tag: "--uwp", options: { uwp: "" }, page: "uwp", section: "platforms" },
            { tag: "--android -r", options: { android: "", r: true }, page: "resources" },
            { tag: "template -r", options: { r: true }, page: "details", template: true },
            { tag: "template --ios", options: { ios: "" }, page: "ios", template: true },
        ]
    }

    function test_tabFromCommandLine(data) {
        var app = data.template
            ? makeApp(null, { title: "Template", typeKeywords: ["Template"] })
            : makeApp()
        var view = makeView(app, data.options)
        compare(view.currentPage, data.page)
        if (data.section)
            compare(view.currentSection, data.section)
        var names = view.tabList.map(function(e) { return e.internalName })
        compare(names.indexOf("resources") < 0, !!data.template)
        compare(names.indexOf("capabilities") < 0, !!data.template)
        compare(names.indexOf("devices") < 0, !!data.template)
        verify(names.indexOf("properties") >= 0)
    }

    function test_platformsOpensAndCloses() {
        var view = makeView(makeApp())
        var android = findChild(view, "tab_android")
        verify(!android.visible)
        view.select("platforms")
        compare(view.currentSection, "platforms")
        compare(view.currentPage, "details")
        verify(android.visible)
        compare(android.height, 40 * Corvala.displayScaleFactor)
        view.select("platforms")
        compare(view.currentSection, "")
        verify(!android.visible)
        compare(android.height, 0)
        compare(view.currentPage, "details")
    }

    // Apply ------------------------------------------------------------------------------------------

    function test_applyWritesAndTells() {
        var app = makeApp({ title: "A", version: { major: 1, minor: 0, micro: 3 }, urlScheme: "keep" })
        var view = makeView(app)
        verify(findChild(view, "applyButton").enabled)
        view.apply()
        var toast = findChild(view, "toast")
        verify(toast.visible)
        compare(toast.message, "Settings applied.")
        var json = stored(app)
        compare(json.urlScheme, "keep")
        compare(json.devicesTypes, ["desktop", "tablet", "phone"])
        compare(json.deployment.android.packageName, "")
        tryVerify(function() { return !toast.visible }, 10000)
    }

    function test_capabilitiesDefaults() {
        var app = makeApp()
        var view = makeView(app)
        view.apply()
        var capabilities = stored(app).capabilities
        compare(capabilities.network, true)
        compare(capabilities.location, true)
        for (var key in capabilities) {
            if (key !== "network" && key !== "location" && key !== "ios")
                compare(capabilities[key], false, key)
        }
        compare(Object.keys(capabilities).length, 16)
    }

    function test_capabilityRules() {
        var app = makeApp({ title: "A", capabilities: { location: true, backgroundLocation: true, custom: "kept" } })
        var view = makeView(app)
        var tab = view.pages.capabilities
        tab.toggle("location", false)
        compare(tab.capabilities.backgroundLocation, false)
        tab.toggle("beacon", true)
        compare(tab.capabilities.bluetooth, true)
        compare(tab.capabilities.location, true)
        compare(tab.capabilities.backgroundLocation, true)
        tab.toggle("beacon", false)
        tab.messageBox.answerYes()
        compare(tab.capabilities.bluetooth, false)
        compare(tab.capabilities.location, false)
        view.apply()
        compare(stored(app).capabilities.custom, "kept")
        compare(stored(app).capabilities.beacon, false)
    }

    function test_devices() {
        var app = makeApp({ title: "A", devicesTypes: [], multipleInstances: false,
                            display: { desktop: { fullScreen: true, minimumWidth: 300 }, windows: { renderingEngine: "angle" } } })
        var view = makeView(app)
        var tab = view.pages.devices
        compare(tab.types.desktop, true)
        compare(tab.types.tablet, true)
        compare(tab.types.phone, true)
        compare(findChild(tab, "windowModeBox").currentText, "Full Screen")
        view.apply()
        var json = stored(app)
        compare(json.display.desktop.windowMode, "fullscreen")
        verify(!json.display.desktop.hasOwnProperty("fullScreen"))
        compare(json.display.desktop.minimumWidth, 300)
        compare(json.display.windows.renderingEngine, "angle")
        compare(json.multipleInstances, false)
        compare(json.devicesTypes, ["desktop", "tablet", "phone"])

        tab.types.json = { desktop: false, tablet: false, phone: false }
        view.apply()
        compare(stored(app).devicesTypes, [])
        tab.update()
        compare(tab.types.phone, true)
    }

    function test_details() {
        var app = makeApp(null, { title: "T", description: "<p>old</p>", tags: ["x"] })
        var view = makeView(app)
        var details = view.pages.details
        details.storeTags("a, b,, c")
        findChild(details, "descriptionArea").text = ""
        details.storeVersion("micro", "7x")
        details.storeVersion("minor", "nine")
        view.apply()
        var item = storedItem(app)
        compare(item.tags, ["a", "b", "c"])
        compare(item.description, "")
        compare(stored(app).version.micro, 7)
        compare(stored(app).version.minor, 0)
        compare(findChild(details, "tagsField").text, "a, b, c")
    }

    function test_advanced() {
        var app = makeApp({ title: "A", deployment: { android: { packageName: "com.x.y" } } })
        var view = makeView(app)
        var tab = view.pages.advanced
        tab.urlScheme = "  9bad  "
        verify(!tab.urlSchemeAccepted)
        tab.launchUrlSchemes = " one, ,two ,"
        tab.shortcutName = "Short"
        view.apply()
        var json = stored(app)
        compare(json.urlScheme, "9bad")
        compare(json.launchUrlSchemes, ["one", "two"])
        compare(json.deployment.shortcutName, "Short")
        compare(json.deployment.android.packageName, "com.x.y")
        tab.urlScheme = "good-1"
        verify(tab.urlSchemeAccepted)
    }

    function test_environment() {
        var app = makeApp({ title: "A", environment: { KEEP: "1", DROP: null } })
        var view = makeView(app)
        var tab = view.pages.environment
        compare(tab.rows.count, 2)
        tab.addRow()
        compare(tab.rows.get(2).name, "VALUE_NAME3")
        tab.setCell(2, "name", "KEEP")
        tab.setCell(2, "value", "later")
        tab.selectedRow = tab.rows.get(0).name === "DROP" ? 0 : 1
        compare(tab.rows.get(tab.selectedRow).value, "")
        tab.removeRow()
        tab.addRow()
        tab.setCell(2, "name", "")
        view.apply()
        compare(stored(app).environment, { KEEP: "later" })
        compare(tab.rows.count, 1)
    }

    // The signing file ------------------------------------------------------------------------------

    function test_androidSigning() {
        var app = makeApp()
        var view = makeView(app)
        var tab = view.pages.android
        compare(findChild(tab, "packageNameField").placeholderText, "com.qelvo.palloraapp")
        view.apply()
        compare(stored(app).deployment.android.packageName, "")
        verify(userFile(app).indexOf("signApk") < 0)

        tab.keyAlias = "alias"
        tab.signApk = true
        view.apply()
        var text = userFile(app)
        verify(text.indexOf("[Android]") >= 0, text)
        verify(text.indexOf("signApk=true") >= 0, text)
        verify(text.indexOf("keyAlias=alias") >= 0, text)

        tab.keyAlias = ""
        tab.signApk = false
        view.apply()
        text = userFile(app)
        verify(text.indexOf("keyAlias") < 0, text)
        verify(text.indexOf("signApk=false") >= 0, text)
        verify(text.toLowerCase().indexOf("password") < 0)
    }

    function test_storedTrueCountsAsChange() {
        var app = makeApp()
        app.folder.writeTextFile("appinfo.user", "[Android]\nsignApk=true\n")
        var view = makeView(app)
        compare(view.pages.android.signApk, true)
        app.folder.removeFile("appinfo.user")
        view.apply()
        verify(userFile(app).indexOf("signApk=true") >= 0, userFile(app))
    }

    function test_iosDistribution_data() {
        return [
            { tag: "none stored", file: "", text: "Development", written: "development" },
            { tag: "ad-hoc", file: "[IOS]\ndistributionMethod=ad-hoc\n", text: "Ad Hoc", written: "ad-hoc",
              description: "Install on designated devices." },
        ]
    }

    function test_iosDistribution(data) {
        var app = makeApp()
        if (data.file !== "")
            app.folder.writeTextFile("appinfo.user", data.file)
        var view = makeView(app)
        var tab = view.pages.ios
        compare(tab.distributionText, data.text)
        if (data.description)
            compare(findChild(tab, "distributionDescription").text, data.description)
        tab.protocolStrings = "a, ,b"
        view.apply()
        verify(userFile(app).indexOf("distributionMethod=" + data.written) >= 0, userFile(app))
        compare(stored(app).capabilities.ios.externalAccessoryProtocolStrings, ["a", "b"])
        compare(stored(app).capabilities.ios.backgroundExternalAccessory, false)
        compare(stored(app).capabilities.network, true)
    }

    function test_placeholders() {
        var app = makeApp(null, { title: "T", id: "0123456789abcdef0123456789abcdef" })
        var view = makeView(app)
        compare(findChild(view.pages.uwp, "packageNameField").placeholderText, "01234567-89ab-cdef-0123-456789abcdef")
        compare(findChild(view.pages.android, "packageNameField").placeholderText,
                "com.qelvo.app0123456789abcdef0123456789abcdef")
        var noId = makeView(makeApp())
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(noId.pages.uwp.packageDefault))
        noId.pages.uwp.generate()
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(noId.pages.uwp.productId))
    }

    function test_certificateExtension_data() {
        return [
            { tag: ".p12", name: "cert.p12", valid: true },
            { tag: ".P12", name: "cert.P12", valid: false },
            { tag: "missing", name: "none.p12", valid: false, absent: true },
        ]
    }

    function test_certificateExtension(data) {
        var app = makeApp()
        if (!data.absent)
            app.folder.writeTextFile(data.name, "x")
        var view = makeView(app)
        view.pages.ios.certificate = app.folder.filePath(data.name)
        compare(view.pages.ios.certificateValid, data.valid)
        view.apply()
        // Stored whatever the mark says; the build tool decides.
        verify(userFile(app).indexOf(data.name) >= 0)
    }

    function test_windowsAndUwp() {
        var app = makeApp()
        var view = makeView(app)
        view.pages.windows.signApp = true
        view.pages.windows.engineIndex = 2
        view.pages.uwp.publisherId = "CN=me"
        view.apply()
        var text = userFile(app)
        verify(text.indexOf("[Windows]") >= 0 && text.indexOf("signApp=true") >= 0, text)
        verify(text.indexOf("[UWP]") >= 0 && text.indexOf("publisherId") >= 0, text)
        verify(text.indexOf("signPackage") < 0, text)
        compare(stored(app).display.windows.renderingEngine, "opengl")
        compare(stored(app).deployment.uwp.packageName, "")
    }

    // Properties ------------------------------------------------------------------------------------

    function test_propertiesWithoutSchema() {
        var app = makeApp({ title: "A", properties: { untouched: 2.5, edited: 2.5, gone: "x", nested: { a: [1, 2] },
                                                      old: "v", flag: true } })
        var view = makeView(app)
        var tab = view.pages.properties
        compare(tab.title, "Properties")
        verify(!tab.tabBar.visible)
        function row(name) {
            for (var i = 0; i < tab.rows.count; ++i) {
                if (tab.rows.get(i).name === name)
                    return i
            }
            return -1
        }
        compare(tab.rows.get(row("nested")).type, "object")
        compare(tab.rows.get(row("nested")).value, "{\"a\":[1,2]}")
        compare(tab.rows.get(row("flag")).type, "boolean")
        // The same text is no edit; a changed one converts.
        tab.setCell(row("edited"), "value", "2.5")
        tab.setCell(row("edited"), "value", "2.50")
        tab.setCell(row("nested"), "value", "text")
        tab.selectedRow = row("gone")
        tab.removeRow()
        tab.setCell(row("old"), "name", "renamed")
        var added = {}
        var rows = [["number", "-2.5"], ["boolean", "Y"], ["boolean", "maybe"], ["string", "2.5"]]
        for (var i = 0; i < rows.length; ++i) {
            tab.addRow(rows[i][0])
            added[tab.rows.get(tab.rows.count - 1).name] = rows[i]
            tab.setCell(tab.rows.count - 1, "value", rows[i][1])
        }
        view.apply()
        var properties = stored(app).properties
        compare(properties.untouched, 2.5)
        compare(properties.edited, 3)
        compare(properties.nested, { a: [1, 2] })
        compare(properties.renamed, "v")
        compare(properties.flag, true)
        verify(!properties.hasOwnProperty("gone"))
        verify(!properties.hasOwnProperty("old"))
        var expected = { number: -3, string: "2.5" }
        for (var name in added) {
            if (added[name][0] === "boolean")
                compare(properties[name], added[name][1] === "Y", name)
            else
                compare(properties[name], expected[added[name][0]], name)
        }
    }

    function test_propertiesWithSchema() {
        var schema = { propertiesInfo: { title: "Custom", categoryInfos: [
            { title: "General", propertyInfos: [
                { type: "note", text: "<b>Note</b>" },
                { name: "greeting", type: "string", value: "x", label: "Greeting" },
                { name: "size", type: "number", minimum: 1, maximum: 10 },
                { name: "map", type: "webmap" },
                { name: "odd", type: "unknown" }
            ] },
            { title: "Second", propertyInfos: [{ name: "later", type: "string", value: "y" }] }
        ] } }
        var app = makeApp({ title: "A", properties: { map: "abc", size: 4, free: 1 } }, null, { "appschema.json": schema })
        var view = makeView(app)
        var tab = view.pages.properties
        view.select("properties")
        compare(tab.title, "Custom")
        compare(tab.categories.length, 2)
        verify(tab.tabBar.visible, "tab bar")
        compare(tab.rows.count, 1)
        compare(tab.rows.get(0).name, "free")
        var category = findChild(tab, "category_0")
        tryVerify(function() { return category.status === Loader.Ready })
        var notImplemented = findChild(category.item, "notImplemented")
        verify(notImplemented)
        compare(notImplemented.text, "WebMap Control Not Impleted Yet")
        var number = findChild(category.item, "numberField")
        number.text = ""
        number.textEdited()
        view.apply()
        var properties = stored(app).properties
        compare(properties.greeting, "x")
        compare(properties.map, "abc")
        compare(properties.free, 1)
        verify(!properties.hasOwnProperty("size"))
        // The second category was never shown: its default is not stored.
        verify(!properties.hasOwnProperty("later"))
    }

    function test_schemaNamedByAppInfo() {
        var app = makeApp({ title: "A", schema: "other.json" }, null,
                          { "other.json": { propertiesInfo: { title: "Other" } }, "appschema.json": { propertiesInfo: { title: "Wrong" } } })
        var view = makeView(app)
        compare(view.pages.properties.title, "Other")
    }
}
