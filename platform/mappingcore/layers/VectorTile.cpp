/*
 * Decodes a protobuf vector tile, gzipped or plain, into layers of features with integer points.
 * read() inflates the bytes if needed and walks the tile's fields; a layer, feature or value
 * message gets its own MvtFieldReader over its slice of the parent's bytes, so a nested length
 * cannot reach past its parent. A failure returns false with the reason in error, and read() then
 * leaves the tile without layers, never half read. Tags are checked once the whole layer is read,
 * since its keys and values may come after its features.
 */
#include "VectorTile.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace QGVImpl {

namespace {

// Wire types 3 and 4, protobuf's old group markers, are left out, so a message that uses them
// fails in skip().
enum MvtWireType { MvtVarint = 0, MvtFixed64 = 1, MvtLengthDelimited = 2, MvtFixed32 = 5 };

// Protobuf fields of one message, every read checked against the bytes left.
class MvtFieldReader
{
public:
    MvtFieldReader(const char *data, int size)
        : m_data(reinterpret_cast<const uchar *>(data))
        , m_size(size)
    { }

    bool atEnd() const { return m_pos >= m_size; }

    // Seven bits a byte, lowest group first, the high bit set on all bytes but the last: 0xAC 0x02
    // gives 44 + (2 << 7) = 300. Ten bytes without an end fail. On failure value is untouched, but
    // the position has moved.
    bool varint(quint64 *value)
    {
        quint64 result = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_pos >= m_size)
                return false;
            const uchar byte = m_data[m_pos++];
            result |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                *value = result;
                return true;
            }
        }
        return false;
    }

    // A key is a varint holding the field number times 8 plus the wire type: 0x1A is field 3, wire
    // type 2. Protobuf has no field 0 and none beyond 29 bits, so these fail.
    bool key(quint32 *field, int *wireType)
    {
        quint64 value = 0;
        if (!varint(&value) || (value >> 3) == 0 || (value >> 3) > 0x1fffffff)
            return false;
        *field = quint32(value >> 3);
        *wireType = int(value & 7);
        return true;
    }

    // Hands out a pointer into the reader's buffer, not a copy, so it holds only while that buffer
    // lives.
    bool bytes(const char **data, int *size)
    {
        quint64 length = 0;
        // Compared as 64 bits before it is narrowed to int, so a huge length cannot wrap into a
        // small or negative one.
        if (!varint(&length) || length > quint64(m_size - m_pos))
            return false;
        *data = reinterpret_cast<const char *>(m_data + m_pos);
        *size = int(length);
        m_pos += int(length);
        return true;
    }

    // The bytes are stored lowest first, so they are put together from the last to the first,
    // which gives the same number on any host: 01 00 00 00 is 1.
    bool fixed(int width, quint64 *value)
    {
        if (m_size - m_pos < width)
            return false;
        quint64 result = 0;
        for (int i = width - 1; i >= 0; --i)
            result = (result << 8) | m_data[m_pos + i];
        m_pos += width;
        *value = result;
        return true;
    }

    // Steps over a field the caller does not use, so tiles with further fields still load.
    bool skip(int wireType)
    {
        quint64 ignored = 0;
        const char *data = nullptr;
        int size = 0;
        switch (wireType) {
        case MvtVarint:
            return varint(&ignored);
        case MvtFixed64:
            return fixed(8, &ignored);
        case MvtLengthDelimited:
            return bytes(&data, &size);
        case MvtFixed32:
            return fixed(4, &ignored);
        default:
            return false;
        }
    }

private:
    const uchar *m_data;
    int m_size;
    // Stays at or below m_size, so m_size - m_pos is never negative; bytes() relies on this when
    // it casts the difference to unsigned.
    int m_pos = 0;
};

