#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

using QExifURational = QPair<quint32, quint32>;
using QExifSRational = QPair<qint32, qint32>;

// One typed EXIF tag value. Values are immutable and share their data, so copies are cheap and may
// cross threads.
class QExifValue
{
public:
    // The TIFF type numbers.
    enum Type : quint16 {
        Byte = 1,
        Ascii = 2,
        Short = 3,
        Long = 4,
        Rational = 5,
        Undefined = 7,
        SignedLong = 9,
        SignedRational = 10
    };

    // How a text is stored: plain Ascii, or Undefined bytes that begin with an 8-byte character code.
    enum TextEncoding {
        EncodingNone = 0,
        EncodingAscii = 1,
        EncodingJis = 2,
        EncodingUnicode = 3,
        EncodingUndefined = 4
    };

    QExifValue();
    explicit QExifValue(quint8 value);
    explicit QExifValue(const QVector<quint8> &values);
    explicit QExifValue(quint16 value);
    explicit QExifValue(const QVector<quint16> &values);
    explicit QExifValue(quint32 value);
    explicit QExifValue(const QVector<quint32> &values);
    explicit QExifValue(qint32 value);
    explicit QExifValue(const QVector<qint32> &values);
    explicit QExifValue(const QExifURational &value);
    explicit QExifValue(const QVector<QExifURational> &values);
    explicit QExifValue(const QExifSRational &value);
    explicit QExifValue(const QVector<QExifSRational> &values);
    explicit QExifValue(const QByteArray &bytes);
    explicit QExifValue(const QDateTime &dateTime);
    explicit QExifValue(const QString &text, TextEncoding encoding = EncodingNone);

    int type() const;
    quint32 count() const;
    bool isNull() const;

    // Each gives 0 (0/0, an invalid date-time) unless the count is exactly 1 and the type fits.
    quint8 toByte() const;
    quint16 toShort() const;
    quint32 toLong() const;
    qint32 toSignedLong() const;
    QExifURational toRational() const;
    QExifSRational toSignedRational() const;
    QDateTime toDateTime() const;

    // Each is empty unless the type matches exactly.
    QVector<quint8> toByteVector() const;
    QVector<quint16> toShortVector() const;
    QVector<quint32> toLongVector() const;
    QVector<qint32> toSignedLongVector() const;
    QVector<QExifURational> toRationalVector() const;
    QVector<QExifSRational> toSignedRationalVector() const;

    // Latin-1 text of an Ascii value, the raw bytes of an Undefined value.
    QByteArray toByteArray() const;
    TextEncoding encoding() const;
    QString toString() const;

private:
    struct Data;
    explicit QExifValue(std::shared_ptr<const Data> data);
    static const std::shared_ptr<const Data> &nullData();

    std::shared_ptr<const Data> d;
};
