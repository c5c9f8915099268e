import QtQuick 2.15
import QtPositioning 5.15
import QtTest 1.15
import Terrik.Corvala.Sql 1.0

// The Coordinate singleton as script sees it: plain lists, maps, and coordinates, rectangles and
// circles as positioning value types.
TestCase {
    name: "Coordinate"

    function test_formatLists() {
        compare(Coordinate.availableConvertFormats,
                ["universalGrid", "utm", "ups", "mgrs", "dd", "ddm", "dms", "srs"])
        compare(Coordinate.availableParseFormats, ["mgrs", "utm", "srs", "geographic", "geouri"])
    }

    function test_convert_data() {
        return [
            { tag: "utm", format: "utm", latitude: -33.9, longitude: 151.2, zone: 56, top: 0, left: 150, width: 6 },
            { tag: "Norway", format: "utm", latitude: 60, longitude: 5, zone: 32, top: 84, left: 6, width: 6 },
            { tag: "ups", format: "ups", latitude: 85, longitude: 10, zone: undefined, top: 90, left: -180, width: 360 },
        ]
    }

    function test_convert(data) {
        const r = Coordinate.convert(QtPositioning.coordinate(data.latitude, data.longitude), data.format)
        verify(r.formatValid)
        verify(r.coordinateValid)
        compare(r.coordinate.latitude, data.latitude)
        compare(r.options, {})
        const grid = r[data.format]
        compare(grid.zone, data.zone)
        compare(grid.boundingBox.topLeft.latitude, data.top)
        compare(grid.boundingBox.topLeft.longitude, data.left)
        compare(grid.boundingBox.width, data.width)
    }

    function test_convertOptions() {
        const r = Coordinate.convert(QtPositioning.coordinate(21.40979843526045, -157.91607440811049), "mgrs",
                                     { precision: 10, spaces: true })
        compare(r.mgrs.text, "04Q FJ 1234 6789")
        compare(r.mgrs.universalGrid.type, "UTM")
        verify(r.mgrs.boundingBox.height > 0)
        compare(Coordinate.convert(QtPositioning.coordinate(12.3456789, 0), "dms").dms.latitudeText,
                "12°20'44.4\"N")
    }

    function test_refusals() {
        let r = Coordinate.convert(QtPositioning.coordinate(10, 10), "usng")
        compare(r.formatValid, false)
        verify(!r.hasOwnProperty("usng"))
        r = Coordinate.convert(QtPositioning.coordinate(), "utm")
        compare(r.coordinateValid, false)
        compare(r.formatValid, false)
        verify(!r.hasOwnProperty("utm"))
    }

    function test_parse_data() {
        return [
            { tag: "mgrs", text: " mgrs: 04q fj 1234 6789 ", format: "mgrs", latitude: 21.40976 },
            { tag: "utm", text: "33S 500000 4000000", format: "utm", latitude: 36.14 },
            { tag: "dms", text: "40°26′46″N 79°58′56″W", format: "geographic", latitude: 40.44611 },
            { tag: "geo uri", text: "geo:37.786971,-122.399677;u=35", format: "geouri", latitude: 37.786971 },
            { tag: "srid", text: "SRID:32756 333568.941012 6247473.336844", format: "srs", latitude: -33.9 },
        ]
    }

    function test_parse(data) {
        const r = Coordinate.parse(data.text)
        compare(r.format, data.format)
        verify(r.coordinateValid)
        verify(r.formatValid)
        compare(r.text, data.text)
        compare(r.options.formats, ["mgrs", "utm", "srs", "geographic", "geouri"])
        fuzzyCompare(r.coordinate.latitude, data.latitude, 0.01)
    }

    function test_parseFormats() {
        let r = Coordinate.parse("12.5 45.3", { formats: ["utm", "utm", "dms"] })
        compare(r.options.formats, ["utm", "dms"])
        compare(r.formatValid, false)
        verify(!r.hasOwnProperty("format"))

        r = Coordinate.parse("12.5 45.3", { formats: "geouri" })
        compare(r.formatValid, false)
        r = Coordinate.parse("12.5 45.3", { formats: "geographic" })
        compare(r.format, "geographic")
        compare(r.coordinate.longitude, 45.3)

        r = Coordinate.parse("4QFJ1234567890", { formats: ["mgrs"], mgrs: { spaces: true } })
        compare(r.mgrs.text, "4Q FJ 12345 67890")
        compare(r.mgrs.precision, 1)
        compare(r.mgrs.universalGrid.easting, 612345)
    }
}
