/*
 * Holds a byte array that scripts can resize, fill and access as numbers, text or base64.
 * setData() and setBase64() go through replaceBytes(), which signals only a real change; the other
 * modifying methods edit the bytes directly and emit the signals themselves. dataAt() and
 * setDataAt() convert single numbers at a byte offset, honouring the byte order for integers only.
 * Oversized requests and unsupported types are logged and leave the bytes as they were.
 */
#include "BinaryData.h"

#include "CorvalaObject.h"
#include "FrameworkLogging.h"

#include <QQmlInfo>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// Keeps a resize within what QByteArray can hold instead of aborting on a failed allocation.
bool fitsInByteArray(qint64 size)
{
    // The largest size accepted is 2147483647 - 64 = 2147483583. The 64-bit parameter lets a
    // caller add to an int first without overflow.
    return size >= 0 && size <= std::numeric_limits<int>::max() - 64;
}

// Any byteOrder other than LittleEndian counts as big-endian: the bytes 01 02 read as quint16 give
// 513 in little-endian and 258 otherwise. The caller must have checked that sizeof(T) bytes are
// there.
template<typename T>
T readInteger(const char *source, int byteOrder)
{
    return byteOrder == BinaryData::LittleEndian ? qFromLittleEndian<T>(source) : qFromBigEndian<T>(source);
}

template<typename T>
QByteArray integerBytes(T value, int byteOrder)
{
    // Left uninitialized because either branch below overwrites every byte.
    QByteArray bytes(int(sizeof(T)), Qt::Uninitialized);
    if (byteOrder == BinaryData::LittleEndian)
        qToLittleEndian<T>(value, bytes.data());
    else
        qToBigEndian<T>(value, bytes.data());
    return bytes;
}

// Floating-point values always travel in the platform's order.
template<typename T>
T readFloat(const char *source)
{
    T value;
    // Copied rather than cast, since the source can lie at any offset and need not be aligned for
    // T.
    std::memcpy(&value, source, sizeof(T));
    return value;
}

template<typename T>
QByteArray floatBytes(T value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof(T)));
}

} // namespace

BinaryData::BinaryData(QObject *parent)
    : QObject(parent)
{ }

BinaryData::BinaryData(const QByteArray &bytes, QObject *parent)
    : QObject(parent)
    , m_bytes(bytes)
{ }

BinaryData *BinaryData::fromByteArray(const QByteArray &bytes, QObject *parent)
{
    return CorvalaObject::setJavaScriptOwnership(new BinaryData(bytes, parent));
}

BinaryData *BinaryData::fromValue(const QJSValue &value, QObject *parent)
{
    return fromByteArray(StringUtility::toValueData(value, StringUtility::TextEncodingUtf8), parent);
}

// Returns 0 for an unknown type, which dataAt() uses as its test for support.
int BinaryData::typeWidth(int type)
{
    switch (type) {
    case TypeUInt8:
    case TypeInt8:
        return 1;
    case TypeUInt16:
    case TypeInt16:
        return 2;
    case TypeUInt32:
    case TypeInt32:
    case TypeSingle:
        return 4;
    case TypeUInt64:
    case TypeInt64:
    case TypeDouble:
        return 8;
    default:
        return 0;
    }
}

void BinaryData::setSize(int size)
{
    size = qMax(0, size);
    if (size == m_bytes.size())
        return;
    if (!fitsInByteArray(size)) {
        qmlWarning(this) << "size: " << size << " bytes are more than the data can hold";
        return;
    }
    const int oldSize = m_bytes.size();
    m_bytes.resize(size);
    // QByteArray::resize() leaves added bytes undefined. Growing from 3 to 8 clears the 5 bytes
    // from offset 3.
    if (size > oldSize)
        std::memset(m_bytes.data() + oldSize, 0, size_t(size - oldSize));
    emit sizeChanged();
    // The bytes changed too; without this, bindings on data and base64 would go stale.
    emit dataChanged();
}

