/*
 * Supplies what geometry kinds share: fallback answers for operations a kind does not offer, the
 * lookup of projections for a transform, and the reading and writing of binary headers. Every
 * transform overload narrows down to the one that takes a source and a target projection. The
 * readers work on a cursor, a data pointer and the remaining length, which they advance together
 * only on success. The writers append to a byte array, so the header must be written before the
 * coordinates. All numbers are read and written little-endian.
 */
#include "ST_Geometry.h"

#include "ST_GeometryFactory.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlLogging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QtEndian>

#include <cstring>

namespace {

// EWKB marks Z, M and an embedded SRID with high bits of the type code, whereas ISO WKB adds 1000
// for Z and 2000 for M. Both forms are read here.
constexpr quint32 kEwkbZ = 0x80000000u;
constexpr quint32 kEwkbM = 0x40000000u;
constexpr quint32 kEwkbSrid = 0x20000000u;
constexpr quint32 kEwkbFlags = kEwkbZ | kEwkbM | kEwkbSrid;

} // namespace

ST_Geometry::ST_Geometry(ST_Type type, int srid)
    : m_type(type)
    , m_srid(srid)
{ }

ST_Geometry::~ST_Geometry() = default;

// Judges by the type alone and looks at no coordinates.
bool ST_Geometry::isEmpty() const
{
    return !isValid() || m_type == ST_Null;
}

// The fallback for kinds without a text form returns a placeholder, not an empty string. The debug
// operators print through toString(), so it can turn up in log lines too.
QString ST_Geometry::toString(StringFormat format) const
{
    qCCritical(SQL_ST) << Q_FUNC_INFO << "Not implemented:" << m_type << format;
    return QStringLiteral("Not implemented type:%1 (%2)").arg(int(m_type)).arg(int(format));
}

// Makes a copy by writing this geometry as a blob and reading it back; the index is only logged.
ST_GeometryPointer ST_Geometry::geometryN(int index) const
{
    qCDebug(SQL_ST) << Q_FUNC_INFO << index;
    return ST_GeometryFactory::create(toBinary(GeoPackage));
}

int ST_Geometry::dimension() const
{
    return dimension(m_type);
}

int ST_Geometry::numGeometries() const
{
    return 1;
}

bool ST_Geometry::isValid() const
{
    // Negative types, such as the -1 that getType() returns on failure, are invalid.
    return m_type >= 0;
}

ST_Extent ST_Geometry::extent() const
{
    return ST_Extent(m_srid);
}

// Nothing to reset in the base. setBinary() calls this before reading, so a kind that holds
// coordinates can drop its old ones here.
void ST_Geometry::clear() { }

double ST_Geometry::distance(const ST_Geometry &other) const
{
    qCCritical(SQL_ST) << Q_FUNC_INFO << "Not implemented for:" << other;
    return NaN;
}

double ST_Geometry::azimuth(const ST_Geometry &other) const
{
    qCCritical(SQL_ST) << Q_FUNC_INFO << "Not implemented for:" << other;
    return NaN;
}

// Fallback for kinds that cannot be read from WKB; setBinary() passes the false on to its caller.
bool ST_Geometry::setWkb(const char *&, int &)
{
    qCritical() << "setWkb not implemented";
    return false;
}

QByteArray ST_Geometry::toBinary(BinaryFormat format) const
{
    qCCritical(SQL_ST) << Q_FUNC_INFO << "Not implemented:" << m_type << format;
    // Empty bytes mean that the kind has no binary form; ST_Functions turns them into an SQL
    // error.
    return QByteArray();
}

// NaN stands for "no such value" in this and the following accessors, down to mMax().
double ST_Geometry::x() const
{
    return NaN;
}

double ST_Geometry::y() const
{
    return NaN;
}

double ST_Geometry::z() const
{
    return NaN;
}

double ST_Geometry::m() const
{
    return NaN;
}

double ST_Geometry::xMin() const
{
    return NaN;
}

double ST_Geometry::yMin() const
{
    return NaN;
}

double ST_Geometry::zMin() const
{
    return NaN;
}

double ST_Geometry::mMin() const
{
    return NaN;
}

double ST_Geometry::xMax() const
{
    return NaN;
}

