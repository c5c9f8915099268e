/*
 * Reads the EXIF block of a JPEG file into tag maps and a thumbnail, and writes them back as a new
 * block. Loading walks the JPEG segments to the EXIF one and hands its content to read(), which
 * goes through a bounds-checked BlockReader. Saving builds the block in memory with BlockWriter,
 * then copies the JPEG around it. Positions inside a block are computed before the data is
 * written, so block(), size() and BlockWriter must agree on the layout. The size is cached, and
 * the setters and remove methods reset it.
 */
#include "QExifImageHeader.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QTransform>
#include <QtEndian>

namespace {

// The first three tags hold offsets of other directories, not values for the caller; read() takes
// them out of the maps, and block() writes fresh pointers for the first two.
constexpr quint16 kExifPointer = 0x8769;
constexpr quint16 kGpsPointer = 0x8825;
constexpr quint16 kInteroperabilityPointer = 0xA005;
constexpr quint16 kCompression = 0x103;
constexpr quint16 kOrientation = 0x112;
constexpr quint16 kXResolution = 0x11A;
constexpr quint16 kYResolution = 0x11B;
constexpr quint16 kResolutionUnit = 0x128;
constexpr quint16 kJpegInterchangeFormat = 0x201;
constexpr quint16 kJpegInterchangeFormatLength = 0x202;

// Two bytes of tag, two of type, four of count and the 4-byte field.
constexpr int kEntrySize = 12;
// The five entries of values[] in block() plus the offset and length of the JPEG data. block() and
// size() both count on it.
constexpr int kThumbnailEntries = 7;

const QByteArray &exifSignature()
{
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    static const QByteArray signature("Exif\0\0", 6);
    return signature;
}

// The bytes one component of a type takes, 0 for a type we do not know.
int componentSize(int type)
{
    switch (type) {
    case QExifValue::Byte:
    case QExifValue::Ascii:
    case QExifValue::Undefined:
        return 1;
    case QExifValue::Short:
        return 2;
    case QExifValue::Long:
    case QExifValue::SignedLong:
        return 4;
    case QExifValue::Rational:
    case QExifValue::SignedRational:
        return 8;
    }
    return 0;
}

// Whether a value of the type and count fits the 4-byte field of its entry.
bool isInline(int type, quint32 count)
{
    // The limit is 4 bytes in total: two Shorts fit, three need 6 bytes and go elsewhere in the
    // block. A single Rational takes 8 bytes and is never inline.
    switch (type) {
    case QExifValue::Byte:
    case QExifValue::Ascii:
    case QExifValue::Undefined:
        return count <= 4;
    case QExifValue::Short:
        return count <= 2;
    case QExifValue::Long:
    case QExifValue::SignedLong:
        return count <= 1;
    case QExifValue::Rational:
    case QExifValue::SignedRational:
        return count == 0;
    }
    // An unknown type counts as inline, so it adds no out-of-line bytes to the size sums.
    return true;
}

qint64 outOfLineSize(const QExifValue &value)
{
    // The product is formed in 64 bits, so a large count cannot overflow it. Three Shorts give 6,
    // two Shorts give 0.
    return isInline(value.type(), value.count()) ? 0 : qint64(componentSize(value.type())) * value.count();
}

qint64 sizeOf(const QExifValue &value)
{
    // What one value adds to a directory: 12 bytes for a single Long, 12 + 8 = 20 for a single
    // Rational.
    return kEntrySize + outOfLineSize(value);
}

qint64 dataSize(const QMap<quint16, QExifValue> &values)
{
    qint64 size = 0;
    for (const QExifValue &value : values)
        size += outOfLineSize(value);
    return size;
}

// One entry as it stands in a directory: the value field is kept raw and read in the block's order.
struct ExifIfdHeader
{
    quint16 tag = 0;
    quint16 type = 0;
    // Stored unsigned in the block; a count of 2^31 or more turns negative here, and value()
    // refuses it.
    qint32 count = 0;
    // Holds either the value itself or the offset of its data, which depends on type and count, so
    // it cannot be decoded before both are known.
    uchar field[4] = {};
};

// Bounded reads from a TIFF block: nothing before its start or past its end is read, and nothing
// larger than the block is ever allocated.
class BlockReader
{
public:
    // Offsets passed to the reader count from base, the device position where the block begins,
    // and not from the start of the device. The device is borrowed.
    BlockReader(QIODevice *device, qint64 base, qint64 size)
        : m_device(device)
        , m_base(base)
        , m_size(size)
    { }

    void setByteOrder(QSysInfo::Endian order) { m_order = order; }

