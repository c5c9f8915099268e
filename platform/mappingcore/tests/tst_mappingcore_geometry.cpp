/*
 * Tests the geometry model of the core: reading and writing JSON, measures, equality, the
 * builders, and the editable point, part and segment collections. Most data tables hold geometries
 * as JSON text, which GeometryImpl::fromJson() turns into objects; results are compared as parsed
 * JSON objects, so member order and spacing do not matter. NaN marks a missing coordinate, z or m
 * throughout. Collections answer a bad index with null or -1 and ignore edits outside their range,
 * which several tests check by making such calls and then looking at the size.
 */
#include "EnvelopeBuilderImpl.h"
#include "EnvelopeImpl.h"
#include "GeometryImpl.h"
#include "ImmutablePartCollectionImpl.h"
#include "ImmutablePartImpl.h"
#include "LineSegmentImpl.h"
#include "MultipointBuilderImpl.h"
#include "MultipointImpl.h"
#include "PartCollectionImpl.h"
#include "PartImpl.h"
#include "PointBuilderImpl.h"
#include "PointCollectionImpl.h"
#include "PointImpl.h"
#include "PolygonBuilderImpl.h"
#include "PolygonImpl.h"
#include "PolylineBuilderImpl.h"
#include "PolylineImpl.h"
#include "QGVImplJsonUtility.h"
#include "SpatialReferenceImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// JSON written with single quotes, which keeps the tables readable (and moc, which misreads raw strings,
// out of trouble).
QString J(const char *json)
{
    // Replaces each single quote, so a text in these tables cannot contain an apostrophe. Double
    // quotes that are already there are left alone.
    return QString::fromLatin1(json).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// Text that is not a JSON object, including empty text, gives an empty object. The measures table
// relies on this to write "no extent" as empty text.
QJsonObject object(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

class TestMappingCoreGeometry : public QObject
{
    Q_OBJECT

private slots:
    // What the core writes reads back as the same geometry.
    void jsonRoundTrip_data()
    {
        // The type column holds the number of the GeometryType value: 1 for a point, 2 for an
        // envelope, 3 for a polyline, 4 for a polygon and 5 for a multipoint.
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("empty");

        QTest::newRow("point") << J("{'type':'point','x':1.5,'y':-2,'spatialReference':{'wkid':4326}}") << 1
                               << false;
        QTest::newRow("point z m") << J("{'type':'point','x':1,'y':2,'z':3,'m':4,'hasZ':true,'hasM':true}")
                                   << 1 << false;
        // A point whose x and y are null is readable but empty, and it has to write the nulls
        // again to match its input.
        QTest::newRow("empty point") << J("{'type':'point','x':null,'y':null}") << 1 << true;
        QTest::newRow("envelope") << J("{'type':'envelope','xMin':0,'yMin':1,'xMax':2,'yMax':3}") << 2
                                  << false;
        QTest::newRow("envelope z") << J(
            "{'type':'envelope','xMin':0,'yMin':1,'xMax':2,'yMax':3,'zMin':-1,'zMax':1,'hasZ':true}")
                                    << 2 << false;
        QTest::newRow("multipoint") << J("{'type':'multipoint','points':[[1,2],[3,4]]}") << 5 << false;
        QTest::newRow("empty multipoint") << J("{'type':'multipoint','points':[]}") << 5 << true;
        // The null z of the second position must survive as a missing value within a geometry that
        // has z.
        QTest::newRow("polyline z") << J(
            "{'type':'polyline','hasZ':true,'parts':[[[0,0,1],[1,1,null]],[[5,5,2],[6,6,3]]]}")
                                    << 3 << false;
        QTest::newRow("polygon m") << J("{'type':'polygon','hasM':true,'parts':[[[0,0,1],[1,0,2],[1,1,3]]]}")
                                   << 4 << false;
        // Members the reader does not know are kept and written back, nested ones included.
        QTest::newRow("unknown members") << J("{'type':'point','x':1,'y':2,'note':{'a':[1]}}") << 1 << false;
    }

    // Compares the first output with the input, then reads that output again and compares the
    // geometries. The second step covers equality of the models, not only of their text.
    void jsonRoundTrip()
    {
        QFETCH(QString, json);
        QFETCH(int, type);
        QFETCH(bool, empty);
        const auto geometry = GeometryImpl::fromJson(json);
        QVERIFY(geometry);
        QCOMPARE(int(geometry->geometryType()), type);
        QCOMPARE(geometry->isEmpty(), empty);
        QCOMPARE(object(geometry->toJson()), object(json));
        const auto again = GeometryImpl::fromJson(geometry->toJson());
        QVERIFY(*geometry == again);
    }

    // Each row breaks one rule of the format, and the answer is a null pointer, not a partly
    // filled geometry.
    void unreadableJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("empty text") << "";
        QTest::newRow("truncated") << J("{'type':'point','x':1");
        QTest::newRow("array") << J("[{'type':'point'}]");
        QTest::newRow("missing type") << J("{'x':1,'y':2}");
        // The type names are matched with their case, so 'Point' is not 'point'.
        QTest::newRow("type of another case") << J("{'type':'Point','x':1,'y':2}");
        QTest::newRow("type not text") << J("{'type':1}");
        // A number given as text is refused, not converted.
        QTest::newRow("x of text") << J("{'type':'point','x':'1','y':2}");
        QTest::newRow("points not an array") << J("{'type':'multipoint','points':{}}");
        // A position needs at least x and y.
        QTest::newRow("position too short") << J("{'type':'multipoint','points':[[1]]}");
        QTest::newRow("position not numbers") << J("{'type':'multipoint','points':[['a','b']]}");
        // A z that is text makes the whole geometry unreadable, unlike a null or absent z, which
        // is only missing.
        QTest::newRow("z of text") << J("{'type':'multipoint','hasZ':true,'points':[[1,2,'z']]}");
        QTest::newRow("part not an array") << J("{'type':'polyline','parts':[5]}");
        // One bad bound is enough to refuse the envelope; the other three are absent, which alone
        // would give an empty envelope.
        QTest::newRow("bound of text") << J("{'type':'envelope','xMin':'0'}");
        // JSON has no infinity: what cannot be written back is not read.
        QTest::newRow("x too large") << J("{'type':'point','x':1e400,'y':2}");
        // The overflow sits in the second position of a part, so positions are checked beyond the
        // first.
        QTest::newRow("position too large") << J("{'type':'polyline','parts':[[[0,0],[1,-1e999]]]}");
        QTest::newRow("m too large") << J("{'type':'multipoint','hasM':true,'points':[[0,0,1e999]]}");
    }

    void unreadableJson()
    {
        QFETCH(QString, json);
        QCOMPARE(GeometryImpl::fromJson(json), nullptr);
    }

    // A closed ring given with its first vertex again holds it once; z and m absent from a position are
    // missing, not zero; an unreadable spatial reference stays an unknown member.
    void jsonReading()
    {
        // Ring 1 has 4 positions and keeps 3 because the last repeats the first. Ring 2 ends with
        // the first vertex twice and drops both, keeping 2. Ring 3 is one vertex given twice and
        // keeps 1.
        const auto polygon = std::dynamic_pointer_cast<PolygonImpl>(
            GeometryImpl::fromJson(J("{'type':'polygon','parts':[[[0,0],[1,0],[1,1],[0,0]],[[0,0],[1,1],[0,0]"
                                     ",[0,0]],[[5,5],[5,5]]]}")));
        QVERIFY(polygon);
        QCOMPARE(polygon->model().parts().at(0).size(), 3);
        QCOMPARE(polygon->model().parts().at(1).size(), 2);
        QCOMPARE(polygon->model().parts().at(2).size(), 1);
        QVERIFY(*polygon == GeometryImpl::fromJson(polygon->toJson()));

        // The first position has no third number although hasZ is set, so its z is NaN, while the
        // second keeps its 5.
        const auto line
            = GeometryImpl::fromJson(J("{'type':'polyline','hasZ':true,'parts':[[[0,0],[1,1,5]]]}"));
        QVERIFY(qIsNaN(line->model().parts().at(0).at(0).z));
        QCOMPARE(line->model().parts().at(0).at(1).z, 5.0);

        // A z range needs both bounds; a lone one is not kept where JSON could not show it.
        const auto envelope = std::dynamic_pointer_cast<EnvelopeImpl>(GeometryImpl::fromJson(
            J("{'type':'envelope','xMin':0,'yMin':0,'xMax':1,'yMax':1,'zMax':2,'hasZ':true}")));
        // With only zMax given, the flag hasZ from the JSON is not taken over and the lone bound
        // is dropped, so the envelope still equals its own round trip.
        QVERIFY(!envelope->hasZ());
        QVERIFY(qIsNaN(envelope->zMax()));
        QVERIFY(*envelope == GeometryImpl::fromJson(envelope->toJson()));

        const auto point
            = GeometryImpl::fromJson(J("{'type':'point','x':1,'y':2,'spatialReference':{'wkid':'x'}}"));
        QCOMPARE(point->spatialReference(), nullptr);
        // The whole member is kept as it was read, so nothing is lost even though the point has no
        // spatial reference.
        QCOMPARE(point->unknownJson(), object(J("{'spatialReference':{'wkid':'x'}}")));
        QCOMPARE(point->unsupportedJson(), QJsonObject());
    }

    // A QJsonDocument takes an object or array at its root, so the plain values here are the cases
    // that need handling of their own.
    void jsonUtility_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("object") << QJsonValue(QJsonObject { { "a", 1 } }) << J("{'a':1}");
        QTest::newRow("array") << QJsonValue(QJsonArray { 1, "b" }) << J("[1,'b']");
        // The text comes out as a JSON string: quotes around it and a backslash before the inner
        // quote.
        QTest::newRow("text") << QJsonValue("x\"y") << "\"x\\\"y\"";
        QTest::newRow("number") << QJsonValue(2.5) << "2.5";
        QTest::newRow("null") << QJsonValue() << "null";
        // Undefined gives empty text and is thereby told apart from null.
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << "";
    }

    void jsonUtility()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(JsonUtility::toString(value), text);
    }

    void measures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QString>("extent");

        QTest::newRow("point") << J("{'type':'point','x':3,'y':4}") << 0
                               << J("{'type':'envelope','xMin':3,'yMin':4,'xMax':3,'yMax':4}");
        // A single point gives an envelope of no size, where z also becomes a range from 5 to 5.
        QTest::newRow("point z")
            << J("{'type':'point','x':3,'y':4,'z':5}") << 0
            << J("{'type':'envelope','xMin':3,'yMin':4,'xMax':3,'yMax':4,'zMin':5,'zMax':5,'hasZ':true}");
        // The bounds come from different points: x from -2 to 4 out of 1, -2, 4, and y from 0 to 8
        // out of 8, 3, 0.
        QTest::newRow("multipoint") << J("{'type':'multipoint','points':[[1,8],[-2,3],[4,0]]}") << 0
                                    << J("{'type':'envelope','xMin':-2,'yMin':0,'xMax':4,'yMax':8}");
        // The extent spans both parts: xMax 9 and yMin -9 come from the second part, xMin 0 from
        // the first.
        QTest::newRow("polyline") << J("{'type':'polyline','parts':[[[0,0],[1,1]],[[9,-9],[2,2]]]}") << 1
                                  << J("{'type':'envelope','xMin':0,'yMin':-9,'xMax':9,'yMax':2}");
        // The null m is skipped, not taken as 0, so the range runs from 1 to 7.
        QTest::newRow("polygon m")
            << J("{'type':'polygon','hasM':true,'parts':[[[0,0,1],[4,0,null],[4,3,7]]]}") << 2
            << J("{'type':'envelope','xMin':0,'yMin':0,'xMax':4,'yMax':3,'mMin':1,'mMax':7,'hasM':true}");
        QTest::newRow("envelope") << J("{'type':'envelope','xMin':0,'yMin':1,'xMax':2,'yMax':3}") << 2
                                  << J("{'type':'envelope','xMin':0,'yMin':1,'xMax':2,'yMax':3}");
        // The dimension belongs to the kind of geometry and stays 2 when there are no vertices;
        // only the extent is missing.
        QTest::newRow("empty polygon") << J("{'type':'polygon','parts':[]}") << 2 << "";
        // yMax is absent, and without one of the four bounds the envelope counts as empty.
        QTest::newRow("empty envelope") << J("{'type':'envelope','xMin':0,'yMin':0,'xMax':1}") << 2 << "";
    }

    // An extent may be null; it is turned into an empty object here so that the rows with empty
    // text can be compared the same way.
    void measures()
    {
        QFETCH(QString, json);
        QFETCH(int, dimension);
        QFETCH(QString, extent);
        const auto geometry = GeometryImpl::fromJson(json);
        QCOMPARE(geometry->dimension(), dimension);
        QCOMPARE(geometry->hasCurves(), false);
        const auto envelope = geometry->extent();
        QCOMPARE(envelope ? object(envelope->toJson()) : QJsonObject(), object(extent));
    }

    void envelopeValues()
    {
        // The corners are given in mixed order: x and y are larger in the first, z in the second.
        // Each axis is sorted by itself, giving x 0..10, y 0..5 and z 2..6. The NaN m on both
        // means no m.
        const EnvelopeImpl envelope(GeometryModel::envelope({ 10, 5, 2, qQNaN() }, { 0, 0, 6, qQNaN() }),
            SpatialReferenceImpl::wgs84());
        QCOMPARE(envelope.xMin(), 0.0);
        QCOMPARE(envelope.xMax(), 10.0);
        QCOMPARE(envelope.width(), 10.0);
        QCOMPARE(envelope.height(), 5.0);
        // From z 2 to 6, so the depth is 4 and the centre below lies at z 4.
        QCOMPARE(envelope.depth(), 4.0);
        QVERIFY(envelope.hasZ());
        QVERIFY(!envelope.hasM());
        const auto center = envelope.center();
        QCOMPARE(center->x(), 5.0);
        QCOMPARE(center->y(), 2.5);
        QCOMPARE(center->z(), 4.0);
        // An axis the envelope does not have is missing in its centre too, and does not become 0.
        QVERIFY(qIsNaN(center->m()));
        QCOMPARE(center->spatialReference(), SpatialReferenceImpl::wgs84());
        // An empty envelope has no centre and its width is NaN, so callers have to check for both.
        QCOMPARE(EnvelopeImpl().center(), nullptr);
        QVERIFY(qIsNaN(EnvelopeImpl().width()));
    }

    void equality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("equalWithin");

        const QString point = J("{'type':'point','x':1,'y':2,'spatialReference':{'wkid':4326}}");
        QTest::newRow("same") << point << point << true << 0.0 << true;
        // Off by 0.4 in x: not equal exactly, but within a tolerance of 0.5. The next row is off
        // by 0.6 and falls outside it.
        QTest::newRow("moved") << point
                               << J("{'type':'point','x':1.4,'y':2,'spatialReference':{'wkid':4326}}")
                               << false << 0.5 << true;
        QTest::newRow("moved too far")
            << point << J("{'type':'point','x':1.6,'y':2,'spatialReference':{'wkid':4326}}") << false << 0.5
            << false;
        // Tolerance applies to coordinates only. A different spatial reference, or none on one
        // side, stays a difference however large the tolerance is.
        QTest::newRow("other spatial reference")
            << point << J("{'type':'point','x':1,'y':2,'spatialReference':{'wkid':3857}}") << false << 1.0
            << false;
        QTest::newRow("no spatial reference")
            << point << J("{'type':'point','x':1,'y':2}") << false << 1.0 << false;
        // Having z 0 is not the same as having no z, even with a tolerance of 1.
        QTest::newRow("with z") << point
                                << J("{'type':'point','x':1,'y':2,'z':0,'spatialReference':{'wkid':4326}}")
                                << false << 1.0 << false;
        QTest::newRow("other kind") << J("{'type':'multipoint','points':[[1,2]]}")
                                    << J("{'type':'polyline','parts':[[[1,2]]]}") << false << 1.0 << false;
        // Both lines have the same two vertices in the same order but split differently, so parts
        // are compared and not just the run of vertices.
        QTest::newRow("other part count")
            << J("{'type':'polyline','parts':[[[1,2],[3,4]]]}")
            << J("{'type':'polyline','parts':[[[1,2]],[[3,4]]]}") << false << 1.0 << false;
    }

    // Each pair is compared in both directions, since == must not depend on which side is asked.
    // Null is equal to nothing, whatever the tolerance.
    void equality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QFETCH(double, tolerance);
        QFETCH(bool, equalWithin);
        const auto first = GeometryImpl::fromJson(a);
        const auto second = GeometryImpl::fromJson(b);
        QCOMPARE(*first == second, equal);
        QCOMPARE(*second == first, equal);
        QCOMPARE(first->equalsWithTolerance(second, tolerance), equalWithin);
        QVERIFY(!(*first == nullptr));
        QVERIFY(!first->equalsWithTolerance(nullptr, 10));
    }

    void polygonToPolyline()
    {
        // The first ring is a triangle of 3 vertices, the second has a single vertex.
        const auto polygon = std::dynamic_pointer_cast<PolygonImpl>(
            GeometryImpl::fromJson(J("{'type':'polygon','hasZ':true,'parts':[[[0,0,1],[2,0,1],[2,2,1]],[[5,5,"
                                     "0]]],'spatialReference':{'wkid':3857}}")));
        const auto polyline = polygon->toPolyline();
        // The triangle becomes an open run of 4 vertices by repeating its first one, as a line has
        // no implied closing side. The single vertex is not repeated. Z and the spatial reference
        // carry over.
        QCOMPARE(object(polyline->toJson()),
            object(J("{'type':'polyline','hasZ':true,'parts':[[[0,0,1],[2,0,1],[2,2,1],[0,0,1]],[[5,5,0]]],'"
                     "spatialReference':{'wkid':3857}}")));
        const auto rings = polygon->parts();
        QCOMPARE(rings->size(), 2);
        // A ring of 3 vertices has 3 segments, the last leading back to the start. The line made
        // from it also has 3, because its 4 vertices form an open run.
        QCOMPARE(rings->part(0)->segmentCount(), 3);
        QCOMPARE(rings->part(1)->segmentCount(), 0);
        QCOMPARE(polyline->parts()->part(0)->segmentCount(), 3);
    }

    // The smallest valid sketch of each kind, and one point short of it.
    void builders()
    {
        // A point needs both x and y. Until then toGeometry() gives null, so its result must be
        // checked before use.
        PointBuilderImpl point;
        QVERIFY(!point.isSketchValid());
        QCOMPARE(point.toGeometry(), nullptr);
        point.setX(1);
        QVERIFY(!point.isSketchValid());
        point.setY(2);
        point.setSpatialReference(SpatialReferenceImpl::wgs84());
        QVERIFY(point.isSketchValid());
        QCOMPARE(object(point.toGeometry()->toJson()),
            object(J("{'type':'point','x':1,'y':2,'spatialReference':{'wkid':4326}}")));

        EnvelopeBuilderImpl envelope;
        envelope.setXMin(0);
        envelope.setYMin(0);
        envelope.setXMax(1);
        QVERIFY(!envelope.isSketchValid());
        envelope.setYMax(1);
        // A lone zMin does not spoil the sketch, but the envelope has no z until zMax is set as
        // well; the depth is then 5 - 4 = 1.
        envelope.setZMin(4);
        QVERIFY(envelope.isSketchValid());
        QVERIFY(!envelope.hasZ());
        envelope.setZMax(5);
        QVERIFY(envelope.hasZ());
        QCOMPARE(std::dynamic_pointer_cast<EnvelopeImpl>(envelope.toGeometry())->depth(), 1.0);

        MultipointBuilderImpl multipoint;
        QVERIFY(!multipoint.isSketchValid());
        multipoint.setSpatialReference(SpatialReferenceImpl::webMercator());
        // points() gives access to the builder's own collection: the point added through it makes
        // the sketch valid and, having a z, makes the builder report z.
        multipoint.points()->addPoint(1, 2, 3);
        QVERIFY(multipoint.isSketchValid());
        QVERIFY(multipoint.hasZ());
        QCOMPARE(multipoint.points()->spatialReference(), SpatialReferenceImpl::webMercator());
        QCOMPARE(multipoint.toGeometry()->geometryType(), GeometryType::GeometryTypeMultipoint);

        PolylineBuilderImpl polyline;
        auto part = std::make_shared<PartImpl>();
        part->addPoint(0, 0);
        polyline.parts()->addPart(part);
        QVERIFY(!polyline.isSketchValid());
        // The edit goes through the collection's part and not through the one created above, since
        // addPart() stores a copy.
        polyline.parts()->part(0)->addPoint(1, 1);
        QVERIFY(polyline.isSketchValid());

        PolygonBuilderImpl polygon;
        // The polyline's part has 2 points, enough for a line but one short of a polygon. The
        // third point makes it valid.
        polygon.parts()->addPart(polyline.parts()->part(0));
        QVERIFY(!polygon.isSketchValid());
        polygon.parts()->part(0)->addPoint(1, 0);
        QVERIFY(polygon.isSketchValid());
        // The part came from a polyline, where it was open. Inside a polygon builder it is a ring,
        // so its 3 points give 3 segments.
        QVERIFY(polygon.parts()->part(0)->isRing());
        QCOMPARE(polygon.parts()->part(0)->segmentCount(), 3);
        QCOMPARE(polygon.toGeometry()->geometryType(), GeometryType::GeometryTypePolygon);
    }

    // Adding answers the new index, or -1 for a point that has no usable position. The steps build
    // on each other, so the indexes checked later depend on which earlier calls were ignored.
    void pointCollection()
    {
        PointCollectionImpl points(SpatialReferenceImpl::wgs84());
        QCOMPARE(points.addPoint(1, 2), 0);
        // A NaN x makes the point empty, so it is refused like the default-made point and the null
        // below.
        QCOMPARE(points.addPoint(qQNaN(), 2), -1);
        QCOMPARE(points.addPoint(std::make_shared<PointImpl>()), -1);
        QCOMPARE(points.addPoint(nullptr), -1);
        QCOMPARE(points.addPoint(3, 4, 5), 1);
        points.insertPoint(0, 9, 9);
        // With 3 points held, index 4 is beyond the end and -1 before the start, so both inserts
        // are ignored, as are the set and removals at 3 and -1.
        points.insertPoint(4, 9, 9);
        points.insertPoint(-1, 9, 9);
        points.setPoint(3, std::make_shared<PointImpl>(7, 7));
        points.removePoint(3);
        points.removePoint(-1);
        QCOMPARE(points.size(), 3);
        // The insert at 0 pushed the others back: the order is now (9, 9), (1, 2), (3, 4, 5).
        QCOMPARE(points.point(0)->x(), 9.0);
        QCOMPARE(points.point(2)->z(), 5.0);
        QCOMPARE(points.point(3), nullptr);
        QCOMPARE(points.point(-1), nullptr);
        QCOMPARE(points.point(1)->spatialReference(), SpatialReferenceImpl::wgs84());
        // The point searched for has no spatial reference of its own and is still found. With z 0
        // it is not, because the stored point has no z.
        QCOMPARE(points.indexOf(std::make_shared<PointImpl>(1, 2)), 1);
        QCOMPARE(points.indexOf(std::make_shared<PointImpl>(1, 2, 0)), -1);
        QCOMPARE(points.indexOf(nullptr), -1);
        // Null and the empty point are skipped without stopping the rest, so the size goes from 3
        // to 4.
        points.addPoints({ std::make_shared<PointImpl>(5, 5), nullptr, std::make_shared<PointImpl>() });
        QCOMPARE(points.size(), 4);
        points.removeAll();
        QVERIFY(points.isEmpty());
    }

    // An open run has n - 1 segments, a ring n, each with the index maps that follow.
    void partIndexes_data()
    {
        QTest::addColumn<bool>("ring");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("segments");
        // The three lists are read by position. Entry i is the answer for index i, and -1 means
        // that there is no such point or segment.
        QTest::addColumn<QList<int>>("endPointOfSegment");
        QTest::addColumn<QList<int>>("segmentEndingAtPoint");
        QTest::addColumn<QList<int>>("segmentStartingAtPoint");

        // Points 0 to 3 are joined by segments 0-1, 1-2 and 2-3. No segment ends at point 0, none
        // starts at point 3, and segment index 3 does not exist.
        QTest::newRow("open, 4 points") << false << 4 << 3 << QList<int> { 1, 2, 3, -1 }
                                        << QList<int> { -1, 0, 1, 2 } << QList<int> { 0, 1, 2, -1 };
        // The fourth segment runs from point 3 back to point 0, so segment 3 ends at point 0 and
        // no entry is -1.
        QTest::newRow("ring, 4 points") << true << 4 << 4 << QList<int> { 1, 2, 3, 0 }
                                        << QList<int> { 3, 0, 1, 2 } << QList<int> { 0, 1, 2, 3 };
        QTest::newRow("open, 1 point")
            << false << 1 << 0 << QList<int> { -1 } << QList<int> { -1 } << QList<int> { -1 };
        // One point has no segment even in a ring; it is not joined to itself.
        QTest::newRow("ring, 1 point")
            << true << 1 << 0 << QList<int> { -1 } << QList<int> { -1 } << QList<int> { -1 };
        QTest::newRow("empty") << false << 0 << 0 << QList<int> {} << QList<int> {} << QList<int> {};
    }

    void partIndexes()
    {
        QFETCH(bool, ring);
        QFETCH(int, points);
        QFETCH(int, segments);
        QFETCH(QList<int>, endPointOfSegment);
        QFETCH(QList<int>, segmentEndingAtPoint);
        QFETCH(QList<int>, segmentStartingAtPoint);

        PartImpl part(SpatialReferenceImpl::wgs84(), ring);
        // x equals the index, so the segment ends checked below can be read directly as point
        // indexes.
        for (int i = 0; i < points; ++i)
            part.addPoint(i, i * i);
        QCOMPARE(part.segmentCount(), segments);
        for (int i = 0; i < endPointOfSegment.size(); ++i) {
            QCOMPARE(part.endPointIndexFromSegmentIndex(i), endPointOfSegment.at(i));
            QCOMPARE(part.startPointIndexFromSegmentIndex(i), i < segments ? i : -1);
            QCOMPARE(part.segmentIndexFromEndPointIndex(i), segmentEndingAtPoint.at(i));
            QCOMPARE(part.segmentIndexFromStartPointIndex(i), segmentStartingAtPoint.at(i));
            // Starts at -2, a value the part never answers, so an output that was left unwritten
            // is noticed.
            int starting = -2;
            int ending = -2;
            part.segmentIndexFromPointIndex(i, &starting, &ending);
            QCOMPARE(starting, segmentStartingAtPoint.at(i));
            QCOMPARE(ending, segmentEndingAtPoint.at(i));
            const auto segment = part.segment(i);
            QCOMPARE(bool(segment), i < segments);
            if (segment) {
                QCOMPARE(segment->startPoint()->x(), double(i));
                QCOMPARE(segment->endPoint()->x(), double(endPointOfSegment.at(i)));
                QCOMPARE(segment->spatialReference(), SpatialReferenceImpl::wgs84());
            }
        }
        // Tries one index before the range, the first after it and one far beyond.
        for (int outside : { -1, points, points + 7 }) {
            QCOMPARE(part.segmentIndexFromEndPointIndex(outside), -1);
            QCOMPARE(part.segmentIndexFromStartPointIndex(outside), -1);
            // qMax() raises the index to at least the segment count, since an open part with n
            // points has fewer segments and the case -1 would otherwise not be past the end. For
            // the open part of 4 points, -1 becomes 3.
            QCOMPARE(part.endPointIndexFromSegmentIndex(qMax(outside, segments)), -1);
            QCOMPARE(part.point(outside), nullptr);
            QCOMPARE(part.segment(qMax(outside, segments)), nullptr);
        }
    }

    void partSegmentEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QList<double>>("xs");
        // The index addSegment() returns. For the edits that return nothing it is 0, the value
        // result starts with.
        QTest::addColumn<int>("answer");

        // The part holds x 0, 1, 2 (y 0) before each edit.
        QTest::newRow("add joined") << "add 2 5" << QList<double> { 0, 1, 2, 5 } << 2;
        // The new segment does not start at the last point, so both its ends are added and a
        // joining segment 2-7 arises. The added one is then number 3, whereas the joined case adds
        // one point and is number 2.
        QTest::newRow("add apart") << "add 7 8" << QList<double> { 0, 1, 2, 7, 8 } << 3;
        QTest::newRow("insert") << "insert 1 7 8" << QList<double> { 0, 7, 8, 1, 2 } << 0;
        // The index 3 equals the number of points, not of segments: the two points go in before
        // that point index, here at the end.
        QTest::newRow("insert at the end") << "insert 3 7 8" << QList<double> { 0, 1, 2, 7, 8 } << 0;
        QTest::newRow("insert outside") << "insert 4 7 8" << QList<double> { 0, 1, 2 } << 0;
        // Segment 1 runs from x 1 to x 2, so both its points are replaced and segment 0 now ends
        // at 7.
        QTest::newRow("set") << "set 1 7 8" << QList<double> { 0, 7, 8 } << 0;
        QTest::newRow("set outside") << "set 2 7 8" << QList<double> { 0, 1, 2 } << 0;
        // Removing the first segment drops its start point, removing the last drops its end point,
        // so the part gets one vertex shorter either way.
        QTest::newRow("remove first") << "remove 0" << QList<double> { 1, 2 } << 0;
        QTest::newRow("remove last") << "remove 1" << QList<double> { 0, 1 } << 0;
        QTest::newRow("remove outside") << "remove 2" << QList<double> { 0, 1, 2 } << 0;
        QTest::newRow("segment without points") << "add none" << QList<double> { 0, 1, 2 } << -1;
    }

    // Reads the edit as words: the operation, then the index for all but add, then the x of the
    // segment's two ends.
    void partSegmentEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QList<double>, xs);
        QFETCH(int, answer);

        PartImpl part(SpatialReferenceImpl::wgs84());
        for (int x = 0; x < 3; ++x)
            part.addPoint(x, 0);
        const QStringList words = edit.split(QLatin1Char(' '));
        // Makes a segment on y 0 from two words, beginning at the one given: word 1 for add, word
        // 2 where an index comes first.
        const auto segment = [&words](int first) {
            return std::make_shared<LineSegmentImpl>(
                std::make_shared<PointImpl>(words.at(first).toDouble(), 0),
                std::make_shared<PointImpl>(words.at(first + 1).toDouble(), 0), nullptr);
        };
        int result = 0;
        // Four zeros give a segment without end points, as segments() below shows, so this one
        // must be refused with -1.
        if (words.at(1) == QLatin1String("none"))
            result = part.addSegment(std::make_shared<LineSegmentImpl>(0.0, 0.0, 0.0, 0.0));
        else if (words.at(0) == QLatin1String("add"))
            result = part.addSegment(segment(1));
        else if (words.at(0) == QLatin1String("insert"))
            part.insertSegment(words.at(1).toInt(), segment(2));
        else if (words.at(0) == QLatin1String("set"))
            part.setSegment(words.at(1).toInt(), segment(2));
        else
            part.removeSegment(words.at(1).toInt());
        QCOMPARE(result, answer);
        QList<double> found;
        for (const Vertex &vertex : part.vertices())
            found.append(vertex.x);
        QCOMPARE(found, xs);
        QCOMPARE(part.addSegment(nullptr), -1);
    }

    // The collection keeps copies of the parts it is given, but part() hands out the stored part,
    // whose edits count.
    void partCollection()
    {
        PartCollectionImpl parts(SpatialReferenceImpl::wgs84());
        auto given = std::make_shared<PartImpl>();
        given->addPoint(0, 0);
        QCOMPARE(parts.addPart(given), 0);
        QCOMPARE(parts.addPart(nullptr), -1);
        QVERIFY(parts.part(0) != given);
        QCOMPARE(parts.part(0)->spatialReference(), SpatialReferenceImpl::wgs84());
        parts.part(0)->addPoint(1, 1);
        QCOMPARE(parts.part(0)->pointCount(), 2);
        QCOMPARE(given->pointCount(), 1);
        // The stored part now has two points and the given one still has one. After the same point
        // is added to it, the two match by content although they are different objects.
        QCOMPARE(parts.indexOf(given), -1);
        given->addPoint(1, 1);
        QCOMPARE(parts.indexOf(given), 0);
        // Index 5 is outside a collection of one, so insert, set and remove change nothing. The
        // insert at 0 then makes it two.
        parts.insertPart(5, given);
        parts.setPart(5, given);
        parts.removePart(5);
        parts.insertPart(0, std::make_shared<PartImpl>());
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.part(2), nullptr);
        QCOMPARE(parts.part(-1), nullptr);
        // Reaches the parts already held, not only those added later.
        parts.setSpatialReference(SpatialReferenceImpl::webMercator());
        QCOMPARE(parts.part(1)->spatialReference(), SpatialReferenceImpl::webMercator());
        // Null is skipped, so two of the three are added and the size goes from 2 to 4.
        parts.addParts({ given, nullptr, given });
        QCOMPARE(parts.size(), 4);
        parts.removeAll();
        QVERIFY(parts.isEmpty());
    }

    void segments()
    {
        // Four zeros mean a segment with no points, not one of no length at the origin. It is
        // therefore not closed either.
        const LineSegmentImpl empty(0, 0, 0, 0);
        QCOMPARE(empty.startPoint(), nullptr);
        QCOMPARE(empty.endPoint(), nullptr);
        QVERIFY(!empty.isClosed());
        const LineSegmentImpl diagonal(0, 0, 1, 1);
        QCOMPARE(diagonal.endPoint()->y(), 1.0);
        QVERIFY(!diagonal.isClosed());
        QCOMPARE(diagonal.segmentType(), Qelvo::TerrikRuntime::SegmentType::SegmentTypeLineSegment);

        const auto a = std::make_shared<PointImpl>(2, 3, SpatialReferenceImpl::wgs84());
        // One end has a spatial reference and the other none, yet they count as the same place, so
        // the segment is closed.
        const auto closed = std::make_shared<LineSegmentImpl>(a, std::make_shared<PointImpl>(2, 3), nullptr);
        QVERIFY(closed->isClosed());
        QVERIFY(*closed == std::make_shared<LineSegmentImpl>(std::make_shared<PointImpl>(2, 3), a, nullptr));
        // The spatial reference of the segment itself does count: same ends, but one has none and
        // the other has WGS 84.
        QVERIFY(!(*closed == std::make_shared<LineSegmentImpl>(a, a, SpatialReferenceImpl::wgs84())));
        // The other segment has the same ends but is a plain SegmentImpl, so the kind of segment
        // takes part in equality.
        QVERIFY(!(*closed == std::make_shared<SegmentImpl>(a, a, nullptr)));
        QVERIFY(!(*closed == nullptr));

        // The angle is in radians and 2 is the length. Pointing along -x from (1, 1), the end is
        // at (1 - 2, 1) = (-1, 1), and it takes z and the spatial reference from the start.
        const auto line = LineSegmentImpl::createLineAtAngleFromStartPoint(
            std::make_shared<PointImpl>(1, 1, 7, SpatialReferenceImpl::wgs84()), 3.14159265358979323846, 2);
        // Compared within 1e-12, because the sine of the rounded pi is not exactly 0.
        QVERIFY(qAbs(line->endPoint()->x() + 1) < 1e-12);
        QVERIFY(qAbs(line->endPoint()->y() - 1) < 1e-12);
        QCOMPARE(line->endPoint()->z(), 7.0);
        QCOMPARE(line->spatialReference(), SpatialReferenceImpl::wgs84());
        QCOMPARE(LineSegmentImpl::createLineAtAngleFromStartPoint(nullptr, 0, 1), nullptr);
        // An empty start point gives no line, just like a null one.
        QCOMPARE(
            LineSegmentImpl::createLineAtAngleFromStartPoint(std::make_shared<PointImpl>(), 0, 1), nullptr);
    }
};

QTEST_MAIN(TestMappingCoreGeometry)

#include "tst_mappingcore_geometry.moc"
