/*
 * Converts between GeoPackage geometry blobs and GeometryModel. Decoding takes the offset of the
 * WKB from the header, tries a short route for a lone point and otherwise walks the WKB
 * recursively, gathering parts into a WkbGeometry from whose kind the model is built. Reads go
 * through a cursor that checks the room left, and bytes left over at the end make the blob
 * invalid. Encoding writes little-endian throughout: points in place into an array of exact size,
 * other kinds appended to a reserved one.
 */
#include "GeoPackageGeometry.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;

namespace {

// Nested collections deeper than this are refused rather than followed.
constexpr int maxDepth = 4;

// A cursor over bytes it does not own, which must outlive it. The starting offset must not pass
// the size. byte, uint32 and float64 check the room left first, and on failure leave both the
// cursor and the output as they were.
class Reader
{
public:
    Reader(const char *data, int size, int offset)
        : m_data(data)
        , m_size(size)
        , m_offset(offset)
    { }

    bool atEnd() const { return m_offset == m_size; }
    // Takes 64 bits so that a count from the blob times an element size cannot wrap: 0xFFFFFFFF
    // vertices of 32 bytes ask for about 137 GB and simply do not fit.
    bool has(qint64 bytes) const { return bytes >= 0 && m_size - m_offset >= bytes; }

    bool byte(quint8 *value)
    {
        if (!has(1))
            return false;
        *value = quint8(m_data[m_offset++]);
        return true;
    }

    bool uint32(bool little, quint32 *value)
    {
        if (!has(4))
            return false;
        // The offset can have any alignment; the qFrom...Endian functions read from raw bytes
        // without needing one.
        const auto *p = reinterpret_cast<const uchar *>(m_data + m_offset);
        *value = little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
        m_offset += 4;
        return true;
    }

    bool float64(bool little, double *value)
    {
        if (!has(8))
            return false;
        const auto *p = reinterpret_cast<const uchar *>(m_data + m_offset);
        // The byte order is settled on an integer of the same size and the bits are then copied,
        // so no half-swapped value is ever handled as a double.
        const quint64 bits = little ? qFromLittleEndian<quint64>(p) : qFromBigEndian<quint64>(p);
        std::memcpy(value, &bits, sizeof bits);
        m_offset += 8;
        return true;
    }

    void skip(int bytes) { m_offset += bytes; }

private:
    const char *m_data;
    int m_size;
    int m_offset;
};

// What the walk gathers. Points, lines and rings all become parts: a point is a part of one
// vertex, and the rings of a multipolygon lie in one flat list with no mark of the polygon they
// came from.
struct WkbGeometry
{
    int kind = 0; // 1 point ... 6 multipolygon
    bool hasZ = false;
    bool hasM = false;
    QVector<GeometryModel::Path> parts;
};

// Ordinates are stored as x, y, z, m. One that the type lacks is left as the caller's Vertex had
// it, and after a failure the vertex may be half filled, so callers drop it.
bool readVertex(Reader &reader, bool little, bool hasZ, bool hasM, Vertex *vertex)
{
    if (!reader.float64(little, &vertex->x) || !reader.float64(little, &vertex->y))
        return false;
    if (hasZ && !reader.float64(little, &vertex->z))
        return false;
    if (hasM && !reader.float64(little, &vertex->m))
        return false;
    return true;
}

bool readPath(Reader &reader, bool little, bool hasZ, bool hasM, GeometryModel::Path *path)
{
    quint32 count = 0;
    if (!reader.uint32(little, &count))
        return false;
    // 16, 24 or 32 bytes a vertex. A count of 1000 with Z thus needs 24000 bytes still unread.
    const int vertexBytes = 8 * (2 + (hasZ ? 1 : 0) + (hasM ? 1 : 0));
    // The count must fit the bytes that are left before anything is allocated for it.
    if (!reader.has(qint64(count) * vertexBytes))
        return false;
    // The check above also makes the cast fit: at 16 bytes or more a vertex, a count that fits the
    // int-sized blob is far below the int limit.
    path->reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        Vertex vertex;
        if (!readVertex(reader, little, hasZ, hasM, &vertex))
            return false;
        path->append(vertex);
    }
    return true;
}

// An empty point is written with NaN coordinates.
Vertex decodedPoint(const Vertex &vertex, bool hasZ, bool hasM)
{
    // A point without x and y returns as a default Vertex, dropping any z or m stored beside them.
    Vertex point;
    if (vertex.hasXY()) {
        point = vertex;
        if (!hasZ)
            point.z = qQNaN();
        if (!hasM)
            point.m = qQNaN();
    }
    return point;
}

