/*
 * Turns blobs, hexadecimal text and script values into geometry objects, and moves geometries in
 * and out of variants. The create overloads narrow their input step by step: script value to
 * variant or decoded bytes, then to a GeoPackage or WKB reader. Both readers end in createFromWkb,
 * which makes an empty object of the announced kind and lets it read itself. A new kind needs its
 * entry in emptyOfKind, isGeometry, toGeometry and toVariant alike, since each keeps its own list.
 */
#include "ST_GeometryFactory.h"

#include "ST_GeometryCollection.h"
#include "ST_LineString.h"
#include "ST_MultiLineString.h"
#include "ST_MultiPoint.h"
#include "ST_MultiPolygon.h"
#include "ST_Point.h"
#include "ST_Polygon.h"
#include "SqlLogging.h"

#include <QDebug>
#include <QtEndian>

#include <iterator>

namespace {

// Doubles of the envelope for the indicators 0 to 4; 5 to 7 are not defined.
constexpr int envelopeLengths[] = { 0, 4, 6, 6, 8 };
constexpr char gpSignature[] = "GP";
constexpr quint8 kGpEmpty = 0x10;

// Makes the object in its concrete class, because the virtual reading methods called on it later
// depend on that class. Null and unsupported kinds have no class of their own and become a plain
// ST_Geometry that only records the kind.
ST_GeometryPointer emptyOfKind(int kind, int srid)
{
    switch (kind) {
    case ST_Geometry::ST_Point:
        return ST_GeometryPointer(new ST_Point(srid));
    case ST_Geometry::ST_LineString:
        return ST_GeometryPointer(new ST_LineString(srid));
    case ST_Geometry::ST_Polygon:
        return ST_GeometryPointer(new ST_Polygon(srid));
    case ST_Geometry::ST_MultiPoint:
        return ST_GeometryPointer(new ST_MultiPoint(srid));
    case ST_Geometry::ST_MultiLineString:
        return ST_GeometryPointer(new ST_MultiLineString(srid));
    case ST_Geometry::ST_MultiPolygon:
        return ST_GeometryPointer(new ST_MultiPolygon(srid));
    case ST_Geometry::ST_GeometryCollection:
        return ST_GeometryPointer(new ST_GeometryCollection(srid));
    default:
        return ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Type(kind), srid));
    }
}

// T must be exactly the type stored in the variant, as the cast from raw storage checks nothing;
// toGeometry compares the type id first. The cast goes through T so that the step to the base
// class is an ordinary pointer conversion.
template<typename T>
const ST_Geometry *inside(const QVariant &value)
{
    return static_cast<const T *>(value.constData());
}

// Copies the whole concrete object rather than only its base part. The dynamic cast gives an
// invalid variant when the kind an object reports does not match its class.
template<typename T>
QVariant variantOf(const ST_Geometry *geometry)
{
    const auto concrete = dynamic_cast<const T *>(geometry);
    return concrete ? QVariant::fromValue(*concrete) : QVariant();
}

} // namespace

ST_GeometryPointer ST_GeometryFactory::create(const QByteArray &bytes)
{
    if (isGeoPackageBinary(bytes))
        return createFromGeoPackageBinary(bytes);
    // The SRID starts as unknown (-1); an EWKB header can still supply one.
    if (ST_Geometry::isWkb(bytes))
        return createFromWkb(bytes, -1);
    return ST_GeometryPointer();
}

// Text inside a variant is taken as raw bytes here, not decoded as hexadecimal; only the script
// value overload does that.
ST_GeometryPointer ST_GeometryFactory::create(const QVariant &value)
{
    if (!value.canConvert<QByteArray>())
        return ST_GeometryPointer();
    return create(value.toByteArray());
}

ST_GeometryPointer ST_GeometryFactory::create(const QJSValue &value)
{
    if (value.isString()) {
        const QString text = value.toString();
        // Five bytes are the byte order and the type code, the least a WKB header takes, so
        // "0101000000" passes and a "0x" prefix does not. Characters after the first ten are not
        // checked here, and fromHex skips those that are not hexadecimal digits.
        if (!isHex(text, 5))
            return ST_GeometryPointer();
        return create(QByteArray::fromHex(text.toLatin1()));
    }
    if (value.isVariant() || value.isObject())
        return create(value.toVariant());
    return ST_GeometryPointer();
}

// Looks at the kind without moving `data`, then lets the new object consume its own bytes. Only
// the pointer is handed back moved: `length` is a copy, so a caller reading several geometries
// must work out the bytes used from the pointer.
ST_GeometryPointer ST_GeometryFactory::createFromWkb(const char *&data, int length, int srid)
{
    // Needed only to call getType; the object takes its flags from the header again when it reads
    // itself.
    bool hasZ = false;
    bool hasM = false;
    const int kind = ST_Geometry::getType(data, length, hasZ, hasM);
    ST_GeometryPointer geometry = emptyOfKind(kind, srid);
    if (kind <= ST_Geometry::ST_Null)
        return geometry;
    if (!geometry->setBinary(ST_Geometry::WKB, data, length))
        return ST_GeometryPointer();
    return geometry;
}

// The end position is dropped, so bytes after the first geometry are ignored.
ST_GeometryPointer ST_GeometryFactory::createFromWkb(const QByteArray &bytes, int srid)
{
    const char *data = bytes.constData();
    return createFromWkb(data, bytes.size(), srid);
}

