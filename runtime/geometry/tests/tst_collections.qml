import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Collections"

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

    // Notes the signals of an object, in the order they come.
    function watch(object, signalNames) {
        const log = []
        for (const name of signalNames)
            object[name].connect(function() { log.push(name) })
        return log
    }

    function point(x, y) {
        return make("Point { x: " + x + "; y: " + y + "; SpatialReference { wkid: 4326 } }")
    }

    // Point collections

    function test_pointCollectionWithoutSpatialReference() {
        const collection = make("PointCollection {}")
        const log = watch(collection, ["sizeChanged", "emptyChanged", "errorChanged"])
        compare(collection.addPointXY(1, 2), -1)
        compare(collection.size, 0)
        compare(log, ["errorChanged"])
        compare(collection.error.message, "The PointCollection doesn't have a valid SpatialReference.")
        collection.insertPointXY(0, 1, 2)
        collection.addPoints([point(1, 2)])
        collection.addPoints([])
        compare(log.length, 4)
        compare(collection.size, 0)
    }

    function test_pointCollectionAdds() {
        const collection = make("PointCollection { SpatialReference { wkid: 4326 } }")
        const log = watch(collection, ["sizeChanged", "emptyChanged", "errorChanged"])
        compare(collection.addPointXY(1, 2), 0)
        compare(log, ["sizeChanged", "emptyChanged"])
        compare(collection.addPointXYZ(3, 4, 5), 1)
        compare(log, ["sizeChanged", "emptyChanged", "sizeChanged"])
        compare(collection.point(1).z, 5)
        compare(collection.point(1).spatialReference.wkid, 4326)
        verify(collection.point(0) !== collection.point(0))
        compare(collection.indexOf(collection.point(1)), 1)
        compare(collection.addPoint(null), -1)
        compare(collection.addPointXY(NaN, 2), -1)
        compare(log.length, 3)
        compare(collection.error, null)
    }

    function test_pointCollectionBulkAdds() {
        const collection = make("PointCollection { SpatialReference { wkid: 4326 } }")
        const log = watch(collection, ["sizeChanged", "emptyChanged"])
        collection.addPoints([point(1, 2), 5, "text", null, [3, 4], point(7, 8)])
        compare(log, ["sizeChanged", "emptyChanged"])
        compare(collection.size, 2)
        compare(collection.point(0).x, 1)
        compare(collection.point(1).x, 7)

        collection.addPoints(point(9, 9))
        collection.addPoints([])
        compare(log.length, 2)

        const other = make("PointCollection { SpatialReference { wkid: 4326 } }")
        other.addPoints(collection)
        compare(other.size, 2)
        other.addPoints(make("Multipoint { json: {\"type\": \"multipoint\", \"points\": [[0, 0]]} }").points)
        compare(other.size, 3)
        other.addPoints(other)
        compare(other.size, 6)
    }

    function test_pointCollectionEditsAndRemovals() {
        const collection = make("PointCollection { SpatialReference { wkid: 4326 } }")
        collection.addPointXY(0, 0)
        collection.addPointXY(1, 1)
        const log = watch(collection, ["sizeChanged", "emptyChanged"])
        collection.setPoint(0, point(5, 5))
        compare(log, [])
        compare(collection.point(0).x, 5)
        collection.insertPointXY(1, 9, 9)
        compare(collection.point(1).x, 9)
        collection.setPoint(7, point(6, 6))
        collection.insertPointXY(-1, 6, 6)
        compare(collection.size, 3)
        compare(collection.point(3), null)
        collection.removePoint(7)
        compare(log, ["sizeChanged", "sizeChanged", "sizeChanged"])
        collection.removeAll()
        compare(log, ["sizeChanged", "sizeChanged", "sizeChanged", "sizeChanged", "emptyChanged"])
        verify(collection.empty)
    }

    function test_pointCollectionKeepsItsSpatialReference() {
        const collection = make("PointCollection { SpatialReference { wkid: 4326 } }")
        const log = watch(collection, ["spatialReferenceChanged", "errorChanged"])
        collection.spatialReference = make("SpatialReference { wkid: 3857 }")
        compare(log, ["spatialReferenceChanged"])
        collection.addPointXY(1, 2)
        collection.spatialReference = make("SpatialReference { wkid: 3857 }")
        compare(log, ["spatialReferenceChanged"])
        collection.spatialReference = make("SpatialReference { wkid: 4326 }")
        compare(log, ["spatialReferenceChanged", "errorChanged"])
        compare(collection.error.message, "Error:  The SpatialReference cannot be changed for a non-empty PointCollection")
        compare(collection.spatialReference.wkid, 3857)
        collection.spatialReference = null
        compare(collection.spatialReference.wkid, 3857)
    }

    // Declared points wait for completion, so a SpatialReference child after them still lets them in.
    function test_pointCollectionDeclared() {
        const collection = make("PointCollection { Point { x: 1; y: 2 } Point { x: 3; y: 4 } "
                                + "SpatialReference { wkid: 4326 } }")
        compare(collection.size, 2)
        compare(collection.point(1).y, 4)
        compare(collection.objects.length, 3)
        const bare = make("PointCollection { Point { x: 1; y: 2 } Point { x: 3; y: 4 } }")
        compare(bare.size, 0)
        compare(bare.error.message, "The PointCollection doesn't have a valid SpatialReference.")
    }

    // Parts

    function test_partWithoutSpatialReference() {
        const part = make("Part {}")
        const log = watch(part, ["errorChanged", "pointCountChanged"])
        compare(part.addPointXY(0, 0), -1)
        compare(part.error.message, "The Part doesn't have a valid SpatialReference.")
        part.addPoints([])
        compare(log, ["errorChanged"])
        part.addPoints([point(1, 1)])
        compare(log, ["errorChanged", "errorChanged"])
        part.removeAll()
        compare(part.pointCount, 0)
    }

    function test_partSignals() {
        const part = make("Part { SpatialReference { wkid: 4326 } }")
        const log = watch(part, ["emptyChanged", "pointCountChanged", "segmentCountChanged"])
        compare(part.addPointXY(0, 0), 0)
        compare(log, ["emptyChanged", "pointCountChanged"])
        compare(part.addPointXY(1, 0), 1)
        compare(part.addPointXY(1, 1), 2)
        compare(log, ["emptyChanged", "pointCountChanged", "pointCountChanged", "segmentCountChanged",
                      "pointCountChanged", "segmentCountChanged"])
        log.length = 0
        part.setPoint(0, point(5, 5))
        compare(log, [])
        part.removeAll()
        compare(log, ["emptyChanged", "pointCountChanged", "segmentCountChanged"])
        log.length = 0
        part.removeAll()
        compare(log, [])
    }

    function test_partReads() {
        const part = make("Part { SpatialReference { wkid: 4326 } }")
        part.addPointXY(0, 0)
        part.addPointXY(1, 0)
        part.addPointXY(1, 1)
        compare(part.pointCount, 3)
        compare(part.segmentCount, 2)
        compare(part.startPoint().x, 0)
        compare(part.endPoint().y, 1)
        verify(part.startPoint() !== part.startPoint())
        compare(part.points().size, 3)
        compare(part.segment(0).segmentType, Enums.SegmentTypeLineSegment)
        compare(part.segment(1).endPoint.y, 1)
        compare(part.segment(2), null)
        compare(part.segment(-1), null)
        compare(part.point(3), null)
        compare(part.segmentIndexFromEndPointIndex(0), -1)
        compare(part.segmentEndPointIndexFromPointIndex(2), 1)
        compare(part.segmentStartPointIndexFromPointIndex(2), -1)
        compare(part.endPointIndexFromSegmentIndex(5), -1)
    }

    // A list property passes its points in index order and keeps its children.
    function test_partAddsPointsOfAListProperty() {
        const holder = make("PointCollection { Point { x: 1; y: 1 } Point { x: 2; y: 2 } Point { x: 3; y: 3 } }")
        const part = make("Part { SpatialReference { wkid: 4326 } }")
        const log = watch(part, ["emptyChanged", "pointCountChanged", "segmentCountChanged"])
        part.addPoints(holder.objects)
        compare(log, ["emptyChanged", "pointCountChanged", "segmentCountChanged"])
        compare(part.pointCount, 3)
        compare(part.point(2).x, 3)
        compare(holder.objects.length, 3)
        compare(holder.objects[0].x, 1)
        compare(holder.objects[2].x, 3)
    }

    function test_partDeclared() {
        const before = make("Part { Point { x: 1; y: 1 } SpatialReference { wkid: 4326 } Point { x: 2; y: 2 } }")
        compare(before.pointCount, 1)
        compare(before.point(0).x, 2)
        compare(before.error.message, "The Part doesn't have a valid SpatialReference.")
        const segments = make("Part { SpatialReference { wkid: 4326 } "
                              + "LineSegment { Point { x: 0; y: 0 } Point { x: 1; y: 0 } } "
                              + "LineSegment { Point { x: 1; y: 0 } Point { x: 1; y: 1 } } }")
        compare(segments.pointCount, 3)
        compare(segments.segmentCount, 2)
    }

    function test_partKeepsItsSpatialReference() {
        const part = make("Part { SpatialReference { wkid: 4326 } }")
        part.addPointXY(1, 2)
        part.spatialReference = make("SpatialReference { wkid: 3857 }")
        compare(part.error.message, "Error:  The SpatialReference cannot be changed for a non-empty Part")
        compare(part.spatialReference.wkid, 4326)
    }

    // Part collections

    function test_partCollection() {
        const bare = make("PartCollection {}")
        compare(bare.addPart(make("Part {}")), -1)
        compare(bare.error.message, "The PartCollection doesn't have a valid SpatialReference.")
        bare.addParts([])
        compare(bare.size, 0)

        const collection = make("PartCollection { SpatialReference { wkid: 4326 } }")
        const log = watch(collection, ["sizeChanged", "emptyChanged"])
        const first = make("Part { SpatialReference { wkid: 4326 } }")
        first.addPointXY(0, 0)
        first.addPointXY(1, 1)
        compare(collection.addPart(first), 0)
        compare(log, ["sizeChanged", "emptyChanged"])
        collection.addParts([first, 3, make("Part {}")])
        compare(log, ["sizeChanged", "emptyChanged", "sizeChanged"])
        compare(collection.size, 3)
        compare(collection.addPart(null), -1)
        compare(collection.indexOf(first), 0)
        compare(collection.indexOf(null), -1)
        verify(collection.part(0) !== collection.part(0))
        compare(collection.part(3), null)

        // The collection's own part: edits through it change the collection; the part given stays apart.
        collection.part(0).addPointXY(2, 2)
        compare(collection.part(0).pointCount, 3)
        compare(first.pointCount, 2)
        log.length = 0
        collection.setPart(2, first)
        compare(log, [])
        collection.removePart(0)
        collection.removeAll()
        compare(log, ["sizeChanged", "sizeChanged", "emptyChanged"])
    }

    function test_partCollectionDeclared() {
        const collection = make("PartCollection { Part { SpatialReference { wkid: 4326 } Point { x: 0; y: 0 } } "
                                + "SpatialReference { wkid: 4326 } Part {} }")
        compare(collection.size, 2)
        compare(collection.part(0).pointCount, 1)
        compare(collection.part(1).spatialReference.wkid, 4326)
    }

    // Segments

    function test_lineSegmentSignals() {
        const segment = make("LineSegment {}")
        compare(segment.startPoint, null)
        compare(segment.endPoint, null)
        compare(segment.spatialReference, null)
        verify(!segment.closed)
        const log = watch(segment, ["objectChanged", "startPointChanged", "endPointChanged", "closedChanged"])
        const start = point(1, 1)
        segment.startPoint = start
        compare(log, ["objectChanged", "startPointChanged"])
        segment.startPoint = start
        compare(log, ["objectChanged", "startPointChanged", "objectChanged", "startPointChanged"])
        log.length = 0
        segment.endPoint = point(1, 1)
        compare(log, ["objectChanged", "endPointChanged", "closedChanged"])
        verify(segment.closed)
        log.length = 0
        segment.endPoint = null
        compare(log, [])
        segment.endPoint = point(2, 2)
        compare(log, ["objectChanged", "endPointChanged", "closedChanged"])
        verify(segment.startPoint !== segment.startPoint)
        verify(!segment.equals(null))
        verify(segment.equals(segment))
    }

    function test_segmentAddedToAPartStaysInIt() {
        const part = make("Part { SpatialReference { wkid: 4326 } }")
        const segment = make("LineSegment { Point { x: 0; y: 0 } Point { x: 4; y: 0 } }")
        compare(part.addSegment(segment), 0)
        segment.endPoint = point(9, 9)
        compare(part.pointCount, 2)
        compare(part.point(1).x, 4)
        compare(part.segment(0).segmentType, 1)
        compare(part.addSegment(make("LineSegment { Point { x: 4; y: 0 } Point { x: 4; y: 4 } }")), 1)
        compare(part.pointCount, 3)
        compare(part.addSegment(make("LineSegment {}")), -1)
        compare(part.addSegment(null), -1)
    }

    function test_createLineAtAngleFromStartPoint() {
        const segment = make("LineSegment {}")
        const line = segment.createLineAtAngleFromStartPoint(point(0, 0), Math.PI / 2, 2)
        verify(Math.abs(line.endPoint.x) < 1e-12)
        verify(Math.abs(line.endPoint.y - 2) < 1e-12)
        compare(line.spatialReference.wkid, 4326)
        compare(line.segmentType, Enums.SegmentTypeLineSegment)
        compare(segment.createLineAtAngleFromStartPoint(null, 0, 1), null)
        compare(segment.startPoint, null)
    }
}