// Zigzag keeps the sign in the lowest bit: 0, 1, 2, 3, 4 stand for 0, -1, 1, -2, 2. For 3 the half
// is 1 and the mask -1, and 1 ^ -1 is -2.
qint64 mvtUnzigzag(quint32 value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

// A repeated uint32 field, packed (one length-delimited run) or one number at a time.
bool mvtAppendNumbers(MvtFieldReader &reader, int wireType, QVector<quint32> *numbers, QString *error)
{
    quint64 value = 0;
    if (wireType == MvtVarint) {
        if (!reader.varint(&value) || value > std::numeric_limits<quint32>::max()) {
            *error = QStringLiteral("a number is truncated or beyond 32 bits");
            return false;
        }
        numbers->append(quint32(value));
        return true;
    }
    const char *data = nullptr;
    int size = 0;
    if (wireType != MvtLengthDelimited || !reader.bytes(&data, &size)) {
        *error = QStringLiteral("a list of numbers is truncated or of the wrong kind");
        return false;
    }
    // Numbers are added to those already in the list, so a field split over several runs, or
    // mixing both forms, is joined in order.
    MvtFieldReader packed(data, size);
    while (!packed.atEnd()) {
        if (!packed.varint(&value) || value > std::numeric_limits<quint32>::max()) {
            *error = QStringLiteral("a number is truncated or beyond 32 bits");
            return false;
        }
        numbers->append(quint32(value));
    }
    return true;
}

bool mvtDecodeGeometry(const QVector<quint32> &commands, VectorTile::Feature *feature, QString *error)
{
    using Type = VectorTile::GeometryType;
    const Type type = feature->type;
    // A feature of unknown type keeps its empty point list and does not fail the tile.
    if (type == Type::Unknown)
        return true;
    // The position runs on through all parts: a new part's MoveTo is an offset from the last point
    // before it, not from 0, 0.
    qint64 x = 0;
    qint64 y = 0;
    const int count = commands.size();
    int i = 0;
    bool inPart = false;
    while (i < count) {
        const quint32 command = commands.at(i++);
        const quint32 id = command & 7;
        const quint32 repeat = command >> 3;
        if (id == 7) {
            if (type != Type::Polygon || repeat != 1 || !inPart) {
                *error = QStringLiteral("a ClosePath outside a polygon's ring");
                return false;
            }
            // ClosePath takes no numbers and adds no point, so the ring's first point is not
            // repeated at its end. Clearing inPart makes a LineTo fail until the next MoveTo.
            inPart = false;
            continue;
        }
        if (id != 1 && id != 2) {
            *error = QStringLiteral("an unknown geometry command %1").arg(id);
            return false;
        }
        // Each repeat takes two numbers. Dividing what is left, instead of doubling repeat, cannot
        // overflow, and it bounds the unchecked reads in the loop below: with 5 numbers left, at
        // most 2 pairs are accepted.
        if (repeat > quint32(count - i) / 2) {
            *error = QStringLiteral("a geometry command needs more numbers than there are");
            return false;
        }
        // Only a point feature may give several positions in one MoveTo; a line or ring has
        // exactly one start.
        if (id == 1 && type != Type::Point && repeat != 1) {
            *error = QStringLiteral("a MoveTo of %1 points in a line or polygon").arg(repeat);
            return false;
        }
        if (id == 2 && (type == Type::Point || !inPart)) {
            *error = QStringLiteral("a LineTo without a part to extend");
            return false;
        }
        for (quint32 n = 0; n < repeat; ++n) {
            x += mvtUnzigzag(commands.at(i++));
            y += mvtUnzigzag(commands.at(i++));
            // The sums are kept in 64 bits and tested after each step, so one that leaves the int
            // range is caught before the casts below.
            if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()
                || y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max()) {
                *error = QStringLiteral("a coordinate beyond 32 bits");
                return false;
            }
            // A MoveTo ends the part before it, if there is one. In a point feature each point is
            // thus a part of its own: three points give partEnds 1, 2, 3.
            if (id == 1 && !feature->points.isEmpty())
                feature->partEnds.append(feature->points.size());
            feature->points.append(QPoint(int(x), int(y)));
        }
        if (id == 1)
            inPart = true;
    }
    // No MoveTo follows the last part, so it is ended here.
    if (!feature->points.isEmpty())
        feature->partEnds.append(feature->points.size());
    return true;
}

// Collects the geometry numbers in the loop and decodes them only after it, because the type,
// which decides what commands are allowed, may come later in the message than the geometry.
bool mvtReadFeature(const char *data, int size, VectorTile::Feature *feature, QString *error)
{
    MvtFieldReader reader(data, size);
    QVector<quint32> commands;
    while (!reader.atEnd()) {
        quint32 field = 0;
        int wireType = 0;
        if (!reader.key(&field, &wireType)) {
            *error = QStringLiteral("a feature is truncated");
            return false;
        }
        quint64 value = 0;
        switch (field) {
        case 1:
            if (wireType != MvtVarint || !reader.varint(&value)) {
                *error = QStringLiteral("a feature's id is unreadable");
                return false;
            }
            feature->id = value;
            feature->hasId = true;
            break;
        case 2:
            if (!mvtAppendNumbers(reader, wireType, &feature->tags, error))
                return false;
            break;
        case 3:
            if (wireType != MvtVarint || !reader.varint(&value)) {
                *error = QStringLiteral("a feature's type is unreadable");
                return false;
            }
            feature->type = value >= 1 && value <= 3 ? VectorTile::GeometryType(value)
                                                     : VectorTile::GeometryType::Unknown;
            break;
        case 4:
            if (!mvtAppendNumbers(reader, wireType, &commands, error))
                return false;
            break;
        default:
            if (!reader.skip(wireType)) {
                *error = QStringLiteral("a feature is truncated");
                return false;
            }
        }
    }
    return mvtDecodeGeometry(commands, feature, error);
}

