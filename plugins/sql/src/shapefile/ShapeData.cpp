/*
 * Decodes a shapefile record in place and turns it into a GeoPackage blob or a geometry object.
 * setData stores the bytes and runs decode, which checks the layout once and records block
 * offsets; the later accessors read straight from the bytes through those offsets. Polygon records
 * need one more step, as their flat list of rings is grouped into outer rings with holes by
 * polygons before either output is built. Both outputs share the type tests in Shape, so Z types
 * are written with measures even if the record has none, and NaN stands in for them.
 */
#include "ShapeData.h"

#include "ST_GeometryFactory.h"
#include "ST_LineString.h"
#include "ST_MultiLineString.h"
#include "ST_MultiPoint.h"
#include "ST_MultiPolygon.h"
#include "ST_Point.h"
#include "ST_Polygon.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kShapeNaN = std::numeric_limits<double>::quiet_NaN();

void appendShapeByte(QByteArray &out, char value)
{
    out.append(value);
}

// Integers and doubles are appended little-endian whatever the host, matching the byte order flags
// that toBinary writes.
void appendShapeInt(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    out.append(bytes, 4);
}

void appendShapeDouble(QByteArray &out, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    out.append(bytes, 8);
}

} // namespace

ShapeData::ShapeData(const QByteArray &bytes)
{
    setData(bytes);
}

void ShapeData::setData(const QByteArray &bytes)
{
    m_Data = bytes;
    decode();
}

void ShapeData::clear()
{
    setData(QByteArray());
}

