import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "ViewValues"

    property var objects: []

    function make(source, version) {
        const header = "import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4") + "\n"
        const object = Qt.createQmlObject(header + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function failure(source, version) {
        try {
            make(source, version)
        } catch (e) {
            return e.qmlErrors[0].message
        }
        return ""
    }

    function test_uncreatable_data() {
        return ["GeoView", "InputEvent", "MouseEvent", "WheelEvent", "KeyEvent", "Viewpoint"].map(
            name => ({ tag: name, name: name }))
    }

    function test_uncreatable(data) {
        compare(failure(data.name + " {}"), "The Terrik type " + data.name + " is not creatable")
    }

    function test_revisions_data() {
        return [
            { tag: "LoadSettings", source: "LoadSettings {}", minor: 2 },
            { tag: "attributionTextChanged", source: "MapView { onAttributionTextChanged: {} }", minor: 1 },
            { tag: "widthInPixelsChanged", source: "MapView { onWidthInPixelsChanged: {} }", minor: 2 },
            { tag: "attributionRectChanged", source: "MapView { onAttributionRectChanged: {} }", minor: 3 },
            { tag: "timeExtentChanged", source: "MapView { onTimeExtentChanged: {} }", minor: 3 },
            { tag: "wrapAroundEnabledChanged", source: "MapView { onWrapAroundEnabledChanged: {} }", minor: 4 },
            { tag: "Camera.headingChanged", source: "Camera { onHeadingChanged: {} }", minor: 4 },
        ]
    }

    function test_revisions(data) {
        verify(failure(data.source, "100." + (data.minor - 1)) !== "")
        compare(failure(data.source, "100." + data.minor), "")
    }

    function test_camera() {
        const plain = make("Camera { Point { x: 10; y: 50; z: 500; spatialReference: SpatialReference { wkid: 4326 } }
            heading: 10; pitch: 45; roll: 0 }")
        verify(isNaN(plain.distance))
        const located = make("Camera { Point { x: 10; y: 50; spatialReference: SpatialReference { wkid: 4326 } }
            distance: 1000; heading: 0; pitch: 60; roll: 0 }")
        compare(located.distance, 1000)
        verify(located.location !== located.location)
        verify(located.location.equals(located.location))

        plain.heading = 99
        compare(plain.heading, 10)

        const up = plain.elevate(100)
        compare(up.location.z, 600)
        verify(isNaN(up.distance))
        compare(plain.location.z, 500)
        verify(!plain.equals(up))
        verify(plain.equals(plain))
        verify(!plain.equals(null))

        const empty = make("Camera {}")
        verify(!empty.equals(empty))
        compare(empty.elevate(1), null)
        compare(empty.rotateTo(1, 2, 3), null)
        compare(empty.location, null)
        verify(isNaN(empty.heading))
    }

    function test_viewpointCenter() {
        const vp = make("ViewpointCenter { Point { x: 1; y: 2 } targetScale: 5000; rotation: 45 }")
        compare(vp.viewpointType, Enums.ViewpointTypeCenterAndScale)
        compare(vp.center.x, 1)
        compare(vp.center.y, 2)
        compare(vp.targetScale, 5000)
        compare(vp.rotation, 45)
        verify(vp.center !== vp.center)

        const noScale = make("ViewpointCenter { Point { x: 1; y: 2 } }")
        verify(isNaN(noScale.targetScale))
        compare(noScale.viewpointType, Enums.ViewpointTypeCenterAndScale)

        const second = make("ViewpointCenter { Point { x: 1; y: 2 } Point { x: 3; y: 4 } targetScale: 10 }")
        compare(second.center.x, 3)

        const withCamera = make("ViewpointCenter { targetScale: 10; Camera { Point { x: 5; y: 6 } heading: 7 }
            Point { x: 1; y: 2 } }")
        compare(withCamera.camera.heading, 7)
        compare(withCamera.camera.location.x, 5)
    }

    function test_viewpointExtent() {
        const vp = make("ViewpointExtent { Envelope { xMin: 1; yMin: 2; xMax: 3; yMax: 4 } }")
        compare(vp.viewpointType, Enums.ViewpointTypeBoundingGeometry)
        compare(vp.extent.xMax, 3)
        compare(vp.extent.geometryType, Enums.GeometryTypeEnvelope)
        verify(isNaN(vp.targetScale === undefined ? NaN : vp.targetScale))
    }

    function test_viewpointFixed() {
        const vp = make("ViewpointCenter { property int changes: 0; Point { x: 1; y: 2 } targetScale: 5000
            onTargetScaleChanged: changes++; onRotationChanged: changes++; onObjectChanged: changes++ }")
        vp.changes = 0
        vp.targetScale = 10
        vp.rotation = 10
        compare(vp.changes, 0)
        compare(vp.targetScale, 5000)
        vp.json = vp.json
        compare(vp.error.message, "Error:  Cannot change the json of a Viewpoint after it is instantiated")
    }

    function test_viewpointJson() {
        const source = make("ViewpointCenter { Point { x: 1; y: 2 } targetScale: 5000; rotation: 45 }")
        const copy = make("ViewpointCenter { json: " + JSON.stringify(source.json) + " }")
        compare(copy.targetScale, 5000)
        compare(copy.rotation, 45)
        verify(copy.center.equals(source.center))
        compare(JSON.stringify(copy.json), JSON.stringify(source.json))

        const extent = make("ViewpointExtent { Envelope { xMin: 1; yMin: 2; xMax: 3; yMax: 4 } }")
        const centerOfExtent = make("ViewpointCenter { json: " + JSON.stringify(extent.json) + " }")
        compare(centerOfExtent.center, null)

        const unreadable = make("ViewpointCenter { json: {\"viewpointType\": 7} }")
        compare(unreadable.center, null)
        verify(isNaN(unreadable.targetScale))
    }

    function test_bookmark() {
        const bookmark = make("Bookmark { property int names: 0; property int viewpoints: 0
            onNameChanged: names++; onViewpointChanged: viewpoints++
            name: 'a'; ViewpointExtent { Envelope { xMin: 1; yMin: 2; xMax: 3; yMax: 4 } } }")
        bookmark.names = 0
        bookmark.viewpoints = 0
        bookmark.name = "b"
        bookmark.name = "b"
        compare(bookmark.names, 1)
        verify(bookmark.viewpoint !== bookmark.viewpoint)
        compare(bookmark.viewpoint.extent.xMax, 3)

        const vp = make("ViewpointCenter { Point { x: 1; y: 2 } targetScale: 10 }")
        bookmark.viewpoint = vp
        bookmark.viewpoint = vp
        compare(bookmark.viewpoints, 2)
        compare(bookmark.viewpoint.targetScale, 10)
        bookmark.viewpoint = null
        compare(bookmark.viewpoints, 3)
        compare(bookmark.viewpoint, null)

        const copy = bookmark.clone()
        compare(copy.name, "b")
        copy.name = "c"
        compare(bookmark.name, "b")
    }

    function test_loadSettings() {
        const settings = make("LoadSettings { property int changes: 0; onUseAdvancedSymbologyChanged: changes++
            onPreferredPointFeatureRenderingModeChanged: changes++ }")
        settings.useAdvancedSymbology = settings.useAdvancedSymbology
        settings.preferredPointFeatureRenderingMode = settings.preferredPointFeatureRenderingMode
        compare(settings.changes, 0)
        settings.useAdvancedSymbology = !settings.useAdvancedSymbology
        compare(settings.changes, 1)
        settings.preferredPointFeatureRenderingMode = Enums.FeatureRenderingModeDynamic
        compare(settings.changes, 2)
        compare(settings.preferredPointFeatureRenderingMode, Enums.FeatureRenderingModeDynamic)
    }

    function test_mapView() {
        const view = make("MapView { property int tops: 0; property int visibles: 0; width: 200; height: 100
            onAttributionTopChanged: tops++; onAttributionTextVisibleChanged: visibles++
            Rectangle { id: r; anchors.bottom: parent.attributionTop; width: 10; height: 10 }
            property alias rect: r }")
        compare(view.objectType, "MapView")
        compare(view.geoViewType, 0)
        compare(view.spatialReference, null)
        compare(view.error, null)
        verify(!view.cancelTask("x"))
        compare(view.rect.parent, view)
        compare(view.objects.length, 0)
        view.attributionTextVisible = view.attributionTextVisible
        compare(view.visibles, 0)
        compare(view.rect.y + view.rect.height, 100)
        view.tops = 0
        view.height = 150
        compare(view.tops, 1)
        compare(view.rect.y + view.rect.height, 150)
    }

    function test_mapViewTimeExtent() {
        const view = make("MapView {}")
        const extent = make("TimeExtent { startTime: new Date(2020, 1, 1); endTime: new Date(2021, 1, 1) }")
        view.timeExtent = extent
        compare(view.timeExtent.startTime, new Date(2020, 1, 1))
        compare(view.timeExtent.endTime, new Date(2021, 1, 1))
        verify(view.timeExtent !== view.timeExtent)
        view.timeExtent = null
        compare(view.timeExtent, null)
    }
}
