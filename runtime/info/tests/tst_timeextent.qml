import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "TimeExtent"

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

    function logged(body) {
        return make("TimeExtent { property var log: []; function note(name) { log = log.concat([name]) }
            onStartTimeChanged: note('startTime'); onEndTimeChanged: note('endTime')
            onObjectChanged: note('object'); " + body + " }")
    }

    function test_declared() {
        const extent = logged("startTime: new Date(2020, 5, 1, 12); endTime: new Date(2020, 5, 2, 12)")
        compare(extent.startTime, new Date(2020, 5, 1, 12))
        compare(extent.endTime, new Date(2020, 5, 2, 12))
        compare(extent.log, ["startTime", "object", "endTime", "object"])
    }

    function test_empty() {
        const extent = logged("")
        compare(extent.log, [])
        verify(isNaN(extent.startTime.getTime()))
        verify(isNaN(extent.endTime.getTime()))
    }

    function test_fixedAfterCreation() {
        const extent = logged("startTime: new Date(2020, 5, 1)")
        extent.log = []
        extent.endTime = new Date(2021, 0, 1)
        extent.startTime = new Date(1999, 0, 1)
        compare(extent.log, [])
        compare(extent.startTime, new Date(2020, 5, 1))
        verify(isNaN(extent.endTime.getTime()))
    }

    function test_version() {
        let message = ""
        try {
            make("TimeExtent {}", "100.2")
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "TimeExtent is not a type")
    }
}