// If a message holds several kinds of value, the last one read wins. One with none leaves the
// QVariant invalid, and the layer still stores it, so the positions of later values hold.
bool mvtReadValue(const char *data, int size, QVariant *value, QString *error)
{
    MvtFieldReader reader(data, size);
    while (!reader.atEnd()) {
        quint32 field = 0;
        int wireType = 0;
        if (!reader.key(&field, &wireType)) {
            *error = QStringLiteral("a value is truncated");
            return false;
        }
        const char *text = nullptr;
        int length = 0;
        quint64 number = 0;
        bool ok = true;
        switch (field) {
        case 1:
            ok = wireType == MvtLengthDelimited && reader.bytes(&text, &length);
            if (ok)
                *value = QString::fromUtf8(text, length);
            break;
        case 2:
            ok = wireType == MvtFixed32 && reader.fixed(4, &number);
            if (ok) {
                const quint32 bits = quint32(number);
                float f;
                // Copies the bits, since reading them through a float pointer would break the
                // aliasing rules. The result is widened, so both floating-point kinds reach the
                // caller as double.
                std::memcpy(&f, &bits, sizeof f);
                *value = double(f);
            }
            break;
        case 3:
            ok = wireType == MvtFixed64 && reader.fixed(8, &number);
            if (ok) {
                double d;
                std::memcpy(&d, &number, sizeof d);
                *value = d;
            }
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            ok = wireType == MvtVarint && reader.varint(&number);
            if (!ok)
                break;
            // The four kinds share one wire form and differ in how the bits are read: 3 is 3 in
            // fields 4 and 5, -2 in field 6 and true in field 7.
            if (field == 4)
                *value = qint64(number);
            else if (field == 5)
                *value = number;
            else if (field == 6)
                *value = qint64(number >> 1) ^ -qint64(number & 1);
            else
                *value = number != 0;
            break;
        default:
            ok = reader.skip(wireType);
        }
        if (!ok) {
            *error = QStringLiteral("a value is unreadable");
            return false;
        }
    }
    return true;
}

// Reads the fields in whatever order they come, then makes the checks that need the whole layer:
// that it has a name, an extent above 0 and tags that fit its keys and values.
bool mvtReadLayer(const char *data, int size, VectorTile::Layer *layer, QString *error)
{
    MvtFieldReader reader(data, size);
    bool named = false;
    while (!reader.atEnd()) {
        quint32 field = 0;
        int wireType = 0;
        if (!reader.key(&field, &wireType)) {
            *error = QStringLiteral("a layer is truncated");
            return false;
        }
        const char *part = nullptr;
        int length = 0;
        quint64 number = 0;
        const bool delimited = wireType == MvtLengthDelimited;
        switch (field) {
        case 1:
            if (!delimited || !reader.bytes(&part, &length)) {
                *error = QStringLiteral("a layer's name is unreadable");
                return false;
            }
            layer->name = QString::fromUtf8(part, length);
            named = true;
            break;
        case 2:
            if (!delimited || !reader.bytes(&part, &length)) {
                *error = QStringLiteral("a feature is truncated");
                return false;
            }
            // Appended first and filled in place; if reading fails, the partly filled feature goes
            // when read() clears the layers.
            layer->features.append(VectorTile::Feature());
            if (!mvtReadFeature(part, length, &layer->features.last(), error))
                return false;
            break;
        case 3:
            if (!delimited || !reader.bytes(&part, &length)) {
                *error = QStringLiteral("a layer's key is unreadable");
                return false;
            }
            // Kept in file order, duplicates included, because tags name keys by position.
            layer->keys.append(QString::fromUtf8(part, length));
            break;
        case 4: {
            QVariant value;
            if (!delimited || !reader.bytes(&part, &length)) {
                *error = QStringLiteral("a layer's value is unreadable");
                return false;
            }
            if (!mvtReadValue(part, length, &value, error))
                return false;
            layer->values.append(value);
            break;
        }
        case 5:
        case 15:
            if (wireType != MvtVarint || !reader.varint(&number)
                || number > std::numeric_limits<quint32>::max()) {
                *error = QStringLiteral("a layer's %1 is unreadable")
                             .arg(field == 5 ? QStringLiteral("extent") : QStringLiteral("version"));
                return false;
            }
            if (field == 5)
                layer->extent = quint32(number);
            else
                layer->version = quint32(number);
            break;
        default:
            if (!reader.skip(wireType)) {
                *error = QStringLiteral("a layer is truncated");
                return false;
            }
        }
    }
    if (!named) {
        *error = QStringLiteral("a layer has no name");
        return false;
    }
    if (layer->extent == 0) {
        *error = QStringLiteral("the layer %1 has an extent of 0").arg(layer->name);
        return false;
    }
    // Tags are pairs of key index and value index: 0, 2, 1, 0 gives key 0 the value 2 and key 1
    // the value 0. An odd count or an index past its list fails the layer, and with it the tile.
    const quint32 keyCount = quint32(layer->keys.size());
    const quint32 valueCount = quint32(layer->values.size());
    for (const VectorTile::Feature &feature : qAsConst(layer->features)) {
        bool valid = feature.tags.size() % 2 == 0;
        for (int i = 0; valid && i < feature.tags.size(); i += 2)
            valid = feature.tags.at(i) < keyCount && feature.tags.at(i + 1) < valueCount;
        if (!valid) {
            *error = QStringLiteral("a feature of the layer %1 has tags that name no key or value")
                         .arg(layer->name);
            return false;
        }
    }
    return true;
}

} // namespace

