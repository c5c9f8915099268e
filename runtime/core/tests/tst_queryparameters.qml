import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "QueryParameters"

    property var objects: []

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

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    // Counts every change signal of a query while a script works on it.
    function watched() {
        return make("QueryParameters { property var log: []; function note(name) { log = log.concat([name]) }
            onGeometryChanged: note('geometry'); onMaxAllowableOffsetChanged: note('maxAllowableOffset')
            onMaxFeaturesChanged: note('maxFeatures'); onObjectIdsChanged: note('objectIds')
            onObjectIdsAsIntsChanged: note('objectIdsAsInts'); onOrderByFieldsChanged: note('orderByFields')
            onOutSpatialReferenceChanged: note('outSpatialReference'); onReturnGeometryChanged: note('returnGeometry')
            onSpatialRelationshipChanged: note('spatialRelationship'); onWhereClauseChanged: note('whereClause')
            onResultOffsetChanged: note('resultOffset'); onTimeExtentChanged: note('timeExtent') }")
    }

    function test_defaults() {
        const query = make("QueryParameters {}")
        compare(query.whereClause, "")
        compare(query.maxFeatures, 0)
        compare(query.resultOffset, 0)
        compare(query.returnGeometry, true)
        compare(query.spatialRelationship, Enums.SpatialRelationshipIntersects)
        verify(isNaN(query.maxAllowableOffset))
        compare(query.objectIds, [])
        compare(query.geometry, null)
        compare(query.inSpatialReference, null)
        compare(query.outSpatialReference, null)
        compare(query.timeExtent, null)
        compare(query.orderByFields.length, 0)
    }

    function test_scalarSetters_data() {
        return [
            { tag: "whereClause", name: "whereClause", value: "POP > 10" },
            { tag: "maxFeatures", name: "maxFeatures", value: 5 },
            { tag: "resultOffset", name: "resultOffset", value: 20 },
            { tag: "returnGeometry", name: "returnGeometry", value: false },
            { tag: "spatialRelationship", name: "spatialRelationship", value: Enums.SpatialRelationshipWithin },
            { tag: "maxAllowableOffset", name: "maxAllowableOffset", value: 2.5 },
        ]
    }

    function test_scalarSetters(data) {
        const query = watched()
        query[data.name] = data.value
        compare(query[data.name], data.value)
        compare(query.log, [data.name])
        query[data.name] = data.value
        compare(query.log, [data.name], "the current value again emits nothing")
    }

    function test_maxAllowableOffsetNaNAlwaysChanges() {
        const query = watched()
        query.maxAllowableOffset = NaN
        query.maxAllowableOffset = NaN
        compare(query.log, ["maxAllowableOffset", "maxAllowableOffset"])
    }

    function test_objectIds() {
        const query = watched()
        query.objectIds = ["1", "2"]
        compare(query.log, ["objectIds", "objectIdsAsInts"])
        query.objectIds = ["1", "2"]
        compare(query.log, ["objectIds", "objectIdsAsInts"])
        compare(query.objectIdsAsInts, [1, 2])
        compare(query.error, null)
    }

    function test_objectIdTexts_data() {
        return [
            { tag: "exact past 2^53", ids: ["9007199254740993"], texts: ["9007199254740993"] },
            { tag: "negative and blanks", ids: [" -42 ", "7"], texts: ["-42", "7"] },
            { tag: "largest", ids: ["9223372036854775807"], texts: ["9223372036854775807"] },
            { tag: "not numbers are left out", ids: ["1", "abc", "", "2.5", "0x10", "2"], texts: ["1", "2"] },
            { tag: "past the 64-bit range", ids: ["9223372036854775808", "3"], texts: ["3"] },
        ]
    }

    function test_objectIdTexts(data) {
        const query = make("QueryParameters {}")
        query.objectIds = data.ids
        compare(query.objectIds, data.texts)
    }

    function test_objectIdsAsIntsWrite_data() {
        return [
            { tag: "truncated toward zero", numbers: [3.9, -3.9], texts: ["3", "-3"] },
            { tag: "2^53", numbers: [9007199254740992], texts: ["9007199254740992"] },
            { tag: "lowest", numbers: [-9223372036854775808], texts: ["-9223372036854775808"] },
            { tag: "NaN and infinities left out", numbers: [1, NaN, Infinity, -Infinity, 2], texts: ["1", "2"] },
            { tag: "out of range left out", numbers: [9223372036854775808, -1e19, 1e300, 4], texts: ["4"] },
        ]
    }

    function test_objectIdsAsIntsWrite(data) {
        const query = watched()
        query.objectIdsAsInts = data.numbers
        compare(query.objectIds, data.texts)
        compare(query.log, ["objectIds", "objectIdsAsInts"])
    }

    function test_objectIdsAsIntsOverflow_data() {
        return [
            { tag: "2^53 + 1", ids: ["1", "9007199254740993"], numbers: [1, 9007199254740992],
              error: "Overflow detected on property objectIdsAsInts with the following indices: 1." },
            { tag: "2^53", ids: ["9007199254740992", "-9007199254740992"],
              numbers: [9007199254740992, -9007199254740992], error: "" },
            { tag: "2^63 - 1 and its negative", ids: ["9223372036854775807", "5", "-9223372036854775807"],
              numbers: [9223372036854775808, 5, -9223372036854775808],
              error: "Overflow detected on property objectIdsAsInts with the following indices: 0, 2." },
            { tag: "lowest is exact", ids: ["-9223372036854775808"], numbers: [-9223372036854775808], error: "" },
        ]
    }

    function test_objectIdsAsIntsOverflow(data) {
        const query = make("QueryParameters {}")
        query.objectIds = data.ids
        const spy = createTemporaryObject(signalSpy, this, { target: query, signalName: "errorChanged" })
        compare(query.objectIdsAsInts, data.numbers)
        compare(query.objectIds, data.ids)
        if (data.error === "") {
            compare(spy.count, 0)
            compare(query.error, null)
        } else {
            compare(spy.count, 1)
            compare(query.error.message, data.error)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_declaredChildren() {
        const query = make("QueryParameters {
            Point { x: 1; y: 2; SpatialReference { wkid: 4326 } }
            SpatialReference { wkid: 3857 }
            OrderBy { fieldName: 'NAME' }
            OrderBy { fieldName: 'POP'; sortOrder: Enums.SortOrderDescending }
            TimeExtent { startTime: new Date(2020, 0, 1); endTime: new Date(2021, 0, 1) }
        }")
        compare(query.geometry.geometryType, Enums.GeometryTypePoint)
        compare(query.geometry.x, 1)
        compare(query.geometry.y, 2)
        compare(query.inSpatialReference.wkid, 4326)
        compare(query.outSpatialReference.wkid, 3857)
        compare(query.orderByFields.length, 2)
        compare(query.orderByFields[0].fieldName, "NAME")
        compare(query.orderByFields[0].sortOrder, Enums.SortOrderAscending)
        compare(query.orderByFields[1].fieldName, "POP")
        compare(query.orderByFields[1].sortOrder, Enums.SortOrderDescending)
        compare(query.timeExtent.startTime, new Date(2020, 0, 1))
        compare(query.timeExtent.endTime, new Date(2021, 0, 1))
        compare(query.objects.length, 5)
    }

    function test_orderByFieldsList() {
        const query = make("QueryParameters { orderByFields: [OrderBy { fieldName: 'A' }, OrderBy { fieldName: 'B' }] }")
        compare(query.orderByFields.length, 2)
        compare(query.orderByFields[5], undefined)
        const first = query.orderByFields[0]
        const again = query.orderByFields[0]
        verify(first !== again)
        first.fieldName = "C"
        compare(again.fieldName, "C", "elements share the core order-by")
    }

    function test_orderByFieldsSignal() {
        const query = watched()
        const field = make("OrderBy { fieldName: 'A' }")
        query.orderByFields = [field, null]
        compare(query.orderByFields.length, 1)
        compare(query.log, ["orderByFields", "orderByFields"], "clear, then one append; null is ignored")
    }

    function test_objectValuesEmitWithoutComparing() {
        const query = watched()
        const point = make("Point { x: 1; y: 1 }")
        const sr = make("SpatialReference { wkid: 4326 }")
        const extent = make("TimeExtent {}", "100.3")
        query.geometry = point
        query.geometry = point
        query.outSpatialReference = sr
        query.outSpatialReference = null
        query.timeExtent = extent
        query.timeExtent = null
        compare(query.log, ["geometry", "geometry", "outSpatialReference", "outSpatialReference", "timeExtent",
                            "timeExtent"])
        compare(query.outSpatialReference, null)
        compare(query.timeExtent, null)
        verify(query.geometry !== query.geometry)
    }

    function test_onlyTheLastValueIsFollowed_data() {
        return [
            { tag: "geometry", name: "geometry", a: "Point { x: 1; y: 1 }", b: "Point { x: 2; y: 2 }", key: "x" },
            { tag: "outSpatialReference", name: "outSpatialReference", a: "SpatialReference { wkid: 4326 }",
              b: "SpatialReference { wkid: 3857 }", key: "wkid" },
            { tag: "timeExtent", name: "timeExtent", a: "TimeExtent { startTime: new Date(2000, 1, 1) }",
              b: "TimeExtent { startTime: new Date(2010, 1, 1) }", key: "startTime" },
        ]
    }

    function test_onlyTheLastValueIsFollowed(data) {
        const query = watched()
        const a = make(data.a)
        const b = make(data.b)
        query[data.name] = a
        query[data.name] = b
        query.log = []
        a.objectChanged()
        compare(query.log, [])
        compare(query[data.name][data.key], b[data.key])
        b.objectChanged()
        compare(query.log, [data.name], "the value followed now re-applies and signals")
        query[data.name] = null
        b.objectChanged()
        compare(query.log, [data.name, data.name], "null drops the link")
    }

    function test_revisions_data() {
        return [
            { tag: "resultOffset at 100.0", version: "100.0", source: "QueryParameters { resultOffset: 5 }",
              error: "\"QueryParameters.resultOffset\" is not available in Qelvo.TerrikRuntime 100.0." },
            { tag: "resultOffset at 100.3", version: "100.3", source: "QueryParameters { resultOffset: 5 }",
              error: "" },
            { tag: "objectIdsAsInts at 100.2", version: "100.2", source: "QueryParameters { objectIdsAsInts: [1] }",
              error: "\"QueryParameters.objectIdsAsInts\" is not available in Qelvo.TerrikRuntime 100.2." },
            { tag: "orderByFieldsChanged at 100.0", version: "100.0",
              source: "QueryParameters { onOrderByFieldsChanged: {} }",
              error: "\"QueryParameters.onOrderByFieldsChanged\" is not available in Qelvo.TerrikRuntime 100.0." },
            { tag: "orderByFieldsChanged at 100.1", version: "100.1",
              source: "QueryParameters { onOrderByFieldsChanged: {} }", error: "" },
            { tag: "OrderBy at 100.0", version: "100.0", source: "OrderBy { fieldName: 'A' }", error: "" },
        ]
    }

    function test_revisions(data) {
        compare(createdOrError(data.version, data.source), data.error)
    }
}
