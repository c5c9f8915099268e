import QtQuick 2.0
import QtTest 1.2
import Terrik.Corvala.VideoFilters 1.0

TestCase {
    id: testCase
    name: "VideoFilters"

    Component {
        id: motionComponent
        MotionFilter {}
    }

    Component {
        id: infoComponent
        VideoInfoFilter {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_motionDefaults() {
        var filter = createTemporaryObject(motionComponent, testCase)
        compare(filter.interval, 1000)
        compare(filter.rows, 4)
        compare(filter.cols, 4)
        compare(filter.running, true)
        compare(filter.info, {})
        compare(filter.active, true)
    }

    function test_motionProperties_data() {
        return [
            { tag: "interval", property: "interval", value: 250, signalName: "intervalChanged" },
            { tag: "rows", property: "rows", value: 8, signalName: "rowsChanged" },
            { tag: "cols", property: "cols", value: 2, signalName: "colsChanged" },
            { tag: "running", property: "running", value: false, signalName: "runningChanged" }
        ]
    }

    // Each writer emits once for a new value and nothing for the same value.
    function test_motionProperties(data) {
        var filter = createTemporaryObject(motionComponent, testCase)
        var spy = spyOn(filter, data.signalName)
        filter[data.property] = data.value
        filter[data.property] = data.value
        compare(filter[data.property], data.value)
        compare(spy.count, 1)
    }

    function test_motionMethods() {
        var filter = createTemporaryObject(motionComponent, testCase)
        var spy = spyOn(filter, "runningChanged")
        filter.restart()
        compare(spy.count, 2)
        filter.stop()
        compare(filter.running, false)
        filter.start()
        compare(filter.running, true)
        compare(spy.count, 4)
        var infoSpy = spyOn(filter, "infoChanged")
        filter.info = { "a": 1 }
        filter.info = filter.info
        compare(infoSpy.count, 2)
    }

    function test_videoInfoDefaults() {
        var filter = createTemporaryObject(infoComponent, testCase)
        compare(filter.debug, false)
        compare(filter.firstFrameOnly, true)
        compare(filter.frameInfo, {})
        compare(filter.surfaceFormatInfo, {})
        filter.firstFrameOnly = false
        filter.debug = true
        compare(filter.firstFrameOnly, false)
        compare(filter.debug, true)
    }
}
