import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import Terrik.Corvala 1.0
import "data"

TestCase {
    id: testCase

    name: "Corvala"
    when: windowShown

    property url urlValue: "http://127.0.0.1/x"
    property url fileUrl: "file:///tmp/corvala-factory"

    Rectangle {
        id: rectangle
    }

    Rectangle {
        id: customRectangle

        property int extra: 1
    }

    TypeProbe {
        id: typeProbe
    }

    Item {
        id: parentItem

        Item {}
        Item {}
    }

    Item {
        id: keyReceiver

        property var events: []

        Keys.onPressed: events.push({ key: event.key, text: event.text, modifiers: event.modifiers })
    }

    SignalSpy {
        id: spy
        target: Corvala
    }

    function init() {
        spy.clear()
        keyReceiver.events = []
    }

    function test_version() {
        compare(Corvala.version, "3.2.79")
    }

    function test_platformFacts() {
        compare(Corvala.osName, "Linux")
        compare(Corvala.kernelType, "linux")
        verify(Corvala.kernelVersion.length > 0)
        verify(Corvala.osDisplayName.length > 0)
        verify(/^5\.15\./.test(Corvala.qtVersion))
        verify(Corvala.buildAbi.indexOf(Corvala.buildCpuArchitecture) === 0)
        verify(Corvala.currentCpuArchitecture.length > 0)
        compare(typeof Corvala.sslLibraryVersion, "string")
        compare(typeof Corvala.sslLibraryBuildVersion, "string")
    }

    function test_systemInformation() {
        const info = Corvala.systemInformation
        // The desktop has no device description, but the keys are always there.
        compare(info.model, "")
        compare(info.manufacturer, "")
        compare(info.family, "")
        compare(info.unixSysName, "Linux")
        verify(info.unixRelease.length > 0)
        verify(info.unixMachine.length > 0)
        verify("unixNodeName" in info)
        verify("unixVersion" in info)
    }

    function test_capabilityEnum_data() {
        return [
            { tag: "Location", value: Corvala.Location, expected: 0 },
            { tag: "Storage", value: Corvala.Storage, expected: 1 },
            { tag: "Camera", value: Corvala.Camera, expected: 2 },
            { tag: "Microphone", value: Corvala.Microphone, expected: 3 },
        ]
    }

    function test_capabilityEnum(data) {
        compare(data.value, data.expected)
        // The desktop grants every capability it knows.
        verify(Corvala.checkCapability(data.value))
    }

    function test_checkCapabilityUnknownNumbers_data() {
        return [
            { tag: "below", capability: -1 },
            { tag: "above", capability: 4 },
        ]
    }

    function test_checkCapabilityUnknownNumbers(data) {
        verify(!Corvala.checkCapability(data.capability))
    }

    function test_isAppInstalled() {
        verify(!Corvala.isAppInstalled("com.example.nothing"))
    }

    function test_notCreatable() {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\nCorvala {}", testCase)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        // Qt 5.15 refuses the singleton's name with its own text.
        compare(message, "Element is not creatable.")
    }

    function test_uuid_data() {
        return [
            { tag: "default", format: undefined, length: 38, braces: true, hyphens: true },
            { tag: "negative", format: -1, length: 38, braces: true, hyphens: true },
            { tag: "0", format: 0, length: 38, braces: true, hyphens: true },
            { tag: "1", format: 1, length: 36, braces: false, hyphens: true },
            { tag: "2", format: 2, length: 32, braces: false, hyphens: false },
            { tag: "3", format: 3, length: 32, braces: false, hyphens: false },
        ]
    }

    function test_uuid(data) {
        const text = data.format === undefined ? Corvala.createUuidString() : Corvala.createUuidString(data.format)
        compare(text.length, data.length)
        compare(text.charAt(0) === "{", data.braces)
        compare(text.charAt(text.length - 1) === "}", data.braces)
        compare(text.indexOf("-") >= 0, data.hyphens)
        verify(/^[{}0-9a-f-]+$/.test(text), text)
        const other = data.format === undefined ? Corvala.createUuidString() : Corvala.createUuidString(data.format)
        verify(text !== other)
    }

    function test_createId() {
        const id = Corvala.createId()
        verify(/^[0-9a-f]{32}$/.test(id), id)
        verify(id !== Corvala.createId())
    }

    function test_typeOf_data() {
        return [
            { tag: "undefined", value: undefined, expected: "undefined" },
            { tag: "null", value: null, expected: "null" },
            { tag: "string", value: "x", expected: "string" },
            { tag: "empty string", value: "", expected: "string" },
            { tag: "double", value: 1.5, expected: "double" },
            { tag: "int", value: 2, expected: "int" },
            { tag: "bool", value: true, expected: "bool" },
            { tag: "array", value: [1, 2], expected: "array" },
            { tag: "empty array", value: [], expected: "array" },
            { tag: "object", value: {}, expected: "object" },
            { tag: "function", value: function() {}, expected: "function" },
            { tag: "date", value: new Date(2020, 1, 2), expected: "date" },
            { tag: "url", value: urlValue, expected: "url" },
            { tag: "rect", value: Qt.rect(0, 0, 1, 1), expected: "rect" },
            { tag: "size", value: Qt.size(1, 2), expected: "size" },
            { tag: "point", value: Qt.point(1, 2), expected: "point" },
            { tag: "regexp", value: /a+/, expected: "regexp" },
            { tag: "font", value: Qt.font({ family: "Sans" }), expected: "font" },
            { tag: "color", value: Qt.rgba(1, 0, 0, 1), expected: "color" },
            { tag: "matrix4x4", value: Qt.matrix4x4(), expected: "matrix4x4" },
            { tag: "vector2d", value: Qt.vector2d(1, 2), expected: "vector2d" },
            { tag: "vector3d", value: Qt.vector3d(1, 2, 3), expected: "vector3d" },
            { tag: "vector4d", value: Qt.vector4d(1, 2, 3, 4), expected: "vector4d" },
            { tag: "quaternion", value: Qt.quaternion(1, 0, 0, 0), expected: "quaternion" },
            { tag: "string list", value: Corvala.importPathList, expected: "array" },
            { tag: "object list", value: parentItem.children, expected: "list" },
        ]
    }

    function test_typeOf(data) {
        compare(Corvala.typeOf(data.value), data.expected)
        // Only object names have a display form.
        compare(Corvala.typeOf(data.value, true), data.expected)
    }

    function test_typeOfObjects_data() {
        return [
            { tag: "Qt Quick item", object: rectangle, name: "QQuickRectangle", displayName: "Rectangle" },
            { tag: "item with own properties", object: customRectangle, name: /^QQuickRectangle_QML_\d+$/,
              displayName: "Rectangle" },
            { tag: "file type", object: typeProbe, name: /^TypeProbe_QMLTYPE_\d+$/, displayName: "TypeProbe" },
            { tag: "C++ object", object: Corvala.network, name: "Network", displayName: "Network" },
            { tag: "QML object", object: spy, name: /^SignalSpy_QMLTYPE_\d+$/, displayName: "SignalSpy" },
        ]
    }

    function test_typeOfObjects(data) {
        const name = Corvala.typeOf(data.object)
        if (data.name instanceof RegExp)
            verify(data.name.test(name), name)
        else
            compare(name, data.name)
        compare(Corvala.typeOf(data.object, true), data.displayName)
    }

    function test_instanceOf_data() {
        return [
            { tag: "own class", value: rectangle, type: "QQuickRectangle", expected: true },
            { tag: "base class", value: rectangle, type: "QQuickItem", expected: true },
            { tag: "root class", value: rectangle, type: "QObject", expected: true },
            { tag: "derived QML class", value: customRectangle, type: "QQuickItem", expected: true },
            { tag: "file type", value: typeProbe, type: "QQuickItem", expected: true },
            { tag: "other class", value: rectangle, type: "QQuickText", expected: false },
            { tag: "empty name", value: rectangle, type: "", expected: false },
            { tag: "empty name for a string", value: "", type: "", expected: false },
            { tag: "type from an object", value: customRectangle, type: rectangle, expected: true },
            { tag: "type from a value", value: 2.5, type: 1.5, expected: true },
            { tag: "string", value: "x", type: "string", expected: true },
            { tag: "double", value: 1.5, type: "double", expected: true },
            { tag: "number is not an object", value: 1.5, type: "QObject", expected: false },
            { tag: "array", value: [1], type: "array", expected: true },
            { tag: "null", value: null, type: "null", expected: true },
            { tag: "null is no object", value: null, type: "QObject", expected: false },
        ]
    }

    function test_instanceOf(data) {
        compare(Corvala.instanceOf(data.value, data.type), data.expected)
    }

    function test_objectToString() {
        compare(Corvala.objectToString(null), "null")
        compare(Corvala.objectToString(rectangle), "")
    }

    function test_displayScaleFactor() {
        const defaultFactor = Screen.logicalPixelDensity * 25.4 / 72
        fuzzyCompare(Corvala.displayScaleFactor, defaultFactor, 0.001)

        spy.signalName = "displayScaleFactorChanged"
        Corvala.displayScaleFactor = 2.5
        compare(Corvala.displayScaleFactor, 2.5)
        compare(spy.count, 1)

        // Every write emits, a repeated one too.
        Corvala.displayScaleFactor = 2.5
        compare(spy.count, 2)

        Corvala.displayScaleFactor = -1
        fuzzyCompare(Corvala.displayScaleFactor, defaultFactor, 0.001)
        compare(spy.count, 3)

        Corvala.displayScaleFactor = 3
        Corvala.displayScaleFactor = 0
        fuzzyCompare(Corvala.displayScaleFactor, defaultFactor, 0.001)
        compare(spy.count, 5)
    }

    function test_offlineStoragePath() {
        const original = Corvala.offlineStoragePath
        verify(original.length > 0)
        spy.signalName = "offlineStoragePathChanged"

        Corvala.offlineStoragePath = original
        compare(spy.count, 0)

        const other = Corvala.temporaryFolder.filePath("corvala-offline-storage")
        Corvala.offlineStoragePath = other
        compare(spy.count, 1)
        compare(Corvala.offlineStoragePath, other)

        Corvala.offlineStoragePath = original
        compare(spy.count, 2)
        compare(Corvala.offlineStoragePath, original)
    }

    function test_importPaths() {
        const original = Corvala.importPathList
        // The engine keeps only folders that exist.
        const extra = Corvala.temporaryFolder.path
        verify(original.indexOf(extra) < 0)
        spy.signalName = "importPathListChanged"

        Corvala.addImportPath(extra)
        compare(spy.count, 1)
        compare(Corvala.importPathList[0], extra)

        Corvala.importPathList = original.concat([extra])
        compare(spy.count, 2)
        compare(Corvala.importPathList[Corvala.importPathList.length - 1], extra)

        Corvala.removeImportPath(extra)
        compare(spy.count, 3)
        compare(Corvala.importPathList, original)

        Corvala.removeImportPath(extra)
        compare(spy.count, 3)
    }

    function test_componentCacheAndGarbage() {
        Corvala.trimComponentCache()
        Corvala.collectGarbage()
        const object = Qt.createQmlObject("import QtQuick 2.15\nItem {}", testCase)
        verify(object)
        object.destroy()
    }

    function test_userHomePath() {
        const original = Corvala.userHomePath
        compare(original, Corvala.pathVariable("HOME"))
        const other = Corvala.temporaryFolder.path
        verify(other !== original)
        spy.signalName = "userHomePathChanged"

        Corvala.userHomePath = other
        compare(spy.count, 1)
        compare(Corvala.userHomePath, other)
        compare(Corvala.pathVariable("HOME"), other)
        compare(Corvala.resolvedPath("~/notes.txt"), other + "/notes.txt")
        compare(Corvala.userHomeFolder.path, other)

        Corvala.userHomePath = other
        compare(spy.count, 1)

        Corvala.userHomePath = original
        compare(spy.count, 2)
        compare(Corvala.pathVariable("HOME"), original)
    }

    function test_folders() {
        const temporary = Corvala.temporaryFolder
        verify(temporary.exists)
        compare(Corvala.typeOf(temporary), "FileFolder")
        // A new object at every read.
        verify(temporary !== Corvala.temporaryFolder)
        compare(Corvala.temporaryFolder.path, temporary.path)

        const home = Corvala.userHomeFolder
        compare(home.path, Corvala.userHomePath)
        verify(home !== Corvala.userHomeFolder)
    }

    function test_sharedObjects_data() {
        return [
            { tag: "standardPaths", name: "standardPaths", type: "StandardPaths" },
            { tag: "environment", name: "environment", type: "Environment" },
            { tag: "logging", name: "logging", type: "Logging" },
            { tag: "network", name: "network", type: "Network" },
            { tag: "settings", name: "settings", type: "Settings" },
            { tag: "clipboard", name: "clipboard", type: "Clipboard" },
        ]
    }

    function test_sharedObjects(data) {
        const object = Corvala[data.name]
        verify(object)
        compare(Corvala.typeOf(object), data.type)
        verify(object === Corvala[data.name])
    }

    function test_pathVariables() {
        const folder = Corvala.temporaryFolder.path
        Corvala.setPathVariable("CorvalaQmlTest", folder)
        compare(Corvala.pathVariable("CorvalaQmlTest"), folder)
        compare(Corvala.resolvedPath("$CorvalaQmlTest/a.txt"), folder + "/a.txt")
        compare(Corvala.resolvedPath(fileUrl), "/tmp/corvala-factory")
        compare(Corvala.resolvedPathUrl("$CorvalaQmlTest/a.txt").toString(), "file://" + folder + "/a.txt")
        compare(Corvala.resolvedPath("plain/path"), "plain/path")
        compare(Corvala.resolvedUrl("$CorvalaQmlTest/a.txt").toString(), "$CorvalaQmlTest/a.txt")
    }

    function test_fileFactories_data() {
        return [
            { tag: "file", make: path => Corvala.file(path), type: "File", pathProperty: "path" },
            { tag: "fileFolder", make: path => Corvala.fileFolder(path), type: "FileFolder", pathProperty: "path" },
            { tag: "fileInfo", make: path => Corvala.fileInfo(path), type: "FileInfo", pathProperty: "filePath" },
        ]
    }

    function test_fileFactories(data) {
        Corvala.setPathVariable("CorvalaQmlTest", Corvala.temporaryFolder.path)
        const object = data.make("$CorvalaQmlTest/corvala-factory")
        compare(Corvala.typeOf(object), data.type)
        compare(object[data.pathProperty], Corvala.temporaryFolder.path + "/corvala-factory")
        compare(data.make(fileUrl)[data.pathProperty], "/tmp/corvala-factory")
    }

    function test_colors() {
        compare(Corvala.alphaColor("red", 0.5), Qt.rgba(1, 0, 0, 0.5))
        compare(Corvala.contrastColor("white"), Qt.rgba(0, 0, 0, 1))
        compare(Corvala.contrastColor("black"), Qt.rgba(1, 1, 1, 1))
    }

    function test_xmlToJson() {
        const map = Corvala.xmlToJson("<a x=\"1\"><b>t</b></a>")
        compare(map["@x"], "1")
        compare(map.b, "t")
    }

    function test_binaryData() {
        const data = Corvala.binaryData("abc")
        compare(Corvala.typeOf(data), "BinaryData")
        compare(data.size, 3)
        compare(data.base64, "YWJj")
        // The default argument makes an empty buffer without complaint.
        const empty = Corvala.binaryData()
        compare(Corvala.typeOf(empty), "BinaryData")
        verify(empty.isEmpty)
    }

    function test_urlInfo() {
        const info = Corvala.urlInfo("http://127.0.0.1:8080/a/b.txt?x=1")
        compare(Corvala.typeOf(info), "UrlInfo")
        compare(info.host, "127.0.0.1")
        compare(info.port, 8080)
        compare(info.fileName, "b.txt")
    }

    function test_localeInfo_data() {
        return [
            { tag: "undefined", locale: undefined, system: true },
            { tag: "null", locale: null, system: true },
            { tag: "name", locale: "de_CH", name: "de_CH" },
            { tag: "dashed name", locale: "fr-CA", name: "fr_CA" },
        ]
    }

    function test_localeInfo(data) {
        const info = data.tag === "undefined" ? Corvala.localeInfo() : Corvala.localeInfo(data.locale)
        compare(Corvala.typeOf(info), "LocaleInfo")
        compare(info.name, data.system ? Qt.locale().name : data.name)
    }

    function test_availableLocaleNames() {
        const names = Corvala.availableLocaleNames
        verify(names.length > 100, names.length)
        verify(names.indexOf("de_DE") >= 0)
        verify(names.indexOf("pt_BR") >= 0)
        const sorted = names.slice().sort()
        compare(names, sorted)
    }

    function test_sendKeyText() {
        Corvala.sendKey("ab", keyReceiver)
        compare(keyReceiver.events.length, 2)
        compare(keyReceiver.events[0].text, "a")
        compare(keyReceiver.events[0].key, Qt.Key_A)
        compare(keyReceiver.events[1].text, "b")
        compare(keyReceiver.events[1].key, Qt.Key_B)
    }

    function test_sendKeyList() {
        Corvala.sendKey(["a", 65, { key: Qt.Key_Return, text: "\r", modifiers: Qt.ShiftModifier }], keyReceiver)
        compare(keyReceiver.events.length, 3)
        compare(keyReceiver.events[0].text, "a")
        // A key code without text carries the key's name.
        compare(keyReceiver.events[1].key, 65)
        compare(keyReceiver.events[1].text, "A")
        compare(keyReceiver.events[1].modifiers, Qt.NoModifier)
        compare(keyReceiver.events[2].key, Qt.Key_Return)
        compare(keyReceiver.events[2].modifiers, Qt.ShiftModifier)
    }

    function test_sendKeyNothing_data() {
        return [
            { tag: "null", key: null },
            { tag: "undefined", key: undefined },
            { tag: "empty text", key: "" },
            { tag: "empty list", key: [] },
        ]
    }

    function test_sendKeyNothing(data) {
        Corvala.sendKey(data.key, keyReceiver)
        Corvala.sendStandardKey(data.key, keyReceiver)
        compare(keyReceiver.events.length, 0)
    }

    function test_sendKeyUnexpected() {
        ignoreWarning(/Unexpected key:.*true/)
        Corvala.sendKey(true, keyReceiver)
        ignoreWarning(/Unexpected standard key:.*object Object/)
        Corvala.sendStandardKey({ key: 1 }, keyReceiver)
        compare(keyReceiver.events.length, 0)
    }

    function test_sendStandardKey() {
        Corvala.sendStandardKey(StandardKey.Copy, keyReceiver)
        Corvala.sendStandardKey("Ctrl+V", keyReceiver)
        Corvala.sendStandardKey([StandardKey.SelectAll, "Ctrl+Z"], keyReceiver)
        compare(keyReceiver.events.length, 4)
        const keys = [Qt.Key_C, Qt.Key_V, Qt.Key_A, Qt.Key_Z]
        for (let i = 0; i < keys.length; ++i) {
            compare(keyReceiver.events[i].key, keys[i], "event " + i)
            compare(keyReceiver.events[i].modifiers, Qt.ControlModifier, "event " + i)
        }
    }

    function test_sendKeyToFocusItem() {
        keyReceiver.forceActiveFocus()
        verify(keyReceiver.activeFocus)
        Corvala.sendKey("x")
        compare(keyReceiver.events.length, 1)
        compare(keyReceiver.events[0].text, "x")
    }
}