// expectedBase is the kind a member of a multi kind must have, 0 at the top.
bool readWkb(Reader &reader, int depth, quint32 expectedBase, WkbGeometry *out)
{
    quint8 order = 0;
    quint32 code = 0;
    // The first byte is 0 for big-endian and 1 for little-endian. Each member of a multi kind
    // states its own order, so it is read anew at every level.
    if (depth > maxDepth || !reader.byte(&order) || order > 1 || !reader.uint32(order == 1, &code))
        return false;
    const bool little = order == 1;
    // ISO WKB folds the dimensions into the type code: 1003 is a polygon (3) with Z, 2001 a point
    // (1) with M, and 3006 a multipolygon (6) with both.
    const quint32 base = code % 1000;
    const quint32 dims = code / 1000;
    if (base < 1 || base > 6 || dims > 3 || (expectedBase && base != expectedBase))
        return false;
    const bool hasZ = dims == 1 || dims == 3;
    const bool hasM = dims == 2 || dims == 3;
    // The outermost geometry sets the kind and dimensions. Members must repeat its dimensions,
    // because the joined parts carry no Z or M flags of their own.
    if (depth == 0) {
        out->kind = int(base);
        out->hasZ = hasZ;
        out->hasM = hasM;
    } else if (hasZ != out->hasZ || hasM != out->hasM) {
        return false;
    }

    switch (base) {
    case 1: {
        Vertex vertex;
        if (!readVertex(reader, little, hasZ, hasM, &vertex))
            return false;
        out->parts.append({ vertex });
        return true;
    }
    case 2: {
        GeometryModel::Path path;
        if (!readPath(reader, little, hasZ, hasM, &path))
            return false;
        out->parts.append(path);
        return true;
    }
    case 3: {
        quint32 rings = 0;
        // Even an empty ring takes 4 bytes for its vertex count, so a ring count the remaining
        // bytes cannot hold is refused before the loop.
        if (!reader.uint32(little, &rings) || !reader.has(qint64(rings) * 4))
            return false;
        for (quint32 i = 0; i < rings; ++i) {
            GeometryModel::Path path;
            if (!readPath(reader, little, hasZ, hasM, &path))
                return false;
            out->parts.append(path);
        }
        return true;
    }
    // Kinds 4, 5 and 6 hold whole WKB geometries of kinds 1, 2 and 3, hence base - 3 as the kind
    // each member must have: a multipolygon (6) accepts only polygons (3).
    default: {
        quint32 count = 0;
        // Every member needs at least its 5-byte header.
        if (!reader.uint32(little, &count) || !reader.has(qint64(count) * 5))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            WkbGeometry member;
            // Set before the call, since below the top level readWkb compares these flags with the
            // member's own instead of filling them in.
            member.hasZ = hasZ;
            member.hasM = hasM;
            if (!readWkb(reader, depth + 1, base - 3, &member))
                return false;
            out->parts += member.parts;
        }
        return true;
    }
    }
}

void writeUInt32(QByteArray &out, quint32 value)
{
    uchar bytes[4];
    qToLittleEndian(value, bytes);
    out.append(reinterpret_cast<const char *>(bytes), 4);
}

void writeDouble(QByteArray &out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    uchar bytes[8];
    qToLittleEndian(bits, bytes);
    out.append(reinterpret_cast<const char *>(bytes), 8);
}

// The reverse of the split in readWkb: base 3 gives 3003 with Z and M, 2003 with M alone and 1003
// with Z alone.
quint32 wkbType(quint32 base, bool hasZ, bool hasM)
{
    return base + (hasZ && hasM ? 3000 : hasM ? 2000 : hasZ ? 1000 : 0);
}

// Five bytes: the leading 1 declares little-endian, which the number writers here keep to, and the
// type code follows.
void writeHeader(QByteArray &out, quint32 base, bool hasZ, bool hasM)
{
    out.append(char(1));
    writeUInt32(out, wkbType(base, hasZ, hasM));
}

// The same little-endian values written at a cursor, into room made beforehand.
void putUInt32(char *&at, quint32 value)
{
    qToLittleEndian(value, at);
    at += 4;
}

void putDouble(char *&at, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
    at += 8;
}

