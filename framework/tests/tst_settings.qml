import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    id: testCase
    name: "Settings"

    property var store: null

    Component {
        id: plainSettings
        Settings {}
    }

    Component {
        id: sizeSettings
        Settings {
            property int size: 10
            property string label: ""
            property var note
        }
    }

    SignalSpy {
        id: spy
        signalName: "valueChanged"
    }

    function init() {
        store = createTemporaryObject(plainSettings, testCase)
        for (const key of ["size", "label", "note", "k", "n", "c"])
            store.remove(key)
        spy.clear()
        spy.target = store
    }

    function test_declaredIsCreatableSettings() {
        verify(store.path.length > 0)
        compare(typeof store.setValue, "function")
        compare(typeof store.valueChanged, "function")
        // The store's own properties are never written into it.
        verify(!store.contains("path"))
        verify(!store.contains("fallbacksEnabled"))
    }

    function test_declaredProperties_data() {
        return [
            { tag: "nothing stored", stored: undefined, size: 10, storedAfter: 10 },
            { tag: "stored number", stored: 20, size: 20, storedAfter: 20 },
            { tag: "stored numeric text", stored: "30", size: 30, storedAfter: 30 },
            { tag: "stored text that is no int", stored: "many", size: 10, storedAfter: "many" },
        ]
    }

    function test_declaredProperties(data) {
        if (data.stored !== undefined)
            store.setValue("size", data.stored)

        const settings = createTemporaryObject(sizeSettings, testCase)
        compare(settings.size, data.size)
        if (typeof data.storedAfter === "number")
            compare(store.numberValue("size"), data.storedAfter)
        else
            compare(store.value("size"), data.storedAfter)
        // A blank initial text is not stored; a property without value is left alone.
        verify(!store.contains("label"))
        verify(!store.contains("note"))
        compare(settings.note, undefined)
    }

    function test_propertyWithoutInitialValueTakesStoredValue() {
        store.setValue("note", "hello")
        const settings = createTemporaryObject(sizeSettings, testCase)
        compare(settings.note, "hello")
    }

    function test_propertyChangesAreStored() {
        const settings = createTemporaryObject(sizeSettings, testCase)
        const keys = []
        settings.valueChanged.connect(function(key) { keys.push(key) })
        settings.size = 33
        compare(store.numberValue("size"), 33)
        compare(keys, ["size"])
        settings.label = "name"
        compare(store.value("label"), "name")
        settings.label = " "
        verify(!store.contains("label"))
    }

    function test_blankTextRemovesWithoutSignal() {
        store.setValue("k", "v")
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "k")
        spy.clear()

        store.setValue("k", "  ")
        verify(!store.contains("k"))
        compare(spy.count, 0)
        compare(store.value("k", "fallback"), "fallback")
    }

    function test_defaultValues() {
        store.setValue("n", 5, 5)
        verify(!store.contains("n"))
        compare(spy.count, 0)

        store.setValue("n", 5)
        compare(spy.count, 1)
        compare(store.numberValue("n"), 5)
        compare(store.boolValue("missing"), false)
        compare(store.value("missing"), undefined)
    }

    function test_colorValue() {
        store.setColorValue("c", Qt.rgba(1, 0, 0, 128 / 255))
        compare(store.value("c"), "#80ff0000")
        compare(store.colorValue("c"), Qt.rgba(1, 0, 0, 128 / 255))
    }
}