    bool bytes(qint64 offset, qint64 length, QByteArray *out) const
    {
        // Subtracting instead of adding avoids an overflow, and testing offset > m_size first
        // keeps the difference from going negative. In a block of 100 bytes, offset 98 with length
        // 4 fails because 4 > 2.
        if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
            return false;
        // An empty read succeeds even at the very end of the block, which a directory without
        // entries or a value of count 0 may need.
        if (length == 0) {
            out->clear();
            return true;
        }
        if (!m_device->seek(m_base + offset))
            return false;
        QByteArray data = m_device->read(length);
        // A short read counts as failure, and *out then keeps its former content.
        if (data.size() != length)
            return false;
        *out = data;
        return true;
    }

    quint16 u16(const uchar *data) const
    {
        // No bounds check here: the caller must have at least 2 bytes at data.
        return m_order == QSysInfo::BigEndian ? qFromBigEndian<quint16>(data)
                                              : qFromLittleEndian<quint16>(data);
    }

    quint32 u32(const uchar *data) const
    {
        return m_order == QSysInfo::BigEndian ? qFromBigEndian<quint32>(data)
                                              : qFromLittleEndian<quint32>(data);
    }

    bool u16At(qint64 offset, quint16 *value) const
    {
        QByteArray data;
        if (!bytes(offset, 2, &data))
            return false;
        *value = u16(reinterpret_cast<const uchar *>(data.constData()));
        return true;
    }

    bool u32At(qint64 offset, quint32 *value) const
    {
        QByteArray data;
        if (!bytes(offset, 4, &data))
            return false;
        *value = u32(reinterpret_cast<const uchar *>(data.constData()));
        return true;
    }

    // The directory at the offset: its entries and the offset of the next one (0 when it is missing).
    bool directory(qint64 offset, QVector<ExifIfdHeader> *entries, quint32 *next) const
    {
        quint16 count = 0;
        QByteArray data;
        // The count is 16 bits wide, so the table is at most 65535 * 12 = 786420 bytes, and
        // bytes() checks that against the block before reading.
        if (!u16At(offset, &count) || !bytes(offset + 2, qint64(count) * kEntrySize, &data))
            return false;
        entries->resize(count);
        for (int i = 0; i < count; ++i) {
            // Within an entry the tag is at byte 0, the type at 2, the count at 4 and the field at
            // 8 to 11.
            const auto *raw = reinterpret_cast<const uchar *>(data.constData()) + i * kEntrySize;
            ExifIfdHeader &entry = (*entries)[i];
            entry.tag = u16(raw);
            entry.type = u16(raw + 2);
            entry.count = qint32(u32(raw + 4));
            std::copy(raw + 8, raw + 12, entry.field);
        }
        // A block that ends right after its entries is still accepted; it just has no next
        // directory.
        if (!u32At(offset + 2 + qint64(count) * kEntrySize, next))
            *next = 0;
        return true;
    }

    // The value of an entry; false for an entry whose data lies outside the block.
    bool value(const ExifIfdHeader &entry, QExifValue *value) const
    {
        const int size = componentSize(entry.type);
        // An unknown type is not an error: the tag is kept with a default-constructed value, and
        // the rest of the directory is still read.
        if (size == 0) {
            qWarning() << "Invalid Ifd Type" << entry.type;
            *value = QExifValue();
            return true;
        }
        if (entry.count < 0)
            return false;

        const quint32 count = quint32(entry.count);
        QByteArray data;
        // Inline data comes out of the field, at most 4 bytes of it. Otherwise the field is an
        // offset from the start of the block, and bytes() refuses data that does not lie inside
        // it.
        if (isInline(entry.type, count)) {
            data = QByteArray(reinterpret_cast<const char *>(entry.field), size * int(count));
        } else if (!bytes(u32(entry.field), qint64(size) * count, &data)) {
            return false;
        }
        // From here data holds exactly size * count bytes. This bounds the loops below, and an
        // oversized count has already failed before a vector is allocated for it.
        const auto *raw = reinterpret_cast<const uchar *>(data.constData());

        switch (entry.type) {
        case QExifValue::Byte:
            *value = QExifValue(QVector<quint8>(raw, raw + count));
            break;
        // The count includes the terminating zero, which is dropped: a count of 5 gives a text of
        // 4 characters. A count of 0 gives an empty text.
        case QExifValue::Ascii:
            *value = QExifValue(QString::fromLatin1(data.constData(), count > 0 ? int(count) - 1 : 0));
            break;
        case QExifValue::Undefined:
            *value = QExifValue(data);
            break;
        // Numbers are converted one by one because the block's byte order may differ from the
        // machine's.
        case QExifValue::Short: {
            QVector<quint16> numbers(static_cast<int>(count));
            for (quint32 i = 0; i < count; ++i)
                numbers[int(i)] = u16(raw + 2 * i);
            *value = QExifValue(numbers);
            break;
        }
        case QExifValue::Long: {
            QVector<quint32> numbers(static_cast<int>(count));
            for (quint32 i = 0; i < count; ++i)
                numbers[int(i)] = u32(raw + 4 * i);
            *value = QExifValue(numbers);
            break;
        }
        case QExifValue::SignedLong: {
            QVector<qint32> numbers(static_cast<int>(count));
            for (quint32 i = 0; i < count; ++i)
                numbers[int(i)] = qint32(u32(raw + 4 * i));
            *value = QExifValue(numbers);
            break;
        }
        // Each rational is 8 bytes: the numerator first, the denominator 4 bytes later.
        case QExifValue::Rational: {
            QVector<QExifURational> numbers(static_cast<int>(count));
            for (quint32 i = 0; i < count; ++i)
                numbers[int(i)] = QExifURational(u32(raw + 8 * i), u32(raw + 8 * i + 4));
            *value = QExifValue(numbers);
            break;
        }
        case QExifValue::SignedRational: {
            QVector<QExifSRational> numbers(static_cast<int>(count));
            for (quint32 i = 0; i < count; ++i)
                numbers[int(i)] = QExifSRational(qint32(u32(raw + 8 * i)), qint32(u32(raw + 8 * i + 4)));
            *value = QExifValue(numbers);
            break;
        }
        }
        return true;
    }

