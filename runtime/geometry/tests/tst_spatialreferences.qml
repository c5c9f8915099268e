import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "SpatialReferences"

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

    // A declaration that notes the change signals it receives while QML completes it.
    function logged(type, body) {
        return make(type + " { property var log: []; "
                    + "function note(name) { log = log.concat([name]) } " + body + " }")
    }

    readonly property string srSignals: "onWkidChanged: note('wkid'); onWkTextChanged: note('wkText'); "
                                        + "onVerticalWkidChanged: note('verticalWkid'); onUnitChanged: note('unit'); "
                                        + "onIsPannableChanged: note('isPannable'); "
                                        + "onIsGeographicChanged: note('isGeographic'); "
                                        + "onIsProjectedChanged: note('isProjected'); "
                                        + "onBaseGeographicChanged: note('baseGeographic'); "

    function test_wkid_data() {
        return [
            { tag: "WGS 84", wkid: 4326, geographic: true, projected: false, pannable: true, unit: 9102,
              unitType: Enums.UnitTypeAngularUnit, base: 4326,
              log: ["wkid", "wkText", "unit", "isPannable", "isGeographic", "baseGeographic"] },
            { tag: "Web Mercator", wkid: 3857, geographic: false, projected: true, pannable: true, unit: 9001,
              unitType: Enums.UnitTypeLinearUnit, base: 4326,
              log: ["wkid", "wkText", "unit", "isPannable", "isProjected", "baseGeographic"] },
            { tag: "UTM zone 32N", wkid: 32632, geographic: false, projected: true, pannable: false, unit: 9001,
              unitType: Enums.UnitTypeLinearUnit, base: 4326,
              log: ["wkid", "wkText", "unit", "isProjected", "baseGeographic"] },
            { tag: "NAD27 / Texas South Central, US survey feet", wkid: 32040, geographic: false, projected: true,
              pannable: false, unit: 9003, unitType: Enums.UnitTypeLinearUnit, base: 4267,
              log: ["wkid", "wkText", "unit", "isProjected", "baseGeographic"] },
            { tag: "unknown", wkid: 999999, geographic: false, projected: false, pannable: false, unit: -1,
              base: -1, log: ["wkid"] },
        ]
    }

    function test_wkid(data) {
        const sr = logged("SpatialReference", srSignals + "wkid: " + data.wkid)
        compare(sr.log, data.log)
        compare(sr.wkid, data.wkid)
        compare(sr.isGeographic, data.geographic)
        compare(sr.isProjected, data.projected)
        compare(sr.isPannable, data.pannable)
        compare(sr.verticalWkid, -1)
        compare(sr.json, { "wkid": data.wkid })
        if (data.unit === -1) {
            compare(sr.unit, null)
            compare(sr.baseGeographic, null)
            compare(sr.wkText, "")
            return
        }
        compare(sr.unit.unitId, data.unit)
        compare(sr.unit.unitType, data.unitType)
        verify(sr.unit !== sr.unit)
        compare(sr.baseGeographic.wkid, data.base)
        verify(sr.baseGeographic !== sr.baseGeographic)
        verify(sr.baseGeographic.equals(sr.baseGeographic))
        verify(sr.wkText.indexOf("ID[\"EPSG\"," + data.wkid + "]") > 0, sr.wkText)
    }

    function test_verticalWkidInEitherOrder() {
        const first = logged("SpatialReference", srSignals + "wkid: 4326; verticalWkid: 5773")
        const second = logged("SpatialReference", srSignals + "verticalWkid: 5773; wkid: 4326")
        compare(first.verticalWkid, 5773)
        compare(second.verticalWkid, 5773)
        verify(first.equals(second))
        verify(!first.equals(make("SpatialReference { wkid: 4326 }")))
        compare(first.json, { "wkid": 4326, "verticalWkid": 5773 })
        verify(first.wkText.indexOf("COMPOUNDCRS[") === 0, first.wkText)
        compare(second.log, first.log)
        verify(first.log.indexOf("verticalWkid") > 0)
    }

    // Without a horizontal WKID the vertical one waits and is never applied.
    function test_verticalWkidAlone() {
        const sr = logged("SpatialReference", srSignals + "verticalWkid: 5773")
        compare(sr.verticalWkid, -1)
        compare(sr.wkid, -1)
        compare(sr.log, [])
    }

    function test_wkText() {
        const geographic = make("SpatialReference { wkid: 4326 }")
        const sr = make("SpatialReference { wkText: '" + geographic.wkText + "' }")
        compare(sr.wkid, 4326)
        verify(sr.equals(geographic))
        compare(sr.wkText, geographic.wkText)

        const unreadable = logged("SpatialReference", srSignals + "wkText: 'GEOGCS[nothing'")
        compare(unreadable.wkText, "GEOGCS[nothing")
        compare(unreadable.wkid, -1)
        compare(unreadable.unit, null)
        compare(unreadable.baseGeographic, null)
        verify(!unreadable.isGeographic && !unreadable.isProjected && !unreadable.isPannable)
        compare(unreadable.log, ["wkText"])
        compare(unreadable.json, { "wkText": "GEOGCS[nothing" })
    }

    function test_json_data() {
        return [
            { tag: "wkid", json: "{\"wkid\": 3857}", wkid: 3857, unknown: {} },
            { tag: "with vertical", json: "{\"wkid\": 4326, \"verticalWkid\": 5773}", wkid: 4326, vertical: 5773,
              unknown: {} },
            { tag: "unknown members", json: "{\"wkid\": 4326, \"latestWkid\": 4326}", wkid: 4326,
              unknown: { "latestWkid": 4326 } },
            { tag: "no wkid", json: "{\"latestWkid\": 4326}", wkid: -1, unknown: {} },
            { tag: "wkid as text", json: "{\"wkid\": \"4326\"}", wkid: -1, unknown: {} },
            { tag: "fractional wkid", json: "{\"wkid\": 4326.5}", wkid: -1, unknown: {} },
            { tag: "array", json: "[4326]", wkid: -1, unknown: {} },
        ]
    }

    function test_json(data) {
        const sr = make("SpatialReference { json: " + data.json + " }")
        compare(sr.wkid, data.wkid)
        compare(sr.verticalWkid, data.vertical || -1)
        compare(sr.unknownJson, data.unknown)
        compare(sr.unsupportedJson, {})
        if (data.wkid === -1)
            compare(sr.json, null)
    }

    function test_lateWritesAreRefused_data() {
        return [
            { tag: "wkid", write: function(sr) { sr.wkid = 3857 },
              message: "Cannot set wkid on a spatial reference after it is instantiated" },
            { tag: "wkText", write: function(sr) { sr.wkText = "GEOGCS[]" },
              message: "Cannot set wkText on a spatial reference after it is instantiated" },
            { tag: "json", write: function(sr) { sr.json = { "wkid": 3857 } },
              message: "Cannot change the json of a SpatialReference after it is instantiated" },
            { tag: "verticalWkid", write: function(sr) { sr.verticalWkid = 5773 }, message: "" },
        ]
    }

    function test_lateWritesAreRefused(data) {
        const sr = make("SpatialReference { wkid: 4326 }")
        const spy = createTemporaryObject(signalSpy, this, { target: sr, signalName: "errorChanged" })
        data.write(sr)
        compare(sr.wkid, 4326)
        compare(sr.verticalWkid, -1)
        compare(spy.count, data.message ? 1 : 0)
        if (data.message)
            compare(sr.error.message, data.message)
        else
            compare(sr.error, null)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_sharedSpatialReferences() {
        const a = make("SpatialReference { wkid: 3857 }")
        const b = make("SpatialReference {}")
        const wgs84 = a.createWgs84()
        verify(wgs84 === b.createWgs84())
        compare(wgs84.wkid, 4326)
        verify(a.createWebMercator() === b.createWebMercator())
        verify(a.createWebMercator().equals(a))
        wgs84.wkid = 3857
        compare(wgs84.wkid, 4326)
        compare(wgs84.error.message, "Cannot set wkid on a spatial reference after it is instantiated")
    }

    // The spatial reference a point reads is that of its declaration; the angle is PROJ's (proj -V gives
    // "Convergence : 2d17'56.43" [ 2.29900844 ]" at 12E 50N in UTM zone 32).
    function test_convergenceAngle() {
        const utm = make("SpatialReference { wkid: 32632 }")
        const point = make("Point { x: 12; y: 50; SpatialReference { wkid: 4326 } }")
        verify(Math.abs(utm.convergenceAngle(point) - 2.29900844) < 1e-6, utm.convergenceAngle(point))
        verify(isNaN(utm.convergenceAngle(null)))
        compare(utm.createWgs84().convergenceAngle(point), 0)
        verify(isNaN(make("SpatialReference { wkid: 999999 }").convergenceAngle(point)))
    }

    function test_equals() {
        const sr = make("SpatialReference { wkid: 4326 }")
        verify(!sr.equals(null))
        verify(make("SpatialReference {}").equals(make("SpatialReference {}")))
        verify(!sr.equals(make("SpatialReference {}")))
    }

    function test_linearUnits_data() {
        return [
            { tag: "default", declaration: "", id: 9001, toMeters: 1, log: ["unitId", "name", "displayName", "pluralDisplayName", "abbreviation"] },
            { tag: "feet", declaration: "linearUnitId: Enums.LinearUnitIdFeet", id: 9002, toMeters: 0.3048,
              log: ["unitId", "name", "displayName", "pluralDisplayName", "abbreviation", "linearUnitId"] },
            { tag: "inches", declaration: "linearUnitId: Enums.LinearUnitIdInches", id: 109008, toMeters: 0.0254,
              log: ["unitId", "name", "displayName", "pluralDisplayName", "abbreviation", "linearUnitId"] },
            { tag: "nautical miles by unitId", declaration: "unitId: 9030", id: 9030, toMeters: 1852,
              log: ["unitId", "name", "displayName", "pluralDisplayName", "abbreviation", "linearUnitId"] },
            { tag: "an angular ID", declaration: "unitId: 9102", id: 9102, toMeters: NaN,
              log: ["unitId", "linearUnitId"] },
        ]
    }

    function test_linearUnits(data) {
        const unit = logged("LinearUnit", "onUnitIdChanged: note('unitId'); onNameChanged: note('name'); "
                            + "onDisplayNameChanged: note('displayName'); "
                            + "onPluralDisplayNameChanged: note('pluralDisplayName'); "
                            + "onAbbreviationChanged: note('abbreviation'); "
                            + "onLinearUnitIdChanged: note('linearUnitId'); " + data.declaration)
        compare(unit.log, data.log)
        compare(unit.unitId, data.id)
        compare(unit.linearUnitId, data.id)
        compare(unit.unitType, Enums.UnitTypeLinearUnit)
        if (isNaN(data.toMeters)) {
            verify(isNaN(unit.convertToMeters(1)))
            compare(unit.name, "")
        } else {
            compare(unit.convertToMeters(1), data.toMeters)
            compare(unit.convertFromMeters(data.toMeters), 1)
        }
        unit.linearUnitId = Enums.LinearUnitIdYards
        compare(unit.unitId, data.id)
    }

    function test_unitNames() {
        const feet = make("LinearUnit { linearUnitId: Enums.LinearUnitIdFeet }")
        compare(feet.name, "foot")
        compare(feet.displayName, "Foot")
        compare(feet.pluralDisplayName, "Feet")
        compare(feet.abbreviation, "ft")
        compare(make("AreaUnit { areaUnitId: Enums.AreaUnitIdHectares }").name, "hectare")
        compare(make("AngularUnit {}").name, "radian")
    }

    function test_conversions() {
        const miles = make("LinearUnit { linearUnitId: Enums.LinearUnitIdMiles }")
        const kilometers = make("LinearUnit { linearUnitId: Enums.LinearUnitIdKilometers }")
        fuzzyCompare(miles.convertTo(kilometers, 1), 1.609344, 1e-12)
        fuzzyCompare(kilometers.convertFrom(miles, 1), 1.609344, 1e-12)
        verify(isNaN(miles.convertFrom(null, 5)))
        verify(isNaN(miles.convertTo(null, 5)))

        const degrees = make("AngularUnit { angularUnitId: Enums.AngularUnitIdDegrees }")
        fuzzyCompare(degrees.convertToRadians(180), Math.PI, 1e-12)
        fuzzyCompare(degrees.convertFromRadians(Math.PI / 2), 90, 1e-12)
        const minutes = make("AngularUnit { angularUnitId: Enums.AngularUnitIdMinutes }")
        fuzzyCompare(degrees.convertTo(minutes, 1), 60, 1e-9)
        verify(isNaN(degrees.convertFrom(null, 5)))

        const acres = make("AreaUnit { areaUnitId: Enums.AreaUnitIdAcres }")
        compare(acres.convertToSquareMeters(1), 4046.8564224)
        const squareMiles = make("AreaUnit { areaUnitId: Enums.AreaUnitIdSquareMiles }")
        fuzzyCompare(squareMiles.convertTo(acres, 1), 640, 1e-9)
        verify(isNaN(acres.convertTo(null, 5)))
    }

    function test_defaultUnitsEmitNoIdSignal_data() {
        return [
            { tag: "LinearUnit", signal: "onLinearUnitIdChanged", id: 9001 },
            { tag: "AngularUnit", signal: "onAngularUnitIdChanged", id: 9101 },
            { tag: "AreaUnit", signal: "onAreaUnitIdChanged", id: 109404 },
        ]
    }

    function test_defaultUnitsEmitNoIdSignal(data) {
        const unit = logged(data.tag, data.signal + ": note('id')")
        compare(unit.log, [])
        compare(unit.unitId, data.id)
    }
}