void BinaryData::setData(const QVariant &data)
{
    const int type = data.userType();
    if (type == QMetaType::QByteArray) {
        replaceBytes(data.toByteArray());
    } else if (type == QMetaType::QString) {
        // Strings are handled before the general conversion below, which would turn them into
        // bytes without regard to m_textEncoding.
        replaceBytes(StringUtility::toStringData(data.toString(), m_textEncoding));
    } else if (data.canConvert<QByteArray>()) {
        replaceBytes(data.toByteArray());
    } else if (data.canConvert<QString>()) {
        replaceBytes(StringUtility::toStringData(data.toString(), m_textEncoding));
    } else {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Unsupported:" << data;
    }
}

void BinaryData::setTextEncoding(TextEncoding textEncoding)
{
    if (textEncoding == m_textEncoding)
        return;
    // Bytes already stored are not re-encoded; the new encoding applies to later conversions from
    // text.
    m_textEncoding = textEncoding;
    emit textEncodingChanged();
}

QString BinaryData::base64() const
{
    return QString::fromLatin1(m_bytes.toBase64());
}

void BinaryData::setBase64(const QString &base64)
{
    // Characters outside the base64 alphabet are skipped by the decoder, not reported.
    replaceBytes(QByteArray::fromBase64(base64.toLatin1()));
}

void BinaryData::clear()
{
    // The result is a null array, not merely an empty one, and both signals follow even if there
    // was nothing to clear.
    m_bytes = QByteArray();
    emit dataChanged();
    emit sizeChanged();
}

QJSValue BinaryData::dataAt(int offset, int type, int byteOrder) const
{
    const int width = typeWidth(type);
    if (width == 0) {
        qmlWarning(this) << "dataAt: unsupported type " << type;
        return QJSValue();
    }
    // The sum is made in 64 bits so that a huge offset cannot wrap. With 8 bytes of data, a 4-byte
    // read is accepted at offset 4 (4 + 4 = 8) and refused at 5.
    if (offset < 0 || qint64(offset) + width > m_bytes.size()) {
        qmlWarning(this) << "dataAt: " << width << " bytes at offset " << offset << " are outside the "
                         << m_bytes.size() << " bytes of data";
        return QJSValue();
    }

    const char *source = m_bytes.constData() + offset;
    switch (type) {
    case TypeUInt8:
        // The cast decides the sign: the byte 0xff gives 255 here and -1 as TypeInt8.
        return QJSValue(int(quint8(*source)));
    case TypeInt8:
        return QJSValue(int(qint8(*source)));
    case TypeUInt16:
        return QJSValue(int(readInteger<quint16>(source, byteOrder)));
    case TypeInt16:
        return QJSValue(int(readInteger<qint16>(source, byteOrder)));
    case TypeUInt32:
        // Passed as uint because values above 2147483647 would turn negative as int.
        return QJSValue(uint(readInteger<quint32>(source, byteOrder)));
    case TypeInt32:
        return QJSValue(int(readInteger<qint32>(source, byteOrder)));
    case TypeUInt64:
        // A script number is a double, so 64-bit integers are exact only up to 2^53;
        // 9007199254740993 arrives as 9007199254740992.
        return QJSValue(double(readInteger<quint64>(source, byteOrder)));
    case TypeInt64:
        return QJSValue(double(readInteger<qint64>(source, byteOrder)));
    case TypeSingle:
        return QJSValue(double(readFloat<float>(source)));
    case TypeDouble:
        return QJSValue(readFloat<double>(source));
    }
    // Reached only if typeWidth() accepts a type that has no case above, so extend both switches
    // together.
    return QJSValue();
}