    // Reads a whole directory into the map; a tag that occurs twice keeps its last value, and an
    // entry whose data lies outside the block is left out.
    bool valueMap(qint64 offset, QMap<quint16, QExifValue> *values, quint32 *next = nullptr) const
    {
        QVector<ExifIfdHeader> entries;
        quint32 nextOffset = 0;
        // Fails only when the directory itself cannot be read; *values and *next are then
        // untouched.
        if (!directory(offset, &entries, &nextOffset))
            return false;
        for (const ExifIfdHeader &entry : qAsConst(entries)) {
            QExifValue read;
            if (value(entry, &read))
                values->insert(entry.tag, read);
        }
        if (next)
            *next = nextOffset;
        return true;
    }

private:
    QIODevice *m_device;
    qint64 m_base;
    qint64 m_size;
    // Holds until read() has seen the order mark and calls setByteOrder().
    QSysInfo::Endian m_order = QSysInfo::LittleEndian;
};

// Builds a block by appending in the chosen byte order. It never goes back to patch an offset, so
// an entry's data offset must be right when the entry is written, and the data must follow in the
// same order.
class BlockWriter
{
public:
    explicit BlockWriter(QSysInfo::Endian order)
        : m_order(order)
    { }

    // For raw bytes that have no byte order of their own, such as the order mark and the
    // thumbnail's JPEG data.
    QByteArray &bytes() { return m_bytes; }
    qint64 size() const { return m_bytes.size(); }

    void u16(quint16 value)
    {
        uchar raw[2];
        if (m_order == QSysInfo::BigEndian)
            qToBigEndian(value, raw);
        else
            qToLittleEndian(value, raw);
        m_bytes.append(reinterpret_cast<const char *>(raw), 2);
    }

    void u32(quint32 value)
    {
        uchar raw[4];
        if (m_order == QSysInfo::BigEndian)
            qToBigEndian(value, raw);
        else
            qToLittleEndian(value, raw);
        m_bytes.append(reinterpret_cast<const char *>(raw), 4);
    }

    // The value's components as they are stored, inline or out of line.
    void components(const QExifValue &value)
    {
        switch (value.type()) {
        case QExifValue::Byte: {
            const QVector<quint8> bytes = value.toByteVector();
            m_bytes.append(reinterpret_cast<const char *>(bytes.constData()), bytes.size());
            break;
        }
        case QExifValue::Ascii: {
            // Exactly count bytes, the last of them the terminating zero.
            const int count = int(value.count());
            // Longer text is cut and shorter text is padded with zeros: count 5 with "abc" gives 3
            // letters and 2 zeros. The output has to match the count, or the offsets of later data
            // would be wrong.
            QByteArray text = value.toByteArray().left(qMax(count - 1, 0));
            text.append(QByteArray(count - text.size(), '\0'));
            m_bytes.append(text);
            break;
        }
        case QExifValue::Undefined:
            m_bytes.append(value.toByteArray());
            break;
        case QExifValue::Short: {
            const QVector<quint16> numbers = value.toShortVector();
            for (quint16 number : numbers)
                u16(number);
            break;
        }
        case QExifValue::Long: {
            const QVector<quint32> numbers = value.toLongVector();
            for (quint32 number : numbers)
                u32(number);
            break;
        }
        case QExifValue::SignedLong: {
            const QVector<qint32> numbers = value.toSignedLongVector();
            // The cast keeps the bit pattern, so value() gets the same negative number back when
            // it casts the other way.
            for (qint32 number : numbers)
                u32(quint32(number));
            break;
        }
        case QExifValue::Rational: {
            const QVector<QExifURational> numbers = value.toRationalVector();
            for (const QExifURational &number : numbers) {
                u32(number.first);
                u32(number.second);
            }
            break;
        }
        case QExifValue::SignedRational: {
            const QVector<QExifSRational> numbers = value.toSignedRationalVector();
            for (const QExifSRational &number : numbers) {
                u32(quint32(number.first));
                u32(quint32(number.second));
            }
            break;
        }
        }
    }