double ShapeData::number(int offset) const
{
    // There is no bounds check here or in integer: offsets must come from blocks that decode has
    // accepted.
    const quint64 bits = qFromLittleEndian<quint64>(m_Data.constData() + offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

qint32 ShapeData::integer(int offset) const
{
    return qFromLittleEndian<qint32>(m_Data.constData() + offset);
}

double ShapeData::z(int index) const
{
    // A missing block gives NaN rather than 0, so an absent height can't be mistaken for a real
    // one; m does the same for measures.
    return m_Z >= 0 ? number(m_Z + 8 * index) : kShapeNaN;
}

double ShapeData::m(int index) const
{
    return m_M >= 0 ? number(m_M + 8 * index) : kShapeNaN;
}

// Starts from a valid empty Null shape, so nothing of the previous record survives, then accepts
// blocks one after another. An offset is set only once the size check for its block has passed.
void ShapeData::decode()
{
    m_ShapeType = Shape::Null;
    m_PointType = Shape::Point;
    m_PointCount = 0;
    m_PartCount = 0;
    m_Valid = true;
    m_Parts = m_Box = m_Points = m_ZRange = m_Z = m_MRange = m_M = -1;
    const qint64 size = m_Data.size();
    if (size == 0)
        return;
    // The shape type is kept on failure, so shapeType still tells what the record claimed to be
    // while counts and offsets show no geometry.
    const auto fail = [this]() {
        m_Valid = false;
        m_PointCount = 0;
        m_PartCount = 0;
        m_Parts = m_Box = m_Points = m_ZRange = m_Z = m_MRange = m_M = -1;
    };
    if (size < 4) {
        m_ShapeType = Shape::Unknown;
        fail();
        return;
    }
    m_ShapeType = integer(0);
    m_PointType = Shape::pointType(m_ShapeType);
    const bool hasZ = Shape::hasZ(m_ShapeType);
    const bool hasM = Shape::hasM(m_ShapeType);

    if (Shape::isPoint(m_ShapeType)) {
        // Four bytes of type and sixteen of x and y make 20; one more double is required for the
        // height of a PointZ or the measure of a PointM, giving 28 for both.
        const qint64 needed = 20 + (hasZ ? 8 : 0) + (hasM && !hasZ ? 8 : 0);
        if (size < needed)
            return fail();
        m_PointCount = 1;
        // A point has no stored box, so the box offset here only marks that extent has something
        // to work from.
        m_Points = m_Box = 4;
        if (hasZ) {
            m_Z = 20;
            // The measure of a PointZ is optional.
            if (size >= 36)
                m_M = 28;
        } else if (hasM) {
            m_M = 20;
        }
        return;
    }

    qint64 position = 0;
    if (Shape::isPoly(m_ShapeType)) {
        // The fixed part is 44 bytes: type (4), box (32), part count (4) and point count (4). The
        // part starts follow it.
        if (size < 44)
            return fail();
        m_PartCount = integer(36);
        m_PointCount = integer(40);
        // The sum is made in 64 bits so that a huge part count can't wrap around and slip past the
        // size check.
        if (m_PartCount < 0 || m_PointCount < 0 || 44 + 4 * qint64(m_PartCount) > size)
            return fail();
        m_Parts = 44;
        position = 44 + 4 * qint64(m_PartCount);
        int previous = 0;
        for (int part = 0; part < m_PartCount; ++part) {
            const int start = integer(m_Parts + 4 * part);
            // Starts must not decrease or exceed the point count, which keeps every part's point
            // count from going negative. Equal starts are allowed and make an empty part.
            if (start < previous || start > m_PointCount)
                return fail();
            previous = start;
        }
    } else if (Shape::isMultiPoint(m_ShapeType)) {
        if (size < 40)
            return fail();
        m_PointCount = integer(36);
        if (m_PointCount < 0)
            return fail();
        position = 40;
    } else {
        // Null, MultiPatch and unknown types carry no geometry that is decoded.
        return;
    }
    m_Box = 4;
    if (position + 16 * qint64(m_PointCount) > size)
        return fail();
    m_Points = int(position);
    position += 16 * qint64(m_PointCount);
    // Heights and measures each form a block of a minimum, a maximum and one double per point. A
    // PolylineZ with 2 parts and 10 points has its points at 52, the height range at 212 and the
    // heights at 228; the measure range starts at 308 and the record must reach 404 bytes to have
    // it.
    const qint64 block = 16 + 8 * qint64(m_PointCount);
    if (hasZ) {
        if (position + block > size)
            return fail();
        m_ZRange = int(position);
        m_Z = int(position + 16);
        position += block;
    }
    if (hasM) {
        if (position + block <= size) {
            m_MRange = int(position);
            m_M = int(position + 16);
        } else if (!hasZ) {
            // The measures of a Z record are optional; those of an M record are what it is made of.
            return fail();
        }
    }
}

int ShapeData::partStart(int part) const
{
    // An unknown part yields 0, the same as a part that begins at the first point.
    return m_Parts >= 0 && part >= 0 && part < m_PartCount ? integer(m_Parts + 4 * part) : 0;
}

int ShapeData::partPointsCount(int part) const
{
    // Without parts, as in a MultiPoint, all points count as one part. Otherwise a part ends where
    // the next begins and the last ends at the point count: starts 0 and 4 with 10 points give 4
    // and 6.
    if (m_PartCount <= 0)
        return m_PointCount;
    if (part < 0 || part >= m_PartCount)
        return 0;
    const int end = part + 1 < m_PartCount ? partStart(part + 1) : m_PointCount;
    return end - partStart(part);
}

ShapePoint ShapeData::point(int index) const
{
    ShapePoint point(m_PointType);
    // Point records hold a single point, so whatever index is asked for gives that one.
    if (Shape::isPoint(m_ShapeType) && m_Points >= 0)
        index = 0;
    // An index out of range returns a point with zero coordinates, so callers must compare with
    // pointCount to tell it from a real origin.
    if (m_Points < 0 || index < 0 || index >= m_PointCount)
        return point;
    point.x = x(index);
    point.y = y(index);
    if (Shape::hasZ(m_ShapeType))
        point.z = z(index);
    if (Shape::hasM(m_ShapeType))
        point.m = m(index);
    return point;
}

ShapePoint ShapeData::point(int part, int index) const
{
    // The index counts from the start of the part and is checked only against the whole record, so
    // callers keep it below partPointsCount.
    return m_PartCount > 0 ? point(partStart(part) + index) : point(index);
}

ShapeRect ShapeData::extent() const
{
    // The rectangle takes the point type so that ShapeRect::intersects knows whether to compare
    // heights.
    ShapeRect rect(m_PointType);
    if (m_Box < 0)
        return rect;
    if (Shape::isPoint(m_ShapeType)) {
        rect.xmin = rect.xmax = x(0);
        rect.ymin = rect.ymax = y(0);
        if (m_Z >= 0)
            rect.zmin = rect.zmax = z(0);
        if (m_M >= 0)
            rect.mmin = rect.mmax = m(0);
        return rect;
    }
    // The stored box is trusted as it stands and not recomputed from the points.
    rect.read(m_Data.constData() + m_Box);
    if (m_ZRange >= 0) {
        rect.zmin = number(m_ZRange);
        rect.zmax = number(m_ZRange + 8);
    }
    if (m_MRange >= 0) {
        rect.mmin = number(m_MRange);
        rect.mmax = number(m_MRange + 8);
    }
    return rect;
}

// Shoelace formula: negative for clockwise rings, positive for counterclockwise ones. The ring
// (0,0), (0,1), (1,1), (1,0) sums to -2 and gives -1.
double ShapeData::signedArea(int part) const
{
    const int start = partStart(part);
    const int count = partPointsCount(part);
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const int a = start + i;
        // The modulo closes the ring from its last point to its first; where the closing point is
        // already repeated, that step adds zero. An empty ring never gets here, so there is no
        // division by zero.
        const int b = start + (i + 1) % count;
        sum += x(a) * y(b) - x(b) * y(a);
    }
    return sum / 2;
}

// Casts a ray towards greater x and flips the result at each edge it crosses; an odd number of
// crossings means inside.
bool ShapeData::ringContains(int part, double px, double py) const
{
    const int start = partStart(part);
    const int count = partPointsCount(part);
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = x(start + i), yi = y(start + i);
        const double xj = x(start + j), yj = y(start + j);
        // The first test counts an edge only when its ends lie on different sides of py. It also
        // ensures that yj - yi is not zero in the division.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

QVector<QVector<int>> ShapeData::polygons() const
{
    QVector<QVector<int>> result;
    if (!m_Valid || !Shape::isPolygon(m_ShapeType) || m_PartCount <= 0)
        return result;
    QVector<double> areas(m_PartCount);
    // The polygon each ring belongs to, by its outer ring's part; -1 until placed.
    QVector<int> owner(m_PartCount, -1);
    for (int part = 0; part < m_PartCount; ++part) {
        areas[part] = signedArea(part);
        // Outer rings are all marked before any hole is placed, since a hole may come before its
        // outer ring in the record.
        if (areas[part] < 0)
            owner[part] = part;
    }
    for (int part = 0; part < m_PartCount; ++part) {
        // What remains are counterclockwise rings and rings of zero area.
        if (owner[part] >= 0)
            continue;
        int best = -1;
        // An empty ring has no first point to test and becomes a polygon of its own.
        if (partPointsCount(part) > 0) {
            const int first = partStart(part);
            for (int outer = 0; outer < m_PartCount; ++outer) {
                if (owner[outer] != outer || outer == part)
                    continue;
                // Only the ring's first point is tested. Among nested outer rings the smallest
                // area wins, so a hole in an island goes to the island and not to the land around
                // the lake.
                if (ringContains(outer, x(first), y(first))
                    && (best < 0 || std::abs(areas[outer]) < std::abs(areas[best])))
                    best = outer;
            }
        }
        // A ring that becomes its own owner here is also a candidate for the unplaced rings after
        // it.
        owner[part] = best >= 0 ? best : part;
    }
    // Outer rings open their polygons in one pass and holes join in the next, which puts the outer
    // ring first. If part 0 is a hole in part 1 and part 2 stands alone, the result is {1, 0} and
    // {2}.
    QVector<int> index(m_PartCount, -1);
    for (int part = 0; part < m_PartCount; ++part) {
        if (owner[part] == part) {
            index[part] = result.size();
            result.append(QVector<int> { part });
        }
    }
    for (int part = 0; part < m_PartCount; ++part) {
        if (owner[part] != part)
            result[index[owner[part]]].append(part);
    }
    return result;
}

ST_Geometry::ST_Type ShapeData::geometryType() const
{
    if (!m_Valid)
        return ST_Geometry::ST_Invalid;
    if (m_ShapeType == Shape::Null)
        return ST_Geometry::ST_Null;
    if (Shape::isPoint(m_ShapeType))
        return ST_Geometry::ST_Point;
    if (Shape::isPolyline(m_ShapeType))
        return ST_Geometry::ST_MultiLineString;
    // Telling the two polygon types apart takes a full ring grouping, so this costs more than a
    // lookup. Polylines are reported as multi even with one part.
    if (Shape::isPolygon(m_ShapeType))
        return polygons().size() > 1 ? ST_Geometry::ST_MultiPolygon : ST_Geometry::ST_Polygon;
    if (Shape::isMultiPoint(m_ShapeType))
        return ST_Geometry::ST_MultiPoint;
    return ST_Geometry::ST_Invalid;
}

int ShapeData::zmOffsets() const
{
    // The ISO WKB offsets. As hasM covers Z types, those get 3000 and M types 2000; 1000 alone
    // does not occur.
    return (Shape::hasZ(m_ShapeType) ? 1000 : 0) + (Shape::hasM(m_ShapeType) ? 2000 : 0);
}

int ShapeData::wkbType() const
{
    const int type = geometryType();
    // Codes for null or invalid geometry pass through without an offset, so they stay
    // recognizable.
    return type <= 0 ? type : type + zmOffsets();
}

// The type of the members inside a multi geometry, which toBinary writes before each line or
// point.
int ShapeData::wkbBaseType() const
{
    if (!m_Valid)
        return -1;
    if (Shape::isPoly(m_ShapeType))
        return ST_Geometry::ST_LineString + zmOffsets();
    if (Shape::isPoint(m_ShapeType) || Shape::isMultiPoint(m_ShapeType))
        return ST_Geometry::ST_Point + zmOffsets();
    return m_ShapeType == Shape::Null ? 0 : -1;
}

void ShapeData::writePoint(QByteArray &out, int index) const
{
    // WKB interleaves the values of each point, while the record keeps heights and measures in
    // blocks of their own.
    appendShapeDouble(out, x(index));
    appendShapeDouble(out, y(index));
    if (Shape::hasZ(m_ShapeType))
        appendShapeDouble(out, z(index));
    if (Shape::hasM(m_ShapeType))
        appendShapeDouble(out, m(index));
}

void ShapeData::writeRing(QByteArray &out, int part) const
{
    const int start = partStart(part);
    const int count = partPointsCount(part);
    appendShapeInt(out, count);
    for (int i = 0; i < count; ++i)
        writePoint(out, start + i);
}

void ShapeData::writePolygon(QByteArray &out, const QVector<int> &rings) const
{
    appendShapeInt(out, rings.size());
    for (int part : rings)
        writeRing(out, part);
}

QByteArray ShapeData::toBinary(int srid) const
{
    if (!m_Valid)
        return QByteArray();
    const bool hasZ = Shape::hasZ(m_ShapeType);
    const bool hasM = Shape::hasM(m_ShapeType);
    const bool envelope = dimension() >= 1;
    // GeoPackage envelope codes: 0 for none, 1 for XY, 3 for XYM and 4 for XYZM. Points and
    // MultiPoints get no envelope.
    const int envelopeCode = !envelope ? 0 : hasZ ? 4 : hasM ? 3 : 1;
    const QVector<QVector<int>> rings = Shape::isPolygon(m_ShapeType) ? polygons() : QVector<QVector<int>>();
    // The type is worked out from the rings already grouped, because wkbType would group them a
    // second time.
    const int wkb = Shape::isPolygon(m_ShapeType)
        ? (rings.size() > 1 ? ST_Geometry::ST_MultiPolygon : ST_Geometry::ST_Polygon) + zmOffsets()
        : wkbType();

    const int pointSize = 16 + (hasZ ? 8 : 0) + (hasM ? 8 : 0);
    QByteArray out;
    out.reserve(8 + 64 + 9 + 4 * (m_PartCount + 1) + 9 * m_PartCount + pointSize * m_PointCount
        + (Shape::isMultiPoint(m_ShapeType) ? 5 * m_PointCount : 0));
    out.append("GP", 2);
    appendShapeByte(out, 0);
    // Bit 0 marks a little-endian header, the next three bits hold the envelope code and 0x10
    // marks an empty geometry. A PolygonZ gives 0x09, a plain Point 0x01.
    appendShapeByte(out, char(0x01 | (envelopeCode << 1) | (m_ShapeType == Shape::Null ? 0x10 : 0)));
    appendShapeInt(out, srid);
    if (envelope) {
        const ShapeRect box = extent();
        // The envelope pairs minimum and maximum per axis, unlike the shapefile box, which stores
        // both minimums first.
        appendShapeDouble(out, box.xmin);
        appendShapeDouble(out, box.xmax);
        appendShapeDouble(out, box.ymin);
        appendShapeDouble(out, box.ymax);
        if (envelopeCode == 4) {
            appendShapeDouble(out, box.zmin);
            appendShapeDouble(out, box.zmax);
        }
        if (envelopeCode >= 3) {
            // Without a measure block the rectangle still holds 0, which would read as a real
            // range, so NaN is written.
            appendShapeDouble(out, m_MRange >= 0 ? box.mmin : kShapeNaN);
            appendShapeDouble(out, m_MRange >= 0 ? box.mmax : kShapeNaN);
        }
    }
    appendShapeByte(out, 1);
    appendShapeInt(out, wkb);
    if (Shape::isPoint(m_ShapeType)) {
        writePoint(out, 0);
    } else if (Shape::isPolyline(m_ShapeType)) {
        appendShapeInt(out, m_PartCount);
        for (int part = 0; part < m_PartCount; ++part) {
            appendShapeByte(out, 1);
            appendShapeInt(out, wkbBaseType());
            writeRing(out, part);
        }
    } else if (Shape::isPolygon(m_ShapeType)) {
        if (rings.size() <= 1) {
            // With no rings at all, value(0) gives an empty list and the polygon is written with a
            // ring count of 0.
            writePolygon(out, rings.value(0));
        } else {
            appendShapeInt(out, rings.size());
            for (const QVector<int> &polygon : rings) {
                appendShapeByte(out, 1);
                appendShapeInt(out, ST_Geometry::ST_Polygon + zmOffsets());
                writePolygon(out, polygon);
            }
        }
    } else if (Shape::isMultiPoint(m_ShapeType)) {
        appendShapeInt(out, m_PointCount);
        for (int i = 0; i < m_PointCount; ++i) {
            appendShapeByte(out, 1);
            appendShapeInt(out, wkbBaseType());
            writePoint(out, i);
        }
    }
    return out;
}

ST_GeometryPointer ShapeData::toGeometry(int srid) const
{
    const bool hasZ = Shape::hasZ(m_ShapeType);
    const bool hasM = Shape::hasM(m_ShapeType);
    // Applied to nested geometries as well as the outermost one, so that parts agree with their
    // container on dimensions.
    const auto flag = [hasZ, hasM](ST_Geometry &geometry) {
        geometry.setIs3d(hasZ);
        geometry.setIsMeasured(hasM);
    };
    const auto line = [&](int part, int srid) {
        ST_LineString ring(srid);
        flag(ring);
        ring.m_PointList.m_HasZ = hasZ;
        ring.m_PointList.m_HasM = hasM;
        const int start = partStart(part);
        const int count = partPointsCount(part);
        // Heights and measures are passed for all types; where the record lacks them they are NaN.
        for (int i = start; i < start + count; ++i)
            ring.m_PointList.add(QPointF(x(i), y(i)), z(i), m(i));
        return ring;
    };
    const auto polygon = [&](const QVector<int> &parts) {
        ST_Polygon result(srid);
        flag(result);
        for (int part : parts)
            result.m_Rings.append(line(part, srid));
        return result;
    };

    if (!m_Valid)
        return ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Invalid, srid));
    if (m_ShapeType == Shape::Null)
        return ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Null, srid));
    if (Shape::isPoint(m_ShapeType)) {
        auto *point = new ST_Point(x(0), y(0), z(0), m(0), srid);
        flag(*point);
        return ST_GeometryPointer(point);
    }
    if (Shape::isPolyline(m_ShapeType)) {
        auto *lines = new ST_MultiLineString(srid);
        flag(*lines);
        for (int part = 0; part < m_PartCount; ++part)
            lines->m_LineStrings.append(line(part, srid));
        return ST_GeometryPointer(lines);
    }
    if (Shape::isPolygon(m_ShapeType)) {
        const QVector<QVector<int>> rings = polygons();
        if (rings.size() <= 1)
            return ST_GeometryPointer(new ST_Polygon(polygon(rings.value(0))));
        auto *multi = new ST_MultiPolygon(srid);
        flag(*multi);
        for (const QVector<int> &parts : rings)
            multi->m_Polygons.append(polygon(parts));
        return ST_GeometryPointer(multi);
    }
    if (Shape::isMultiPoint(m_ShapeType)) {
        auto *points = new ST_MultiPoint(srid);
        flag(*points);
        for (int i = 0; i < m_PointCount; ++i) {
            // Member points get -1 as their srid; the caller's srid is set on the collection only.
            ST_Point point(x(i), y(i), z(i), m(i), -1);
            flag(point);
            points->m_Points.append(point);
        }
        return ST_GeometryPointer(points);
    }
    return ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Invalid, srid));
}

QVariant ShapeData::toGeometryVariant(int srid) const
{
    // A record that does not decode still arrives here as an ST_Invalid geometry, not as a null
    // pointer.
    const ST_GeometryPointer geometry = toGeometry(srid);
    return ST_GeometryFactory::toVariant(geometry.data());
}