void writeVertex(QByteArray &out, const Vertex &vertex, bool hasZ, bool hasM)
{
    writeDouble(out, vertex.x);
    writeDouble(out, vertex.y);
    if (hasZ)
        writeDouble(out, vertex.z);
    if (hasM)
        writeDouble(out, vertex.m);
}

void writePath(QByteArray &out, const GeometryModel::Path &path, bool hasZ, bool hasM, bool closed)
{
    // A WKB ring ends on its first vertex. If the path does not, that vertex is added and counted:
    // a triangle of 3 vertices is written as 4, while one already closed stays as it is. An empty
    // path is written as a count of 0.
    const bool close = closed && !path.isEmpty() && path.first() != path.last();
    writeUInt32(out, quint32(path.size() + (close ? 1 : 0)));
    for (const Vertex &vertex : path)
        writeVertex(out, vertex, hasZ, hasM);
    if (close)
        writeVertex(out, path.first(), hasZ, hasM);
}

} // namespace

namespace {

// The "GP" header: the srs id and where the WKB starts; false for a blob without a header the core reads.
bool readGeoPackageHeader(const char *blob, int size, qint32 *srs, int *wkbOffset)
{
    // The fixed part is 8 bytes: the two letters, version 0, the flags, and the srs id in bytes 4
    // to 7.
    if (size < 8 || blob[0] != 'G' || blob[1] != 'P' || blob[2] != 0)
        return false;
    const quint8 flags = quint8(blob[3]);
    // Bit 5 marks an extended (non-standard) geometry type, which the core does not read.
    if (flags & 0x20)
        return false;
    const bool littleHeader = flags & 0x01;
    // Bit 0 is the byte order of the header alone, as the WKB states its own; bits 1 to 3 are the
    // envelope kind. Flags of 0x03 mean little-endian with envelope kind 1, so the WKB starts at 8
    // + 32 = 40.
    const int envelopeKind = (flags >> 1) & 0x07;
    // Envelopes of none, xy, xyz, xym and xyzm hold 0, 4, 6, 6 and 8 doubles. Kinds 5 to 7 have no
    // entry, so they are refused before the lookup. The envelope is stepped over, not read.
    static const int envelopeBytes[] = { 0, 32, 48, 48, 64 };
    if (envelopeKind > 4)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(blob + 4);
    *srs = littleHeader ? qFromLittleEndian<qint32>(p) : qFromBigEndian<qint32>(p);
    *wkbOffset = 8 + envelopeBytes[envelopeKind];
    // Guarantees that a Reader started at this offset begins inside the blob or exactly at its
    // end.
    return size >= *wkbOffset;
}

// A lone point, the commonest row, read without the general walk's part lists: 1 with its vertex, 0 for
// WKB of another kind, -1 for a point that is not whole.
int readLonePoint(const char *blob, int size, int wkbOffset, Vertex *point)
{
    Reader reader(blob, size, wkbOffset);
    quint8 order = 0;
    quint32 code = 0;
    // A cut-off or unknown type code also gives 0; decode then leaves it to the general walk,
    // which refuses it.
    if (!reader.byte(&order) || order > 1 || !reader.uint32(order == 1, &code) || code % 1000 != 1
        || code / 1000 > 3)
        return 0;
    const bool hasZ = code / 1000 == 1 || code / 1000 == 3;
    const bool hasM = code / 1000 == 2 || code / 1000 == 3;
    Vertex vertex;
    // The code did say point, so missing or surplus bytes settle the matter and decode need not
    // try the general walk.
    if (!readVertex(reader, order == 1, hasZ, hasM, &vertex) || !reader.atEnd())
        return -1;
    *point = decodedPoint(vertex, hasZ, hasM);
    return 1;
}

} // namespace

bool GeoPackageGeometry::pointXY(const QByteArray &blob, double *x, double *y)
{
    return pointXY(blob.constData(), blob.size(), x, y);
}

bool GeoPackageGeometry::pointXY(const char *blob, int size, double *x, double *y)
{
    qint32 srs = 0;
    int wkbOffset = 0;
    Vertex point;
    // The outputs are written only on success. Any result but 1 fails, so multipoints give false
    // even when they hold one point.
    if (!blob || !readGeoPackageHeader(blob, size, &srs, &wkbOffset)
        || readLonePoint(blob, size, wkbOffset, &point) != 1)
        return false;
    *x = point.x;
    *y = point.y;
    return true;
}

bool GeoPackageGeometry::decode(const QByteArray &blob, GeometryModel *model, int *srsId)
{
    return decode(blob.constData(), blob.size(), model, srsId);
}