    // The entry; out-of-line data goes at *dataOffset, which moves past it.
    void entry(quint16 tag, const QExifValue &value, quint32 *dataOffset)
    {
        u16(tag);
        u16(quint16(value.type()));
        u32(value.count());
        // The field is written even for an unknown type, because an entry must stay 12 bytes long
        // for the following ones to be found.
        if (componentSize(value.type()) == 0) {
            qWarning() << "Invalid Ifd Type" << value.type();
            u32(0);
        } else if (isInline(value.type(), value.count())) {
            // Pads whatever the components left of the 4 bytes: a single Short writes 2 bytes and
            // gets 2 zeros after it.
            const qint64 start = size();
            components(value);
            m_bytes.append(QByteArray(int(4 - (size() - start)), '\0'));
        } else {
            // With *dataOffset at 100, a value of 8 bytes is placed at 100 and the next one at
            // 108.
            u32(*dataOffset);
            *dataOffset += quint32(outOfLineSize(value));
        }
    }

    // Must be called for the values in the order in which entry() saw them, so that the bytes land
    // at the offsets the entries promise. Inline values add nothing here.
    void data(const QExifValue &value)
    {
        if (!isInline(value.type(), value.count()))
            components(value);
    }

    // A sub-directory: count, entries, the (empty) next-directory offset, then the data.
    void directory(const QMap<quint16, QExifValue> &values, quint32 offset)
    {
        u16(quint16(values.size()));
        // The offset is where this directory starts in the block, so its data begins after the
        // count, the entries and the next-directory field: at offset 50 with 2 entries, 50 + 2 +
        // 24 + 4 = 80.
        quint32 dataOffset = offset + 2 + kEntrySize * quint32(values.size()) + 4;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            entry(it.key(), it.value(), &dataOffset);
        u32(0);
        for (const QExifValue &value : values)
            data(value);
    }

private:
    QSysInfo::Endian m_order;
    QByteArray m_bytes;
};

QExifValue orDefault(const QExifValue &value, const QExifValue &fallback)
{
    return value.isNull() ? fallback : value;
}

// False on a short read as well as on an error; *out then holds whatever did arrive.
bool readFully(QIODevice *device, qint64 length, QByteArray *out)
{
    *out = device->read(length);
    return out->size() == length;
}

bool skipFully(QIODevice *device, qint64 length)
{
    return length == 0 || device->skip(length) == length;
}

quint16 bigEndian16(const QByteArray &bytes)
{
    // JPEG segment lengths are big-endian, whatever byte order the EXIF block inside uses. The
    // caller must pass at least 2 bytes.
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(bytes.constData()));
}

// The next marker's second byte, after any fill bytes; 0 when the data is not at a marker.
uchar nextMarker(QIODevice *device)
{
    char byte = 0;
    if (!device->getChar(&byte) || uchar(byte) != 0xFF)
        return 0;
    // The bytes FF FF E1 give E1. The bytes read are consumed, also when the answer is 0.
    do {
        if (!device->getChar(&byte))
            return 0;
    } while (uchar(byte) == 0xFF);
    return uchar(byte);
}

