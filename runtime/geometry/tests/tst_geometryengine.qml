import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "GeometryEngine"

    property var objects: []

    function make(source) {
        const object = Qt.createQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function geometry(type, json, wkid) {
        json.type = type.toLowerCase()
        if (wkid !== 0)
            json.spatialReference = { "wkid": wkid || 3857 }
        return make(type + " { json: " + JSON.stringify(json) + " }")
    }

    function square(x0, y0, x1, y1, wkid) {
        return geometry("Polygon", { "parts": [[[x0, y0], [x0, y1], [x1, y1], [x1, y0]]] }, wkid)
    }

    function point(x, y, wkid) {
        return geometry("Point", { "x": x, "y": y }, wkid)
    }

    function line(points, wkid) {
        return geometry("Polyline", { "parts": [points] }, wkid)
    }

    SignalSpy {
        id: errors
        target: GeometryEngine
        signalName: "errorChanged"
    }

    // A and B as in every example: two squares of 10 that share a quarter.
    property var a
    property var b

    function init() {
        a = square(0, 0, 10, 10)
        b = square(5, 5, 15, 15)
    }

    function test_singleton() {
        compare(GeometryEngine.objectType, "GeometryEngine")
        verify(GeometryEngine === GeometryEngine)
    }

    function test_setOperations() {
        compare(GeometryEngine.area(GeometryEngine.unionOf(a, b)), 175)
        compare(GeometryEngine.area(GeometryEngine.intersection(a, b)), 25)
        compare(GeometryEngine.area(GeometryEngine.symmetricDifference(a, b)), 150)
        compare(GeometryEngine.area(GeometryEngine.difference(a, b)), 75)
        compare(GeometryEngine.unionOf(a, b).spatialReference.wkid, 3857)
        verify(GeometryEngine.unionOf(a, b) !== GeometryEngine.unionOf(a, b))
        compare(GeometryEngine.area(a), 100)
        compare(GeometryEngine.area(GeometryEngine.unionOfGeometries([a, b])), 175)
        compare(GeometryEngine.area(GeometryEngine.clip(b, make("Envelope { xMin: 0; yMin: 0; xMax: 10; yMax: 10 }"))), 25)
        compare(GeometryEngine.length(GeometryEngine.boundary(a)), 40)
        compare(GeometryEngine.boundary(a).geometryType, Enums.GeometryTypePolyline)
    }

    function test_intersectionDimensions() {
        // Squares that share an edge meet in a line, which is no answer in the polygons' dimension.
        const c = square(10, 0, 20, 10)
        compare(GeometryEngine.intersection(a, c), null)
        const found = GeometryEngine.intersections(a, c)
        compare(found.length, 1)
        compare(found[0].geometryType, Enums.GeometryTypePolyline)
        compare(GeometryEngine.length(found[0]), 10)
        const crossing = line([[-5, 5], [15, 5]])
        const onLine = GeometryEngine.intersection(crossing, a)
        compare(onLine.geometryType, Enums.GeometryTypePolyline)
        compare(GeometryEngine.length(onLine), 10)
        const lines = line([[0, 0], [10, 10]])
        // Crossing lines share a point only: no line, but one multipoint among the intersections.
        compare(GeometryEngine.intersection(lines, line([[0, 10], [10, 0]])), null)
        const meeting = GeometryEngine.intersections(lines, line([[0, 10], [10, 0]]))
        compare(meeting.length, 1)
        compare(meeting[0].geometryType, Enums.GeometryTypeMultipoint)
        compare([meeting[0].points.point(0).x, meeting[0].points.point(0).y], [5, 5])
        compare(GeometryEngine.intersection(point(5, 5), a).geometryType, Enums.GeometryTypePoint)
    }

    function test_relations_data() {
        return [
            { tag: "contains point", relation: "contains", first: "a", second: [5, 5], expected: true },
            { tag: "touches neighbour", relation: "touches", first: "a", second: [10, 0, 20, 10], expected: true },
            { tag: "intersects", relation: "intersects", first: "a", second: "b", expected: true },
            { tag: "overlaps", relation: "overlaps", first: "a", second: "b", expected: true },
            { tag: "not within", relation: "within", first: "a", second: "b", expected: false },
            { tag: "disjoint far", relation: "disjoint", first: "a", second: [50, 50, 60, 60], expected: true },
            { tag: "equals itself", relation: "equals", first: "a", second: [0, 0, 10, 10], expected: true },
        ]
    }

    function test_relations(data) {
        const other = data.second === "b" ? b : data.second.length === 2 ? point(data.second[0], data.second[1])
                                                                           : square.apply(this, data.second)
        compare(GeometryEngine[data.relation](a, other), data.expected)
    }

    function test_relate() {
        verify(GeometryEngine.relate(a, b, "T*T***T**"))
        verify(!GeometryEngine.relate(a, square(50, 50, 60, 60), "T*T***T**"))
        const spy = errors
        spy.clear()
        verify(!GeometryEngine.relate(a, b, "T*T"))
        compare(spy.count, 1)
        verify(GeometryEngine.error.message.indexOf("T*T") >= 0)
    }

    function test_buffers() {
        const around = GeometryEngine.buffer(point(0, 0), 1)
        verify(Math.abs(GeometryEngine.area(around) - Math.PI) < Math.PI / 100)
        compare(around.objectType, "Polygon")
        compare(GeometryEngine.buffer(point(0, 0), 0), null)
        const p1 = point(0, 0), p2 = point(100, 0), p3 = point(200, 0)
        const buffers = GeometryEngine.bufferOfGeometries([p1, p2, p3], [10, 0, "20"], false)
        compare(buffers.length, 2)
        verify(GeometryEngine.contains(buffers[0], p1))
        verify(GeometryEngine.contains(buffers[1], p3))
        verify(Math.abs(GeometryEngine.area(buffers[0]) - 314.16) < 1)
        verify(Math.abs(GeometryEngine.area(buffers[1]) - 1256.6) < 2)
        // A shorter list lends its last distance to the rest; union makes one polygon.
        const joined = GeometryEngine.bufferOfGeometries([p1, p2], [60], true)
        compare(joined.length, 1)
        verify(GeometryEngine.contains(joined[0], point(50, 0)))
    }

    function test_bufferDistanceErrors() {
        const spy = errors
        spy.clear()
        const made = GeometryEngine.bufferOfGeometries([point(0, 0), point(10, 0)], [1, "x"], false)
        compare(made.length, 1)
        compare(spy.count, 1)
        compare(GeometryEngine.error.message, "Distance 1 is not a number")
        compare(GeometryEngine.bufferOfGeometries([point(0, 0)], [], false).length, 0)
        compare(spy.count, 2)
        compare(GeometryEngine.error.message, "The list of distances is empty")
    }

    function test_cut() {
        const pieces = GeometryEngine.cut(a, line([[5, -1], [5, 11]]))
        compare(pieces.length, 2)
        compare(GeometryEngine.area(pieces[0]), 50)
        compare(GeometryEngine.area(pieces[1]), 50)
        compare(pieces[0].extent.xMax, 5)
        compare(pieces[1].extent.xMin, 5)
        compare(GeometryEngine.cut(a, line([[20, -1], [20, 11]])).length, 0)
        const halves = GeometryEngine.cut(line([[0, 5], [10, 5]]), line([[5, -1], [5, 11]]))
        compare(halves.length, 2)
        compare(GeometryEngine.length(halves[0]), 5)
        compare(halves[1].extent.xMin, 5)
    }

    function test_cutKeepsHoles() {
        const holed = geometry("Polygon", { "parts": [[[0, 0], [0, 10], [10, 10], [10, 0]],
                                                     [[6, 4], [6, 6], [8, 6], [8, 4]]] })
        const pieces = GeometryEngine.cut(holed, line([[3, -1], [3, 11]]))
        compare(pieces.length, 2)
        compare(GeometryEngine.area(pieces[0]), 30)
        compare(GeometryEngine.area(pieces[1]), 66)
    }

    function test_listArguments() {
        const hulls = GeometryEngine.convexHullOfGeometries([a, 5, "x", null, b], false)
        compare(hulls.length, 2)
        verify(hulls[0].equals(GeometryEngine.convexHull(a)))
        compare(hulls[1].extent.xMin, 5)
        compare(GeometryEngine.convexHullOfGeometries([a, b], true).length, 1)
        compare(GeometryEngine.combineExtentsOfGeometries(a), null)
        const both = GeometryEngine.combineExtentsOfGeometries([a, b])
        compare([both.xMin, both.yMin, both.xMax, both.yMax], [0, 0, 15, 15])
        compare(GeometryEngine.combineExtents(a, point(-5, 3)).xMin, -5)
        compare(GeometryEngine.unionOfGeometries(a), null)
    }

    function test_measures() {
        compare(GeometryEngine.distance(a, point(20, 0)), 10)
        compare(GeometryEngine.length(line([[0, 0], [3, 4]])), 5)
        verify(GeometryEngine.isSimple(a))
        const bowtie = geometry("Polygon", { "parts": [[[0, 0], [10, 10], [10, 0], [0, 10]]] })
        verify(!GeometryEngine.isSimple(bowtie))
        const repaired = GeometryEngine.simplify(bowtie)
        verify(GeometryEngine.isSimple(repaired))
        compare(GeometryEngine.area(repaired), 50)
    }

    function test_zAndM() {
        const g = point(1, 2)
        const withZ = GeometryEngine.setZ(g, 5)
        verify(withZ.hasZ)
        compare(withZ.z, 5)
        verify(!g.hasZ)
        const both = GeometryEngine.setZAndM(a, 1, 2)
        verify(both.hasZ && both.hasM)
        verify(!GeometryEngine.removeZ(both).hasZ)
        verify(GeometryEngine.removeZ(both).hasM)
        verify(!GeometryEngine.removeZAndM(both).hasM)
        compare(GeometryEngine.setM(g, 7).m, 7)
        verify(!GeometryEngine.removeM(GeometryEngine.setM(g, 7)).hasM)
    }

    function test_points() {
        const found = GeometryEngine.nearestCoordinate(a, point(12, 5))
        compare(found.distance, 2)
        compare(found.pointIndex, found.npos)
        compare(found.npos, -1)
        const first = found.coordinate
        const second = found.coordinate
        verify(first !== second)
        compare([first.x, first.y], [10, 5])
        verify(first.equals(second))
        const vertex = GeometryEngine.nearestVertex(a, point(12, 11))
        compare([vertex.coordinate.x, vertex.coordinate.y, vertex.partIndex], [10, 10, 0])
        compare(vertex.pointIndex, 2)
        compare(GeometryEngine.nearestCoordinate(a, point(10, 10)).pointIndex, 2)
        const along = GeometryEngine.createPointAlong(line([[0, 0], [10, 0]]), 4)
        compare([along.x, along.y], [4, 0])
        verify(GeometryEngine.contains(a, GeometryEngine.labelPoint(a)))
    }

    function test_editing() {
        const dense = GeometryEngine.densify(line([[0, 0], [10, 0]]), 3)
        compare(dense.parts.part(0).pointCount, 5)
        compare(dense.parts.part(0).point(1).x, 2.5)
        // m is the core's own: densifying a line between m values interpolates them.
        const measured = geometry("Polyline", { "hasM": true, "parts": [[[0, 0, 0], [10, 0, 10]]] })
        const denseM = GeometryEngine.densify(measured, 5)
        verify(denseM.hasM)
        compare(denseM.parts.part(0).point(1).m, 5)
        const bent = line([[0, 0], [5, 0.1], [10, 0]])
        compare(GeometryEngine.generalize(bent, 1, false).parts.part(0).pointCount, 2)
        const shifted = GeometryEngine.offset(line([[0, 0], [10, 0]]), 2, Enums.GeometryOffsetTypeMitered, 0, 0)
        compare(shifted.extent.yMin, 2)
        const grown = GeometryEngine.offset(a, 1, Enums.GeometryOffsetTypeMitered, 0, 0)
        compare(GeometryEngine.area(grown), 144)
        const wrapped = geometry("Polygon", { "parts": [[[170, 0], [170, 10], [190, 10], [190, 0]]] }, 4326)
        const normalized = GeometryEngine.normalizeCentralMeridian(wrapped)
        compare(normalized.parts.size, 2)
        compare(normalized.extent.xMin, -180)
        compare(normalized.extent.xMax, 180)
        compare(GeometryEngine.area(normalized), 200)
    }

    function test_reshape() {
        // A notch cut from the top edge: the larger ring stays.
        const notched = GeometryEngine.reshape(a, line([[4, 12], [4, 8], [6, 8], [6, 12]]))
        compare(notched.geometryType, Enums.GeometryTypePolygon)
        compare(GeometryEngine.area(notched), 96)
        // A bump added to the right edge.
        const bumped = GeometryEngine.reshape(a, line([[8, 2], [12, 2], [12, 4], [8, 4]]))
        compare(GeometryEngine.area(bumped), 104)
        // A polyline's run between the crossings is replaced.
        const detour = GeometryEngine.reshape(line([[0, 0], [10, 0]]), line([[2, 1], [2, -1], [5, -3], [8, -1], [8, 1]]))
        compare(detour.geometryType, Enums.GeometryTypePolyline)
        compare(detour.extent.yMin, -3)
        compare(detour.parts.part(0).startPoint().x, 0)
        compare(detour.parts.part(0).endPoint().x, 10)
        errors.clear()
        compare(GeometryEngine.reshape(a, line([[20, 0], [30, 0]])), null)
        compare(errors.count, 1)
        compare(GeometryEngine.error.message, "The reshaper does not cross the polygon twice")
    }

    function test_extend_data() {
        return [
            { tag: "default", options: Enums.GeometryExtendOptionsDefault, points: 4, start: -5, end: 15 },
            { tag: "relocate ends", options: Enums.GeometryExtendOptionsRelocateEnds, points: 2, start: -5, end: 15 },
            { tag: "not from the end (17)", options: Enums.GeometryExtendOptionsRelocateEnds
                                                     + Enums.GeometryExtendOptionsDoNotExtendFromEndPoint,
              points: 2, start: -5, end: 8 },
            { tag: "not from the start", options: Enums.GeometryExtendOptionsDoNotExtendFromStartPoint,
              points: 3, start: 2, end: 15 },
        ]
    }

    function test_extend(data) {
        const fences = geometry("Polyline", { "parts": [[[-5, -10], [-5, 10]], [[15, -10], [15, 10]]] })
        const extended = GeometryEngine.extend(line([[2, 0], [8, 0]]), fences, data.options)
        compare(extended.objectType, "Polyline")
        const part = extended.parts.part(0)
        compare(part.pointCount, data.points)
        compare(part.startPoint().x, data.start)
        compare(part.endPoint().x, data.end)
        compare(GeometryEngine.extend(line([[2, 0], [2, 5]]), fences, 0), null)
    }

    function test_autoComplete() {
        // Two squares with a gap between them; two new lines close the gap at top and bottom.
        const left = square(0, 0, 10, 10)
        const right = square(20, 0, 30, 10)
        const made = GeometryEngine.autoComplete([left, right], [line([[10, 10], [20, 10]]), line([[10, 0], [20, 0]])])
        compare(made.length, 1)
        compare(GeometryEngine.area(made[0]), 100)
        compare(made[0].spatialReference.wkid, 3857)
        compare(GeometryEngine.autoComplete([], []).length, 0)
        compare(GeometryEngine.autoComplete([left, right], [line([[10, 10], [20, 10]])]).length, 0)
    }

    function test_project() {
        const projected = GeometryEngine.project(point(10, 50, 4326), make("SpatialReference { wkid: 3857 }"))
        verify(Math.abs(projected.x - 1113194.9079) < 1e-4)
        verify(Math.abs(projected.y - 6446275.8410) < 1e-4)
        compare(projected.spatialReference.wkid, 3857)
        const back = GeometryEngine.project(projected, make("SpatialReference { wkid: 4326 }"))
        verify(Math.abs(back.x - 10) < 1e-9)
        compare(GeometryEngine.project(point(10, 50, 4326), null), null)
    }

    function test_errors_data() {
        return [
            { tag: "null first", call: function() { return GeometryEngine.equals(null, a) }, result: false,
              message: "Argument geometry1 is null" },
            { tag: "null area", call: function() { return GeometryEngine.area(null) }, result: NaN,
              message: "Argument geometry is null" },
            { tag: "null spatial reference", call: function() { return GeometryEngine.project(a, null) },
              result: null, message: "Argument spatialReference is null" },
            { tag: "mixed references", call: function() { return GeometryEngine.unionOf(a, square(0, 0, 1, 1, 4326)) },
              result: null, message: "The geometries have different spatial references (WKID 3857 and 4326)" },
            { tag: "NaN distance", call: function() { return GeometryEngine.buffer(a, NaN) }, result: null,
              message: "Argument distance is not a number" },
            { tag: "distance beyond GEOS", call: function() { return GeometryEngine.buffer(a, 1e200) },
              result: null, message: "Argument distance is too large for GEOS" },
            { tag: "empty list", call: function() { return GeometryEngine.unionOfGeometries([]) }, result: null,
              message: "The list of geometries is empty" },
            { tag: "unprojectable point", call: function() {
                return GeometryEngine.project(point(0, 95, 4326), make("SpatialReference { wkid: 3857 }")) },
              result: null, message: "The point (0, 95) cannot be projected to WKID 3857" },
        ]
    }

    function test_errors(data) {
        const spy = errors
        spy.clear()
        const result = data.call()
        if (typeof data.result === "number" && isNaN(data.result))
            verify(isNaN(result))
        else
            compare(result, data.result)
        compare(spy.count, 1)
        compare(GeometryEngine.error.message, data.message)
        // A later successful call keeps the error and emits nothing.
        compare(GeometryEngine.area(a), 100)
        compare(spy.count, 1)
        compare(GeometryEngine.error.message, data.message)
    }

    function test_emptyAndInvalidInput() {
        const empty = make("Polygon {}")
        compare(GeometryEngine.area(empty), 0)
        verify(!GeometryEngine.intersects(empty, a))
        compare(GeometryEngine.unionOf(empty, a).extent.xMax, 10)
        compare(GeometryEngine.intersection(empty, a), null)
        const bowtie = geometry("Polygon", { "parts": [[[0, 0], [10, 10], [10, 0], [0, 10]]] })
        // Whatever GEOS makes of it, the call answers and never crashes.
        GeometryEngine.unionOf(bowtie, a)
        GeometryEngine.buffer(bowtie, 1)
        GeometryEngine.cut(bowtie, line([[5, -1], [5, 11]]))
        verify(true)
    }
}
