import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "TimeValue"

    property var objects: []

    function make(source, version) {
        const header = "import QtQml 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4") + "\n"
        const object = Qt.createQmlObject(header + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    // The signals a declaration emits, in order, from assignment through completion.
    function logged(body) {
        return make("TimeValue { property var log: []; function note(name) { log = log.concat([name]) }
            onDurationChanged: note('duration'); onUnitChanged: note('unit'); " + body + " }")
    }

    function test_completionAnnouncesWhatWasSet_data() {
        return [
            { tag: "both", body: "duration: 5; unit: Enums.TimeUnitDays", log: ["duration", "unit"] },
            { tag: "none", body: "", log: [] },
            { tag: "duration only", body: "duration: 2", log: ["duration"] },
            { tag: "NaN duration", body: "duration: NaN", log: ["duration"] }
        ]
    }

    function test_completionAnnouncesWhatWasSet(data) {
        const value = logged(data.body)
        compare(value.log, data.log)
    }

    function test_fixedAfterCompletion() {
        const value = logged("duration: 5; unit: Enums.TimeUnitDays")
        value.duration = 7
        value.unit = Enums.TimeUnitHours
        compare(value.duration, 5)
        compare(value.unit, Enums.TimeUnitDays)
        compare(value.log, ["duration", "unit"])
    }

    function test_defaults() {
        const value = make("TimeValue {}")
        compare(value.duration, 0)
        compare(value.unit, Enums.TimeUnitUnknown)
    }

    function test_versions() {
        verify(make("TimeValue {}", "100.3"))
        let failure = ""
        try {
            make("TimeValue {}", "100.2")
        } catch (e) {
            failure = e.qmlErrors[0].message
        }
        verify(failure.indexOf("TimeValue is not a type") >= 0, failure)
    }
}