double ST_Geometry::yMax() const
{
    return NaN;
}

double ST_Geometry::zMax() const
{
    return NaN;
}

double ST_Geometry::mMax() const
{
    return NaN;
}

// The end of the chain of transform() overloads: both projections have been checked when the
// overload with one target calls it.
QVariant ST_Geometry::transform(const ST_Projection &, const ST_Projection &) const
{
    qCCritical(SQL_ST) << Q_FUNC_INFO << "Not implemented for:" << *this;
    return QVariant();
}

ST_GeometryPointer ST_Geometry::transformGeometry(const ST_Projection &, const ST_Projection &) const
{
    qCCritical(SQL_ST) << Q_FUNC_INFO << "Not implemented for:" << *this;
    return ST_GeometryPointer();
}

double ST_Geometry::distance(const QVariant &geometry) const
{
    // A variant that holds no geometry gives a null pointer here and so NaN, without an error in
    // the log.
    const ST_Geometry *other = ST_GeometryFactory::toGeometry(geometry);
    return other ? distance(*other) : NaN;
}

double ST_Geometry::azimuth(const QVariant &geometry) const
{
    const ST_Geometry *other = ST_GeometryFactory::toGeometry(geometry);
    return other ? azimuth(*other) : NaN;
}

QVariant ST_Geometry::transform(int srid) const
{
    return transform(ST_ProjectionCache::get(srid));
}

QVariant ST_Geometry::transform(const QString &definition) const
{
    return transform(ST_ProjectionCache::get(definition));
}

// Looks up the source by this geometry's SRID and checks both projections, so the final overload
// need not. Failure is an invalid QVariant.
QVariant ST_Geometry::transform(const ST_Projection &target) const
{
    if (!target.isValid()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Target projection not valid";
        return QVariant();
    }
    const ST_Projection &source = ST_ProjectionCache::get(m_srid);
    if (!source.isValid()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Source projection not valid";
        return QVariant();
    }
    return transform(source, target);
}

// The counterpart of transform() that returns a geometry pointer, as the SQL functions need. Null
// means failure, which they write as NULL.
ST_GeometryPointer ST_Geometry::transformGeometry(const ST_Projection &target) const
{
    if (!target.isValid()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Target spatial reference not valid";
        return ST_GeometryPointer();
    }
    const ST_Projection &source = ST_ProjectionCache::get(m_srid);
    if (!source.isValid()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Source spatial reference not valid";
        return ST_GeometryPointer();
    }
    return transformGeometry(source, target);
}

ST_GeometryPointer ST_Geometry::transformGeometry(int srid) const
{
    return transformGeometry(ST_ProjectionCache::get(srid));
}

ST_GeometryPointer ST_Geometry::transformGeometry(const QString &definition) const
{
    return transformGeometry(ST_ProjectionCache::get(definition));
}

QString ST_Geometry::geometryType(ST_Type type)
{
    if (type < 0)
        return QStringLiteral("ST_Invalid");
    const QMetaEnum types = QMetaEnum::fromType<ST_Type>();
    // The mask strips the ISO dimension offsets, because 1000, 2000 and 3000 are multiples of 8:
    // 1003 and 3 give the same name.
    return QString::fromLatin1(types.valueToKey(type & 7));
}

// Expects a bare kind without dimension offsets. Collections may mix dimensions and get -1, like
// the remaining types.
int ST_Geometry::dimension(ST_Type type)
{
    switch (type) {
    case ST_Point:
    case ST_MultiPoint:
        return 0;
    case ST_LineString:
    case ST_MultiLineString:
        return 1;
    case ST_Polygon:
    case ST_MultiPolygon:
        return 2;
    default:
        return -1;
    }
}

bool ST_Geometry::isValidType(int type)
{
    return type >= ST_Null && type <= ST_GeometryCollection;
}

// Accepts either notation: the EWKB bit, or an ISO code with the Z offset. 1001 has Z only, 2001 M
// only and 3001 both.
bool ST_Geometry::hasZ(unsigned int code)
{
    return (code & kEwkbZ) || (code >= 1000 && code <= 1007) || (code >= 3000 && code <= 3007);
}

bool ST_Geometry::hasM(unsigned int code)
{
    return (code & kEwkbM) || (code >= 2000 && code <= 2007) || (code >= 3000 && code <= 3007);
}