int BinaryData::setDataAt(int index, const QJSValue &value, int type, int byteOrder)
{
    if (value.isUndefined() || value.isNull() || index < 0)
        return 0;
    // Tested with the widest type, 8 bytes, before the type is looked at, so an index close to the
    // limit is refused even for a single byte.
    if (!fitsInByteArray(qint64(index) + 8)) {
        qmlWarning(this) << "setDataAt: index " << index << " is beyond what the data can hold";
        return 0;
    }

    QByteArray bytes;
    switch (type) {
    case TypeUInt8:
    case TypeInt8:
        // Only the low byte is kept: 258 is stored as 2 and -1 as 255, so signed and unsigned
        // types can share the code.
        bytes = QByteArray(1, char(value.toInt() & 0xff));
        break;
    case TypeUInt16:
    case TypeInt16:
        bytes = integerBytes<quint16>(quint16(value.toInt()), byteOrder);
        break;
    case TypeUInt32:
    case TypeInt32:
        // toInt() wraps modulo 2^32, so 4294967295 becomes -1, which has the same four bytes.
        bytes = integerBytes<qint32>(value.toInt(), byteOrder);
        break;
    case TypeUInt64:
    case TypeInt64:
        // Only the 32-bit integer form of a script number is taken, sign-extended.
        bytes = integerBytes<qint64>(qint64(value.toInt()), byteOrder);
        break;
    case TypeSingle:
        bytes = floatBytes<float>(float(value.toNumber()));
        break;
    case TypeDouble:
        bytes = floatBytes<double>(value.toNumber());
        break;
    default:
        qmlWarning(this) << "setDataAt: unsupported type " << type;
        break;
    }

    const int oldSize = m_bytes.size();
    if (!bytes.isEmpty()) {
        // Must come before the copy, which needs the room. Writing 2 bytes at index 5 into 2 bytes
        // of data grows it to 7 and leaves bytes 2 to 4 zero.
        growTo(index + bytes.size());
        std::memcpy(m_bytes.data() + index, bytes.constData(), size_t(bytes.size()));
    }
    emit dataChanged();
    if (m_bytes.size() != oldSize)
        emit sizeChanged();
    return -1;
}

// A negative size keeps the present length and only overwrites the bytes. The value is cut to its
// low byte, so 256 fills with 0.
void BinaryData::fill(int byteValue, int size)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "byteValue:" << byteValue << "size:" << size;
    if (size >= 0 && !fitsInByteArray(size)) {
        qmlWarning(this) << "fill: " << size << " bytes are more than the data can hold";
        return;
    }
    if (size >= 0)
        m_bytes.resize(size);
    if (!m_bytes.isEmpty())
        std::memset(m_bytes.data(), byteValue & 0xff, size_t(m_bytes.size()));
    if (size >= 0)
        emit sizeChanged();
    emit dataChanged();
}

QString BinaryData::stringData(int encoding) const
{
    return StringUtility::toString(m_bytes, encoding);
}

void BinaryData::setStringData(const QString &string, int encoding)
{
    // A null string resets the data to a null array, whereas an empty one is passed on to be
    // encoded.
    if (string.isNull()) {
        if (m_bytes.isNull())
            return;
        m_bytes = QByteArray();
    } else {
        // A negative encoding selects the object's own textEncoding.
        if (encoding < 0)
            encoding = m_textEncoding;
        m_bytes = StringUtility::toStringData(string, encoding);
    }
    emit dataChanged();
    emit sizeChanged();
}

void BinaryData::replaceBytes(const QByteArray &bytes)
{
    // QByteArray treats null and empty as equal, so nullness is compared separately; going from
    // one to the other counts as a change and also emits sizeChanged, though both sizes are 0.
    if (bytes.isNull() == m_bytes.isNull() && bytes == m_bytes)
        return;
    const bool sizeDiffers = bytes.size() != m_bytes.size() || bytes.isNull() != m_bytes.isNull();
    m_bytes = bytes;
    emit dataChanged();
    if (sizeDiffers)
        emit sizeChanged();
}

// Never shrinks the data and emits nothing; setDataAt() compares the sizes afterwards and signals.
void BinaryData::growTo(int size)
{
    const int oldSize = m_bytes.size();
    if (size <= oldSize)
        return;
    // Bytes skipped over by a write past the end read as zero.
    m_bytes.resize(size);
    std::memset(m_bytes.data() + oldSize, 0, size_t(size - oldSize));
}
