/*
 * Checks the geometry classes and ST_GeometryFactory: properties, members, measuring, projection,
 * and the ways in and out as binary, hexadecimal and text. Small helpers build the binary forms
 * piece by piece, so a test can state a wrong count or cut a blob at will. Blobs go through
 * ST_GeometryFactory::create(), and what comes back is mostly compared as text or by its
 * accessors. Refused input gives a null pointer, an invalid variant or NaN, and LogCapture
 * confirms the message where one is expected. It must exist before the call that logs.
 */
#include "LogCapture.h"
#include "ST_GeometryCollection.h"
#include "ST_GeometryFactory.h"
#include "ST_LineString.h"
#include "ST_MultiLineString.h"
#include "ST_MultiPoint.h"
#include "ST_MultiPolygon.h"
#include "ST_Point.h"
#include "ST_Polygon.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlTestSupport.h"

#include <QJSEngine>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

constexpr double NaN = ST_Geometry::NaN;

// Fixes the byte order to little-endian whatever the machine, matching the order byte that
// header() writes.
QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray f64(double value)
{
    // Copies the bit pattern, since the conversion to little-endian works on integers; a cast
    // would convert the value instead.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

// The five bytes that begin each geometry: order byte 1 for little-endian, then the type code. The
// codes come in two dialects. ISO adds 1000 for Z, 2000 for M and 3000 for both, while EWKB sets
// the bits 0x80000000 for Z, 0x40000000 for M and 0x20000000 for an SRID that follows the code.
QByteArray header(quint32 code)
{
    return QByteArray(1, '\1') + u32(code);
}

QByteArray doubles(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (double value : values)
        bytes += f64(value);
    return bytes;
}

QByteArray point(double x, double y)
{
    return header(1) + doubles({ x, y });
}

// Vertices with `extra` further values each (Z or M), which the readers skip.
QByteArray vertices(std::initializer_list<QPointF> list, int extra = 0)
{
    QByteArray bytes = u32(quint32(list.size()));
    int n = 0;
    for (const QPointF &vertex : list) {
        bytes += doubles({ vertex.x(), vertex.y() });
        // Each extra value differs by vertex and position, 100, 110 and so on, far from the
        // coordinates in use, so a reader that takes one for x or y shows up in the text.
        for (int i = 0; i < extra; ++i)
            bytes += f64(100 + n * 10 + i);
        ++n;
    }
    return bytes;
}

// A closed ring of five vertices with side 1. Any code other than 3 adds exactly one value per
// vertex, so it suits codes with Z or M but not with both, nor one with an SRID.
QByteArray square(double origin, quint32 code = 3)
{
    const double o = origin;
    return header(code) + u32(1)
        + vertices({ { o, o }, { o + 1, o }, { o + 1, o + 1 }, { o, o + 1 }, { o, o } }, code == 3 ? 0 : 1);
}

// Two polygons, the first with a hole, so that reading has to pass through three nested counts:
// polygons, rings and vertices.
QByteArray multipolygon()
{
    const QByteArray withHole = header(3) + u32(2)
        + vertices({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } })
        + vertices({ { 2, 2 }, { 3, 2 }, { 3, 3 }, { 2, 2 } });
    return header(6) + u32(2) + withHole + square(20);
}

// Puts the GeoPackage header before a body: "GP", version 0, flags, SRID. Bit 0 of the flags means
// little-endian, bits 1 to 3 select the envelope and bit 4 marks an empty geometry. An envelope is
// not added here; the caller puts its doubles in front of the body, to match the flags.
QByteArray geoPackage(quint8 flags, qint32 srid, const QByteArray &body)
{
    return QByteArray("GP") + char(0) + char(flags) + u32(quint32(srid)) + body;
}

// A null pointer gets a text of its own, so a refused blob shows as a readable difference instead
// of a crash.
QString wkt(const ST_GeometryPointer &geometry)
{
    return geometry ? geometry->toString() : QStringLiteral("<null>");
}

// Equality for expected values that may be NaN, which compares unequal even to itself.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