// Reads the kind from the first five bytes, the byte order and a 32-bit code, and returns it
// without dimension marks, or -1. hasZ and hasM are only ever raised, never reset, so the caller
// must set them beforehand. The data pointer is a copy, so the caller's cursor stays put.
int ST_Geometry::getType(const char *data, int length, bool &hasZ, bool &hasM)
{
    if (length <= 4) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "dataLength < 5:" << length;
        return -1;
    }
    const auto byteOrder = quint8(data[0]);
    if (byteOrder > NDR) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "invalid byteOrder:" << ByteOrder(byteOrder);
        return -1;
    }
    // Little-endian whatever the byte-order byte says: real XDR codes fall outside the table.
    const quint32 code = qFromLittleEndian<quint32>(data + 1);
    int kind = -1;
    // A single EWKB flag is enough to read the code as EWKB: 0xA0000001 has Z and an SRID, and its
    // low three bits give kind 1.
    if (code & kEwkbFlags) {
        hasZ = hasZ || (code & kEwkbZ);
        hasM = hasM || (code & kEwkbM);
        kind = int(code & 7);
    } else {
        // Clearing the low three bits leaves the ISO offset: 3002 becomes 3000 with kind 2, while
        // 1008 stays 1008 and is refused.
        switch (code & ~7u) {
        case 0:
            kind = int(code & 7);
            break;
        case 1000:
            hasZ = true;
            kind = int(code & 7);
            break;
        case 2000:
            hasM = true;
            kind = int(code & 7);
            break;
        case 3000:
            hasZ = true;
            hasM = true;
            kind = int(code & 7);
            break;
        default:
            qCDebug(SQL_ST) << Q_FUNC_INFO << "Unsupported wkbType:" << code;
            break;
        }
    }
    return isValidType(kind) ? kind : -1;
}

// Checks the five header bytes only; coordinates that are missing or cut short go unnoticed here.
// The dimension flags are needed for the call and then dropped.
bool ST_Geometry::isWkb(const char *data, int length)
{
    bool hasZ = false;
    bool hasM = false;
    return isValidType(getType(data, length, hasZ, hasM));
}

bool ST_Geometry::isWkb(const QByteArray &bytes)
{
    if (bytes.size() <= 4) {
        qCDebug(SQL_ST) << Q_FUNC_INFO << bytes;
        return false;
    }
    return isWkb(bytes.constData(), bytes.size());
}

// Takes the header off the cursor and returns the byte-order byte, or -1 if the data is too short.
// Both length tests come before any change, so a failure leaves the cursor and the members as they
// were. It does not check the kind or the byte order.
int ST_Geometry::getWkbHeader(const char *&data, int &length)
{
    if (length < 5)
        return -1;
    const quint32 code = qFromLittleEndian<quint32>(data + 1);
    // One byte of order and four of type code, plus four for an SRID. With 30 bytes and the SRID
    // flag set, the cursor moves by 9 and 21 bytes remain.
    const int header = (code & kEwkbSrid) ? 9 : 5;
    if (length < header)
        return -1;
    const int byteOrder = quint8(data[0]);
    // Without the flag m_srid keeps its earlier value.
    if (code & kEwkbSrid)
        m_srid = qFromLittleEndian<qint32>(data + 5);
    m_hasZ = hasZ(code);
    m_hasM = hasM(code);
    data += header;
    length -= header;
    return byteOrder;
}

bool ST_Geometry::setBinary(BinaryFormat format, const char *&data, int &length)
{
    // Runs before the format is checked, so a refused format also leaves the geometry cleared.
    clear();
    if (format != WKB) {
        qCCritical(SQL_ST) << Q_FUNC_INFO << m_type << format;
        return false;
    }
    return setWkb(data, length);
}

void ST_Geometry::initializeString(QString &text, StringFormat format) const
{
    // EWKT starts with a prefix such as "SRID=4326;". It is appended, so this must run before the
    // kind adds its own text.
    if (format == EWKT)
        text += QStringLiteral("SRID=%1;").arg(m_srid);
}