// Looks the tag pairs up in this layer's lists, so the feature must belong to this layer. When two
// pairs name the same key, the later value replaces the earlier.
QVariantMap VectorTile::Layer::attributes(const Feature &feature) const
{
    QVariantMap result;
    for (int i = 0; i + 1 < feature.tags.size(); i += 2) {
        const quint32 key = feature.tags.at(i);
        const quint32 value = feature.tags.at(i + 1);
        // Tested again although mvtReadLayer() did so, since nothing here ties the feature passed
        // in to this layer; a pair out of range is left out.
        if (key < quint32(keys.size()) && value < quint32(values.size()))
            result.insert(keys.at(int(key)), values.at(int(value)));
    }
    return result;
}

// Inflates chunk by chunk and tests the total before each append, so input that expands enormously
// is stopped at maxBytes. Once inflateInit2() has succeeded, every way out calls inflateEnd() to
// free zlib's state.
bool VectorTile::gunzip(const QByteArray &bytes, int maxBytes, QByteArray *out, QString *error)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        *error = QStringLiteral("the inflater cannot start");
        return false;
    }
    out->clear();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR, which inflate() returns when it can make no progress, ends here too, hence
        // "cut short" in the message.
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            *error = QStringLiteral("its gzip data is corrupt or cut short");
            return false;
        }
        const int produced = int(sizeof chunk - stream.avail_out);
        if (out->size() + produced > maxBytes) {
            inflateEnd(&stream);
            out->clear();
            *error = QStringLiteral("it inflates to more than %1 bytes").arg(maxBytes);
            return false;
        }
        out->append(chunk, produced);
        // All input is used and nothing came out, as when the data stops within the gzip header,
        // so the end of the stream cannot come.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            out->clear();
            *error = QStringLiteral("its gzip data is cut short");
            return false;
        }
    }
    inflateEnd(&stream);
    return true;
}

// Replaces the tile's layers. Empty input has no fields and gives a tile without layers, not an
// error.
bool VectorTile::read(const QByteArray &bytes, VectorTile *tile, QString *error)
{
    tile->layers.clear();
    QByteArray inflated;
    const QByteArray *data = &bytes;
    // The two bytes that start gzip data. A valid plain tile cannot start so: read as a key, 0x1f
    // is field 3 with wire type 7, which does not exist.
    if (bytes.size() >= 2 && uchar(bytes.at(0)) == 0x1f && uchar(bytes.at(1)) == 0x8b) {
        // The limit is on the plain size, so a gzipped tile is held to it while it inflates.
        if (!gunzip(bytes, MaximumBytes, &inflated, error))
            return false;
        // The reader and its slices point into this buffer, so inflated is declared outside the
        // branch to outlive them.
        data = &inflated;
    } else if (bytes.size() > MaximumBytes) {
        *error = QStringLiteral("it has more than %1 bytes").arg(MaximumBytes);
        return false;
    }
    MvtFieldReader reader(data->constData(), data->size());
    while (!reader.atEnd()) {
        quint32 field = 0;
        int wireType = 0;
        if (!reader.key(&field, &wireType)) {
            tile->layers.clear();
            *error = QStringLiteral("it is no vector tile (truncated or malformed)");
            return false;
        }
        // Layers are field 3. Anything else, even a field 3 of another wire type, is stepped over
        // below.
        if (field == 3 && wireType == MvtLengthDelimited) {
            const char *part = nullptr;
            int length = 0;
            if (!reader.bytes(&part, &length)) {
                tile->layers.clear();
                *error = QStringLiteral("a layer is truncated");
                return false;
            }
            tile->layers.append(Layer());
            if (!mvtReadLayer(part, length, &tile->layers.last(), error)) {
                tile->layers.clear();
                return false;
            }
        } else if (!reader.skip(wireType)) {
            tile->layers.clear();
            *error = QStringLiteral("it is no vector tile (truncated or malformed)");
            return false;
        }
    }
    return true;
}

} // namespace QGVImpl
