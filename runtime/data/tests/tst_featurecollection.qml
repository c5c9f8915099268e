import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "FeatureCollection"

    Component {
        id: pointsTable
        FeatureCollectionTable {
            title: "points"
            geometryType: Enums.GeometryTypePoint
            SpatialReference { wkid: 4326 }
            Field { name: "name"; fieldType: Enums.FieldTypeText; length: 20 }
            Field { name: "pop"; fieldType: Enums.FieldTypeInt32 }
        }
    }
    Component { id: emptyTable; FeatureCollectionTable {} }
    Component { id: hasZTable; FeatureCollectionTable { hasZ: true } }
    Component { id: collection; FeatureCollection {} }
    Component { id: point; Point { spatialReference: SpatialReference { wkid: 4326 } } }
    Component { id: parameters; QueryParameters {} }
    Component { id: renderer; SimpleRenderer {} }
    Component { id: copyTable; FeatureCollectionTable { property var source; featureSet: source } }

    function loadedPoints() {
        const table = createTemporaryObject(pointsTable, this)
        tryCompare(table, "loadStatus", Enums.LoadStatusLoaded, 10000)
        return table
    }

    function addTown(table, name, pop, x, y) {
        const where = createTemporaryObject(point, this, { x: x, y: y })
        const feature = table.createFeatureWithAttributes({ name: name, pop: pop }, where)
        table.addFeature(feature)
        tryCompare(table, "addFeatureStatus", Enums.TaskStatusCompleted, 10000)
        return feature
    }

    Component { id: signalSpy; SignalSpy {} }

    // Every feature of a loaded table as "name:pop@x,y", sorted.
    function rows(table) {
        const answer = []
        const iterator = table.iterator
        verify(iterator)
        while (iterator.hasNext) {
            const feature = iterator.next()
            const g = feature.geometry
            answer.push(feature.attributes.attributeValue("name") + ":" + feature.attributes.attributeValue("pop")
                        + "@" + (g ? g.x + "," + g.y : "none"))
        }
        return answer.sort()
    }

    function test_declaredSchemaLoads() {
        const table = loadedPoints()
        compare(table.geometryType, Enums.GeometryTypePoint)
        compare(table.spatialReference.wkid, 4326)
        compare(table.featureTableType, Enums.FeatureTableTypeFeatureCollectionTable)
        const names = []
        for (let i = 0; i < table.fields.length; ++i)
            names.push(table.fields[i].name)
        compare(names, ["fid", "geometry", "name", "pop"])

        table.geometryType = Enums.GeometryTypePolyline
        compare(table.error.message, "Cannot set geometryType property on FeatureCollectionTable after it's loaded")
        compare(table.geometryType, Enums.GeometryTypePoint)
        const field = Qt.createQmlObject("import Qelvo.TerrikRuntime 100.4\nField { name: 'late' }", this)
        table.fields = [field]
        compare(table.error.message, "Cannot set fields property on FeatureCollectionTable after it's loaded")
        compare(table.fields.length, 4)
        table.geoElements = []
        compare(table.error.message, "Cannot set geoElements property on FeatureCollectionTable after it's loaded")
        field.destroy()
    }

    function test_notLoadedByCompletion() {
        const table = createTemporaryObject(hasZTable, this)
        compare(table.loadStatus, Enums.LoadStatusNotLoaded)
        verify(table.hasZ)
        compare(table.iterator, null)
        const other = createTemporaryObject(parameters, this)
        table.featureSet = other
        compare(table.error.message, "'featureSet' does not inherit from FeatureSet.")
        compare(table.featureSet, null)
    }

    function test_titleAndRenderer() {
        const table = createTemporaryObject(emptyTable, this)
        const titles = createTemporaryObject(signalSpy, this, { target: table, signalName: "titleChanged" })
        const renderers = createTemporaryObject(signalSpy, this, { target: table, signalName: "rendererChanged" })
        table.title = "t"
        table.title = "t"
        compare(titles.count, 1)
        const simple = createTemporaryObject(renderer, this)
        table.renderer = simple
        table.renderer = simple
        compare(renderers.count, 2)
        verify(table.renderer)
    }

    function test_featuresAndFeatureSet() {
        const table = loadedPoints()
        addTown(table, "a", 5, 1, 2)
        addTown(table, "b", 7, 3, 4)
        compare(table.numberOfFeatures, "2")
        compare(rows(table), ["a:5@1,2", "b:7@3,4"])
        verify(table.iterator !== table.iterator)

        // Another table takes the first as its feature set at completion and copies its features.
        const copy = createTemporaryObject(copyTable, this, { source: table })
        tryCompare(copy, "loadStatus", Enums.LoadStatusLoaded, 10000)
        compare(rows(copy), ["a:5@1,2", "b:7@3,4"])
        compare(copy.featureSet, table)

        // Geo elements set after completion: the schema comes from the first element's table.
        const query = createTemporaryObject(parameters, this, { whereClause: "1 = 1" })
        table.queryFeatures(query)
        tryCompare(table, "queryFeaturesStatus", Enums.TaskStatusCompleted, 10000)
        const features = table.queryFeaturesResult.iterator.features
        const elements = createTemporaryObject(emptyTable, this)
        elements.geoElements = features
        compare(elements.geoElements.length, 2)
        elements.load()
        tryCompare(elements, "loadStatus", Enums.LoadStatusLoaded, 10000)
        compare(elements.geometryType, Enums.GeometryTypePoint)
        compare(rows(elements), ["a:5@1,2", "b:7@3,4"])
    }

    function test_jsonRoundTrip() {
        const table = loadedPoints()
        addTown(table, "a", 5, 1, 2)
        addTown(table, "b", 7, 3, 4)
        const first = createTemporaryObject(collection, this)
        first.tables.append(table)
        compare(first.tables.count, 1)
        const json = first.json
        compare(json.type, "featureCollection")
        compare(json.tables[0].title, "points")
        compare(json.tables[0].features.length, 2)
        json.extra = { keep: [1, 2] }
        verify(table.layerInfo === null)
        // A table's layer description comes back as its layer info and is written back.
        json.tables[0].layerDefinition = { name: "Towns layer", displayField: "name", maxRecordCount: 50 }

        const second = createTemporaryObject(collection, this)
        second.json = json
        compare(second.unknownJson.extra.keep, [1, 2])
        compare(second.tables.count, 1)
        second.load()
        tryCompare(second, "loadStatus", Enums.LoadStatusLoaded, 10000)
        const copy = second.tables.get(0)
        compare(copy.title, "points")
        compare(copy.numberOfFeatures, "2")
        compare(copy.spatialReference.wkid, 4326)
        compare(rows(copy), ["a:5@1,2", "b:7@3,4"])
        compare(second.json.extra.keep, [1, 2])
        compare(second.tables.get(0), copy)
        compare(copy.layerInfo.serviceLayerName, "Towns layer")
        compare(copy.layerInfo.displayFieldName, "name")
        compare(second.json.tables[0].layerDefinition.maxRecordCount, 50)

        // Unreadable JSON keeps the collection and its tables.
        const changed = createTemporaryObject(signalSpy, this, { target: second, signalName: "objectChanged" })
        second.json = "garbage"
        compare(second.tables.count, 1)
        compare(second.tables.get(0), copy)
        verify(second.error.message.indexOf("not a feature collection") >= 0)
        second.json = { tables: 5 }
        compare(second.tables.count, 1)
        compare(changed.count, 0)
    }

    function test_saveOneAtATime() {
        const first = createTemporaryObject(collection, this)
        const statuses = createTemporaryObject(signalSpy, this, { target: first, signalName: "saveStatusChanged" })
        first.save()
        compare(first.saveStatus, Enums.TaskStatusInProgress)
        first.save()
        compare(first.error.message,
                "There is a save operation currently in progress.Please try again after the current operation completes.")
        compare(first.saveStatus, Enums.TaskStatusInProgress)
        tryCompare(first, "saveStatus", Enums.TaskStatusErrored, 10000)
        compare(statuses.count, 2)
        verify(first.error.message.indexOf("portal") >= 0)
    }

    function test_declarations_data() {
        return [
            { tag: "FeatureCollection", source: "FeatureCollection {}", error: "" },
            { tag: "FeatureCollectionTable", source: "FeatureCollectionTable {}", error: "" },
        ]
    }

    function test_declarations(data) {
        const object = Qt.createQmlObject("import Qelvo.TerrikRuntime 100.0\n" + data.source, this)
        verify(object)
        object.destroy()
    }
}