// Markers that stand alone, without a length and a segment.
bool isStandalone(uchar marker)
{
    // TEM and the restart markers RST0 to RST7. Reading a length after one of these would take
    // bytes of the next marker for it.
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

QExifImageHeader::QExifImageHeader() = default;

// The result of the load is not reported here; after a failure the tag maps are simply empty.
QExifImageHeader::QExifImageHeader(const QString &fileName)
{
    loadFromJpeg(fileName);
}

void QExifImageHeader::clear()
{
    m_imageValues.clear();
    m_extendedValues.clear();
    m_gpsValues.clear();
    m_thumbnailData.clear();
    // -1 marks the cached size as unknown, and size() then computes it anew.
    m_size = -1;
}

QList<QExifImageHeader::ImageTag> QExifImageHeader::imageTags() const
{
    // The map is ordered by key, so the tags come out in ascending number.
    QList<ImageTag> tags;
    for (auto it = m_imageValues.cbegin(); it != m_imageValues.cend(); ++it)
        tags.append(ImageTag(it.key()));
    return tags;
}

QList<QExifImageHeader::ExifExtendedTag> QExifImageHeader::extendedTags() const
{
    QList<ExifExtendedTag> tags;
    for (auto it = m_extendedValues.cbegin(); it != m_extendedValues.cend(); ++it)
        tags.append(ExifExtendedTag(it.key()));
    return tags;
}

QList<QExifImageHeader::GpsTag> QExifImageHeader::gpsTags() const
{
    QList<GpsTag> tags;
    for (auto it = m_gpsValues.cbegin(); it != m_gpsValues.cend(); ++it)
        tags.append(GpsTag(it.key()));
    return tags;
}

bool QExifImageHeader::contains(ImageTag tag) const
{
    return m_imageValues.contains(tag);
}

bool QExifImageHeader::contains(ExifExtendedTag tag) const
{
    return m_extendedValues.contains(tag);
}

bool QExifImageHeader::contains(GpsTag tag) const
{
    return m_gpsValues.contains(tag);
}

void QExifImageHeader::remove(ImageTag tag)
{
    m_imageValues.remove(tag);
    m_size = -1;
}

void QExifImageHeader::remove(ExifExtendedTag tag)
{
    m_extendedValues.remove(tag);
    m_size = -1;
}

void QExifImageHeader::remove(GpsTag tag)
{
    m_gpsValues.remove(tag);
    m_size = -1;
}

QExifValue QExifImageHeader::value(ImageTag tag) const
{
    // A tag that is not there gives a default-constructed value; contains() tells the two cases
    // apart.
    return m_imageValues.value(tag);
}

QExifValue QExifImageHeader::value(ExifExtendedTag tag) const
{
    return m_extendedValues.value(tag);
}

QExifValue QExifImageHeader::value(GpsTag tag) const
{
    return m_gpsValues.value(tag);
}

void QExifImageHeader::setValue(ImageTag tag, const QExifValue &value)
{
    // Replaces the value if the tag is already there. The cached size is dropped with it, since
    // the new value may need a different number of out-of-line bytes.
    m_imageValues.insert(tag, value);
    m_size = -1;
}

void QExifImageHeader::setValue(ExifExtendedTag tag, const QExifValue &value)
{
    m_extendedValues.insert(tag, value);
    m_size = -1;
}

void QExifImageHeader::setValue(GpsTag tag, const QExifValue &value)
{
    m_gpsValues.insert(tag, value);
    m_size = -1;
}

QImage QExifImageHeader::thumbnail() const
{
    QImage image = QImage::fromData(m_thumbnailData, "JPG");
    if (image.isNull() || m_thumbnailOrientation.isNull())
        return image;

    QTransform transform;
    // The cases undo the EXIF orientations 2 to 8. Half a turn about the Y axis mirrors left and
    // right, half a turn about the X axis mirrors top and bottom.
    switch (m_thumbnailOrientation.toLong()) {
    case 2:
        transform.rotate(180, Qt::YAxis);
        break;
    case 3:
        transform.rotate(180);
        break;
    case 4:
        transform.rotate(180, Qt::XAxis);
        break;
    case 5:
        // QTransform applies the last call first, so the picture is turned clockwise and then
        // mirrored: (x, y) goes to (-y, x) and then to (y, x), which swaps rows and columns.
        // Exchanging the two calls would give case 7.
        transform.rotate(180, Qt::YAxis);
        transform.rotate(90);
        break;
    case 6:
        transform.rotate(90);
        break;
    case 7:
        transform.rotate(180, Qt::XAxis);
        transform.rotate(90);
        break;
    case 8:
        transform.rotate(270);
        break;
    default:
        // Covers 1, the upright picture, and the 0 that block() writes when no orientation is
        // known.
        return image;
    }
    return image.transformed(transform, Qt::FastTransformation);
}

void QExifImageHeader::setThumbnail(const QImage &thumbnail)
{
    m_size = -1;
    if (thumbnail.isNull()) {
        m_thumbnailData.clear();
        return;
    }
    QBuffer buffer(&m_thumbnailData);
    buffer.open(QIODevice::WriteOnly);
    thumbnail.save(&buffer, "JPG");
    // The new picture is taken as upright; an orientation left from the former thumbnail would
    // make thumbnail() turn it.
    m_thumbnailOrientation = QExifValue();
}

bool QExifImageHeader::read(QIODevice *device)
{
    // Done first, so tags of an earlier read do not survive a failure below.
    clear();
    if (!device)
        return false;

    // Offsets need random access; a stream is read into memory first.
    QBuffer buffered;
    // The buffer is declared outside this branch because the reader goes on using it through
    // device until the end of the method.
    if (device->isSequential()) {
        buffered.setData(device->readAll());
        buffered.open(QIODevice::ReadOnly);
        device = &buffered;
    }
    // EXIF offsets count from the start of the block, so the device may stand anywhere as long as
    // the block begins at its current position.
    const qint64 base = device->pos();
    BlockReader reader(device, base, qMax<qint64>(device->size() - base, 0));

    QByteArray order;
    if (!reader.bytes(0, 2, &order))
        return false;
    // The order is kept in m_byteOrder too, so block() writes back in the order that was read.
    if (order == "II")
        m_byteOrder = QSysInfo::LittleEndian;
    else if (order == "MM")
        m_byteOrder = QSysInfo::BigEndian;
    else
        return false;
    reader.setByteOrder(m_byteOrder);

    quint16 magic = 0;
    quint32 ifd0 = 0;
    // The 42 is read in the order just set, so a mark that does not match the data fails here.
    if (!reader.u16At(2, &magic) || magic != 42 || !reader.u32At(4, &ifd0))
        return false;

    quint32 ifd1 = 0;
    // IFD0 is the one directory that must be readable. If the extended, GPS or thumbnail directory
    // fails, its content stays empty and the read still succeeds.
    if (!reader.valueMap(ifd0, &m_imageValues, &ifd1)) {
        clear();
        return false;
    }

    // Taken out of the map because the offsets are valid for this block alone; block() computes
    // new ones, and leaving these in would write the tags twice.
    const QExifValue exifPointer = m_imageValues.take(kExifPointer);
    const QExifValue gpsPointer = m_imageValues.take(kGpsPointer);
    if (exifPointer.type() == QExifValue::Long && exifPointer.count() == 1) {
        reader.valueMap(exifPointer.toLong(), &m_extendedValues);
        // The directory it points to is not read, so in a rewritten block the old offset would
        // lead to unrelated bytes.
        m_extendedValues.remove(kInteroperabilityPointer);
    }
    if (gpsPointer.type() == QExifValue::Long && gpsPointer.count() == 1)
        reader.valueMap(gpsPointer.toLong(), &m_gpsValues);

    ValueMap thumbnailValues;
    // An offset of 0 means that there is no further directory, hence no thumbnail.
    if (ifd1 != 0 && reader.valueMap(ifd1, &thumbnailValues)) {
        const QExifValue offset = thumbnailValues.value(kJpegInterchangeFormat);
        const QExifValue length = thumbnailValues.value(kJpegInterchangeFormatLength);
        // Resolution and orientation are taken over only together with JPEG data that lies inside
        // the block.
        if (offset.type() == QExifValue::Long && offset.count() == 1 && length.type() == QExifValue::Long
            && length.count() == 1 && reader.bytes(offset.toLong(), length.toLong(), &m_thumbnailData)) {
            m_thumbnailXResolution = thumbnailValues.value(kXResolution);
            m_thumbnailYResolution = thumbnailValues.value(kYResolution);
            m_thumbnailResolutionUnit = thumbnailValues.value(kResolutionUnit);
            m_thumbnailOrientation = thumbnailValues.value(kOrientation);
        }
    }
    return true;
}

// Lays the block out as header, IFD0 with its data, extended directory, GPS directory, thumbnail
// directory and JPEG bytes. The offsets are worked out first, since IFD0 has to name places that
// are written later; a change to the layout must be made in size() as well.
QByteArray QExifImageHeader::block() const
{
    const bool hasGps = !m_gpsValues.isEmpty();
    const bool hasThumbnail = !m_thumbnailData.isEmpty();
    // The extra 1 is the pointer to the extended directory, which is written even if that
    // directory is empty. The GPS pointer exists only with GPS values.
    const quint32 n0 = quint32(m_imageValues.size()) + 1 + (hasGps ? 1 : 0);

    const quint32 imageData = quint32(dataSize(m_imageValues));
    // Header, count, entries, next-directory field, data. With one Rational image tag and no GPS,
    // n0 is 2 and the offset is 8 + 2 + 24 + 4 + 8 = 46. The pointers are inline and add no data.
    const quint32 exifOffset = 8 + 2 + kEntrySize * n0 + 4 + imageData;
    const quint32 gpsOffset = exifOffset + 2 + kEntrySize * quint32(m_extendedValues.size()) + 4
        + quint32(dataSize(m_extendedValues));
    const quint32 thumbnailOffset = hasGps
        ? gpsOffset + 2 + kEntrySize * quint32(m_gpsValues.size()) + 4 + quint32(dataSize(m_gpsValues))
        : gpsOffset;

    BlockWriter writer(m_byteOrder);
    writer.bytes().append(m_byteOrder == QSysInfo::BigEndian ? "MM" : "II");
    writer.u16(42);
    writer.u32(8);

    // IFD0: the image entries in tag order, then the two pointers whatever the image tags' numbers.
    writer.u16(quint16(n0));
    quint32 dataOffset = 8 + 2 + kEntrySize * n0 + 4;
    for (auto it = m_imageValues.cbegin(); it != m_imageValues.cend(); ++it)
        writer.entry(it.key(), it.value(), &dataOffset);
    writer.entry(kExifPointer, QExifValue(exifOffset), &dataOffset);
    if (hasGps)
        writer.entry(kGpsPointer, QExifValue(gpsOffset), &dataOffset);
    writer.u32(hasThumbnail ? thumbnailOffset : 0);
    // Same map and same order as the entries above, as their offsets require.
    for (const QExifValue &value : m_imageValues)
        writer.data(value);

    writer.directory(m_extendedValues, exifOffset);
    if (hasGps)
        writer.directory(m_gpsValues, gpsOffset);

    if (hasThumbnail) {
        // Runs parallel to tags[] below. The defaults fill in for what the thumbnail directory did
        // not supply, and size() has to use the same ones.
        const QExifValue values[] = {
            QExifValue(quint16(6)),
            orDefault(m_thumbnailXResolution, QExifValue(QExifURational(72, 1))),
            orDefault(m_thumbnailYResolution, QExifValue(QExifURational(72, 1))),
            orDefault(m_thumbnailResolutionUnit, QExifValue(quint16(2))),
            orDefault(m_thumbnailOrientation, QExifValue(quint16(0))),
        };
        const quint16 tags[] = { kCompression, kXResolution, kYResolution, kResolutionUnit, kOrientation };

        writer.u16(kThumbnailEntries);
        quint32 offset = thumbnailOffset + 2 + kEntrySize * kThumbnailEntries + 4;
        for (int i = 0; i < 5; ++i)
            writer.entry(tags[i], values[i], &offset);
        // The five entries have moved offset past their data, so it now stands where the JPEG
        // bytes go: from 200, two resolutions of 8 bytes each lead to 216. The two entries here
        // are inline and do not move it.
        writer.entry(kJpegInterchangeFormat, QExifValue(offset), &offset);
        writer.entry(kJpegInterchangeFormatLength, QExifValue(quint32(m_thumbnailData.size())), &offset);
        writer.u32(0);
        for (const QExifValue &value : values)
            writer.data(value);
        writer.bytes().append(m_thumbnailData);
    }
    return writer.bytes();
}

// Computes the length of block() without building it. An empty header gives 26 bytes up to the end
// of IFD0 plus 6 for the empty extended directory, 32 in all.
qint64 QExifImageHeader::size() const
{
    if (m_size >= 0)
        return m_size;

    const int n0 = m_imageValues.size() + 1 + (m_gpsValues.isEmpty() ? 0 : 1);
    qint64 size = 8 + 2 + qint64(kEntrySize) * n0 + 4 + dataSize(m_imageValues);
    // The count and next-directory field of the extended directory, which is written even without
    // entries.
    size += 2 + 4;
    for (const QExifValue &value : m_extendedValues)
        size += sizeOf(value);
    if (!m_gpsValues.isEmpty()) {
        size += 2 + 4;
        for (const QExifValue &value : m_gpsValues)
            size += sizeOf(value);
    }
    if (!m_thumbnailData.isEmpty()) {
        size += 2 + kEntrySize * kThumbnailEntries + 4;
        size += outOfLineSize(orDefault(m_thumbnailXResolution, QExifValue(QExifURational(72, 1))));
        size += outOfLineSize(orDefault(m_thumbnailYResolution, QExifValue(QExifURational(72, 1))));
        size += outOfLineSize(orDefault(m_thumbnailResolutionUnit, QExifValue(quint16(2))));
        size += outOfLineSize(orDefault(m_thumbnailOrientation, QExifValue(quint16(0))));
        size += m_thumbnailData.size();
    }
    m_size = size;
    return size;
}

qint64 QExifImageHeader::write(QIODevice *device) const
{
    const QByteArray bytes = block();
    // The block just built gives the exact size, so the cache is refreshed on the way.
    m_size = bytes.size();
    // Passes on the device's own count, which callers can compare with size() to notice a partial
    // write.
    return device ? device->write(bytes) : -1;
}

bool QExifImageHeader::loadFromJpeg(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        return false;
    }
    return loadFromJpeg(&file);
}

