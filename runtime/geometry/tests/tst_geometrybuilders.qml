import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "GeometryBuilders"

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

    // A declaration that notes the signals named in handlers, in the order they arrive.
    function logged(type, handlers, body) {
        let source = type + " { property var log: []; function note(name) { log = log.concat([name]) } "
        for (const name of handlers)
            source += "on" + name[0].toUpperCase() + name.slice(1) + ": note('" + name + "'); "
        return make(source + (body || "") + " }")
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_registration_data() {
        return [
            { tag: "GeometryBuilder", error: "The Terrik type GeometryBuilder is not creatable" },
            { tag: "MultipartBuilder", error: "The Terrik type MultipartBuilder is not creatable" },
            { tag: "ProximityResult", error: "The Terrik type ProximityResult is not creatable" },
            { tag: "PointBuilder", type: 1 },
            { tag: "EnvelopeBuilder", type: 2 },
            { tag: "PolylineBuilder", type: 3 },
            { tag: "PolygonBuilder", type: 4 },
            { tag: "MultipointBuilder", type: 5 },
        ]
    }

    function test_registration(data) {
        let message = ""
        let object = null
        try {
            object = make(data.tag + " {}")
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        if (data.error) {
            compare(message, data.error)
            return
        }
        compare(message, "")
        compare(object.geometryBuilderType, data.type)
        compare(object.objectType, data.tag)
        verify(object.empty)
        verify(!object.sketchValid)
        compare(object.geometry, null)
        compare(object.extent, null)
    }

    function test_pointBuilderSingleValues() {
        const builder = logged("PointBuilder", ["xChanged", "yChanged", "zChanged", "mChanged", "geometryChanged",
                                                "objectChanged"], "x: 1; y: 2")
        builder.log = []
        builder.x = 1
        compare(builder.log, [])
        builder.x = 5
        compare(builder.log, ["xChanged"])
        compare(builder.geometry.x, 5)
        // NaN is never equal: writing it again stores and signals again.
        builder.log = []
        builder.z = NaN
        builder.z = NaN
        compare(builder.log, ["zChanged", "zChanged"])
    }

    function test_pointBuilderSetXY() {
        const builder = logged("PointBuilder", ["xChanged", "yChanged", "zChanged", "geometryChanged", "objectChanged"])
        builder.setXY(1, 2)
        compare(builder.log, ["xChanged", "yChanged", "geometryChanged"])
        builder.log = []
        builder.setXY(1, 2)
        compare(builder.log, ["xChanged", "yChanged", "geometryChanged"])
        builder.offsetBy(2, -1)
        compare(builder.x, 3)
        compare(builder.y, 1)
        verify(builder.sketchValid)
        verify(!builder.empty)
    }

    function test_pointBuilderText_data() {
        return [
            { tag: "x and y", body: "x: 1.5; y: 2", text: "Point(1.5, 2) WKID:4326" },
            { tag: "with z", body: "x: 1.5; y: 2; z: 3", text: "PointZ(1.5, 2, 3) WKID:4326" },
            { tag: "with m", body: "x: 1.5; y: 2; m: 4", text: "PointM(1.5, 2, 4) WKID:4326" },
            { tag: "with z and m", body: "x: 1.5; y: 2; z: 3; m: 4", text: "Point(1.5, 2, 3, 4) WKID:4326" },
            { tag: "six digits", body: "x: 0.123456789; y: 0", text: "Point(0.123457, 0) WKID:4326" },
        ]
    }

    function test_pointBuilderText(data) {
        const builder = make("PointBuilder { " + data.body + "; SpatialReference { wkid: 4326 } }")
        compare(builder.toText(), data.text)
    }

    function test_envelopeBuilderText() {
        const builder = make("EnvelopeBuilder { xMin: 0.123456789; yMin: 0; xMax: 10; yMax: 5; zMin: 1; zMax: 2; "
                             + "mMin: 3; mMax: 4; SpatialReference { wkid: 3857 } }")
        compare(builder.toText(), "Envelope(0.123456789, 0, 10, 5) WKID:3857")
    }

    function test_envelopeBuilderEditsEmitNothing() {
        const builder = logged("EnvelopeBuilder", ["xMinChanged", "yMaxChanged", "geometryChanged", "objectChanged"])
        builder.setXY(0, 0, 10, 5)
        compare(builder.log, ["xMinChanged", "yMaxChanged", "geometryChanged"])
        builder.log = []
        builder.expandByFactor(2)
        compare(builder.log, [])
        compare(builder.xMin, -5)
        compare(builder.yMax, 7.5)
        builder.expandByFactorWithAnchor(0.5, make("Point { x: -5; y: -2.5 }"))
        compare([builder.xMin, builder.yMin, builder.xMax, builder.yMax], [-5, -2.5, 5, 2.5])
        builder.reaspect(2, 1)
        compare([builder.width, builder.height], [10, 5])
        builder.reaspect(1, 1)
        compare([builder.width, builder.height, builder.center.x, builder.center.y], [10, 10, 0, 0])
        builder.centerAtPoint(make("Point { x: 100; y: 50 }"))
        compare([builder.xMin, builder.yMin], [95, 45])
        builder.unionWithPoint(make("Point { x: 0; y: 0 }"))
        compare([builder.xMin, builder.yMin, builder.xMax, builder.yMax], [0, 0, 105, 55])
        builder.unionWithEnvelope(make("Envelope { xMin: -1; yMin: 1; xMax: 2; yMax: 200 }"))
        compare([builder.xMin, builder.yMax], [-1, 200])
        builder.offsetBy(1, 0)
        compare(builder.xMin, 0)
        builder.centerAtPoint(null)
        builder.unionWithPoint(null)
        compare(builder.log, [])
    }

    function test_envelopeBuilderSetCorners() {
        const builder = logged("EnvelopeBuilder", ["xMinChanged", "geometryChanged", "objectChanged",
                                                   "spatialReferenceChanged"])
        const sr = "SpatialReference { wkid: 3857 }"
        const a = make("Point { x: 10; y: 5; " + sr + " }")
        const b = make("Point { x: 0; y: 0; " + sr + " }")
        builder.setCorners(a, null)
        compare(builder.log, [])
        builder.setCorners(a, b)
        compare(builder.log, ["xMinChanged", "objectChanged", "spatialReferenceChanged"])
        compare([builder.xMin, builder.yMin, builder.xMax, builder.yMax], [0, 0, 10, 5])
        builder.log = []
        builder.setCorners(b, a)
        compare(builder.log, [])
    }

    function test_multipartBuilderAddsPoints() {
        const builder = logged("PolygonBuilder", ["partsChanged", "polylineChanged", "objectChanged"],
                               "SpatialReference { wkid: 3857 }")
        compare(builder.addPointXY(0, 0), 0)
        compare(builder.log, ["partsChanged", "polylineChanged"])
        compare(builder.addPointXY(10, 0), 1)
        verify(!builder.sketchValid)
        compare(builder.addPointXYZ(10, 10, 4), 2)
        verify(builder.sketchValid)
        compare(builder.geometry.geometryType, Enums.GeometryTypePolygon)
        verify(builder.hasZ)
        compare(builder.polyline.parts.part(0).pointCount, 4)
        builder.log = []
        compare(builder.addPoint(null), -1)
        compare(builder.addPointXY(NaN, 1), -1)
        compare(builder.addPoint(make("Point { x: 1; y: 1; SpatialReference { wkid: 4326 } }")), -1)
        compare(builder.log, [])
        const p = make("Point { x: 0; y: 10 }")
        const q = make("Point { x: -1; y: 5 }")
        builder.addPoints([p, "x", q])
        builder.addPoints(p)
        compare(builder.log, [])
        compare(builder.parts.part(0).pointCount, 5)
    }

    function test_refusedSpatialReference_data() {
        return [
            { tag: "polygon", type: "PolygonBuilder", add: "addPointXY",
              text: "Error:  Cannot change SpatialReference. The PolygonBuilder already contains parts." },
            { tag: "polyline", type: "PolylineBuilder", add: "addPointXY",
              text: "Error:  Cannot change SpatialReference. The PolylineBuilder already contains parts." },
            { tag: "multipoint", type: "MultipointBuilder",
              text: "Error:  Cannot change SpatialReference. The MultipointBuilder already contains points." },
        ]
    }

    function test_refusedSpatialReference(data) {
        const builder = logged(data.type, ["spatialReferenceChanged", "errorChanged"], "SpatialReference { wkid: 3857 }")
        if (data.add)
            builder[data.add](1, 2)
        else
            builder.points.addPointXY(1, 2)
        builder.log = []
        builder.spatialReference = make("SpatialReference { wkid: 3857 }")
        compare(builder.log, [])
        compare(builder.error, null)
        builder.spatialReference = make("SpatialReference { wkid: 4326 }")
        compare(builder.log, ["errorChanged"])
        compare(builder.error.message, data.text)
        compare(builder.spatialReference.wkid, 3857)
        builder.spatialReference = null
        compare(builder.spatialReference.wkid, 3857)
    }

    function test_geometryAssigned() {
        const builder = logged("PolygonBuilder", ["partsChanged", "polylineChanged", "objectChanged",
                                                  "spatialReferenceChanged", "errorChanged"])
        const square = make("Polygon { json: {\"type\": \"polygon\", \"parts\": [[[0, 0], [0, 10], [10, 10], [10, 0]]], "
                            + "\"spatialReference\": {\"wkid\": 3857}} }")
        builder.geometry = make("Polyline { json: {\"type\": \"polyline\", \"parts\": [[[0, 0], [1, 1]]]} }")
        compare(builder.log, [])
        compare(builder.error, null)
        builder.geometry = square
        compare(builder.log, ["objectChanged", "polylineChanged", "spatialReferenceChanged"])
        compare(builder.spatialReference.wkid, 3857)
        verify(builder.geometry.equals(square))
        verify(builder.geometry !== builder.geometry)
        builder.log = []
        builder.geometry = square
        compare(builder.log, [])
        builder.geometry = null
        compare(builder.log, ["objectChanged", "polylineChanged"])
        verify(builder.empty)
        compare(builder.geometry, null)
        compare(builder.spatialReference.wkid, 3857)
    }

    function test_declaredChildren() {
        const builder = make("MultipointBuilder { SpatialReference { wkid: 4326 } "
                             + "PointCollection { id: points; SpatialReference { wkid: 4326 } } }")
        compare(builder.spatialReference.wkid, 4326)
        compare(builder.objects.length, 2)
        const points = builder.objects[1]
        points.addPointXY(1, 2)
        points.addPointXY(3, 4)
        compare(builder.geometry.geometryType, Enums.GeometryTypeMultipoint)
        compare(builder.geometry.points.size, 2)
        compare(builder.extent.xMax, 3)
    }

    function test_partsLinkEndsWithAnotherCollection() {
        const builder = make("PolylineBuilder { SpatialReference { wkid: 3857 } }")
        const spy = createTemporaryObject(signalSpy, this, { target: builder, signalName: "partsChanged" })
        const first = make("PartCollection { SpatialReference { wkid: 3857 } }")
        const second = make("PartCollection { SpatialReference { wkid: 3857 } }")
        builder.parts = first
        builder.parts = second
        compare(spy.count, 2)
        first.objectChanged()
        compare(spy.count, 2)
        second.objectChanged()
        compare(spy.count, 3)
    }
}