bool ST_GeometryFactory::isGeoPackageBinary(const QByteArray &bytes)
{
    return bytes.startsWith(gpSignature);
}

ST_GeometryPointer ST_GeometryFactory::createFromGeoPackageBinary(const QByteArray &bytes)
{
    // The fixed part of the header takes 8 bytes, with the flags in byte 3 and the SRID in bytes 4
    // to 7.
    if (bytes.size() < 8)
        return ST_GeometryPointer();
    const auto flags = quint8(bytes.at(3));
    const int srid = qFromLittleEndian<qint32>(bytes.constData() + 4);
    // An empty geometry becomes a null value that keeps its SRID; envelope and body are not looked
    // at, so its kind is not kept.
    if (flags & kGpEmpty)
        return ST_GeometryPointer(new ST_Geometry(ST_Geometry::ST_Null, srid));
    // Bits 1 to 3 choose the envelope size. Flags 0x03 give indicator 1, so 4 doubles and a header
    // of 8 + 8 × 4 = 40 bytes. Indicators beyond the table must be refused before it is indexed.
    const int indicator = (flags >> 1) & 7;
    if (indicator >= int(std::size(envelopeLengths)))
        return ST_GeometryPointer();
    const int headerLength = 8 + 8 * envelopeLengths[indicator];
    // Keeps the body pointer inside the blob and the remaining length from going negative.
    if (bytes.size() < headerLength)
        return ST_GeometryPointer();
    const char *data = bytes.constData() + headerLength;
    const ST_GeometryPointer geometry = createFromWkb(data, bytes.size() - headerLength, srid);
    // A body of no supported kind is no geometry, as for a bare WKB blob.
    if (geometry && geometry->type() == ST_Geometry::ST_Invalid)
        return ST_GeometryPointer();
    return geometry;
}

bool ST_GeometryFactory::isHex(const QString &text, int byteCount)
{
    if (text.size() < 2 * byteCount)
        return false;
    for (int i = 0; i < 2 * byteCount; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit())
            continue;
        const QChar upper = c.toUpper();
        if (upper < QLatin1Char('A') || upper > QLatin1Char('F'))
            return false;
    }
    return true;
}

// Compares exact type ids, so a variant holding an ST_GeometryPointer does not count as a
// geometry.
bool ST_GeometryFactory::isGeometry(const QVariant &value)
{
    const int type = value.userType();
    return type == qMetaTypeId<ST_Geometry>() || type == qMetaTypeId<ST_Point>()
        || type == qMetaTypeId<ST_LineString>() || type == qMetaTypeId<ST_Polygon>()
        || type == qMetaTypeId<ST_MultiPoint>() || type == qMetaTypeId<ST_MultiLineString>()
        || type == qMetaTypeId<ST_MultiPolygon>() || type == qMetaTypeId<ST_GeometryCollection>();
}

// The result points into the variant's own storage and must not be used once the variant is
// changed or destroyed.
const ST_Geometry *ST_GeometryFactory::toGeometry(const QVariant &value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<ST_Point>())
        return inside<ST_Point>(value);
    if (type == qMetaTypeId<ST_LineString>())
        return inside<ST_LineString>(value);
    if (type == qMetaTypeId<ST_Polygon>())
        return inside<ST_Polygon>(value);
    if (type == qMetaTypeId<ST_MultiPoint>())
        return inside<ST_MultiPoint>(value);
    if (type == qMetaTypeId<ST_MultiLineString>())
        return inside<ST_MultiLineString>(value);
    if (type == qMetaTypeId<ST_MultiPolygon>())
        return inside<ST_MultiPolygon>(value);
    if (type == qMetaTypeId<ST_GeometryCollection>())
        return inside<ST_GeometryCollection>(value);
    if (type == qMetaTypeId<ST_Geometry>())
        return inside<ST_Geometry>(value);
    qCWarning(SQL_ST) << Q_FUNC_INFO << "Unable to convert:" << value;
    return nullptr;
}

// The kind selects the class to copy. A null value gives a valid variant holding a plain
// ST_Geometry, while an ST_Invalid value falls to the default case and gives an invalid variant
// with a warning.
QVariant ST_GeometryFactory::toVariant(const ST_Geometry *geometry)
{
    if (!geometry) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Failed to create geometry";
        return QVariant();
    }
    QVariant variant;
    switch (geometry->type()) {
    case ST_Geometry::ST_Null:
        variant = QVariant::fromValue(ST_Geometry(*geometry));
        break;
    case ST_Geometry::ST_Point:
        variant = variantOf<ST_Point>(geometry);
        break;
    case ST_Geometry::ST_LineString:
        variant = variantOf<ST_LineString>(geometry);
        break;
    case ST_Geometry::ST_Polygon:
        variant = variantOf<ST_Polygon>(geometry);
        break;
    case ST_Geometry::ST_MultiPoint:
        variant = variantOf<ST_MultiPoint>(geometry);
        break;
    case ST_Geometry::ST_MultiLineString:
        variant = variantOf<ST_MultiLineString>(geometry);
        break;
    case ST_Geometry::ST_MultiPolygon:
        variant = variantOf<ST_MultiPolygon>(geometry);
        break;
    case ST_Geometry::ST_GeometryCollection:
        variant = variantOf<ST_GeometryCollection>(geometry);
        break;
    default:
        break;
    }
    // A kind outside the table, or a value whose class is not its kind's.
    if (!variant.isValid())
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Unsupported geometry type:" << geometry->type();
    return variant;
}