// Allows the pointer type in QVariant, which the data tables use to carry geometries. The macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ST_GeometryPointer)

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Points and the other kinds differ in what empty means. A point without x or y is empty and
    // invalid, and a missing z does not matter; lines, polygons and collections without content
    // still count as valid and not empty. Single kinds report one geometry, multi kinds the number
    // of their members.
    void kinds_data()
    {
        QTest::addColumn<QSharedPointer<ST_Geometry>>("geometry");
        QTest::addColumn<QString>("geometryType");
        QTest::addColumn<int>("dimension");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("numGeometries");
        QTest::newRow("default") << ST_GeometryPointer(new ST_Geometry) << "ST_Invalid" << -1 << false << true
                                 << 1;
        QTest::newRow("null value") << ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Null, 4326))
                                    << "ST_Null" << -1 << true << true << 1;
        QTest::newRow("empty point") << ST_GeometryPointer(new ST_Point(4326)) << "ST_Point" << 0 << false
                                     << true << 1;
        QTest::newRow("point") << ST_GeometryPointer(new ST_Point(1, 2)) << "ST_Point" << 0 << true << false
                               << 1;
        QTest::newRow("point with NaN z")
            << ST_GeometryPointer(new ST_Point(1, 2, NaN, 4)) << "ST_Point" << 0 << true << false << 1;
        QTest::newRow("point with NaN y")
            << ST_GeometryPointer(new ST_Point(1, NaN)) << "ST_Point" << 0 << false << true << 1;
        QTest::newRow("empty line") << ST_GeometryPointer(new ST_LineString(4326)) << "ST_LineString" << 1
                                    << true << false << 1;
        QTest::newRow("empty polygon")
            << ST_GeometryPointer(new ST_Polygon) << "ST_Polygon" << 2 << true << false << 1;
        QTest::newRow("empty multipoint")
            << ST_GeometryPointer(new ST_MultiPoint) << "ST_MultiPoint" << 0 << true << false << 0;
        QTest::newRow("empty multiline")
            << ST_GeometryPointer(new ST_MultiLineString) << "ST_MultiLineString" << 1 << true << false << 0;
        QTest::newRow("empty multipolygon")
            << ST_GeometryPointer(new ST_MultiPolygon) << "ST_MultiPolygon" << 2 << true << false << 0;
        QTest::newRow("empty collection") << ST_GeometryPointer(new ST_GeometryCollection)
                                          << "ST_GeometryCollection" << -1 << true << false << 0;
    }

    void kinds()
    {
        QFETCH(QSharedPointer<ST_Geometry>, geometry);
        QFETCH(QString, geometryType);
        QFETCH(int, dimension);
        QFETCH(bool, valid);
        QFETCH(bool, empty);
        QFETCH(int, numGeometries);
        QCOMPARE(geometry->geometryType(), geometryType);
        QCOMPARE(geometry->dimension(), dimension);
        QCOMPARE(geometry->isValid(), valid);
        QCOMPARE(geometry->isEmpty(), empty);
        QCOMPARE(geometry->numGeometries(), numGeometries);
        // Holds for the points built with z or m as well: the constructors store the values but do
        // not set the flags.
        QVERIFY(!geometry->is3d());
        QVERIFY(!geometry->isMeasured());

        // The extent takes over the SRID, but its bounds are NaN in every row, even for points
        // that have coordinates.
        const ST_Extent extent = geometry->extent();
        QCOMPARE(extent.srid(), geometry->srid());
        QVERIFY(std::isnan(extent.minX()) && std::isnan(extent.maxY()) && std::isnan(extent.maxM()));
        QVERIFY(!extent.rectangle().isValid());
    }

    void geometryTypeNames()
    {
        // Codes outside the known kinds are named ST_Invalid, while 1001, the ISO code of a point
        // with Z, shares the name of the plain point.
        QCOMPARE(ST_Geometry::geometryType(ST_Geometry::ST_Type(-5)), QStringLiteral("ST_Invalid"));
        QCOMPARE(ST_Geometry::geometryType(ST_Geometry::ST_MultiPolygon), QStringLiteral("ST_MultiPolygon"));
        QCOMPARE(ST_Geometry::geometryType(ST_Geometry::ST_Type(1001)), QStringLiteral("ST_Point"));
    }

    void points()
    {
        // QGeoCoordinate takes latitude first, whereas x is the longitude, so the pair changes
        // places. Such a coordinate is in WGS 84, hence SRID 4326 without being told.
        const ST_Point fromCoordinate(QGeoCoordinate(10, 20, 30));
        QCOMPARE(fromCoordinate.x(), 20.0);
        QCOMPARE(fromCoordinate.y(), 10.0);
        QCOMPARE(fromCoordinate.z(), 30.0);
        QVERIFY(std::isnan(fromCoordinate.m()));
        QCOMPARE(fromCoordinate.srid(), 4326);

        ST_Point point(1, 2, NaN, NaN, 3857);
        point.setZ(5);
        QVERIFY(!point.is3d());
        // Replaces the whole position: the SRID changes from 3857 to 4326, and the z of 5 is gone,
        // as the two-dimensional coordinate below shows.
        point.setCoordinate(QGeoCoordinate(50, 10));
        QCOMPARE(point.srid(), 4326);
        QCOMPARE(point.coordinate(), QGeoCoordinate(50, 10));
        QCOMPARE(point.coordinate().type(), QGeoCoordinate::Coordinate2D);
        QVERIFY(!ST_Point(4326).coordinate().isValid());
        // A point with no SRID, or with SRID 0, is taken as degrees already: x = 1 becomes the
        // longitude and y = 2 the latitude.
        QCOMPARE(ST_Point(1, 2, 3).coordinate(), QGeoCoordinate(2, 1, 3));
        QCOMPARE(ST_Point(1, 2, NaN, NaN, 0).coordinate(), QGeoCoordinate(2, 1));
    }

    void coordinateThroughProjection()
    {
        // Web Mercator metres have to be projected back to degrees; these figures belong to 50
        // north and 10 east. The comparison needs a tolerance because the input is rounded to six
        // decimals.
        const QGeoCoordinate fromMercator
            = ST_Point(1113194.907933, 6446275.841017, NaN, NaN, 3857).coordinate();
        QVERIFY(std::abs(fromMercator.latitude() - 50) < 1e-9);
        QVERIFY(std::abs(fromMercator.longitude() - 10) < 1e-9);

        LogCapture log;
        // An unknown SRID does not make the coordinate fail: x and y are used as degrees
        // unchanged, and a warning is all that tells the caller.
        QCOMPARE(ST_Point(3, 4, NaN, NaN, 999999).coordinate(), QGeoCoordinate(4, 3));
        QVERIFY(log.contains(
            QStringLiteral("QGeoCoordinate ST_Point::coordinate() const SRID warning: 999999 != 4326")));
    }

    void lineParts()
    {
        ST_LineString line(4326);
        QVERIFY(!line.startPoint().isValid());
        QCOMPARE(line.startPoint().srid(), 4326);
        QCOMPARE(line.endPoint().srid(), 4326);
        line.m_PointList.add(QPointF(1, 2));
        line.m_PointList.add(QPointF(3, 4));
        QCOMPARE(line.numPoints(), 2);
        QCOMPARE(line.pointN(1).x(), 3.0);
        // The numbered accessor does not hand on the line's SRID, unlike startPoint() and
        // endPoint(). Who needs it must set it on the result.
        QCOMPARE(line.pointN(1).srid(), -1);
        QCOMPARE(line.startPoint().srid(), 4326);
        QCOMPARE(line.startPoint().y(), 2.0);
        QCOMPARE(line.endPoint().x(), 3.0);
        QVERIFY(std::isnan(line.pointN(0).z()));
        // Out of range: an empty point, never a read beyond the vertices.
        QVERIFY(line.pointN(2).isEmpty());
        QVERIFY(line.pointN(-1).isEmpty());
    }

    void polygonRings()
    {
        ST_Polygon none(4326);
        QCOMPARE(none.numInteriorRing(), 0);
        QCOMPARE(none.exteriorRing().numPoints(), 0);
        QCOMPARE(none.exteriorRing().srid(), 4326);

        ST_Polygon polygon(4326);
        // Gives ring r a length of r + 4 vertices, 4, 5 and 6, so that the vertex count tells
        // which ring an accessor returned.
        for (int ring = 0; ring < 3; ++ring) {
            ST_LineString line(4326);
            for (int i = 0; i <= ring + 3; ++i)
                line.m_PointList.add(QPointF(ring, i));
            polygon.m_Rings.append(line);
        }
        QCOMPARE(polygon.numInteriorRing(), 2);
        QCOMPARE(polygon.exteriorRing().numPoints(), 4);
        // Interior rings count from 0; the exterior ring is never one of them.
        QCOMPARE(polygon.interiorRingN(0).numPoints(), 5);
        QCOMPARE(polygon.interiorRingN(1).numPoints(), 6);
        // 2 is the first index past the two holes. Out of range gives an empty line that still
        // carries the polygon's SRID.
        for (int index : { 2, -1, 100 }) {
            const ST_LineString outside = polygon.interiorRingN(index);
            QCOMPARE(outside.numPoints(), 0);
            QCOMPARE(outside.srid(), 4326);
        }
        // With the exterior ring alone left, asking for hole 0 must not return that ring.
        polygon.m_Rings.resize(1);
        QCOMPARE(polygon.numInteriorRing(), 0);
        QCOMPARE(polygon.interiorRingN(0).numPoints(), 0);
        QCOMPARE(polygon.centroid().srid(), 4326);
        QVERIFY(polygon.centroid().isEmpty());
    }

    void members()
    {
        ST_MultiPoint multipoint(4326);
        multipoint.m_Points = { ST_Point(1, 2, NaN, NaN, 4326), ST_Point(3, 4, NaN, NaN, 4326) };
        const ST_GeometryPointer second = multipoint.geometryN(1);
        QCOMPARE(wkt(second), QStringLiteral("POINT(3.000000 4.000000)"));
        QCOMPARE(second->srid(), 4326);
        QVERIFY(!multipoint.geometryN(2));
        QVERIFY(!multipoint.geometryN(-1));

        // A point is its own member, whatever the index.
        QCOMPARE(wkt(ST_Point(5, 6).geometryN(5)), QStringLiteral("POINT(5.000000 6.000000)"));

        ST_MultiLineString lines(3857);
        ST_LineString line(3857);
        line.m_PointList.add(QPointF(0, 0));
        lines.m_LineStrings = { line };
        {
            LogCapture log;
            // Fails although member 0 exists. The message names the GeoPackage format: the member
            // is passed through the binary writer, which handles points only. lineString() below
            // reaches the member directly.
            QVERIFY(!lines.geometryN(0));
            QVERIFY(log.contains(
                QStringLiteral("Not implemented: ST_Geometry::ST_LineString ST_Geometry::GeoPackage")));
        }
        QCOMPARE(lines.lineString(0).numPoints(), 1);
        QCOMPARE(lines.lineString(1).srid(), 3857);
        QCOMPARE(lines.lineString(1).numPoints(), 0);

        ST_MultiPolygon polygons(3857);
        polygons.m_Polygons = { ST_Polygon(3857) };
        QCOMPARE(polygons.polygon(0).type(), ST_Geometry::ST_Polygon);
        QCOMPARE(polygons.polygon(7).srid(), 3857);

        ST_GeometryCollection collection;
        const ST_GeometryPointer member(new ST_Point(1, 2));
        collection.m_Geometries = { member, ST_GeometryPointer(new ST_Polygon) };
        // A collection hands out the very pointer it holds, not a copy.
        QCOMPARE(collection.geometryN(0), member);
        QVERIFY(!collection.geometryN(2));
        // The dimension of a collection is the highest among its members, here 2 from the polygon
        // over 0 from the point.
        QCOMPARE(collection.dimension(), 2);
        // Copying a collection copies the pointers, so both share their members, and a change made
        // to a member through one is seen in the other.
        const ST_GeometryCollection copy = collection;
        QCOMPARE(copy.geometryN(0).data(), member.data());
    }

    void measures()
    {
        const ST_Point origin(0, 0, NaN, NaN, 4326);
        // The azimuth is in radians, clockwise from north: a point due north gives 0 and one due
        // east a quarter turn.
        QCOMPARE(origin.azimuth(ST_Point(0, 1, NaN, NaN, 4326)), 0.0);
        QCOMPARE(origin.azimuth(ST_Point(1, 0, NaN, NaN, 4326)), M_PI / 2);
        QCOMPARE(origin.distance(ST_Point(0, 0, NaN, NaN, 4326)), 0.0);
        QCOMPARE(origin.distance(QVariant::fromValue(ST_Point(1, 0, NaN, NaN, 4326))),
            origin.distance(ST_Point(1, 0, NaN, NaN, 4326)));

        LogCapture log;
        // Kinds that cannot be measured give NaN, not 0, because 0 is a valid distance and a valid
        // azimuth.
        QVERIFY(std::isnan(origin.distance(ST_LineString())));
        QVERIFY(log.contains(QStringLiteral("Not supported for: \"LINESTRING()\"")));
        QVERIFY(std::isnan(ST_LineString().azimuth(origin)));
        QVERIFY(log.contains(QStringLiteral("Not implemented for: \"POINT(0.000000 0.000000)\"")));
        QVERIFY(std::isnan(origin.distance(QVariant(QStringLiteral("POINT(1 2)")))));
        QVERIFY(log.contains(QStringLiteral("Unable to convert:")));
        // An empty point is no place to measure from: not the 0 that QGeoCoordinate gives for it.
        QVERIFY(std::isnan(origin.distance(ST_Point(4326))));
        QVERIFY(std::isnan(ST_Point(4326).azimuth(origin)));
    }

    void transforms()
    {
        const ST_Point point(10, 50, NaN, NaN, 4326);
        // The overload for an SRID returns a variant with the new point, and the point carries the
        // target SRID.
        const QVariant projected = point.transform(3857);
        QCOMPARE(projected.typeName(), "ST_Point");
        const ST_Point mercator = projected.value<ST_Point>();
        QCOMPARE(mercator.srid(), 3857);
        QCOMPARE(QString::number(mercator.x(), 'f', 6), QStringLiteral("1113194.907933"));
        QCOMPARE(QString::number(mercator.y(), 'f', 6), QStringLiteral("6446275.841017"));

        // Given as projection text, the target has no number, so the result has SRID -1 although
        // its coordinates are the same.
        const ST_GeometryPointer byText = point.transformGeometry(ST_Projection::sridData().value(3857));
        QVERIFY(byText);
        QCOMPARE(byText->srid(), -1);
        QCOMPARE(byText->x(), mercator.x());

        LogCapture log;
        QVERIFY(!ST_Polygon(4326).transform(3857).isValid());
        QVERIFY(log.contains(QStringLiteral("Not implemented for: \"POLYGON()\"")));
        // Without an SRID there is nothing to project from, so the source is refused before the
        // target is looked at. transform() and transformGeometry() word this differently, which is
        // why both are checked.
        QVERIFY(!ST_Point(1, 2).transform(3857).isValid());
        QVERIFY(log.contains(QStringLiteral("Source projection not valid")));
        QVERIFY(!point.transform(999999).isValid());
        QVERIFY(log.contains(QStringLiteral("Target projection not valid")));
        QVERIFY(!ST_Point(1, 2).transformGeometry(3857));
        QVERIFY(log.contains(QStringLiteral("Source spatial reference not valid")));
        QVERIFY(!point.transformGeometry(QStringLiteral("+proj=nonsense")));
        QVERIFY(log.contains(QStringLiteral("Target spatial reference not valid")));
    }

    // PROJ failing on a point is a failure, not the point with PROJ's leftovers.
    void failedProjection()
    {
        // Latitude 95 does not exist, so both projections are valid and the failure comes from the
        // calculation itself.
        const ST_Point beyondPole(10, 95, NaN, NaN, 4326);
        LogCapture log;
        QVERIFY(!beyondPole.transform(3857).isValid());
        // Exactly one warning is expected for the failed call.
        const QStringList warnings = log.matching(QStringLiteral("ST_Point::transform("));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QStringLiteral("|warning|")));
        QVERIFY(!beyondPole.transformGeometry(3857));

        ST_Point inPlace = beyondPole;
        // This overload works on the point it is given and reports a status, 0 for success. On
        // failure the SRID must stay, or the caller would take the point for a projected one.
        const int status
            = ST_Point::transformGeometry(ST_Projection::wgs84(), ST_ProjectionCache::get(3857), inPlace);
        QVERIFY(status != 0);
        QCOMPARE(inPlace.srid(), 4326);
    }

    void heightGoesAlongWhenFlagged()
    {
        // Only the binary reader sets the flag: a Z point from a blob.
        const ST_GeometryPointer withZ = ST_GeometryFactory::create(header(1001) + doubles({ 0, 0, 100 }));
        QVERIFY(withZ && withZ->is3d());
        withZ->setSrid(4326);
        const ST_GeometryPointer geocentric
            = withZ->transformGeometry(QStringLiteral("+proj=geocent +datum=WGS84"));
        QVERIFY(geocentric);
        // At latitude 0 and longitude 0 the geocentric x is the equatorial radius plus the height:
        // 6378137 + 100.
        QCOMPARE(qRound(geocentric->x()), 6378237);
        // The same position with z = 100, but built by the constructor, so the flag is not set and
        // the height is left out of the calculation.
        const ST_GeometryPointer flat
            = ST_Point(0, 0, 100, NaN, 4326).transformGeometry(QStringLiteral("+proj=geocent +datum=WGS84"));
        QCOMPARE(qRound(flat->x()), 6378137);
    }

    void readPoints_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("m");
        QTest::addColumn<int>("srid");
        QTest::newRow("WKB") << QByteArray::fromHex("0101000000000000000000F03F0000000000000040") << 1.0
                             << 2.0 << NaN << NaN << -1;
        QTest::newRow("ISO Z") << header(1001) + doubles({ 1, 2, 3 }) << 1.0 << 2.0 << 3.0 << NaN << -1;
        QTest::newRow("ISO M") << header(2001) + doubles({ 1, 2, 4 }) << 1.0 << 2.0 << NaN << 4.0 << -1;
        QTest::newRow("ISO ZM") << header(3001) + doubles({ 1, 2, 3, 4 }) << 1.0 << 2.0 << 3.0 << 4.0 << -1;
        QTest::newRow("EWKB with SRID")
            << QByteArray::fromHex("0101000020E6100000000000000000F03F0000000000000040") << 1.0 << 2.0 << NaN
            << NaN << 4326;
        // 0xA0000001 is the Z bit, the SRID bit and type 1. The SRID comes directly after the
        // code, before the coordinates.
        QTest::newRow("EWKB Z, SRID")
            << header(0xA0000001) + u32(3857) + doubles({ 1, 2, 3 }) << 1.0 << 2.0 << 3.0 << NaN << 3857;
        QTest::newRow("EWKB ZM, no SRID")
            << header(0xC0000001) + doubles({ 1, 2, 3, 4 }) << 1.0 << 2.0 << 3.0 << 4.0 << -1;
        QTest::newRow("GeoPackage") << geoPackage(0x01, 4326, point(1, 2)) << 1.0 << 2.0 << NaN << NaN
                                    << 4326;
        // Bits 1 to 3 of the flags give the envelope's size: 0x03 selects four doubles, 0x05 six
        // and 0x09 eight. They must be skipped to reach the body, and their values are not used.
        QTest::newRow("GeoPackage, XY envelope")
            << geoPackage(0x03, 4326, doubles({ 1, 1, 2, 2 }) + point(1, 2)) << 1.0 << 2.0 << NaN << NaN
            << 4326;
        QTest::newRow("GeoPackage, XYZ envelope")
            << geoPackage(0x05, 4326, doubles({ 1, 1, 2, 2, 3, 3 }) + header(1001) + doubles({ 1, 2, 3 }))
            << 1.0 << 2.0 << 3.0 << NaN << 4326;
        QTest::newRow("GeoPackage, XYZM envelope") << geoPackage(
            0x09, 27700, doubles({ 1, 1, 2, 2, 3, 3, 4, 4 }) + header(3001) + doubles({ 1, 2, 3, 4 }))
                                                   << 1.0 << 2.0 << 3.0 << 4.0 << 27700;
        // An SRID in the body takes precedence over the one in the GeoPackage header, which
        // applies only when the body has none.
        QTest::newRow("GeoPackage, EWKB body keeps its SRID")
            << geoPackage(0x01, 4326, header(0x20000001) + u32(3857) + doubles({ 1, 2 })) << 1.0 << 2.0 << NaN
            << NaN << 3857;
    }

    void readPoints()
    {
        QFETCH(QByteArray, blob);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(double, m);
        QFETCH(int, srid);
        const ST_GeometryPointer geometry = ST_GeometryFactory::create(blob);
        QVERIFY(geometry);
        QCOMPARE(geometry->type(), ST_Geometry::ST_Point);
        QCOMPARE(geometry->x(), x);
        QCOMPARE(geometry->y(), y);
        // z and m are often NaN here, which QCOMPARE would not accept as equal.
        QVERIFY(same(geometry->z(), z));
        QVERIFY(same(geometry->m(), m));
        QCOMPARE(geometry->srid(), srid);
        QCOMPARE(geometry->is3d(), !std::isnan(z));
        QCOMPARE(geometry->isMeasured(), !std::isnan(m));
        // Read from hexadecimal text, upper or lower case, the same.
        QJSEngine engine;
        for (const QByteArray &hex : { blob.toHex(), blob.toHex().toUpper() }) {
            const ST_GeometryPointer fromText
                = ST_GeometryFactory::create(QJSValue(QString::fromLatin1(hex)));
            QVERIFY(fromText);
            // EWKT is used because it contains the SRID as well as the coordinates.
            QCOMPARE(fromText->toString(ST_Geometry::EWKT), geometry->toString(ST_Geometry::EWKT));
        }
    }

    void writePoints_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("written");
        const QByteArray wkb = QByteArray::fromHex("0101000000000000000000F03F0000000000000040");
        QTest::newRow("WKB as WKB") << wkb << int(ST_Geometry::WKB) << wkb;
        // EWKB is written with the SRID bit even when there is no SRID, so -1 appears as FFFFFFFF.
        QTest::newRow("WKB as EWKB") << wkb << int(ST_Geometry::EWKB)
                                     << QByteArray::fromHex(
                                            "0101000020FFFFFFFF000000000000F03F0000000000000040");
        QTest::newRow("WKB as GeoPackage")
            << wkb << int(ST_Geometry::GeoPackage)
            << QByteArray::fromHex("47500001FFFFFFFF0101000000000000000000F03F0000000000000040");
        QTest::newRow("ZM as WKB") << header(3001) + doubles({ 1, 2, 3, 4 }) << int(ST_Geometry::WKB)
                                   << header(3001) + doubles({ 1, 2, 3, 4 });
        // From ISO to EWKB the marks change form: 3001 becomes the bits for Z, M and SRID plus
        // type 1, 0xE0000001.
        QTest::newRow("ZM as EWKB") << header(3001) + doubles({ 1, 2, 3, 4 }) << int(ST_Geometry::EWKB)
                                    << header(0xE0000001) + u32(0xFFFFFFFF) + doubles({ 1, 2, 3, 4 });
        // The envelope goes; version 0 and flags 1.
        QTest::newRow("GeoPackage with envelope")
            << geoPackage(0x03, 4326, doubles({ 1, 1, 2, 2 }) + point(1, 2)) << int(ST_Geometry::GeoPackage)
            << geoPackage(0x01, 4326, point(1, 2));
    }

    void writePoints()
    {
        QFETCH(QByteArray, blob);
        QFETCH(int, format);
        QFETCH(QByteArray, written);
        const ST_GeometryPointer geometry = ST_GeometryFactory::create(blob);
        QVERIFY(geometry);
        // Compared as hexadecimal so that a failure shows readable bytes.
        QCOMPARE(geometry->toBinary(ST_Geometry::BinaryFormat(format)).toHex(), written.toHex());
    }

    void onlyPointsAreWritten()
    {
        LogCapture log;
        // The other kinds can be read but not written: the result is an empty array and a critical
        // message, so callers have to check for emptiness.
        QVERIFY(ST_LineString().toBinary(ST_Geometry::WKB).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Terrik.Corvala.Sql.ST|critical|virtual QByteArray "
                                            "ST_Geometry::toBinary(BinaryFormat) const Not implemented: "
                                            "ST_Geometry::ST_LineString ST_Geometry::WKB")));
        // An empty point is still written: no empty flag.
        QCOMPARE(
            ST_Point(4326).toBinary(ST_Geometry::GeoPackage).left(8).toHex(), QByteArray("47500001e6100000"));
    }

    // The text shows x and y alone, as z and m of the vertices are skipped on reading; the two
    // flags are what remains of them. Rows with Z, M and both therefore share the text of the
    // plain form, and a wrong vertex size would spoil it.
    void readKinds_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("is3d");
        QTest::addColumn<bool>("isMeasured");
        const QString line = QStringLiteral("LINESTRING(0.000000 0.000000,1.000000 1.000000)");
        const QString ring = QStringLiteral(
            "POLYGON((5.000000 5.000000,6.000000 5.000000,6.000000 6.000000,5.000000 6.000000,"
            "5.000000 5.000000))");
        QTest::newRow("ISO line Z, as a peer writes it") << QByteArray::fromHex(
            "01EA03000002000000000000000000000000000000000000000000000000001440000000000000F0"
            "3F000000000000F03F0000000000001840") << line << true
                                                         << false;
        QTest::newRow("line") << header(2) + vertices({ { 0, 0 }, { 1, 1 } }) << line << false << false;
        QTest::newRow("line M") << header(2002) + vertices({ { 0, 0 }, { 1, 1 } }, 1) << line << false
                                << true;
        QTest::newRow("line ZM") << header(3002) + vertices({ { 0, 0 }, { 1, 1 } }, 2) << line << true
                                 << true;
        QTest::newRow("line, EWKB Z")
            << header(0x80000002) + vertices({ { 0, 0 }, { 1, 1 } }, 1) << line << true << false;
        QTest::newRow("line, EWKB M, SRID")
            << header(0x60000002) + u32(4326) + vertices({ { 0, 0 }, { 1, 1 } }, 1) << line << false << true;
        QTest::newRow("line, EWKB ZM")
            << header(0xC0000002) + vertices({ { 0, 0 }, { 1, 1 } }, 2) << line << true << true;
        QTest::newRow("polygon") << square(5) << ring << false << false;
        QTest::newRow("polygon Z") << square(5, 1003) << ring << true << false;
        QTest::newRow("polygon M") << square(5, 2003) << ring << false << true;
        QTest::newRow("polygon, EWKB Z") << square(5, 0x80000003) << ring << true << false;
        QTest::newRow("multipoint") << header(4) + u32(2) + point(1, 2) + point(3, 4)
                                    << "MULTIPOINT((1.000000 2.000000),(3.000000 4.000000))" << false
                                    << false;
        QTest::newRow("multiline Z") << header(1005) + u32(2) + header(1002)
                + vertices({ { 0, 0 }, { 1, 1 } }, 1) + header(1002)
                + vertices({ { 2, 2 } },
                    1) << "MULTILINESTRING((0.000000 0.000000,1.000000 1.000000),(2.000000 2.000000))"
                                     << true << false;
        QTest::newRow("multipolygon")
            << multipolygon()
            << "MULTIPOLYGON(((0.000000 0.000000,10.000000 0.000000,10.000000 10.000000,"
               "0.000000 10.000000,0.000000 0.000000),(2.000000 2.000000,3.000000 "
               "2.000000,3.000000 3.000000,2.000000 2.000000)),((20.000000 20.000000,"
               "21.000000 20.000000,21.000000 21.000000,20.000000 21.000000,20.000000 "
               "20.000000)))"
            << false << false;
        QTest::newRow("empty line") << header(2) + u32(0) << "LINESTRING()" << false << false;
        // Type 8 is no supported kind, yet the collection is not refused: the member stays in its
        // place as an invalid geometry.
        QTest::newRow("collection with an unsupported member")
            << header(7) + u32(2) + point(1, 2) + header(8) + doubles({ 0, 0 })
            << "GEOMETRYCOLLECTION(POINT(1.000000 2.000000),Not implemented type:-1 (0))" << false << false;
        QTest::newRow("null value") << header(0) << "Not implemented type:0 (0)" << false << false;
    }

    void readKinds()
    {
        QFETCH(QByteArray, blob);
        QFETCH(QString, text);
        QFETCH(bool, is3d);
        QFETCH(bool, isMeasured);
        const ST_GeometryPointer geometry = ST_GeometryFactory::create(blob);
        // Has to come before the accessors below: a null pointer turns into "<null>", which no row
        // expects, and the failed comparison ends the function.
        QCOMPARE(wkt(geometry), text);
        QCOMPARE(geometry->is3d(), is3d);
        QCOMPARE(geometry->isMeasured(), isMeasured);
        // The same blob inside a GeoPackage envelope reads the same.
        QCOMPARE(
            wkt(ST_GeometryFactory::create(geoPackage(0x03, 4326, doubles({ 0, 1, 0, 1 }) + blob))), text);
    }

    void membersKeepTheirSrid()
    {
        // The SRID of the outer geometry is a default for its members. The first has its own,
        // 3857, and keeps it; the second has none and takes 4326.
        const QByteArray blob = header(0x20000004) + u32(4326) + u32(2) + header(0x20000001) + u32(3857)
            + doubles({ 1, 2 }) + point(3, 4);
        const ST_GeometryPointer geometry = ST_GeometryFactory::create(blob);
        QVERIFY(geometry);
        QCOMPARE(geometry->srid(), 4326);
        QCOMPARE(geometry->geometryN(0)->srid(), 3857);
        QCOMPARE(geometry->geometryN(1)->srid(), 4326);

        const ST_GeometryPointer collection
            = ST_GeometryFactory::create(header(7) + u32(2) + point(1, 2) + header(8) + doubles({ 0, 0 }));
        QCOMPARE(collection->numGeometries(), 2);
        QCOMPARE(collection->geometryN(1)->type(), ST_Geometry::ST_Invalid);
        // Flags 0x11 are little-endian plus the empty mark. With it a missing body is accepted and
        // gives a null geometry that keeps the header's SRID.
        const ST_GeometryPointer empty = ST_GeometryFactory::create(geoPackage(0x11, 4326, QByteArray()));
        QCOMPARE(empty->type(), ST_Geometry::ST_Null);
        QCOMPARE(empty->srid(), 4326);
    }

    // Each row must be refused. An empty message means that no log text is checked for it, not
    // that nothing is logged.
    void rejectedBlobs_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("three bytes") << QByteArray::fromHex("010100") << QString();
        // Big-endian blobs are not read. The type 00 00 00 01 taken as little-endian gives
        // 0x01000000, the 16777216 of the message.
        QTest::newRow("XDR point") << QByteArray::fromHex("00000000013FF00000000000004000000000000000")
                                   << "Unsupported wkbType: 16777216";
        QTest::newRow("byte order 2")
            << QByteArray::fromHex("0201000000") + doubles({ 1, 2 }) << "invalid byteOrder:";
        QTest::newRow("type 8") << header(8) + doubles({ 1, 2 }) << "Unsupported wkbType: 8";
        QTest::newRow("type 4000") << header(4001) + doubles({ 1, 2 }) << "Unsupported wkbType: 4001";
        QTest::newRow("point cut short") << header(1) + f64(1) << QString();
        QTest::newRow("Z point without z") << header(1001) + doubles({ 1, 2 }) << QString();
        QTest::newRow("EWKB SRID cut short") << header(0x20000001) + QByteArray(2, '\0') << QString();
        QTest::newRow("line, more vertices than held")
            << header(2) + u32(3) + doubles({ 0, 0, 1, 1 }) << QString();
        // Two vertices with Z need 2 x 24 = 48 bytes, while 32 are there; a check that counted 16
        // bytes per vertex would let this pass.
        QTest::newRow("line Z, vertices of 2D")
            << header(1002) + vertices({ { 0, 0 }, { 1, 1 } }) << QString();
        // At 16 bytes a vertex this count goes far beyond 32 bits, so a size worked out in 32 bits
        // would wrap round. The next row has the top bit set and becomes -1 if read as signed.
        QTest::newRow("line, huge count") << header(2) + u32(0x7FFFFFFF) + doubles({ 0, 0 }) << QString();
        QTest::newRow("line, negative count") << header(2) + u32(0xFFFFFFFF) + doubles({ 0, 0 }) << QString();
        QTest::newRow("line, no count") << header(2) + QByteArray(3, '\0') << QString();
        // Each ring needs at least the four bytes of its own count, and 0x40000000 x 4 is 2 to the
        // 32nd, which is 0 in 32 bits.
        QTest::newRow("polygon, huge ring count") << header(3) + u32(0x40000000) + u32(0) << QString();
        QTest::newRow("polygon, negative ring count") << header(3) + u32(0x80000000) + u32(0) << QString();
        QTest::newRow("multipoint, more members than held")
            << header(4) + u32(3) + point(1, 2) + point(3, 4) << QString();
        QTest::newRow("multipoint, negative count") << header(4) + u32(0xFFFFFFF0) + point(1, 2) << QString();
        QTest::newRow("collection, huge count") << header(7) + u32(0x7FFFFFFF) + point(1, 2) << QString();
        QTest::newRow("collection, member cut short")
            << header(7) + u32(1) + header(2) + u32(9) + doubles({ 1, 2 }) << QString();
        // One byte less than the fixed header of 8 bytes, so the SRID is incomplete.
        QTest::newRow("GeoPackage of 7 bytes") << QByteArray("GP\0\1\xE6\x10\0", 7) << QString();
        QTest::newRow("GeoPackage signature only") << QByteArray("GP") << QString();
        // The codes 5 to 7 stand for no envelope, so the start of the body is unknown. The 72
        // bytes of filling make sure that the code is the reason for refusal and not a lack of
        // data.
        QTest::newRow("GeoPackage, envelope 5")
            << geoPackage(0x0B, 4326, QByteArray(72, '\0') + point(1, 2)) << QString();
        QTest::newRow("GeoPackage, envelope 6")
            << geoPackage(0x0D, 4326, QByteArray(72, '\0') + point(1, 2)) << QString();
        QTest::newRow("GeoPackage, envelope 7")
            << geoPackage(0x0F, 4326, QByteArray(72, '\0') + point(1, 2)) << QString();
        QTest::newRow("GeoPackage, envelope cut short")
            << geoPackage(0x09, 4326, doubles({ 1, 2, 3 })) << QString();
        QTest::newRow("GeoPackage, body of no kind")
            << geoPackage(0x01, 4326, header(9) + doubles({ 1, 2 })) << "Unsupported wkbType: 9";
        QTest::newRow("GeoPackage, XDR body")
            << geoPackage(0x00, 4326, QByteArray::fromHex("00000000013FF00000000000004000000000000000"))
            << "Unsupported wkbType: 16777216";
    }

    void rejectedBlobs()
    {
        QFETCH(QByteArray, blob);
        QFETCH(QString, message);
        LogCapture log;
        QVERIFY(!ST_GeometryFactory::create(blob));
        // The hexadecimal route has to refuse the same blobs as the binary one.
        QVERIFY(!ST_GeometryFactory::create(QJSValue(QString::fromLatin1(blob.toHex()))));
        if (!message.isEmpty())
            QVERIFY2(log.contains(message), qPrintable(log.lines().join('\n')));
    }

    // Every cut of a valid blob is refused, never read past its end.
    void truncatedBlobs()
    {
        const QByteArray full = multipolygon();
        // Shows first that the whole blob is good; otherwise the refusals below would prove
        // nothing.
        QVERIFY(ST_GeometryFactory::create(full));
        for (int size = 0; size < full.size(); ++size) {
            // A copy of exactly that size, so that a read beyond it is a fault under AddressSanitizer.
            const QByteArray cut(full.constData(), size);
            QVERIFY2(!ST_GeometryFactory::create(cut), qPrintable(QString::number(size)));
            // The cut body must also be refused behind a complete GeoPackage header. At size 0
            // this is a missing body without the empty mark, which is refused, unlike with flags
            // 0x11.
            QVERIFY(!ST_GeometryFactory::create(geoPackage(0x01, 4326, cut)));
        }
    }

    void deepCollectionsAreRefused()
    {
        // Each level adds nine bytes, a collection header and a member count of 1, around one
        // point. A small blob can thus claim great depth: 100000 levels take 900021 bytes, and a
        // reader that calls itself for each level would run out of stack without a limit.
        const auto nested = [](int depth) { return (header(7) + u32(1)).repeated(depth) + point(1, 2); };
        // Moderate nesting is still read, and the dimension 0 of the innermost point comes up
        // through all eight levels.
        QCOMPARE(ST_GeometryFactory::create(nested(8))->dimension(), 0);
        QVERIFY(!ST_GeometryFactory::create(nested(100000)));
    }

    void writeText_data()
    {
        QTest::addColumn<QSharedPointer<ST_Geometry>>("geometry");
        QTest::addColumn<QString>("wktText");
        QTest::addColumn<QString>("ewktText");

        QTest::newRow("point") << ST_GeometryPointer(new ST_Point(1, 2, NaN, NaN, 4326))
                               << "POINT(1.000000 2.000000)"
                               << "SRID=4326;POINT(1.000000 2.000000)";
        QTest::newRow("point ZM") << ST_GeometryPointer(new ST_Point(1, 2, 3, 4))
                                  << "POINT(1.000000 2.000000 3.000000 4.000000)"
                                  << "SRID=-1;POINT(1.000000 2.000000 3.000000 4.000000)";
        // The text lists whichever of z and m is present without saying which, so an m without z
        // stands in third place.
        QTest::newRow("point M, no Z")
            << ST_GeometryPointer(new ST_Point(1, 2, NaN, 4)) << "POINT(1.000000 2.000000 4.000000)"
            << "SRID=-1;POINT(1.000000 2.000000 4.000000)";
        QTest::newRow("negative and empty")
            << ST_GeometryPointer(new ST_Point(-0.5, NaN)) << "POINT(-0.500000 nan)"
            << "SRID=-1;POINT(-0.500000 nan)";
        QTest::newRow("infinite") << ST_GeometryPointer(new ST_Point(qInf(), -qInf())) << "POINT(inf -inf)"
                                  << "SRID=-1;POINT(inf -inf)";
        QTest::newRow("empty line") << ST_GeometryPointer(new ST_LineString) << "LINESTRING()"
                                    << "SRID=-1;LINESTRING()";
        // The number in brackets follows the text format, 0 for the default and 1 for EWKT. Kinds
        // without a text form get no SRID prefix.
        QTest::newRow("null value") << ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Null))
                                    << "Not implemented type:0 (0)"
                                    << "Not implemented type:0 (1)";
        QTest::newRow("invalid value") << ST_GeometryPointer(new ST_Geometry) << "Not implemented type:-1 (0)"
                                       << "Not implemented type:-1 (1)";

        auto polygon = QSharedPointer<ST_Polygon>::create(3857);
        for (int ring = 0; ring < 2; ++ring) {
            // The rings have no SRID of their own, and the text shows the polygon's alone.
            ST_LineString line;
            line.m_PointList.add(QPointF(ring, ring));
            line.m_PointList.add(QPointF(ring + 1, ring));
            polygon->m_Rings.append(line);
        }
        QTest::newRow("polygon with a hole")
            << ST_GeometryPointer(polygon)
            << "POLYGON((0.000000 0.000000,1.000000 0.000000),(1.000000 1.000000,2.000000 1.000000))"
            << "SRID=3857;POLYGON((0.000000 0.000000,1.000000 0.000000),(1.000000 1.000000,2.000000 "
               "1.000000))";

        auto multipoint = QSharedPointer<ST_MultiPoint>::create(4326);
        multipoint->m_Points = { ST_Point(1, 2, NaN, NaN, 4326), ST_Point(3, 4, NaN, NaN, 4326) };
        QTest::newRow("multipoint") << ST_GeometryPointer(multipoint)
                                    << "MULTIPOINT((1.000000 2.000000),(3.000000 4.000000))"
                                    << "SRID=4326;MULTIPOINT((1.000000 2.000000),(3.000000 4.000000))";

        auto collection = QSharedPointer<ST_GeometryCollection>::create(4326);
        collection->m_Geometries = { ST_GeometryPointer(new ST_Point(1, 2, NaN, NaN, 4326)) };
        // In EWKT the members of a collection carry their own prefix, as each is written like a
        // geometry of its own; the points of a multipoint are not.
        QTest::newRow("collection") << ST_GeometryPointer(collection)
                                    << "GEOMETRYCOLLECTION(POINT(1.000000 2.000000))"
                                    << "SRID=4326;GEOMETRYCOLLECTION(SRID=4326;POINT(1.000000 2.000000))";
        QTest::newRow("empty collection")
            << ST_GeometryPointer(new ST_GeometryCollection) << "GEOMETRYCOLLECTION()"
            << "SRID=-1;GEOMETRYCOLLECTION()";
    }

    void writeText()
    {
        QFETCH(QSharedPointer<ST_Geometry>, geometry);
        QFETCH(QString, wktText);
        QFETCH(QString, ewktText);
        QCOMPARE(geometry->toString(), wktText);
        QCOMPARE(geometry->toString(ST_Geometry::EWKT), ewktText);
        QString shown;
        // Debug output puts the default text in quotes, without the SRID.
        QDebug(&shown) << "before" << geometry << "after";
        QCOMPARE(shown.trimmed(), QStringLiteral("before \"%1\" after").arg(wktText));
    }

    void textIsLocaleNeutral()
    {
        // German writes a decimal comma, which would break the text form. The default locale
        // applies to the whole process, so it is set back before the comparison: a failing check
        // leaves the function at once and would hand the German setting to the tests that follow.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German));
        const QString text = ST_Point(1234.5, -0.25).toString();
        QLocale::setDefault(previous);
        QCOMPARE(text, QStringLiteral("POINT(1234.500000 -0.250000)"));
    }

    void nullPointerInDebug()
    {
        QString shown;
        QDebug(&shown) << ST_GeometryPointer();
        QCOMPARE(shown.trimmed(), QStringLiteral("<NullGeometry>"));
    }

    void parsePoints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("m");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "POINT(1 2)" << true << 1.0 << 2.0 << NaN << NaN << QString();
        QTest::newRow("blanks") << " POINT (1   2) " << true << 1.0 << 2.0 << NaN << NaN << QString();
        QTest::newRow("z") << "POINT(1 2 3)" << true << 1.0 << 2.0 << 3.0 << NaN << QString();
        // Numbers after the fourth are ignored rather than refused.
        QTest::newRow("five numbers") << "POINT(1 2 3 4 5)" << true << 1.0 << 2.0 << 3.0 << 4.0 << QString();
        // A word that is no number counts as 0, so a successful parse does not prove that the text
        // held numbers.
        QTest::newRow("not numbers") << "POINT(a b)" << true << 0.0 << 0.0 << NaN << NaN << QString();
        QTest::newRow("lower case") << "point(1 2)" << false << NaN << NaN << NaN << NaN
                                    << "Invalid POINT syntax:";
        QTest::newRow("Z tag") << "POINT Z (1 2 3)" << false << NaN << NaN << NaN << NaN
                               << "Invalid POINT syntax:";
        QTest::newRow("EWKT") << "SRID=4326;POINT(1 2)" << false << NaN << NaN << NaN << NaN
                              << "Invalid POINT syntax:";
        // Only blanks separate numbers. With a comma or a tab the content is a single piece, too
        // few for x and y.
        QTest::newRow("comma") << "POINT(1,2)" << false << NaN << NaN << NaN << NaN
                               << "Unsufficient POINT ordinates:";
        QTest::newRow("tab") << "POINT(1\t2)" << false << NaN << NaN << NaN << NaN
                             << "Unsufficient POINT ordinates:";
    }

    void parsePoints()
    {
        QFETCH(QString, text);
        QFETCH(bool, parsed);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(double, m);
        QFETCH(QString, message);
        LogCapture log;
        // Starts as an empty point with an SRID: a refused text must leave the ordinates NaN, and
        // in either case the SRID stays.
        ST_Point point(4326);
        QCOMPARE(point.parse(text), parsed);
        QVERIFY(same(point.x(), x) && same(point.y(), y) && same(point.z(), z) && same(point.m(), m));
        QCOMPARE(point.srid(), 4326);
        // Parsing fills z but does not set the flag, just as with the constructors.
        QVERIFY(!point.is3d());
        if (!message.isEmpty()) {
            QVERIFY(log.contains(
                QStringLiteral("|warning|bool ST_Point::parse(const QString&) ") + message + " \""));
        }
        // The constructor from text keeps the given SRID even when the text cannot be parsed.
        QCOMPARE(ST_Point(text, 3857).srid(), 3857);
    }

    void hexadecimalTest_data()
    {
        // byteCount is in bytes, and each takes two digits: 5 asks for the first ten characters.
        // Text shorter than that is refused, text after them is not examined, and 0 asks for
        // nothing and succeeds.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<bool>("hex");
        QTest::newRow("ten digits") << "ABCDEF0123" << 5 << true;
        QTest::newRow("lower case") << "abcdef0123" << 5 << true;
        QTest::newRow("nine digits") << "ABCDEF012" << 5 << false;
        QTest::newRow("nothing asked") << "" << 0 << true;
        QTest::newRow("letter after F") << "01010000Z0" << 5 << false;
        QTest::newRow("later characters not looked at") << "0101000000xyz" << 5 << true;
    }

    void hexadecimalTest()
    {
        QFETCH(QString, text);
        QFETCH(int, byteCount);
        QFETCH(bool, hex);
        QCOMPARE(ST_GeometryFactory::isHex(text, byteCount), hex);
    }

    void scriptValues()
    {
        QJSEngine engine;
        // Runs a script and hands its result to the factory, so the values arrive in the form a
        // script would pass them.
        const auto created
            = [&](const QString &script) { return ST_GeometryFactory::create(engine.evaluate(script)); };
        QCOMPARE(wkt(created(QStringLiteral("'0101000000000000000000F03F0000000000000040'"))),
            QStringLiteral("POINT(1.000000 2.000000)"));
        QCOMPARE(wkt(created(QStringLiteral("'47500001e61000000101000000000000000000f03f0000000000000040'"))),
            QStringLiteral("POINT(1.000000 2.000000)"));
        // An ArrayBuffer holds the bytes directly, here the 21 of a plain WKB point; .buffer is
        // needed to pass it rather than the typed array.
        QCOMPARE(wkt(created(QStringLiteral(
                     "new Uint8Array([1,1,0,0,0,0,0,0,0,0,0,240,63,0,0,0,0,0,0,0,64]).buffer"))),
            QStringLiteral("POINT(1.000000 2.000000)"));
        for (const QString &script :
            { QStringLiteral("'0101'"), QStringLiteral("'01010000Z0'"), QStringLiteral("42"),
                QStringLiteral("true"), QStringLiteral("null"), QStringLiteral("undefined"),
                QStringLiteral("({ x: 1, y: 2 })"), QStringLiteral("[1, 2]") }) {
            QVERIFY2(!created(script), qPrintable(script));
        }
        QVERIFY(!ST_GeometryFactory::create(QVariant(42)));
        // create() reads blobs and does not accept a variant that already contains a geometry;
        // toGeometry() below is the way to get at that.
        QVERIFY(!ST_GeometryFactory::create(QVariant::fromValue(ST_Point(1, 2))));
        QCOMPARE(wkt(ST_GeometryFactory::create(QVariant(ST_Point(1, 2).toBinary(ST_Geometry::WKB)))),
            QStringLiteral("POINT(1.000000 2.000000)"));
    }

    void variants()
    {
        // toVariant() goes by the kind that the object reports and stores the matching class, so
        // ST_Point comes out although a pointer to the base class would do.
        const ST_Point point(1, 2);
        QCOMPARE(ST_GeometryFactory::toVariant(&point).typeName(), "ST_Point");
        const ST_Geometry null(ST_Geometry::ST_Null, 4326);
        const QVariant nullVariant = ST_GeometryFactory::toVariant(&null);
        QCOMPARE(nullVariant.typeName(), "ST_Geometry");
        // A null geometry is a value and is stored in a variant as ST_Geometry, in contrast to the
        // invalid one below, which gives an invalid variant.
        QVERIFY(ST_GeometryFactory::isGeometry(nullVariant));

        LogCapture log;
        const ST_Geometry invalid;
        QVERIFY(!ST_GeometryFactory::toVariant(&invalid).isValid());
        QVERIFY(log.contains(QStringLiteral("Unsupported geometry type: ST_Geometry::ST_Invalid")));
        QVERIFY(!ST_GeometryFactory::toVariant(nullptr).isValid());
        QVERIFY(log.contains(QStringLiteral("Failed to create geometry")));
        // A value whose class is not its kind's is refused rather than misread.
        const ST_Geometry pretender(ST_Geometry::ST_Polygon);
        QVERIFY(!ST_GeometryFactory::toVariant(&pretender).isValid());

        ST_LineString line(4326);
        line.m_PointList.add(QPointF(1, 2));
        const QVariant lineVariant = QVariant::fromValue(line);
        const ST_Geometry *inside = ST_GeometryFactory::toGeometry(lineVariant);
        // The pointer leads into the variant's own data without a copy, so it must not be used
        // after the variant is changed or destroyed.
        QCOMPARE(static_cast<const void *>(inside), lineVariant.constData());
        QCOMPARE(inside->toString(), line.toString());
        QVERIFY(!ST_GeometryFactory::toGeometry(QVariant(QStringLiteral("text"))));
        QVERIFY(log.contains(QStringLiteral("Unable to convert: QVariant(QString, \"text\")")));
        QVERIFY(!ST_GeometryFactory::isGeometry(QVariant::fromValue(ST_Extent())));
    }
};

// Runs with a core application object, as nothing here needs a window system.
QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