// The model and srsId are written only once the whole blob has been accepted, so a failure leaves
// the caller's values alone. srsId may be null.
bool GeoPackageGeometry::decode(const char *blob, int size, GeometryModel *model, int *srsId)
{
    qint32 srs = 0;
    int wkbOffset = 0;
    if (!blob || !readGeoPackageHeader(blob, size, &srs, &wkbOffset))
        return false;
    Vertex point;
    const int lone = readLonePoint(blob, size, wkbOffset, &point);
    if (lone < 0)
        return false;
    if (lone > 0) {
        *model = GeometryModel::point(point);
        if (srsId)
            *srsId = srs;
        return true;
    }
    // A fresh cursor at the start of the WKB, since readLonePoint moved only its own.
    Reader reader(blob, size, wkbOffset);
    WkbGeometry wkb;
    if (!readWkb(reader, 0, 0, &wkb) || !reader.atEnd())
        return false;

    switch (wkb.kind) {
    case 1:
        *model = GeometryModel::point(decodedPoint(wkb.parts.value(0).value(0), wkb.hasZ, wkb.hasM));
        break;
    // Each member point arrived as a part of one vertex; they are joined into the single path that
    // a multipoint is made from.
    case 4: {
        GeometryModel::Path points;
        for (const auto &part : wkb.parts)
            points += part;
        *model = GeometryModel::multipoint(points, wkb.hasZ, wkb.hasM);
        break;
    }
    // A line string and a multi line string give the same sort of model; the first merely has one
    // part.
    case 2:
    case 5:
        *model = GeometryModel::polyline(wkb.parts, wkb.hasZ, wkb.hasM);
        break;
    // Polygons and multipolygons both end here with all their rings in one polygon model, so the
    // grouping of a multipolygon is not kept and encode writes it back as one polygon.
    default:
        *model = GeometryModel::polygon(wkb.parts, wkb.hasZ, wkb.hasM);
        break;
    }
    if (srsId)
        *srsId = srs;
    return true;
}