bool QExifImageHeader::loadFromJpeg(QIODevice *device)
{
    clear();
    QByteArray bytes;
    if (!device || !readFully(device, 2, &bytes) || bytes != "\xFF\xD8")
        return false;

    // The first APP1 segment that holds EXIF data; others, such as XMP, are passed over.
    for (;;) {
        const uchar marker = nextMarker(device);
        // Stops at the start of scan (DA) or the end of the image (D9): past these there are no
        // more header segments to walk.
        if (marker == 0 || marker == 0xDA || marker == 0xD9)
            return false;
        if (isStandalone(marker))
            continue;
        if (!readFully(device, 2, &bytes))
            return false;
        // The length counts its own two bytes: the bytes 00 10 mean 16, so 14 bytes of content
        // follow. Anything below 2 would make the remaining length negative.
        const int length = bigEndian16(bytes);
        if (length < 2)
            return false;
        if (marker != 0xE1) {
            if (!skipFully(device, length - 2))
                return false;
            continue;
        }
        QByteArray segment;
        if (!readFully(device, length - 2, &segment))
            return false;
        if (!segment.startsWith(exifSignature()))
            continue;

        QBuffer block;
        // The signature is cut off because the block's offsets count from the byte after it.
        block.setData(segment.mid(exifSignature().size()));
        if (block.data().isEmpty() || !block.open(QIODevice::ReadOnly))
            return false;
        // The first EXIF segment decides: if read() fails on it, later segments are not tried.
        return read(&block);
    }
}

