import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "AppInfo"

    Component {
        id: appInfoComponent
        AppInfo {}
    }

    function validApp() {
        return createTemporaryObject(appInfoComponent, this, { pathUrl: Qt.resolvedUrl("data/apps/valid") })
    }

    function test_readsSampleApps_data() {
        return [
            { tag: "valid", folder: "valid", title: "Valid App", version: "2.1.3" },
            { tag: "broken", folder: "broken", title: "Broken App", version: "1.0.0" },
            { tag: "options", folder: "options", title: "Options App", version: "1.0.1" },
        ]
    }

    function test_readsSampleApps(data) {
        const info = createTemporaryObject(appInfoComponent, this,
                                           { pathUrl: Qt.resolvedUrl("data/apps/" + data.folder) })
        verify(info.isValid)
        verify(info.isLocal)
        verify(info.isPublished)
        compare(info.title, data.title)
        compare(info.version, data.version)
        compare(info.type, AppInfo.App)
        compare(info.typeString, "App")
        compare(info.source, Qt.resolvedUrl("data/apps/" + data.folder + "/main.qml"))
        compare(info.json.mainFile, "main.qml")
    }

    function test_pathSignalsOnce() {
        const info = createTemporaryObject(appInfoComponent, this)
        const spy = createTemporaryObject(signalSpy, this, { target: info, signalName: "pathChanged" })
        info.path = Qt.resolvedUrl("data/apps/options").toString().replace("file://", "")
        compare(spy.count, 1)
        compare(info.value("environment").FOO, "bar")
        compare(info.value("commandLineOptions")[0].name, "kiosk")
    }

    function test_scriptValuesBecomeData_data() {
        return [
            { tag: "array", key: "list", value: [1, "a", { k: 2 }] },
            { tag: "object", key: "map", value: { a: [1, 2], b: "c" } },
            { tag: "item info array", key: "itemInfo/tags", value: ["x", "y"] },
        ]
    }

    function test_scriptValuesBecomeData(data) {
        const info = validApp()
        info.setValue(data.key, data.value)
        compare(info.value(data.key), data.value)
        compare(JSON.stringify(info.value(data.key)), JSON.stringify(data.value))
    }

    function test_dateIsStoredAsMilliseconds() {
        const info = validApp()
        const when = new Date(Date.UTC(2021, 4, 6, 7, 8, 9, 123))
        info.setValue("itemInfo/modified", when)
        compare(info.itemInfo.modified, when.getTime())
        compare(typeof info.value("itemInfo/modified"), "number")
    }

    function test_versionWrites() {
        const info = validApp()
        const spy = createTemporaryObject(signalSpy, this, { target: info, signalName: "versionChanged" })
        info.majorVersion = 2
        compare(spy.count, 0)
        info.majorVersion = 5
        compare(spy.count, 1)
        compare(info.version, "5.1.3")
        compare(info.json.version.major, 5)
    }

    function test_itemSetters() {
        const info = validApp()
        const titleSpy = createTemporaryObject(signalSpy, this, { target: info, signalName: "titleChanged" })
        const itemSpy = createTemporaryObject(signalSpy, this, { target: info, signalName: "itemInfoChanged" })
        info.title = "Renamed"
        info.title = "Renamed"
        compare(titleSpy.count, 1)
        compare(itemSpy.count, 1)
        compare(info.itemInfo.title, "Renamed")
        info.tags = [" a ", "", "b"]
        compare(info.tags, ["a", "b"])
    }

    function test_dependenciesFromScript() {
        const info = validApp()
        const spy = createTemporaryObject(signalSpy, this, { target: info, signalName: "dependenciesChanged" })
        info.dependencies = ["abc", { itemId: "x", name: "tiles" }, 5]
        compare(spy.count, 1)
        compare(info.dependencies.length, 2)
        compare(info.dependencies[0].itemId, "abc")
        compare(info.dependencies[0].name, "abc")
        compare(info.dependencies[1].name, "tiles")
    }

    function test_propertyValue() {
        const info = validApp()
        compare(info.propertyValue("greeting"), "Hello")
        compare(info.propertyValue("missing", 3), 3)
        compare(info.propertyValue("missing"), undefined)
        compare(info.value("nothing", "fallback"), "fallback")
    }

    function test_enumerations() {
        compare(AppInfo.Unknown, 0)
        compare(AppInfo.App, 1)
        compare(AppInfo.Template, 2)
        compare(AppInfo.Tool, 4)
        compare(AppDependency.Undefined, 0)
        compare(AppDependency.Module, 5)
    }

    function test_appDependencyIsNotCreatable() {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\nAppDependency {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type AppDependency is not creatable")
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
