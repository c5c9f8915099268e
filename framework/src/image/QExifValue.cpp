/*
 * Builds and reads typed EXIF tag values. A constructor given a value fills a fresh Data block
 * with a type number, a count and the one container that suits the type, then keeps it only
 * through a pointer to const, so copies can share the block. The accessors check the type, and the
 * count where they take a single element, before they touch a container; a mismatch gives a zero
 * or empty result instead of an out-of-range read. Encoded text is kept as Undefined bytes behind
 * an 8-byte code, which encoding() recognises and toString() strips.
 */
#include "QExifValue.h"

#include <QTextCodec>

// The type decides which container is filled; the others stay empty, so code that reads an element
// must test the type first.
struct QExifValue::Data
{
    quint16 type = Byte;
    // Counts elements, not bytes. For Ascii text it includes a terminating NUL that the string
    // itself does not hold, so "Hi" counts 3.
    quint32 count = 0;
    QByteArray bytes; // Byte and Undefined
    QString text; // Ascii
    QVector<quint16> shorts;
    QVector<quint32> longs;
    QVector<qint32> signedLongs;
    QVector<QExifURational> rationals;
    QVector<QExifSRational> signedRationals;
};

namespace {

// Formats to 19 characters, such as "2024:05:01 10:20:30"; with the terminating NUL that makes the
// count of 20 used for date-times below.
const char kExifValueDateTimeFormat[] = "yyyy:MM:dd HH:mm:ss";

// The 8-byte character codes that begin an encoded text, by TextEncoding.
QByteArray characterCode(QExifValue::TextEncoding encoding)
{
    switch (encoding) {
    case QExifValue::EncodingAscii:
        // The explicit length keeps the NUL padding; without it the array would stop at the first
        // NUL and be 5 bytes long.
        return QByteArray("ASCII\0\0\0", 8);
    case QExifValue::EncodingJis:
        return QByteArray("JIS\0\0\0\0\0", 8);
    case QExifValue::EncodingUnicode:
        return QByteArray("UNICODE\0", 8);
    case QExifValue::EncodingUndefined:
        return QByteArray(8, '\0');
    case QExifValue::EncodingNone:
        break;
    }
    return QByteArray();
}

} // namespace

// One block, created on first use, stands for every null value. isNull() compares pointers with
// it, not contents, so a value built from an empty vector has a count of 0 but is not null.
const std::shared_ptr<const QExifValue::Data> &QExifValue::nullData()
{
    static const std::shared_ptr<const Data> null = std::make_shared<const Data>();
    return null;
}

QExifValue::QExifValue()
    : d(nullData())
{ }

QExifValue::QExifValue(std::shared_ptr<const Data> data)
    : d(std::move(data))
{ }

// Like the other single-value constructors, wraps its argument in a one-element vector, which
// gives the count of 1 that the scalar accessors require.
QExifValue::QExifValue(quint8 value)
    : QExifValue(QVector<quint8> { value })
{ }

QExifValue::QExifValue(const QVector<quint8> &values)
{
    auto data = std::make_shared<Data>();
    data->type = Byte;
    data->count = quint32(values.size());
    data->bytes = QByteArray(reinterpret_cast<const char *>(values.constData()), values.size());
    d = std::move(data);
}

QExifValue::QExifValue(quint16 value)
    : QExifValue(QVector<quint16> { value })
{ }

QExifValue::QExifValue(const QVector<quint16> &values)
{
    auto data = std::make_shared<Data>();
    data->type = Short;
    data->count = quint32(values.size());
    data->shorts = values;
    d = std::move(data);
}

QExifValue::QExifValue(quint32 value)
    : QExifValue(QVector<quint32> { value })
{ }

QExifValue::QExifValue(const QVector<quint32> &values)
{
    auto data = std::make_shared<Data>();
    data->type = Long;
    data->count = quint32(values.size());
    data->longs = values;
    d = std::move(data);
}

