import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Geometries"

    function make(source, version) {
        const header = "import QtQml 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4") + "\n"
        const object = Qt.createQmlObject(header + source, this)
        objects.push(object)
        return object
    }

    function createdOrError(version, source) {
        try {
            make(source, version)
            return ""
        } catch (e) {
            return e.qmlErrors[0].message
        }
    }

    property var objects: []

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    // A declaration that counts the change signals it receives while QML completes it.
    function logged(type, body) {
        return make(type + " { property var log: []; "
                    + "function note(name) { log = log.concat([name]) } " + body + " }")
    }

    readonly property string pointSignals: "onXChanged: note('x'); onYChanged: note('y'); "
                                           + "onZChanged: note('z'); onMChanged: note('m'); "
    readonly property string geometrySignals: "onHasZChanged: note('hasZ'); onHasMChanged: note('hasM'); "
                                              + "onEmptyChanged: note('empty'); "
                                              + "onHasCurvesChanged: note('hasCurves'); "
                                              + "onSpatialReferenceChanged: note('spatialReference'); "
                                              + "onExtentChanged: note('extent'); "

    function test_pointDeclaredWithSpatialReference() {
        const point = logged("Point", pointSignals + geometrySignals
                             + "x: 1.5; y: 2; SpatialReference { wkid: 4326 }")
        compare(point.x, 1.5)
        compare(point.y, 2)
        verify(isNaN(point.z))
        compare(point.spatialReference.wkid, 4326)
        const first = point.spatialReference
        const second = point.spatialReference
        verify(first !== second)
        verify(first.equals(second))
        compare(point.log, ["empty", "spatialReference", "extent", "x", "y"])
        compare(point.geometryType, Enums.GeometryTypePoint)
        compare(point.dimension, 0)
        compare(make("Point {}").objectType, "Point")
    }

    function test_pointWithZAndM() {
        const point = logged("Point", pointSignals + geometrySignals + "x: 1; y: 2; z: 3; m: 4")
        compare(point.log, ["hasZ", "hasM", "empty", "extent", "x", "y", "z", "m"])
        verify(point.hasZ && point.hasM)
        compare(point.spatialReference, null)
        compare(point.extent.zMax, 3)
    }

    function test_emptyPolygonEmitsNothing() {
        const polygon = logged("Polygon", geometrySignals)
        compare(polygon.log, [])
        verify(polygon.empty)
        compare(polygon.extent, null)
        compare(polygon.parts.size, 0)
    }

    function test_lateWritesOnACompletedPoint() {
        const point = make("Point { x: 1; y: 2; SpatialReference { wkid: 4326 } }")
        const spy = createTemporaryObject(signalSpy, this, { target: point, signalName: "errorChanged" })
        point.x = 7
        point.spatialReference = make("SpatialReference { wkid: 3857 }")
        compare(point.x, 1)
        compare(point.spatialReference.wkid, 4326)
        compare(spy.count, 0)
        compare(point.error, null)

        point.json = { "type": "point", "x": 5, "y": 6 }
        compare(point.x, 1)
        compare(spy.count, 1)
        compare(point.error.message, "Error:  Cannot change the json of a Geometry after it is instantiated")
        compare(point.error.extendedErrorType, Enums.ExtendedErrorTypeNone)
        compare(point.error.additionalMessage, "")
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_toleranceAndEquality() {
        const a = make("Point { x: 1; y: 2; SpatialReference { wkid: 4326 } }")
        const b = make("Point { x: 1.05; y: 2; SpatialReference { wkid: 4326 } }")
        const c = make("Point { x: 1; y: 2; SpatialReference { wkid: 3857 } }")
        verify(!a.equals(b))
        verify(a.equalsWithTolerance(b, 0.1))
        verify(!a.equalsWithTolerance(b, 0.01))
        verify(!a.equals(c))
        verify(!a.equals(null))
        verify(!a.equalsWithTolerance(null, 1))
        verify(a.equals(make("Point { json: " + JSON.stringify(a.json) + " }")))
    }

    function test_json_data() {
        return [
            { tag: "point", type: "Point",
              json: { "type": "point", "x": 1, "y": 2, "spatialReference": { "wkid": 4326 } } },
            { tag: "point with z", type: "Point",
              json: { "type": "point", "x": 1, "y": 2, "z": 3, "hasZ": true } },
            { tag: "envelope", type: "Envelope",
              json: { "type": "envelope", "xMin": 0, "yMin": 0, "xMax": 10, "yMax": 5 } },
            { tag: "multipoint", type: "Multipoint",
              json: { "type": "multipoint", "points": [[1, 2], [3, 4]], "spatialReference": { "wkid": 3857 } } },
            { tag: "polyline with m", type: "Polyline",
              json: { "type": "polyline", "hasM": true, "parts": [[[0, 0, 7], [1, 1, 8]], [[5, 5, 9], [6, 6, null]]] } },
            { tag: "polygon", type: "Polygon",
              json: { "type": "polygon", "parts": [[[0, 0], [10, 0], [10, 10], [0, 10]]] } },
        ]
    }

    function test_json(data) {
        const geometry = make(data.type + " { json: " + JSON.stringify(data.json) + " }")
        compare(geometry.json, data.json)
        verify(!geometry.empty)
        compare(geometry.unknownJson, {})
        compare(geometry.unsupportedJson, {})
    }

    function test_unknownMembersAreKept() {
        const point = make("Point { json: {\"type\": \"point\", \"x\": 1, \"y\": 2, \"label\": \"here\"} }")
        compare(point.unknownJson, { "label": "here" })
        compare(point.json.label, "here")
    }

    function test_jsonRefused_data() {
        return [
            { tag: "unreadable text", json: "String('not json')" },
            { tag: "number", json: "Number(3)" },
            { tag: "no type", json: "{\"x\": 1, \"y\": 2}" },
            { tag: "unknown type", json: "{\"type\": \"circle\", \"x\": 1, \"y\": 2}" },
            { tag: "coordinate of text", json: "{\"type\": \"point\", \"x\": \"1\", \"y\": 2}" },
            { tag: "polygon on a point", json: "{\"type\": \"polygon\", \"parts\": [[[0, 0], [1, 0], [1, 1]]]}" },
            { tag: "envelope on a point", json: "{\"type\": \"envelope\", \"xMin\": 0, \"yMin\": 0, \"xMax\": 1, \"yMax\": 1}" },
        ]
    }

    // Refused JSON keeps the previous geometry and emits nothing.
    function test_jsonRefused(data) {
        const point = logged("Point", geometrySignals + "onObjectChanged: note('object'); json: " + data.json)
        compare(point.log, [])
        verify(point.empty)
        compare(point.geometryType, Enums.GeometryTypePoint)
        compare(point.error, null)
    }

    // Coordinates that form a point win over json, whatever the order they are written in.
    function test_coordinatesWinOverJson() {
        const point = make("Point { json: {\"type\": \"point\", \"x\": 3, \"y\": 4, \"spatialReference\": {\"wkid\": 3857}}; "
                           + "x: 1; y: 2 }")
        compare(point.x, 1)
        compare(point.y, 2)
        compare(point.spatialReference.wkid, 3857)
    }

    function test_envelopeDeclared() {
        const envelope = logged("Envelope", geometrySignals
                                + "onXMinChanged: note('xMin'); onXMaxChanged: note('xMax'); "
                                + "onYMinChanged: note('yMin'); onYMaxChanged: note('yMax'); "
                                + "onZMinChanged: note('zMin'); onMMinChanged: note('mMin'); "
                                + "onWidthChanged: note('width'); onHeightChanged: note('height'); "
                                + "onDepthChanged: note('depth'); onCenterChanged: note('center'); "
                                + "xMin: 0; yMin: 0; xMax: 10; yMax: 5")
        compare(envelope.log, ["empty", "extent", "xMin", "xMax", "yMin", "yMax", "width", "height", "center"])
        compare(envelope.width, 10)
        compare(envelope.height, 5)
        verify(isNaN(envelope.depth))
        const first = envelope.center
        const second = envelope.center
        verify(first !== second)
        compare(first.x, 5)
        compare(first.y, 2.5)
        verify(first.equals(second))
        compare(envelope.dimension, 2)
    }

    function test_reversedBoundsAreOrdered() {
        const envelope = make("Envelope { xMin: 10; yMin: 5; xMax: 0; yMax: 0 }")
        compare(envelope.xMin, 0)
        compare(envelope.xMax, 10)
        compare(envelope.width, 10)
    }

    function test_polygonFromJson() {
        const polygon = make("Polygon { json: {\"type\": \"polygon\", "
                             + "\"parts\": [[[0, 0], [10, 0], [10, 10], [0, 10]]], \"spatialReference\": {\"wkid\": 4326}} }")
        compare(polygon.parts.size, 1)
        verify(polygon.parts !== polygon.parts)
        const ring = polygon.parts.part(0)
        compare(ring.pointCount, 4)
        compare(ring.segmentCount, 4)
        compare(polygon.spatialReference.wkid, 4326)
        compare(polygon.dimension, 2)

        const polyline = polygon.toPolyline()
        compare(polyline.geometryType, Enums.GeometryTypePolyline)
        compare(polyline.json.parts, [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]]])
        compare(polyline.spatialReference.wkid, 4326)
        compare(polyline.parts.part(0).segmentCount, 4)
        compare(polyline.extent.xMax, 10)
    }

    function test_multipointWithoutJsonKeepsItsSpatialReference() {
        const multipoint = logged("Multipoint", geometrySignals + "SpatialReference { wkid: 3857 }")
        compare(multipoint.spatialReference.wkid, 3857)
        verify(multipoint.empty)
        compare(multipoint.points.size, 0)
        compare(multipoint.json.spatialReference, undefined)
        compare(multipoint.log, ["spatialReference"])
    }

    function test_multipointPoints() {
        const multipoint = make("Multipoint { json: {\"type\": \"multipoint\", \"points\": [[1, 2], [3, 4]], "
                                + "\"spatialReference\": {\"wkid\": 4326}} }")
        const points = multipoint.points
        compare(points.size, 2)
        verify(!points.empty)
        compare(points.point(1).x, 3)
        compare(points.point(2), null)
        compare(points.point(-1), null)
        compare(points.spatialReference.wkid, 4326)
        compare(points.indexOf(points.point(1)), 1)
        compare(points.indexOf(null), -1)
        compare(multipoint.extent.xMin, 1)
        compare(multipoint.extent.yMax, 4)
    }

    function test_uncreatable_data() {
        return [
            { tag: "Geometry" }, { tag: "Multipart" }, { tag: "Unit" }, { tag: "Segment" },
            { tag: "ImmutablePart" }, { tag: "ImmutablePartCollection" }, { tag: "ImmutablePointCollection" },
        ]
    }

    function test_uncreatable(data) {
        compare(createdOrError("100.4", data.tag + " {}"), "The Terrik type " + data.tag + " is not creatable")
    }

    function test_revisions_data() {
        const rows = []
        const members = [
            { type: "Point", member: "onXChanged", from: "100.4", named: "100.0" },
            { type: "Point", member: "onHasZChanged", from: "100.4" },
            { type: "Envelope", member: "onCenterChanged", from: "100.4" },
            { type: "Polygon", member: "onEmptyChanged", from: "100.4" },
            { type: "LineSegment", member: "onClosedChanged", from: "100.4" },
            { type: "LinearUnit", member: "onLinearUnitIdChanged", from: "100.4" },
            { type: "AreaUnit", member: "onUnitIdChanged", from: "100.4" },
        ]
        for (const member of members) {
            for (const version of ["100.0", "100.1", "100.2", "100.3", "100.4"])
                rows.push({ tag: version + " " + member.type + "." + member.member, version: version,
                            type: member.type, member: member.member, known: version >= member.from })
        }
        return rows
    }

    function test_revisions(data) {
        const message = createdOrError(data.version, data.type + " { " + data.member + ": {} }")
        if (data.known)
            compare(message, "")
        else
            verify(message.indexOf("is not available in Qelvo.TerrikRuntime") >= 0, message)
    }

    // The refusal names the version of the registration the import resolves to.
    function test_revisionRefusalText() {
        compare(createdOrError("100.0", "Point { onXChanged: {} }"),
                "\"Point.onXChanged\" is not available in Qelvo.TerrikRuntime 100.0.")
        compare(createdOrError("100.3", "Point { onXChanged: {} }"),
                "\"Point.onXChanged\" is not available in Qelvo.TerrikRuntime 100.0.")
        compare(createdOrError("100.4", "Point { onXChanged: {} }"), "")
    }
}