// Writes everything that precedes the coordinates: 5 bytes for WKB, 9 for EWKB, and 13 for
// GeoPackage, whose 8-byte header is followed by plain WKB.
void ST_Geometry::initializeBinary(QByteArray &bytes, BinaryFormat format) const
{
    if (format == GeoPackage) {
        // Little-endian, no envelope, not empty.
        bytes.append("GP", 2);
        bytes.append(char(0));
        // The set low bit declares the header's integers little-endian and must agree with
        // appendUInt32().
        bytes.append(char(1));
        appendUInt32(bytes, quint32(m_srid));
    }
    bytes.append(char(NDR));
    quint32 code = quint32(m_type);
    // EWKB carries the dimensions as bits, so it returns before the ISO offsets are added. Kind 1
    // with Z and M is 0xE0000001 here and 3001 in the other two formats. The SRID is written even
    // when it is -1.
    if (format == EWKB) {
        code |= kEwkbSrid;
        if (m_hasZ)
            code |= kEwkbZ;
        if (m_hasM)
            code |= kEwkbM;
        appendUInt32(bytes, code);
        appendUInt32(bytes, quint32(m_srid));
        return;
    }
    if (m_hasZ)
        code += 1000;
    if (m_hasM)
        code += 2000;
    appendUInt32(bytes, code);
}

// Finds the QML engine in the "STEngine" property of the application object. Callers must expect
// null, which is logged, when there is no application or the property holds another type. The
// exact type test is what makes the raw read of the variant's data valid.
QQmlEngine *ST_Geometry::engine()
{
    const QVariant value
        = QCoreApplication::instance() ? QCoreApplication::instance()->property("STEngine") : QVariant();
    // Read as it was stored, without a cast that would look into the object.
    QQmlEngine *engine = value.userType() == qMetaTypeId<QQmlEngine *>()
        ? *static_cast<QQmlEngine *const *>(value.constData())
        : nullptr;
    if (!engine)
        qCCritical(SQL_ST) << Q_FUNC_INFO << "Null STEngine";
    return engine;
}

QString ST_Geometry::number(double value)
{
    // Fixed notation with six decimals and no exponent, whatever the locale: 1.5 becomes
    // "1.500000", and 0.0000004 becomes "0.000000".
    return QString::number(value, 'f', 6);
}

bool ST_Geometry::readUInt32(const char *&data, int &length, quint32 &value)
{
    // Too little data returns false and leaves cursor and value untouched; the other readers do
    // the same.
    if (length < 4)
        return false;
    value = qFromLittleEndian<quint32>(data);
    data += 4;
    length -= 4;
    return true;
}

bool ST_Geometry::readInt32(const char *&data, int &length, qint32 &value)
{
    if (length < 4)
        return false;
    value = qFromLittleEndian<qint32>(data);
    data += 4;
    length -= 4;
    return true;
}

bool ST_Geometry::readDouble(const char *&data, int &length, double &value)
{
    if (length < 8)
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(data);
    // The byte order is settled on an integer and the bits are then copied, since a cast would
    // convert the number instead of keeping its pattern.
    std::memcpy(&value, &bits, sizeof value);
    data += 8;
    length -= 8;
    return true;
}

bool ST_Geometry::skip(const char *&data, int &length, int bytes)
{
    // A negative count would move the cursor backwards and increase the remaining length.
    if (bytes < 0 || length < bytes)
        return false;
    data += bytes;
    length -= bytes;
    return true;
}

void ST_Geometry::appendUInt32(QByteArray &bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void ST_Geometry::appendDouble(QByteArray &bytes, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[8];
    qToLittleEndian(bits, buffer);
    bytes.append(buffer, 8);
}

QDebug operator<<(QDebug debug, const ST_Geometry &geometry)
{
    // Restores the caller's spacing and quoting settings when the operator returns.
    QDebugStateSaver saver(debug);
    debug.nospace() << geometry.toString(ST_Geometry::WKT);
    return debug;
}

QDebug operator<<(QDebug debug, const ST_GeometryPointer &geometry)
{
    // A null pointer prints a placeholder, so log statements can take a pointer without testing it
    // first.
    if (!geometry) {
        QDebugStateSaver saver(debug);
        debug.nospace().noquote() << "<NullGeometry>";
        return debug;
    }
    return debug << *geometry;
}