QExifValue::QExifValue(qint32 value)
    : QExifValue(QVector<qint32> { value })
{ }

QExifValue::QExifValue(const QVector<qint32> &values)
{
    auto data = std::make_shared<Data>();
    data->type = SignedLong;
    data->count = quint32(values.size());
    data->signedLongs = values;
    d = std::move(data);
}

QExifValue::QExifValue(const QExifURational &value)
    : QExifValue(QVector<QExifURational> { value })
{ }

QExifValue::QExifValue(const QVector<QExifURational> &values)
{
    auto data = std::make_shared<Data>();
    data->type = Rational;
    data->count = quint32(values.size());
    data->rationals = values;
    d = std::move(data);
}

QExifValue::QExifValue(const QExifSRational &value)
    : QExifValue(QVector<QExifSRational> { value })
{ }

QExifValue::QExifValue(const QVector<QExifSRational> &values)
{
    auto data = std::make_shared<Data>();
    data->type = SignedRational;
    data->count = quint32(values.size());
    data->signedRationals = values;
    d = std::move(data);
}

QExifValue::QExifValue(const QByteArray &bytes)
{
    auto data = std::make_shared<Data>();
    data->type = Undefined;
    data->count = quint32(bytes.size());
    data->bytes = bytes;
    d = std::move(data);
}

QExifValue::QExifValue(const QDateTime &dateTime)
{
    auto data = std::make_shared<Data>();
    data->type = Ascii;
    data->count = 20;
    data->text = dateTime.toString(QLatin1String(kExifValueDateTimeFormat));
    d = std::move(data);
}

// Plain text becomes an Ascii value; any other encoding ends in the byte array constructor, so its
// type is Undefined and its count is in bytes. "Hi" with EncodingAscii gives 8 + 2 = 10 bytes.
QExifValue::QExifValue(const QString &text, TextEncoding encoding)
    : d(nullData())
{
    if (encoding == EncodingNone) {
        auto data = std::make_shared<Data>();
        data->type = Ascii;
        data->count = quint32(text.size() + 1);
        data->text = text;
        d = std::move(data);
        return;
    }

    QByteArray encoded;
    switch (encoding) {
    case EncodingAscii:
        encoded = text.toLatin1();
        break;
    case EncodingJis:
    case EncodingUnicode: {
        QTextCodec *codec = QTextCodec::codecForName(encoding == EncodingJis ? "JIS X 0208" : "UTF-16");
        // Leaves the value null, as the initializer list set it, when Qt has no such codec.
        if (!codec)
            return;
        encoded = codec->fromUnicode(text);
        break;
    }
    case EncodingUndefined:
        encoded = text.toLocal8Bit();
        break;
    case EncodingNone:
        break;
    }
    *this = QExifValue(characterCode(encoding) + encoded);
}

int QExifValue::type() const
{
    return d->type;
}

quint32 QExifValue::count() const
{
    return d->count;
}

bool QExifValue::isNull() const
{
    return d == nullData();
}

// A count of 1 ensures that the element exists. A single Undefined byte does not qualify, although
// it lies in the same container.
quint8 QExifValue::toByte() const
{
    return d->count == 1 && d->type == Byte ? quint8(d->bytes.at(0)) : 0;
}

// Widens a Byte but does not narrow a Long, which gives 0 even when its number would fit.
quint16 QExifValue::toShort() const
{
    if (d->count != 1)
        return 0;
    // The cast to unsigned comes first because char may be signed: byte 0xFF must become 255, not
    // 65535.
    if (d->type == Byte)
        return quint8(d->bytes.at(0));
    if (d->type == Short)
        return d->shorts.at(0);
    return 0;
}

