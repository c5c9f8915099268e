/*
 * Tests the reading of shapefile records and their conversion into GeoPackage blobs and geometry
 * objects. The test data are record contents put together byte by byte, so each test knows the
 * exact layout it feeds in. Valid records are written as a blob, checked byte by byte and read
 * back through ST_GeometryFactory, which ties writer and reader together. Damaged records must end
 * up invalid, with empty results from each accessor tried.
 */
#include "ST_GeometryFactory.h"
#include "ST_LineString.h"
#include "ST_MultiLineString.h"
#include "ST_MultiPolygon.h"
#include "ST_Point.h"
#include "ST_Polygon.h"
#include "ShapeData.h"
#include "ShapeTestSupport.h"

#include <QTest>

#include <cmath>

using namespace ShapeTest;

namespace {

// Builds one closed square per corner and side length. The points go up, right, down and back,
// which is clockwise and marks an outer ring in a shapefile; reversed, the same square is a hole.
QList<QVector<QPointF>> squares(
    std::initializer_list<std::pair<QPointF, double>> corners, bool clockwise = true)
{
    QList<QVector<QPointF>> rings;
    for (const auto &corner : corners) {
        const QPointF p = corner.first;
        const double s = corner.second;
        QVector<QPointF> ring { p, p + QPointF(0, s), p + QPointF(s, s), p + QPointF(s, 0), p };
        if (!clockwise)
            std::reverse(ring.begin(), ring.end());
        rings.append(ring);
    }
    return rings;
}

QVector<QPointF> ccw(QVector<QPointF> ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

} // namespace

// Slots whose names end in _data fill the table for the test of the same name, which then runs
// once per row.
class tst_ShapeData : public QObject
{
    Q_OBJECT

private slots:
    void blobs_data();
    void blobs();
    void rings_data();
    void rings();
    void zWithoutMeasures();
    void recordsThatDoNotFit_data();
    void recordsThatDoNotFit();
    void emptyData();
    void geometryValues();
    void rectangles();
};

void tst_ShapeData::blobs_data()
{
    // The size column spells out the layout: 8 bytes of header, the envelope, 5 bytes for byte
    // order and type of each geometry, 4 for each count, then the points. A plain point has no
    // envelope and takes 8 + 5 + 16 = 29.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("wkbType");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("type");
    const auto line = QList<QVector<QPointF>> { { { 0, 0 }, { 1, 1 } }, { { 2, 2 }, { 3, 3 } } };
    QTest::newRow("Point") << le32(1) + doubles({ 1, 2 }) << 0x01 << 1 << 29 << int(ST_Geometry::ST_Point);
    QTest::newRow("PointZ") << le32(11) + doubles({ 1, 2, 3, 4 }) << 0x01 << 3001 << 45
                            << int(ST_Geometry::ST_Point);
    QTest::newRow("PointM") << le32(21) + doubles({ 1, 2, 3 }) << 0x01 << 2001 << 37
                            << int(ST_Geometry::ST_Point);
    // Two rings of five points give 4 + 5 * 16 = 84 bytes each, so the blob has 8 + 32 + 5 + 4 +
    // 168 = 217. The second ring runs the other way and becomes a hole, so this stays a single
    // polygon.
    QTest::newRow("Polygon of two parts")
        << poly(5, { squares({ { { 0, 0 }, 10 } }).first(), ccw(squares({ { { 2, 2 }, 2 } }).first()) })
        << 0x03 << 3 << 8 + 32 + 5 + 4 + 2 * (4 + 5 * 16) << int(ST_Geometry::ST_Polygon);
    // Flags 0x09 announce an envelope with x, y, z and m, which is 64 bytes. Each line then has
    // its own type and count, 5 + 4 bytes, before two points of 32 bytes.
    QTest::newRow("PolylineZ") << poly(13, line, { 1, 2, 3, 4 }, { 5, 6, 7, 8 }) << 0x09 << 3005
                               << 8 + 64 + 5 + 4 + 2 * (5 + 4 + 2 * 32)
                               << int(ST_Geometry::ST_MultiLineString);
    QTest::newRow("MultiPoint") << le32(8) + doubles({ 0, 0, 2, 2 }) + le32(3) + doubles({ 0, 0, 1, 1, 2, 2 })
                                << 0x01 << 4 << 8 + 9 + 3 * 21 << int(ST_Geometry::ST_MultiPoint);
    // A null record still gives a blob of 8 + 5 = 13 bytes, with the flag for an empty geometry
    // set.
    QTest::newRow("Null") << le32(0) << 0x11 << 0 << 13 << int(ST_Geometry::ST_Null);
}

void tst_ShapeData::blobs()
{
    QFETCH(QByteArray, content);
    QFETCH(int, flags);
    QFETCH(int, wkbType);
    QFETCH(int, size);
    QFETCH(int, type);
    const ShapeData shape(content);
    QVERIFY(shape.isValid());
    const QByteArray blob = shape.toBinary(4326);
    // The length is given because the version byte after "GP" is zero and would otherwise end the
    // text.
    QCOMPARE(blob.left(3), QByteArray("GP\0", 3));
    QCOMPARE(int(uchar(blob.at(3))), flags);
    QCOMPARE(qFromLittleEndian<qint32>(blob.constData() + 4), 4326);
    // Bits 1 to 3 of the flags hold the kind of envelope, and its size decides where the geometry
    // starts. For flags 0x03 the kind is 1, so 32 bytes follow the header and the geometry begins
    // at 40.
    const int envelope = (flags >> 1) & 7;
    const int wkb = 8 + (envelope == 0 ? 0 : envelope == 1 ? 32 : envelope == 4 ? 64 : 48);
    QCOMPARE(int(blob.at(wkb)), 1);
    QCOMPARE(qFromLittleEndian<qint32>(blob.constData() + wkb + 1), wkbType);
    QCOMPARE(blob.size(), size);
    QCOMPARE(shape.wkbType(), wkbType);

    // The spatial SQL's factory reads the blob back.
    const ST_GeometryPointer geometry = ST_GeometryFactory::create(blob);
    QVERIFY(geometry);
    QCOMPARE(int(geometry->type()), type == ST_Geometry::ST_Null ? int(ST_Geometry::ST_Null) : type);
    QCOMPARE(geometry->srid(), 4326);
}

void tst_ShapeData::rings_data()
{
    // Each inner list is one polygon as indexes into the rings of the record, the outer ring
    // first.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QVector<int>>>("polygons");
    // Holes start at y = 1, one unit above the lower edge of the outer rings, so they do not touch
    // that edge.
    const auto outer = [](double x, double s) { return squares({ { { x, 0 }, s } }).first(); };
    const auto hole = [](double x, double s) { return ccw(squares({ { { x, 1 }, s } }).first()); };
    QTest::newRow("outer and hole") << poly(5, { outer(0, 10), hole(2, 2) })
                                    << QList<QVector<int>> { { 0, 1 } };
    QTest::newRow("two outer rings") << poly(5, { outer(0, 5), outer(10, 5) })
                                     << QList<QVector<int>> { { 0 }, { 1 } };
    // The order in the record does not matter for the match, but the outer ring still has to come
    // first, hence { 1, 0 }.
    QTest::newRow("hole before its outer ring")
        << poly(5, { hole(2, 2), outer(0, 10) }) << QList<QVector<int>> { { 1, 0 } };
    // The last hole covers x from 6 to 8 and lies in both outer rings, of sides 30 and 10. It must
    // go to the smaller one, ring 2, while the hole of side 20 fits only in ring 0.
    QTest::newRow("hole in the smallest outer ring")
        << poly(5, { outer(0, 30), hole(2, 20), outer(4, 10), hole(6, 2) })
        << QList<QVector<int>> { { 0, 1 }, { 2, 3 } };
    // A hole that no outer ring contains is kept as a polygon of its own, so no ring of the record
    // is lost.
    QTest::newRow("hole outside every outer ring")
        << poly(5, { outer(0, 5), hole(20, 2) }) << QList<QVector<int>> { { 0 }, { 1 } };
}

void tst_ShapeData::rings()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QVector<int>>, polygons);
    const ShapeData shape(content);
    QCOMPARE(shape.polygons().toList(), polygons);
    const ST_GeometryPointer geometry = ST_GeometryFactory::create(shape.toBinary(-1));
    QVERIFY(geometry);
    // One polygon is written as a plain polygon and several as a multi polygon, both in the blob
    // and in the geometry made directly.
    const ST_Geometry::ST_Type expected
        = polygons.size() > 1 ? ST_Geometry::ST_MultiPolygon : ST_Geometry::ST_Polygon;
    QCOMPARE(geometry->type(), expected);
    QCOMPARE(shape.toGeometry(-1)->type(), expected);
    QCOMPARE(geometry->numGeometries(), polygons.size() > 1 ? polygons.size() : 1);
}

