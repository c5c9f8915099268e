import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "MapView"

    readonly property string invalidTaskId: "{00000000-0000-0000-0000-000000000000}"
    property var objects: []

    function make(source) {
        const object = Qt.createQmlObject("import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    SignalSpy { id: completedSpy; signalName: "setViewpointCompleted" }

    function test_nullArguments() {
        const view = make("MapView { width: 200; height: 100 }")
        completedSpy.target = view
        completedSpy.clear()
        compare(view.setViewpointCenter(null), invalidTaskId)
        compare(view.setViewpointGeometry(null), invalidTaskId)
        compare(completedSpy.count, 0)
        compare(view.setViewpointWithAnimationCurve(null, 1, 0), invalidTaskId)
        compare(completedSpy.count, 1)
        compare(completedSpy.signalArguments[0][0], false)
        compare(view.setViewpoint(null), invalidTaskId)
        compare(completedSpy.count, 2)
        compare(view.locationToScreen(null), Qt.point(0, 0))
        compare(view.layerViewState(null), null)
    }

    function test_withoutMap() {
        const view = make("MapView { width: 200; height: 100 }")
        verify(isNaN(view.mapScale))
        compare(view.visibleArea, null)
        compare(view.screenToLocation(10, 10), null)
        compare(view.currentViewpointCenter, null)
        // An operation without a spatial reference fails through its completion.
        completedSpy.target = view
        completedSpy.clear()
        const id = view.setViewpointScale(5000)
        verify(id !== invalidTaskId)
        completedSpy.wait(5000)
        compare(completedSpy.signalArguments[0][0], false)
    }

    function test_declaredChildren() {
        const view = make("MapView { width: 200; height: 100\n" +
                          "  Map { objectName: 'first' }\n  Map { objectName: 'second' }\n" +
                          "  Rectangle { objectName: 'child' } }")
        compare(view.map.objectName, "second")
        let found = false
        for (let i = 0; i < view.children.length; ++i)
            found = found || view.children[i].objectName === "child"
        verify(found)
        compare(view.objects.length, 0)
        // A map set later goes in at once.
        const map = make("Map { objectName: 'third' }")
        view.map = map
        compare(view.map, map)
    }

    function test_valuesSignalOnChangeOnly_data() {
        return [
            { tag: "wrapAroundMode", property: "wrapAroundMode", value: Enums.WrapAroundModeDisabled },
            { tag: "magnifierEnabled", property: "magnifierEnabled", value: true },
            { tag: "allowMagnifierToPanMap", property: "allowMagnifierToPanMap", value: false },
            { tag: "zoomByPinchingEnabled", property: "zoomByPinchingEnabled", value: false },
            { tag: "rotationByPinchingEnabled", property: "rotationByPinchingEnabled", value: true }
        ]
    }

    function test_valuesSignalOnChangeOnly(data) {
        const view = make("MapView {}")
        const spy = make("import QtTest 1.15\nSignalSpy {}")
        spy.target = view
        spy.signalName = data.property + "Changed"
        view[data.property] = data.value
        view[data.property] = data.value
        compare(view[data.property], data.value)
        compare(spy.count, 1)
    }

    function test_labelingAndInsets() {
        const view = make("MapView { width: 200; height: 100 }")
        verify(view.labeling.labelingEnabled)
        verify(view.labeling.animationEnabled)
        const spy = make("import QtTest 1.15\nSignalSpy { signalName: 'labelingChanged' }")
        spy.target = view
        view.labeling = null
        compare(spy.count, 0)
        view.labeling = make("ViewLabelProperties { labelingEnabled: false }")
        compare(spy.count, 1)
        verify(!view.labeling.labelingEnabled)

        const insets = view.viewInsets
        compare(view.viewInsets, insets)
        verify(insets.empty)
        const insetsSpy = make("import QtTest 1.15\nSignalSpy { signalName: 'viewInsetsChanged' }")
        insetsSpy.target = insets
        insets.left = 20
        insets.left = 20
        compare(insets.left, 20)
        compare(insetsSpy.count, 1)
        verify(!insets.empty)
    }

    function test_mapSizeSignals() {
        const view = make("MapView { width: 200; height: 100 }")
        const spy = make("import QtTest 1.15\nSignalSpy { signalName: 'mapWidthChanged' }")
        spy.target = view
        view.width = 300
        compare(spy.count, 1)
        compare(view.mapWidth, 300)
    }

    function test_exportWithoutMap() {
        const view = make("MapView { width: 20; height: 10 }")
        const spy = make("import QtTest 1.15\nSignalSpy { signalName: 'exportImageUrlChanged' }")
        spy.target = view
        // Reading the URL before any export starts one.
        compare(view.exportImageUrl.toString(), "")
        spy.wait(5000)
        verify(view.exportImageUrl.toString().endsWith("/exportImage"))
    }
}