quint32 QExifValue::toLong() const
{
    if (d->count != 1)
        return 0;
    switch (d->type) {
    case Byte:
        return quint8(d->bytes.at(0));
    case Short:
        return d->shorts.at(0);
    case Long:
        return d->longs.at(0);
    case SignedLong:
        // Keeps the bit pattern, so -1 becomes 4294967295 here and toSignedLong() turns it back
        // into -1.
        return quint32(d->signedLongs.at(0));
    }
    return 0;
}

// Accepts the same types as toLong(). A Long above 2147483647 comes out negative: 4294967295 gives
// -1.
qint32 QExifValue::toSignedLong() const
{
    return qint32(toLong());
}

QExifURational QExifValue::toRational() const
{
    return d->count == 1 && d->type == Rational ? d->rationals.at(0) : QExifURational(0, 0);
}

QExifSRational QExifValue::toSignedRational() const
{
    return d->count == 1 && d->type == SignedRational ? d->signedRationals.at(0) : QExifSRational(0, 0);
}

// Here the required count is 20, not 1. Ascii text of 19 characters passes too, however it was
// made, and the parser then gives an invalid date-time if the format does not match.
QDateTime QExifValue::toDateTime() const
{
    if (d->type != Ascii || d->count != 20)
        return QDateTime();
    return QDateTime::fromString(d->text, QLatin1String(kExifValueDateTimeFormat));
}

QVector<quint8> QExifValue::toByteVector() const
{
    if (d->type != Byte)
        return {};
    return QVector<quint8>(d->bytes.cbegin(), d->bytes.cend());
}

QVector<quint16> QExifValue::toShortVector() const
{
    return d->type == Short ? d->shorts : QVector<quint16>();
}

QVector<quint32> QExifValue::toLongVector() const
{
    return d->type == Long ? d->longs : QVector<quint32>();
}

QVector<qint32> QExifValue::toSignedLongVector() const
{
    return d->type == SignedLong ? d->signedLongs : QVector<qint32>();
}

QVector<QExifURational> QExifValue::toRationalVector() const
{
    return d->type == Rational ? d->rationals : QVector<QExifURational>();
}

QVector<QExifSRational> QExifValue::toSignedRationalVector() const
{
    return d->type == SignedRational ? d->signedRationals : QVector<QExifSRational>();
}

// For encoded text the result still includes the 8-byte character code; toString() is the one that
// removes it.
QByteArray QExifValue::toByteArray() const
{
    if (d->type == Ascii)
        return d->text.toLatin1();
    if (d->type == Undefined)
        return d->bytes;
    return QByteArray();
}

// Needs at least one byte after the code, so a value that holds only the 8-byte code reports
// EncodingNone.
QExifValue::TextEncoding QExifValue::encoding() const
{
    if (d->type != Undefined || d->bytes.size() <= 8)
        return EncodingNone;
    // EncodingNone must stay out of this list: its code is empty, and every array starts with an
    // empty one.
    for (TextEncoding encoding : { EncodingAscii, EncodingJis, EncodingUnicode, EncodingUndefined }) {
        if (d->bytes.startsWith(characterCode(encoding)))
            return encoding;
    }
    return EncodingNone;
}

QString QExifValue::toString() const
{
    if (d->type == Ascii)
        return d->text;
    if (d->type != Undefined)
        return QString();

    // Used only once encoding() has found a code, so these 8 bytes are never text. Undefined data
    // without a known code gives an empty string.
    const QByteArray text = d->bytes.mid(8);
    switch (encoding()) {
    case EncodingAscii:
        return QString::fromLatin1(text);
    case EncodingJis: {
        QTextCodec *codec = QTextCodec::codecForName("JIS X 0208");
        return codec ? codec->toUnicode(text) : QString();
    }
    case EncodingUnicode: {
        QTextCodec *codec = QTextCodec::codecForName("UTF-16");
        return codec ? codec->toUnicode(text) : QString::fromLocal8Bit(text);
    }
    case EncodingUndefined:
        return QString::fromLocal8Bit(text);
    case EncodingNone:
        break;
    }
    return QString();
}