// A Z record whose optional M block is missing keeps its heights; its measures are NaN.
void tst_ShapeData::zWithoutMeasures()
{
    const QByteArray content = poly(13, { { { 0, 0 }, { 1, 1 } } }, { 5, 6 });
    const ShapeData shape(content);
    QVERIFY(shape.isValid());
    QVERIFY(!shape.hasMeasures());
    QCOMPARE(shape.point(1).z, 6.0);
    QVERIFY(std::isnan(shape.point(1).m));
    const ST_GeometryPointer geometry = ST_GeometryFactory::create(shape.toBinary(-1));
    QVERIFY(geometry);
    QVERIFY(geometry->is3d());
    // Envelope of eight values, the line's headers, then x, y, z, m per point.
    const QByteArray blob = shape.toBinary(-1);
    // Reads a little-endian double at a byte offset. The bits are copied with memcpy because the
    // offset need not be aligned for a double.
    const auto at = [&blob](int offset) {
        double value;
        const quint64 bits = qFromLittleEndian<quint64>(blob.constData() + offset);
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    QCOMPARE(blob.size(), 72 + 5 + 4 + 5 + 4 + 2 * 32);
    // The first point starts at 72 + 5 + 4 + 5 + 4 = 90. The second is 32 bytes on, with its z
    // after 16 bytes and its m after 24.
    QCOMPARE(at(90 + 32 + 16), 6.0);
    QVERIFY(std::isnan(at(90 + 32 + 24)));

    // The same holds for a single point: 11 with three values is a point with height and no
    // measure.
    const ShapeData point(le32(11) + doubles({ 1, 2, 3 }));
    QVERIFY(point.isValid());
    QCOMPARE(point.point(0).z, 3.0);
    QVERIFY(std::isnan(point.point(0).m));
}

void tst_ShapeData::recordsThatDoNotFit_data()
{
    // In the line record the part count is at byte 36, the point count at 40 and the first part
    // start at 44. Each variant damages just one of them, so the rest of the record stays valid.
    QTest::addColumn<QByteArray>("content");
    const QByteArray line = poly(3, { { { 0, 0 }, { 1, 1 } } });
    QByteArray countTooLarge = line;
    countTooLarge.replace(40, 4, le32(1000000));
    QByteArray partsTooMany = line;
    // With four bytes per part this count overflows a 32-bit product, so the check of the size
    // must not be fooled by a wrapped result.
    partsTooMany.replace(36, 4, le32(0x7fffffff));
    QByteArray negativeCount = line;
    negativeCount.replace(40, 4, le32(-1));
    QByteArray startBeyondPoints = line;
    // The line has two points, so the valid starts are 0 and 1.
    startBeyondPoints.replace(44, 4, le32(3));
    QByteArray negativeStart = line;
    negativeStart.replace(44, 4, le32(-5));
    QTest::newRow("point count past the bytes") << countTooLarge;
    QTest::newRow("part count past the bytes") << partsTooMany;
    QTest::newRow("negative point count") << negativeCount;
    QTest::newRow("part start beyond the points") << startBeyondPoints;
    QTest::newRow("negative part start") << negativeStart;
    QTest::newRow("point cut short") << le32(1) + doubles({ 1 });
    QTest::newRow("PointM without its measure") << le32(21) + doubles({ 1, 2 });
    // Only the Z types may leave their measures out. For an M type they are required, as heights
    // are for a Z type.
    QTest::newRow("M record without measures") << poly(23, { { { 0, 0 }, { 1, 1 } } });
    QTest::newRow("Z record without heights") << poly(13, { { { 0, 0 }, { 1, 1 } } });
    QTest::newRow("multipoint count past the bytes")
        << le32(8) + doubles({ 0, 0, 1, 1 }) + le32(2) + doubles({ 0, 0 });
    QTest::newRow("type cut short") << QByteArray("\x05\x00", 2);
}

void tst_ShapeData::recordsThatDoNotFit()
{
    QFETCH(QByteArray, content);
    const ShapeData shape(content);
    QVERIFY(!shape.isValid());
    QVERIFY(shape.toBinary(4326).isNull());
    // The caller still gets an object to look at, of type ST_Invalid, and not a null pointer.
    // Reading a point of such a record gives zeros.
    QCOMPARE(shape.toGeometry(4326)->type(), ST_Geometry::ST_Invalid);
    QCOMPARE(shape.point(0).x, 0.0);
    QVERIFY(shape.polygons().isEmpty());
}

void tst_ShapeData::emptyData()
{
    ShapeData shape(poly(5, squares({ { { 0, 0 }, 1 } })));
    QCOMPARE(shape.pointCount(), 5);
    // No bytes at all count as a valid null shape, unlike the two bytes of "type cut short". The
    // counts must drop to 0, so nothing of the earlier polygon remains.
    shape.setData(QByteArray());
    QVERIFY(shape.isValid());
    QCOMPARE(shape.shapeType(), Shape::Null);
    QCOMPARE(shape.pointCount(), 0);
    QCOMPARE(shape.partCount(), 0);
    QCOMPARE(shape.geometryType(), ST_Geometry::ST_Null);
}

void tst_ShapeData::geometryValues()
{
    const ShapeData line(
        poly(13, { { { 0, 0 }, { 1, 1 } }, { { 2, 2 }, { 3, 4 } } }, { 1, 2, 3, 4 }, { 5, 6, 7, 8 }));
    const ST_GeometryPointer lines = line.toGeometry(4326);
    QCOMPARE(lines->type(), ST_Geometry::ST_MultiLineString);
    QCOMPARE(lines->srid(), 4326);
    QVERIFY(lines->is3d());
    QVERIFY(lines->isMeasured());
    const ST_LineString second = static_cast<const ST_MultiLineString &>(*lines).lineString(1);
    QCOMPARE(second.numPoints(), 2);
    QCOMPARE(second.pointN(1).z(), 4.0);
    QCOMPARE(second.pointN(1).m(), 8.0);

    const ShapeData point(le32(21) + doubles({ 1, 2, 3 }));
    const ST_GeometryPointer p = point.toGeometry(-1);
    QCOMPARE(p->x(), 1.0);
    // A point with a measure but no height reports NaN for z, so a missing height is not mistaken
    // for 0.
    QVERIFY(std::isnan(p->z()));
    QCOMPARE(p->m(), 3.0);

    const ShapeData nothing(le32(0));
    // A null record gives a null geometry that keeps the SRID, while type 31 below gives an
    // invalid one.
    QCOMPARE(nothing.toGeometry(3857)->type(), ST_Geometry::ST_Null);
    QCOMPARE(nothing.toGeometry(3857)->srid(), 3857);
    QCOMPARE(ShapeData(le32(31)).toGeometry(-1)->type(), ST_Geometry::ST_Invalid);
    QVERIFY(ShapeData(le32(1) + doubles({ 1, 2 })).toGeometryVariant(-1).isValid());
}

void tst_ShapeData::rectangles()
{
    const ShapeRect a(0, 0, 1, 1);
    // Edges belong to the rectangle, so sharing a side or a single corner counts as intersecting.
    // A NaN coordinate must never intersect anything.
    QVERIFY(a.intersects2D(ShapeRect(1, 0, 2, 1)));
    QVERIFY(a.intersects2D(ShapeRect(1, 1, 2, 2)));
    QVERIFY(!a.intersects2D(ShapeRect(1.5, 0, 2, 1)));
    QVERIFY(!a.intersects2D(ShapeRect(std::nan(""), 0, 2, 1)));
    ShapeRect z(Shape::PointZ);
    z.xmax = z.ymax = 1;
    z.zmin = 5;
    z.zmax = 6;
    ShapeRect other(Shape::PointZ);
    other.xmax = other.ymax = 1;
    // The two agree in x and y, but the other one was given no heights that reach 5 to 6. The full
    // test therefore says no while the 2D test says yes.
    QVERIFY(!z.intersects(other));
    QVERIFY(other.intersects2D(z));

    const ShapeRect extent = ShapeData(poly(13, { { { 0, 0 }, { 1, 2 } } }, { 3, 4 }, { 5, 6 })).extent();
    // The extent of a line with heights carries the type PointZ, which marks that its z and m
    // ranges are filled.
    QCOMPARE(extent.m_Type, Shape::PointZ);
    QCOMPARE(extent.ymax, 2.0);
    QCOMPARE(extent.zmax, 4.0);
    QCOMPARE(extent.mmin, 5.0);
}

QTEST_MAIN(tst_ShapeData)
#include "tst_shapedata.moc"
