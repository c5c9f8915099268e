import QtQuick 2.15
import QtPositioning 5.15
import QtTest 1.15
import Terrik.Corvala.Sql 1.0

// Geometry values as script sees them: value types with properties and methods.
TestCase {
    name: "SpatialValues"

    // Little-endian hexadecimal of WKB pieces.
    function u32(value) {
        let text = ""
        for (let i = 0; i < 4; ++i)
            text += ("0" + ((value >>> (8 * i)) & 0xff).toString(16)).slice(-2)
        return text
    }
    function f64(value) {
        const bytes = new Uint8Array(new Float64Array([value]).buffer)
        let text = ""
        for (let i = 0; i < 8; ++i)
            text += ("0" + bytes[i].toString(16)).slice(-2)
        return text
    }
    function vertices(list) {
        let text = u32(list.length)
        for (let i = 0; i < list.length; ++i)
            text += f64(list[i][0]) + f64(list[i][1])
        return text
    }
    function line(list) { return "01" + u32(2) + vertices(list) }
    function ring(origin) {
        const o = origin
        return vertices([[o, o], [o + 1, o], [o + 1, o + 1], [o, o]])
    }

    function test_points() {
        const p = ST.point(1.5, 2.5)
        compare(p.srid, -1)
        compare(p.x, 1.5)
        compare(p.y, 2.5)
        verify(isNaN(p.z) && isNaN(p.m))
        compare(p.type, 1)
        compare(p.geometryType, "ST_Point")
        verify(p.isValid)
        verify(!p.isEmpty())
        compare(p.dimension, 0)
        compare(p.numGeometries, 1)
        verify(!p.is3d)
        compare(p.toString(), "POINT(1.500000 2.500000)")
        compare(ST.point(1, 2, 4326).toString(1), "SRID=4326;POINT(1.000000 2.000000)")
        compare(ST.point("POINT(3 4)").y, 4)

        const c = ST.point(10, 50, 4326).coordinate
        compare(c.latitude, 50)
        compare(c.longitude, 10)
        const fromCoordinate = ST.point(QtPositioning.coordinate(20, 30, 40))
        compare(fromCoordinate.srid, 4326)
        compare(fromCoordinate.x, 30)
        compare(fromCoordinate.z, 40)
    }

    // A value held in a variable is a copy that script may change.
    function test_writableProperties() {
        let p = ST.point(1, 2, 3857)
        p.x = 5
        p.z = 7
        compare(p.x, 5)
        compare(p.z, 7)
        verify(!p.is3d)
        p.srid = 27700
        compare(p.srid, 27700)
        p.coordinate = QtPositioning.coordinate(20, 10)
        compare(p.srid, 4326)
        compare(p.x, 10)
    }

    function test_measures() {
        const origin = ST.point(0, 0, 4326)
        compare(origin.azimuth(ST.point(1, 0, 4326)), Math.PI / 2)
        compare(origin.azimuth(ST.point(0, 1, 4326)), 0)
        compare(origin.distance(ST.point(0, 0, 4326)), 0)
        verify(Math.abs(origin.distance(ST.point(1, 0, 4326)) - 111319.49) / 111319.49 < 0.005)
        ignoreWarning(/Unable to convert/)
        verify(isNaN(origin.distance("POINT(1 0)")))
    }

    function test_transforms() {
        const projected = ST.point(10, 50, 4326).transform(3857)
        compare(projected.srid, 3857)
        compare(projected.x.toFixed(6), "1113194.907933")
        compare(projected.geometryType, "ST_Point")
        compare(ST.point(10, 50, 4326).transform("+proj=merc +datum=WGS84").srid, -1)
        ignoreWarning(/Source projection not valid/)
        compare(ST.point(10, 50).transform(3857), undefined)
    }

    function test_lines() {
        const l = ST.geometry(line([[0, 0], [10, 20], [30, 40]]))
        compare(l.geometryType, "ST_LineString")
        compare(l.numPoints, 3)
        compare(l.pointN(1).y, 20)
        compare(l.pointN(1).srid, -1)
        compare(l.startPoint.x, 0)
        compare(l.endPoint.y, 40)
        compare(l.dimension, 1)
        const path = l.path
        compare(path.length, 3)
        compare(path[2].latitude, 40)
        compare(path[2].longitude, 30)
        verify(isNaN(l.pointN(3).x))
    }

    function test_polygons() {
        const g = ST.geometry("47500001e6100000" + "01" + u32(3) + u32(3) + ring(0) + ring(10) + ring(20))
        compare(g.srid, 4326)
        compare(g.numInteriorRing, 2)
        compare(g.exteriorRing.pointN(1).x, 1)
        compare(g.interiorRingN(0).pointN(0).x, 10)
        compare(g.interiorRingN(1).pointN(0).x, 20)
        compare(g.interiorRingN(2).numPoints, 0)
        compare(g.interiorRingN(2).srid, 4326)
        compare(g.centroid.srid, 4326)
        verify(isNaN(g.centroid.x))
        compare(g.transform(3857), undefined)
    }

    function test_multiKinds() {
        const lines = ST.geometry("01" + u32(5) + u32(2) + line([[0, 0], [1, 1]]) + line([[2, 2], [3, 3], [4, 4]]))
        compare(lines.numGeometries, 2)
        compare(lines.lineString(1).numPoints, 3)
        compare(lines.lineString(2).numPoints, 0)
        const polygons = ST.geometry("01" + u32(6) + u32(1) + "01" + u32(3) + u32(1) + ring(5))
        compare(polygons.polygon(0).exteriorRing.numPoints, 4)
        compare(polygons.dimension, 2)
        const collection = ST.geometry("01" + u32(7) + u32(1) + "01" + u32(1) + f64(1) + f64(2))
        compare(collection.geometryType, "ST_GeometryCollection")
        compare(collection.dimension, 0)
        compare(collection.toString(), "GEOMETRYCOLLECTION(POINT(1.000000 2.000000))")
    }

    function test_extent() {
        const e = ST.point(1, 2, 4326).extent
        verify(isNaN(e.minX) && isNaN(e.maxY) && isNaN(e.minZ) && isNaN(e.maxM))
        verify(!e.rectangle.isValid)
        verify(!e.is3d)
    }

    function test_arrayBuffer() {
        const bytes = new Uint8Array([1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 240, 63, 0, 0, 0, 0, 0, 0, 0, 64])
        compare(ST.geometry(bytes.buffer).toString(), "POINT(1.000000 2.000000)")
    }

    function test_noGeometry_data() {
        return [
            { tag: "short text", data: "0101" },
            { tag: "not hexadecimal", data: "01010000Z0" },
            { tag: "a number", data: 42 },
            { tag: "an object", data: { x: 1, y: 2 } },
            { tag: "undefined", data: undefined },
        ]
    }

    function test_noGeometry(data) {
        ignoreWarning(/Failed to create geometry/)
        compare(ST.geometry(data.data), undefined)
    }

    function test_pointTextThatDoesNotParse() {
        ignoreWarning(/Failed to parse point: point\(1 2\)/)
        const p = ST.point("point(1 2)")
        verify(isNaN(p.x))
        compare(p.srid, -1)
    }

    function test_projections() {
        const mercator = ST.projection(3857)
        compare(mercator.srid, 3857)
        verify(mercator.toString().indexOf("+proj=merc") === 0)
        compare(ST.projection(999999).srid, -1)
        compare(ST.projection(999999).toString(), "")
    }

    // No script form exists for the shared member pointer: the call fails with an error, not a crash.
    function test_geometryNHasNoScriptForm() {
        let message = ""
        try {
            ST.point(1, 2).geometryN(0)
        } catch (e) {
            message = e.message
        }
        compare(message, "Unknown method return type: ST_GeometryPointer")
    }
}
