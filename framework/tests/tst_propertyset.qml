import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "PropertySet"

    Component {
        id: setComponent
        PropertySet {}
    }

    SignalSpy {
        id: spy
        signalName: "valueChanged"
    }

    function test_keysAreProperties() {
        const set = createTemporaryObject(setComponent, this)
        set.json = { name: "World", count: 2 }
        compare(set.name, "World")
        compare(set.count, 2)
        compare(set.containsKey("name"), true)
        compare(set.containsValue(2), ["count"])

        spy.target = set
        spy.clear()
        set.name = "Moon"
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "name")
        compare(set.json.name, "Moon")
    }

    // Qt 5.15 gives property maps no property cache, so QML reaches only the one-argument forms
    // of value() and replaceVariables(); the optional arguments are covered by the C++ test.
    function test_replaceVariables() {
        const set = createTemporaryObject(setComponent, this)
        set.json = { name: "World", greeting: "Hi @name@" }
        // json writes keys in sorted order, so greeting comes before name and its value is filled too
        compare(set.replaceVariables("Hello @NAME@, @greeting@"), "Hello World, Hi World")
    }

    function test_jsonNestsAndMerges() {
        const outer = createTemporaryObject(setComponent, this)
        const inner = createTemporaryObject(setComponent, this)
        inner.json = { x: 1 }
        outer.json = { a: 1, b: 2, inner: inner }
        outer.json = { b: 3 }
        compare(outer.json.a, 1)
        compare(outer.json.b, 3)
        compare(outer.json.inner.x, 1)
    }

    function test_clearAndDefaults() {
        const set = createTemporaryObject(setComponent, this)
        set.json = { a: 1 }
        spy.target = set
        spy.clear()
        set.clear()
        compare(spy.count, 1)
        compare(set.value("a"), undefined)
        compare(set.containsKey("a"), true)
    }
}