QByteArray GeoPackageGeometry::encode(const GeometryModel &model, int srsId)
{
    const bool hasZ = model.hasZ();
    const bool hasM = model.hasM();
    switch (model.type()) {
    case GeometryType::GeometryTypePoint:
    case GeometryType::GeometryTypeMultipoint:
    case GeometryType::GeometryTypePolyline:
    case GeometryType::GeometryTypePolygon:
    case GeometryType::GeometryTypeEnvelope:
        break;
    default:
        return {};
    }
    const bool empty = model.isEmpty();
    Vertex lower, upper;
    // The corners are meaningful only when this is true; every later use of them is guarded by it.
    const bool bounded = !empty && model.bounds(&lower, &upper);
    // Room for the whole blob up front, written in one array: a store load encodes every row, and each
    // growth or array more is a copy.
    const int vertexBytes = 8 * (2 + (hasZ ? 1 : 0) + (hasM ? 1 : 0));
    // 8 bytes of header, 32 for an xy envelope, and 9 for the outer WKB header (5) and its count
    // (4).
    qint64 bytes = 8 + (bounded ? 32 : 0) + 9;
    if (model.type() == GeometryType::GeometryTypePoint) {
        bytes += vertexBytes;
    } else {
        // An estimate for any kind: 9 bytes for a part's header and count, one extra vertex for
        // closing a ring, and 5 bytes a vertex for the headers of multipoint members. An xy ring
        // of 3 vertices reckons 9 + 16 + 63 = 88 bytes and takes 68.
        for (const GeometryModel::Path &part : model.parts())
            bytes += 9 + vertexBytes + qint64(part.size()) * (5 + vertexBytes);
    }
    // 0x01 is little-endian, 0x02 envelope kind 1 (xy) and 0x10 the empty flag. An empty model is
    // never bounded, so it gets 0x11, and a bounded one gets 0x03.
    const char flags = char(0x01 | (bounded ? 0x02 : 0) | (empty ? 0x10 : 0));
    if (model.type() == GeometryType::GeometryTypePoint) {
        // A store load's common case, written in place: the same bytes as below.
        QByteArray blob(8 + (bounded ? 32 : 0) + 5 + vertexBytes, Qt::Uninitialized);
        char *at = blob.data();
        *at++ = 'G';
        *at++ = 'P';
        *at++ = 0;
        *at++ = flags;
        putUInt32(at, quint32(qint32(srsId)));
        // The envelope runs min x, max x, min y, max y, not corner by corner.
        if (bounded) {
            putDouble(at, lower.x);
            putDouble(at, upper.x);
            putDouble(at, lower.y);
            putDouble(at, upper.y);
        }
        *at++ = 1;
        putUInt32(at, wkbType(1, hasZ, hasM));
        const Vertex vertex = model.firstVertex();
        putDouble(at, vertex.x);
        putDouble(at, vertex.y);
        if (hasZ)
            putDouble(at, vertex.z);
        if (hasM)
            putDouble(at, vertex.m);
        // The array was made uninitialized, so the writes must fill it exactly: an xy point takes
        // 8 + 5 + 16 = 29 bytes, or 61 with an envelope. A change to what is written needs the
        // same change to the size.
        Q_ASSERT(at == blob.constData() + blob.size());
        return blob;
    }
    QByteArray blob;
    // Capping the reservation at 16 MiB also keeps the cast within int; a larger blob grows as it
    // is appended to.
    blob.reserve(int(std::min<qint64>(bytes, 1 << 24)));
    blob.append("GP", 2);
    blob.append(char(0));
    // Little-endian header, an xy envelope when there is one, the empty flag otherwise.
    blob.append(flags);
    uchar srs[4];
    qToLittleEndian(qint32(srsId), srs);
    blob.append(reinterpret_cast<const char *>(srs), 4);
    if (bounded) {
        writeDouble(blob, lower.x);
        writeDouble(blob, upper.x);
        writeDouble(blob, lower.y);
        writeDouble(blob, upper.y);
    }

    // Another name for the same array, so the WKB lands directly behind the header without a
    // second buffer to copy.
    QByteArray &wkb = blob;
    switch (model.type()) {
    case GeometryType::GeometryTypePoint: {
        writeHeader(wkb, 1, hasZ, hasM);
        Vertex vertex = model.firstVertex();
        writeVertex(wkb, vertex, hasZ, hasM);
        break;
    }
    case GeometryType::GeometryTypeMultipoint: {
        // A multipoint keeps its points in its first part. With no parts, value(0) gives an empty
        // path and a count of 0 is written.
        const GeometryModel::Path points = model.parts().value(0);
        writeHeader(wkb, 4, hasZ, hasM);
        writeUInt32(wkb, quint32(points.size()));
        for (const Vertex &vertex : points) {
            writeHeader(wkb, 1, hasZ, hasM);
            writeVertex(wkb, vertex, hasZ, hasM);
        }
        break;
    }
    case GeometryType::GeometryTypePolyline:
        writeHeader(wkb, 5, hasZ, hasM);
        writeUInt32(wkb, quint32(model.parts().size()));
        for (const auto &part : model.parts()) {
            writeHeader(wkb, 2, hasZ, hasM);
            writePath(wkb, part, hasZ, hasM, false);
        }
        break;
    case GeometryType::GeometryTypePolygon:
    case GeometryType::GeometryTypeEnvelope: {
        QVector<GeometryModel::Path> rings = model.parts();
        if (model.type() == GeometryType::GeometryTypeEnvelope) {
            // The envelope's two corners are the first two vertices of its first part. Corners
            // (0,0) and (2,1) become the ring (0,0), (2,0), (2,1), (0,1), which writePath closes
            // with (0,0). The z and m of the first two come from lo, those of the last two from
            // hi.
            const Vertex lo = model.parts().value(0).value(0);
            const Vertex hi = model.parts().value(0).value(1);
            Vertex a = lo, b = lo, c = hi, d = hi;
            b.x = hi.x;
            d.x = lo.x;
            rings = { { a, b, c, d } };
        }
        writeHeader(wkb, 3, hasZ, hasM);
        writeUInt32(wkb, quint32(rings.size()));
        for (const auto &ring : rings)
            writePath(wkb, ring, hasZ, hasM, true);
        break;
    }
    default:
        break;
    }
    return blob;
}

QString GeoPackageGeometry::typeName(GeometryType type)
{
    switch (type) {
    case GeometryType::GeometryTypePoint:
        return QStringLiteral("POINT");
    case GeometryType::GeometryTypeMultipoint:
        return QStringLiteral("MULTIPOINT");
    case GeometryType::GeometryTypePolyline:
        return QStringLiteral("MULTILINESTRING");
    case GeometryType::GeometryTypePolygon:
    case GeometryType::GeometryTypeEnvelope:
        return QStringLiteral("POLYGON");
    default:
        return QStringLiteral("GEOMETRY");
    }
}

} // namespace QGVImpl
