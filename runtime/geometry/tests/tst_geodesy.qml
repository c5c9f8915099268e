import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Geodesy"

    property var objects: []

    function make(source, version) {
        const object = Qt.createQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4")
                                          + "\n" + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function point(x, y, wkid) {
        return make("Point { x: " + x + "; y: " + y + "; spatialReference: SpatialReference { wkid: "
                    + (wkid || 4326) + " } }")
    }

    function failure(source, version) {
        try {
            make(source, version)
        } catch (e) {
            return e.qmlErrors[0].message
        }
        return ""
    }

    SignalSpy {
        id: errors
        target: GeometryEngine
        signalName: "errorChanged"
    }

    function test_registration_data() {
        return [
            { tag: "distance result", source: "GeodeticDistanceResult {}", version: "100.4",
              message: "The Terrik type GeodeticDistanceResult is not creatable" },
            { tag: "distance", source: "Distance {}", version: "100.4",
              message: "The Terrik type Distance is not creatable" },
            { tag: "distance before 100.3", source: "Distance {}", version: "100.2",
              message: "Distance is not a type" },
        ]
    }

    function test_registration(data) {
        compare(failure(data.source, data.version), data.message)
        verify(make("GeodesicEllipseParameters {}", "100.0") !== null)
        verify(make("GeodesicSectorParameters {}", "100.0") !== null)
    }

    function test_distanceGeodetic() {
        const metres = make("LinearUnit { linearUnitId: Enums.LinearUnitIdMeters }")
        const degrees = make("AngularUnit { angularUnitId: Enums.AngularUnitIdDegrees }")
        const result = GeometryEngine.distanceGeodetic(point(0, 0), point(1, 0), metres, degrees,
                                                       Enums.GeodeticCurveTypeGeodesic)
        compare(result.distance.toFixed(3), "111319.491")
        compare(result.azimuth1, 90)
        compare(result.distanceUnit.linearUnitId, Enums.LinearUnitIdMeters)
        verify(result.azimuthUnit !== result.azimuthUnit)
        // Along the equator the great ellipse is the geodesic; between antipodes it has no one plane.
        compare(GeometryEngine.distanceGeodetic(point(0, 0), point(1, 0), metres, degrees,
                                                Enums.GeodeticCurveTypeGreatElliptic).distance.toFixed(3), "111319.491")
        errors.clear()
        compare(GeometryEngine.distanceGeodetic(point(0, 0), point(180, 0), metres, degrees,
                                                Enums.GeodeticCurveTypeGreatElliptic), null)
        compare(errors.count, 1)
        verify(GeometryEngine.error.message.indexOf("not defined") >= 0)
    }

    function test_moveGeodetic() {
        const metres = make("LinearUnit {}")
        const degrees = make("AngularUnit { angularUnitId: Enums.AngularUnitIdDegrees }")
        const polyline = make("Polyline { json: {\"paths\": [[[0, 0], [1, 1]]], \"spatialReference\": {\"wkid\": 4326}} }")
        const moved = GeometryEngine.moveGeodetic([point(0, 0), polyline, point(10, 10)], 1000, metres, 0, degrees,
                                                  Enums.GeodeticCurveTypeGeodesic)
        compare(moved.length, 2)
        verify(moved[0].y > 0.009 && moved[0].y < 0.01)
        compare(moved[0].x, 0)
        compare(GeometryEngine.moveGeodetic(make("PointCollection {}"), 1, metres, 0, degrees, 0).length, 0)
    }

    function test_bufferGeodeticOfGeometries() {
        const metres = make("LinearUnit {}")
        const p1 = point(0, 0), p2 = point(20, 20)
        const buffers = GeometryEngine.bufferGeodeticOfGeometries([p1, p2], [0, 10], metres, 0.01,
                                                                  Enums.GeodeticCurveTypeGeodesic, false)
        compare(buffers.length, 1)
        verify(GeometryEngine.contains(buffers[0], p2))
        const area = make("AreaUnit { areaUnitId: Enums.AreaUnitIdSquareMeters }")
        const measured = GeometryEngine.areaGeodetic(buffers[0], area, Enums.GeodeticCurveTypeGeodesic)
        verify(measured < Math.PI * 100 && measured > Math.PI * 100 * 0.99)
    }

    function test_ellipseParameterSignals() {
        const parameters = make("GeodesicEllipseParameters {}")
        const spy = make("SignalSpy { signalName: \"semiAxis1LengthChanged\" }", "100.4; import QtTest 1.15")
        spy.target = parameters
        parameters.semiAxis1Length = parameters.semiAxis1Length
        compare(spy.count, 0)
        parameters.semiAxis1Length = NaN
        parameters.semiAxis1Length = NaN
        compare(spy.count, 2)
        const centers = make("SignalSpy { signalName: \"centerChanged\" }", "100.4; import QtTest 1.15")
        centers.target = parameters
        const centre = point(3, 4)
        parameters.center = centre
        parameters.center = centre
        compare(centers.count, 2)
        verify(parameters.center !== centre)
        verify(parameters.center !== parameters.center)
        compare(parameters.center.x, 3)
        // A change of the point reaches the parameters; after null, nothing does.
        centre.objectChanged()
        compare(centers.count, 3)
        compare(parameters.center.x, 3)
        parameters.center = null
        compare(centers.count, 4)
        centre.objectChanged()
        compare(centers.count, 4)
        compare(parameters.center, null)
    }

    function test_declaredChildren() {
        const parameters = make("GeodesicEllipseParameters {\n"
                                + " LinearUnit { linearUnitId: Enums.LinearUnitIdKilometers }\n"
                                + " AngularUnit { angularUnitId: Enums.AngularUnitIdDegrees }\n"
                                + " Point { x: 10; y: 50; spatialReference: SpatialReference { wkid: 4326 } }\n"
                                + " semiAxis1Length: 20; semiAxis2Length: 5; axisDirection: 45; maxPointCount: 40\n"
                                + "}")
        compare(parameters.objects.length, 3)
        compare(parameters.linearUnit.linearUnitId, Enums.LinearUnitIdKilometers)
        compare(parameters.angularUnit.angularUnitId, Enums.AngularUnitIdDegrees)
        compare(parameters.center.y, 50)
        const ellipse = GeometryEngine.ellipseGeodesic(parameters)
        compare(ellipse.geometryType, Enums.GeometryTypePolygon)
        const first = ellipse.parts.part(0).point(0)
        const metres = make("LinearUnit {}")
        const degrees = make("AngularUnit { angularUnitId: Enums.AngularUnitIdDegrees }")
        const along = GeometryEngine.distanceGeodetic(parameters.center, first, metres, degrees,
                                                      Enums.GeodeticCurveTypeGeodesic)
        verify(Math.abs(along.distance - 20000) < 1e-6)
        verify(Math.abs(along.azimuth1 - 45) < 1e-9)

        const sector = make("GeodesicSectorParameters { startDirection: 90; sectorAngle: 45 }")
        const angles = make("SignalSpy { signalName: \"sectorAngleChanged\" }", "100.4; import QtTest 1.15")
        angles.target = sector
        sector.sectorAngle = 45
        compare(angles.count, 0)
        sector.sectorAngle = 60
        compare(angles.count, 1)
    }
}
