/*
 * Converts between QString and raw bytes in an encoding chosen by number, and reads and writes
 * UTF-8 text files through FileUtility. Decoding stops at the first zero, whether a byte or a
 * UTF-16 unit, so fixed-size buffers with padding can be passed in whole. Unknown encodings and
 * unsupported script values are reported as warnings rather than failing the call.
 */
#include "StringUtility.h"

#include "FileUtility.h"

#include <QDebug>
#include <QVariant>

#include <cstring>

namespace {

// Text ends at the first zero byte, as the C strings this data often comes from.
int lengthToZero(const QByteArray &bytes)
{
    // The library's search, not a loop over every byte: each datagram a socket reads comes through here.
    const void *zero = std::memchr(bytes.constData(), 0, static_cast<size_t>(bytes.size()));
    return zero ? static_cast<int>(static_cast<const char *>(zero) - bytes.constData()) : bytes.size();
}

} // namespace

QString StringUtility::readFile(const QString &path)
{
    const QByteArray bytes = FileUtility::readFile(path);
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

bool StringUtility::writeFile(const QString &path, const QString &text)
{
    return FileUtility::writeFile(path, text.toUtf8());
}

QString StringUtility::toString(const QByteArray &bytes, int encoding)
{
    if (bytes.isNull())
        return QString();

    switch (encoding) {
    case TextEncodingUtf8:
        return QString::fromUtf8(bytes.constData(), lengthToZero(bytes));
    case TextEncodingLatin1:
        return QString::fromLatin1(bytes.constData(), lengthToZero(bytes));
    case TextEncodingLocal8Bit:
        return QString::fromLocal8Bit(bytes.constData(), lengthToZero(bytes));
    case TextEncodingUtf16: {
        // An odd last byte is dropped: 5 bytes give 2 units. The bytes are copied rather than cast
        // because a byte array's data need not be aligned for 16-bit access.
        const int units = bytes.size() / 2;
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.constData(), static_cast<size_t>(units) * 2);
        const int zero = text.indexOf(QChar(0));
        if (zero >= 0)
            text.truncate(zero);
        return text;
    }
    default:
        qWarning() << "Undefined encoding:" << encoding;
        // Unknown encodings are still decoded, as Latin-1, whereas toStringData returns an empty
        // array for them.
        return QString::fromLatin1(bytes.constData(), lengthToZero(bytes));
    }
}

QByteArray StringUtility::toStringData(const QString &text, int encoding)
{
    switch (encoding) {
    case TextEncodingUtf8:
        return text.toUtf8();
    case TextEncodingLatin1:
        return text.toLatin1();
    case TextEncodingLocal8Bit:
        return text.toLocal8Bit();
    case TextEncodingUtf16: {
        // UTF-16 output ends before the first zero character and carries no terminator, so "abc"
        // gives 6 bytes. The other encodings convert the whole text, zeros included.
        int units = text.indexOf(QChar(0));
        if (units < 0)
            units = text.size();
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), units * 2);
    }
    default:
        qWarning() << "Undefined encoding:" << encoding;
        return QByteArray();
    }
}

QByteArray StringUtility::toValueData(const QJSValue &value, int encoding)
{
    if (value.isString())
        return toStringData(value.toString(), encoding);

    // A wrapped variant that converts to a byte array is passed on as bytes, and the encoding
    // plays no part. Plain script numbers, objects and undefined end in the warning below.
    if (value.isVariant()) {
        const QVariant variant = value.toVariant();
        if (variant.canConvert<QByteArray>())
            return variant.toByteArray();
        qWarning() << "Unsupported variant type:" << variant;
        return QByteArray();
    }

    qWarning() << "Unsupported data type:" << value.toVariant();
    return QByteArray();
}