// Expects fileIn to stand at the start of the JPEG. After a failure fileOut may hold part of a
// file, which the caller has to discard.
bool QExifImageHeader::saveToJpeg(QIODevice *fileIn, QIODevice *fileOut) const
{
    if (!fileIn || !fileOut || fileIn->isSequential())
        return false;

    const QByteArray segmentData = exifSignature() + block();
    // The signature is left out of the cached number so that it means the same as in size() and
    // write().
    m_size = segmentData.size() - exifSignature().size();
    // A longer block would wrap the segment's length and corrupt the file.
    if (segmentData.size() > MaxSegmentData)
        return false;

    QByteArray bytes;
    if (!readFully(fileIn, 2, &bytes) || bytes != "\xFF\xD8")
        return false;

    QByteArray out("\xFF\xD8\xFF\xE1", 4);
    uchar length[2];
    // Includes the two length bytes themselves: 100 bytes of data are written as 102, the bytes 00
    // 66. The new segment goes first, ahead of the copied ones.
    qToBigEndian(quint16(segmentData.size() + 2), length);
    out.append(reinterpret_cast<const char *>(length), 2);
    out.append(segmentData);
    if (fileOut->write(out) != out.size())
        return false;

    // Every segment up to the start of scan is copied, except the EXIF segments this one replaces.
    for (;;) {
        const uchar marker = nextMarker(fileIn);
        if (marker == 0 || marker == 0xD8 || marker == 0xD9)
            return false;
        // Rebuilt from the marker's second byte, so fill bytes between segments are not copied.
        const QByteArray markerBytes = QByteArray("\xFF", 1) + char(marker);
        if (marker == 0xDA) {
            if (fileOut->write(markerBytes) != 2)
                return false;
            // Only the marker has been consumed and written; the scan header's length and content
            // go through the plain copy below.
            break;
        }
        if (isStandalone(marker)) {
            if (fileOut->write(markerBytes) != 2)
                return false;
            continue;
        }
        QByteArray lengthBytes;
        if (!readFully(fileIn, 2, &lengthBytes) || bigEndian16(lengthBytes) < 2)
            return false;
        QByteArray segment;
        if (!readFully(fileIn, bigEndian16(lengthBytes) - 2, &segment))
            return false;
        if (marker == 0xE1 && segment.startsWith(exifSignature()))
            continue;
        const QByteArray copy = markerBytes + lengthBytes + segment;
        if (fileOut->write(copy) != copy.size())
            return false;
    }

    // The scan and whatever follows it, streamed.
    char chunk[1024];
    for (;;) {
        const qint64 read = fileIn->read(chunk, sizeof chunk);
        if (read < 0)
            return false;
        // Zero bytes means the end of the input, while a negative number is an error.
        if (read == 0)
            break;
        if (fileOut->write(chunk, read) != read)
            return false;
    }
    return true;
}

bool QExifImageHeader::saveToJpeg(const QString &fileName) const
{
    QFile fileIn(fileName);
    if (!fileIn.open(QIODevice::ReadOnly))
        return false;
    // Written beside the original, so the rename at the end stays within one directory.
    QFile fileOut(fileName + QLatin1String(".tmp"));
    if (!fileOut.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;

    // Flushing brings out late write errors while the original file still exists.
    const bool saved = saveToJpeg(&fileIn, &fileOut) && fileOut.flush();
    // Both files are closed before the removal, since some platforms refuse to remove or rename an
    // open file.
    fileIn.close();
    fileOut.close();
    // QFile::rename() does not overwrite, so the original has to go first, and it goes only after
    // a complete copy. If copying or removing fails, the temporary file is deleted and the
    // original stays in place.
    if (!saved || !QFile::remove(fileName)) {
        fileOut.remove();
        return false;
    }
    return fileOut.rename(fileName);
}
