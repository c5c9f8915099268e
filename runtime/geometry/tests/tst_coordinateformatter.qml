import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "CoordinateFormatter"

    SignalSpy {
        id: errors
        target: CoordinateFormatter
        signalName: "errorChanged"
    }

    function point(x, y) {
        return createTemporaryQmlObject("import Qelvo.TerrikRuntime 100.4\nPoint { x: " + x + "; y: " + y
                                        + "; spatialReference: SpatialReference { wkid: 4326 } }", this)
    }

    function test_versions() {
        // The singleton arrives with 100.1: under 100.0 the name means nothing.
        const under0 = createTemporaryQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\n"
                                                + "QtObject { property string f: typeof CoordinateFormatter }", this)
        compare(under0.f, "undefined")
        const under1 = createTemporaryQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.1\n"
                                                + "QtObject { property string f: typeof CoordinateFormatter }", this)
        compare(under1.f, "object")
    }

    function test_roundTrips() {
        const washington = point(-77.04, 38.89)
        compare(CoordinateFormatter.toGars(washington), "206LT26")
        const dms = CoordinateFormatter.toLatitudeLongitude(washington, 2, 1)
        compare(dms, "38 53 24.0N 077 02 24.0W")
        const a = CoordinateFormatter.fromLatitudeLongitude(dms, null)
        const b = CoordinateFormatter.fromLatitudeLongitude(dms, null)
        verify(a !== b)
        verify(Math.abs(a.y - 38.89) < 1e-9 && Math.abs(a.x + 77.04) < 1e-9)
        compare(a.spatialReference.wkid, 4326)
        const mgrs = CoordinateFormatter.toMgrs(washington, Enums.MgrsConversionModeAutomatic, 5, true)
        compare(mgrs, "18S UJ 23071 06547")
        const back = CoordinateFormatter.fromMgrs(mgrs, null, Enums.MgrsConversionModeAutomatic)
        verify(Math.abs(back.y - 38.89) < 1e-4)
        compare(CoordinateFormatter.toUtm(washington, Enums.UtmConversionModeNorthSouthIndicators, true),
                "18N 323072 4306548")
    }

    function test_unreadable() {
        errors.clear()
        const mercator = createTemporaryQmlObject("import Qelvo.TerrikRuntime 100.4\nSpatialReference { wkid: 3857 }", this)
        compare(CoordinateFormatter.fromMgrs("garbage", mercator, 0), null)
        compare(errors.count, 1)
        verify(CoordinateFormatter.error !== null)
        // The old lettering stops at the UTM zones' latitudes.
        compare(CoordinateFormatter.toMgrs(point(0, 85), Enums.MgrsConversionModeOld180InZone01, 5, false), "")
        compare(errors.count, 2)
        verify(CoordinateFormatter.error.message.indexOf("UTM zones only") >= 0)
        // Within them, rows lettered 10 on from the new lettering.
        compare(CoordinateFormatter.toMgrs(point(-97, 38), Enums.MgrsConversionModeOld180InZone01, 0, false), "14SPT")
    }
}
