#pragma once

#include "QExifValue.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

// JPEG files and TIFF blocks for the EXIF tests, and the exiftool and exiv2 command lines as peers.
namespace ExifFixtures {

// A JPEG as Qt writes it: SOI, a JFIF APP0, tables, frame and scan.
inline QByteArray qtJpeg(int width = 64, int height = 48, QColor color = QColor(200, 120, 40))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A marker segment: FF, the marker, the big-endian length (which counts itself) and the payload.
inline QByteArray segment(uchar marker, const QByteArray &payload)
{
    QByteArray bytes("\xFF", 1);
    bytes.append(char(marker));
    uchar length[2];
    qToBigEndian(quint16(payload.size() + 2), length);
    bytes.append(reinterpret_cast<const char *>(length), 2);
    return bytes + payload;
}

inline QByteArray exifSegment(const QByteArray &tiffBlock)
{
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiffBlock);
}

inline QByteArray xmpSegment(const QString &title)
{
    QByteArray packet("<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                      "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
                      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>TITLE</rdf:li></rdf:Alt></dc:title>"
                      "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
    packet.replace("TITLE", title.toUtf8());
    return segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

// An ICC_PROFILE APP2 whose profile header is well formed (its size field matches), as exiv2 checks.
inline QByteArray iccSegment()
{
    QByteArray profile(132, '\0');
    qToBigEndian(quint32(profile.size()), reinterpret_cast<uchar *>(profile.data()));
    profile.replace(8, 4, QByteArray("\x02\x10\x00\x00", 4));
    profile.replace(12, 4, "mntr");
    profile.replace(16, 4, "RGB ");
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    return segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + profile);
}

// The JPEG with the segments put right after its SOI, in the order given.
inline QByteArray withSegmentsAfterSoi(const QByteArray &jpeg, const QList<QByteArray> &segments)
{
    QByteArray bytes = jpeg.left(2);
    for (const QByteArray &s : segments)
        bytes.append(s);
    return bytes + jpeg.mid(2);
}

// The JPEG with the segments put after its first segment (Qt's JFIF APP0).
inline QByteArray withSegmentsAfterApp0(const QByteArray &jpeg, const QList<QByteArray> &segments)
{
    const int app0End = 4 + qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(jpeg.constData()) + 4);
    QByteArray bytes = jpeg.left(app0End);
    for (const QByteArray &s : segments)
        bytes.append(s);
    return bytes + jpeg.mid(app0End);
}

// From the last start-of-scan marker to the end: the compressed image data (an EXIF thumbnail has a
// scan of its own before it; entropy-coded data never holds the marker).
inline QByteArray scanData(const QByteArray &jpeg)
{
    const int sos = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    return sos < 0 ? QByteArray() : jpeg.mid(sos);
}

// A TIFF block written byte by byte: directories of raw entries, then data areas, in either order.
class TiffBuilder
{
public:
    explicit TiffBuilder(bool bigEndian = false)
        : m_bigEndian(bigEndian)
    {
        m_bytes.append(bigEndian ? "MM" : "II");
        u16(42);
        u32(8);
    }

    QByteArray bytes() const { return m_bytes; }
    int size() const { return m_bytes.size(); }

    void u16(quint16 value)
    {
        uchar raw[2];
        m_bigEndian ? qToBigEndian(value, raw) : qToLittleEndian(value, raw);
        m_bytes.append(reinterpret_cast<const char *>(raw), 2);
    }

    void u32(quint32 value)
    {
        uchar raw[4];
        m_bigEndian ? qToBigEndian(value, raw) : qToLittleEndian(value, raw);
        m_bytes.append(reinterpret_cast<const char *>(raw), 4);
    }

    void raw(const QByteArray &bytes) { m_bytes.append(bytes); }

    // An entry whose 4-byte field holds a number (an offset or a Long) in the block's order.
    void entry(quint16 tag, quint16 type, quint32 count, quint32 field)
    {
        u16(tag);
        u16(type);
        u32(count);
        u32(field);
    }

    // An entry whose field holds raw bytes in file order, padded to four.
    void inlineEntry(quint16 tag, quint16 type, quint32 count, const QByteArray &field)
    {
        u16(tag);
        u16(type);
        u32(count);
        raw(field.leftJustified(4, '\0', true));
    }

    // An entry whose field holds one or two 16-bit numbers.
    void shortEntry(quint16 tag, quint32 count, quint16 first, quint16 second = 0)
    {
        u16(tag);
        u16(QExifValue::Short);
        u32(count);
        u16(first);
        u16(second);
    }

private:
    bool m_bigEndian;
    QByteArray m_bytes;
};

// A value as "<type> <count> <components>", for instance "Rational 3 33/1 51/1 2448/100" or
// "Undefined 4 30323330" (bytes in hexadecimal).
inline QString describe(const QExifValue &value)
{
    QStringList parts;
    switch (value.type()) {
    case QExifValue::Byte:
        parts << QStringLiteral("Byte");
        for (quint8 n : value.toByteVector())
            parts << QString::number(n);
        break;
    case QExifValue::Ascii:
        parts << QStringLiteral("Ascii") << value.toString();
        break;
    case QExifValue::Short:
        parts << QStringLiteral("Short");
        for (quint16 n : value.toShortVector())
            parts << QString::number(n);
        break;
    case QExifValue::Long:
        parts << QStringLiteral("Long");
        for (quint32 n : value.toLongVector())
            parts << QString::number(n);
        break;
    case QExifValue::SignedLong:
        parts << QStringLiteral("SignedLong");
        for (qint32 n : value.toSignedLongVector())
            parts << QString::number(n);
        break;
    case QExifValue::Rational:
        parts << QStringLiteral("Rational");
        for (const QExifURational &n : value.toRationalVector())
            parts << QStringLiteral("%1/%2").arg(n.first).arg(n.second);
        break;
    case QExifValue::SignedRational:
        parts << QStringLiteral("SignedRational");
        for (const QExifSRational &n : value.toSignedRationalVector())
            parts << QStringLiteral("%1/%2").arg(n.first).arg(n.second);
        break;
    case QExifValue::Undefined:
        parts << QStringLiteral("Undefined") << QString::fromLatin1(value.toByteArray().toHex());
        break;
    }
    parts.insert(1, QString::number(value.count()));
    return parts.join(QLatin1Char(' ')).trimmed();
}

inline bool hasPeer(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

struct PeerResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline PeerResult runPeer(const QString &program, const QStringList &arguments)
{
    PeerResult result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace ExifFixtures
