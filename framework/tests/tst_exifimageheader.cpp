/*
 * Checks reading, changing and writing Exif metadata, as bare TIFF blocks and inside JPEG files.
 * Blocks come either from the header's own writer or from TiffBuilder, which lets a test place
 * each entry and offset by hand; small helpers then read tags and offsets directly from the bytes.
 * Whole headers are compared as lists of text lines, with the thumbnail checked separately. JPEG
 * tests work on files in a temporary directory, and some also let exiv2 and exiftool judge the
 * result when these are installed.
 */
#include "ExifFixtures.h"
#include "LogCapture.h"
#include "QExifImageHeader.h"
#include "QExifValue.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using namespace ExifFixtures;

// Lets QExifValue be a column type for addColumn and QFETCH. The macro has to stand outside any
// namespace and before the first such use.
Q_DECLARE_METATYPE(QExifValue)

namespace {

using ImageTag = QExifImageHeader::ImageTag;
using ExtendedTag = QExifImageHeader::ExifExtendedTag;
using GpsTag = QExifImageHeader::GpsTag;

// Returns the TIFF block alone, without the JPEG "Exif" prefix, so offsets stored in it are also
// indexes into the returned array.
QByteArray written(const QExifImageHeader &header)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    header.write(&buffer);
    return buffer.data();
}

bool readBlock(QExifImageHeader &header, const QByteArray &block)
{
    QBuffer buffer;
    // The data must be set before opening, because QBuffer ignores setData() while it is open.
    buffer.setData(block);
    buffer.open(QIODevice::ReadOnly);
    return header.read(&buffer);
}

// The first two bytes of the block decide the byte order, as they do for a real reader: the bytes
// 01 00 give 1 after "II" and 256 after "MM". There is no bounds check, so the offset must lie
// inside the block.
quint16 u16At(const QByteArray &block, int offset)
{
    const auto *raw = reinterpret_cast<const uchar *>(block.constData()) + offset;
    return block.startsWith("MM") ? qFromBigEndian<quint16>(raw) : qFromLittleEndian<quint16>(raw);
}

quint32 u32At(const QByteArray &block, int offset)
{
    const auto *raw = reinterpret_cast<const uchar *>(block.constData()) + offset;
    return block.startsWith("MM") ? qFromBigEndian<quint32>(raw) : qFromLittleEndian<quint32>(raw);
}

// The 4-byte field of the entry with the tag in the directory at the offset; -1 when there is none.
qint64 fieldOf(const QByteArray &block, int directory, quint16 tag)
{
    const int count = u16At(block, directory);
    for (int i = 0; i < count; ++i) {
        // A directory is a two-byte count followed by 12-byte entries: tag at 0, type at 2, count
        // at 4 and field at 8. In a directory at 8, the second entry starts at 8 + 2 + 12 = 22.
        const int entry = directory + 2 + 12 * i;
        if (u16At(block, entry) == tag)
            return u32At(block, entry + 8);
    }
    // The result is 64 bits wide so that -1 cannot be mistaken for a stored field of 0xFFFFFFFF.
    return -1;
}

// Keeps the order found in the block and does not sort, so callers can check the order of writing.
QList<quint16> tagsOf(const QByteArray &block, int directory)
{
    QList<quint16> tags;
    const int count = u16At(block, directory);
    for (int i = 0; i < count; ++i)
        tags.append(u16At(block, directory + 2 + 12 * i));
    return tags;
}

// Every value of the header as "<directory> <tag>: <description>", for comparing whole headers.
QStringList contentOf(const QExifImageHeader &header)
{
    QStringList lines;
    for (ImageTag tag : header.imageTags())
        lines << QStringLiteral("image %1: %2").arg(tag).arg(describe(header.value(tag)));
    for (ExtendedTag tag : header.extendedTags())
        lines << QStringLiteral("extended %1: %2").arg(tag).arg(describe(header.value(tag)));
    for (GpsTag tag : header.gpsTags())
        lines << QStringLiteral("gps %1: %2").arg(tag).arg(describe(header.value(tag)));
    return lines;
}

// The left half is red and the right half blue, so a mirrored or rotated copy shows by where the
// red ends up.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Uses thresholds because the thumbnail is stored as JPEG, which does not keep colours exactly.
bool isRed(const QColor &color)
{
    return color.red() > 200 && color.blue() < 60;
}

// A header with values in all three directories, out-of-line data of odd length included.
QExifImageHeader richHeader()
{
    QExifImageHeader header;
    header.setValue(ImageTag(0x010F), QExifValue(QStringLiteral("Pallcam")));
    // Four letters and the terminating NUL make five bytes, one too many for the four-byte field,
    // so this value has to be stored out of line with an odd length. Its tag is also higher than
    // those of the Exif and GPS pointers, which writtenLayout() relies on.
    header.setValue(ImageTag(0xA433), QExifValue(QStringLiteral("Lens")));
    header.setValue(ImageTag(0x0112), QExifValue(quint16(1)));
    header.setValue(ExtendedTag(0x9000), QExifValue(QByteArray("0230")));
    header.setValue(ExtendedTag(0x829A), QExifValue(QExifURational(1, 125)));
    header.setValue(ExtendedTag(0x9204), QExifValue(QExifSRational(-7, 10)));
    header.setValue(GpsTag(0), QExifValue(QVector<quint8> { 2, 3, 0, 0 }));
    header.setValue(GpsTag(2), QExifValue(QVector<QExifURational> { { 33, 1 }, { 51, 1 }, { 2448, 100 } }));
    return header;
}

// Markers and payloads of a JPEG's segments up to the start of scan.
QList<QPair<uchar, QByteArray>> segmentsOf(const QByteArray &jpeg)
{
    QList<QPair<uchar, QByteArray>> segments;
    // Starts behind the two-byte start-of-image marker, which has no length.
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xFF) {
        const uchar marker = uchar(jpeg.at(at + 1));
        // Compressed image data follows the scan header and is not divided into segments with
        // lengths, so the walk has to end here.
        if (marker == 0xDA)
            break;
        const int length
            = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(jpeg.constData()) + at + 2);
        // The stored length counts its own two bytes but not the marker. A length of 16 means 14
        // bytes of payload from at + 4, and the next marker 18 bytes further on.
        segments.append({ marker, jpeg.mid(at + 4, length - 2) });
        at += 2 + length;
    }
    return segments;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using TestFiles::writeFile;

} // namespace

class TestExifImageHeader : public QObject
{
    Q_OBJECT

private:
    // One directory serves all tests and is removed together with this object, so tests that write
    // files use different names.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // If this fails, Qt Test runs none of the other test functions, so they need not check the
    // directory again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void scalarReaders_data()
    {
        QTest::addColumn<QExifValue>("value");
        QTest::addColumn<quint32>("asLong");
        QTest::addColumn<qint32>("asSignedLong");
        QTest::addColumn<quint16>("asShort");

        QTest::newRow("byte") << QExifValue(quint8(7)) << 7u << 7 << quint16(7);
        // Must stay 65535 when read as a signed long; sign extension from 16 bits would turn it
        // into -1.
        QTest::newRow("short") << QExifValue(quint16(65535)) << 65535u << 65535 << quint16(65535);
        // Read as signed, the same bits are -2147483648. That is spelled as a subtraction because
        // 2147483648 does not fit an int.
        QTest::newRow("long above 2^31 - 1")
            << QExifValue(quint32(0x80000000)) << 0x80000000u << qint32(-2147483647 - 1) << quint16(0);
        // The scalar readers want a count of exactly one. Two shorts give 0, not the first
        // element, and the text "7" in the next row is not parsed as a number.
        QTest::newRow("two shorts") << QExifValue(QVector<quint16> { 1, 2 }) << 0u << 0 << quint16(0);
        QTest::newRow("ascii") << QExifValue(QStringLiteral("7")) << 0u << 0 << quint16(0);
        QTest::newRow("null") << QExifValue() << 0u << 0 << quint16(0);
    }

    void scalarReaders()
    {
        QFETCH(QExifValue, value);
        QFETCH(quint32, asLong);
        QFETCH(qint32, asSignedLong);
        QFETCH(quint16, asShort);
        QCOMPARE(value.toLong(), asLong);
        QCOMPARE(value.toSignedLong(), asSignedLong);
        QCOMPARE(value.toShort(), asShort);
        // No row holds a rational, so each must give the 0/0 fallback.
        QCOMPARE(value.toRational(), QExifURational(0, 0));
        // Vector readers want the exact type.
        QCOMPARE(value.toRationalVector().size(), 0);
    }

    void nullAndDateTime()
    {
        const QExifValue null;
        QVERIFY(null.isNull());
        // A null value reports type Byte, so the type alone does not tell it from a real byte; the
        // count of 0 does.
        QCOMPARE(null.type(), int(QExifValue::Byte));
        QCOMPARE(null.count(), 0u);

        const QDateTime when(QDate(2024, 3, 1), QTime(10, 20, 30));
        const QExifValue stamp(when);
        QCOMPARE(stamp.type(), int(QExifValue::Ascii));
        // The text has 19 characters, and Ascii counts include the terminating NUL.
        QCOMPARE(stamp.count(), 20u);
        QCOMPARE(stamp.toString(), QStringLiteral("2024:03:01 10:20:30"));
        QCOMPARE(stamp.toDateTime(), when);
        // Only an Ascii value of count 20 reads as a date-time.
        QVERIFY(!QExifValue(QStringLiteral("2024:03:01 10:20")).toDateTime().isValid());
    }

    void textEncodings_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QByteArray>("prefix");

        // An encoded comment begins with an eight-byte character code. The explicit length, 8 + 7
        // = 15, is needed because the embedded NULs would otherwise end the array at "ASCII".
        QTest::newRow("ascii") << int(QExifValue::EncodingAscii) << QStringLiteral("Harbour") << QByteArray()
                               << QByteArray("ASCII\0\0\0Harbour", 15);
        // Qt's UTF-16 codec writes a byte-order mark first.
        QTest::newRow("unicode") << int(QExifValue::EncodingUnicode) << QStringLiteral("Z\u00fcrich")
                                 << QByteArray("UTF-16") << QByteArray("UNICODE\0", 8);
        QTest::newRow("jis") << int(QExifValue::EncodingJis) << QStringLiteral("abc")
                             << QByteArray("JIS X 0208") << QByteArray("JIS\0\0\0\0\0", 8);
        // Eight zero bytes stand for the undefined encoding; with the five letters that makes 13.
        QTest::newRow("undefined") << int(QExifValue::EncodingUndefined) << QStringLiteral("plain")
                                   << QByteArray() << QByteArray("\0\0\0\0\0\0\0\0plain", 13);
    }

    void textEncodings()
    {
        QFETCH(int, encoding);
        QFETCH(QString, text);
        QFETCH(QByteArray, codec);
        QFETCH(QByteArray, prefix);

        const QExifValue value(text, QExifValue::TextEncoding(encoding));
        // Which codecs exist depends on how Qt was built, so a missing one is accepted as long as
        // the value is then null.
        if (!codec.isEmpty() && !QTextCodec::codecForName(codec)) {
            // A codec the platform lacks leaves the value null.
            QVERIFY(value.isNull());
            return;
        }
        QCOMPARE(value.type(), int(QExifValue::Undefined));
        QVERIFY(value.toByteArray().startsWith(prefix));
        // The byte-order mark comes directly after the eight-byte code, at 8 and 9. It must not
        // show up in toString() below.
        if (codec == "UTF-16")
            QCOMPARE(value.toByteArray().mid(8, 2), QByteArray("\xFF\xFE"));
        QCOMPARE(int(value.encoding()), encoding);
        QCOMPARE(value.toString(), text);

        // Without an encoding argument the text becomes a plain Ascii value: no character code in
        // front, but a NUL at the end that is included in the count.
        const QExifValue plain(text);
        QCOMPARE(plain.type(), int(QExifValue::Ascii));
        QCOMPARE(plain.count(), quint32(text.size() + 1));
        QCOMPARE(int(plain.encoding()), int(QExifValue::EncodingNone));
    }

    void emptyHeaderLayout()
    {
        QExifImageHeader header;
        // 8 bytes of TIFF header, 2 + 12 + 4 for IFD0 with one entry and 2 + 4 for the empty Exif
        // directory make 32. This is asked before anything is written, so size() has to work it
        // out by itself.
        QCOMPARE(header.size(), qint64(32));
        const QByteArray block = written(header);
        // IFD0 with the Exif pointer alone, IFD1 offset 0, then the empty Exif directory at 26.
        QCOMPARE(block.toHex(),
            QByteArray("49492a0008000000"
                       "0100"
                       "69870400010000001a000000"
                       "00000000"
                       "0000"
                       "00000000"));
        // Writing must leave the header unchanged, so a second pass gives the same bytes and the
        // same size.
        QCOMPARE(written(header), block);
        QCOMPARE(header.size(), qint64(32));
    }

    void writtenLayout()
    {
        QExifImageHeader header = richHeader();
        header.setThumbnail(halves(160, 120));
        const QByteArray block = written(header);
        QCOMPARE(header.size(), qint64(block.size()));
        // A second, equal header that has never been written shows that size() does not depend on
        // results left behind by write().
        QExifImageHeader fresh = richHeader();
        fresh.setThumbnail(halves(160, 120));
        QCOMPARE(fresh.size(), qint64(block.size()));

        // IFD0: image entries in tag order, the Exif and GPS pointers after 0xA433 all the same.
        QCOMPARE(tagsOf(block, 8), (QList<quint16> { 0x010F, 0x0112, 0xA433, 0x8769, 0x8825 }));
        const int n0 = 5;
        // The offset of IFD1 follows the IFD0 entries. IFD0 starts at 8, so with its count and
        // five entries the offset is at 10 + 60 = 70.
        const quint32 thumbnailDirectory = u32At(block, 10 + 12 * n0);

        // Sub-directories: entries, then the zero next-directory offset, then their data.
        for (quint16 pointer : { quint16(0x8769), quint16(0x8825) }) {
            const int directory = int(fieldOf(block, 8, pointer));
            const int count = u16At(block, directory);
            QCOMPARE(u32At(block, directory + 2 + 12 * count), 0u);
            // Starts at the maximum so that the first offset found replaces it. If no rational
            // were found, the comparison after the loop would fail.
            quint32 firstData = UINT_MAX;
            for (int i = 0; i < count; ++i) {
                const int entry = directory + 2 + 12 * i;
                // Only rationals are looked at: they take eight bytes and so never fit the field,
                // which makes the field a sure offset. Other types may hold their value there.
                if (u16At(block, entry + 2) == QExifValue::Rational
                    || u16At(block, entry + 2) == QExifValue::SignedRational)
                    firstData = qMin(firstData, u32At(block, entry + 8));
            }
            // The data must start right after the next-directory offset: at directory + 42 for the
            // three Exif entries, and at directory + 30 for the two GPS entries.
            QCOMPARE(firstData, quint32(directory + 2 + 12 * count + 4));
        }

        // IFD1: seven entries, a next-directory offset of 0, the thumbnail at T + 106.
        const int t = int(thumbnailDirectory);
        QCOMPARE(u16At(block, t), quint16(7));
        QCOMPARE(tagsOf(block, t), (QList<quint16> { 0x103, 0x11A, 0x11B, 0x128, 0x112, 0x201, 0x202 }));
        // Seven entries end at 2 + 84 = 86, where the four-byte offset stands. Two eight-byte
        // resolution values follow from 90, which puts the thumbnail at 106.
        QCOMPARE(u32At(block, t + 86), 0u);
        QCOMPARE(fieldOf(block, t, 0x201), qint64(t + 106));
        const qint64 length = fieldOf(block, t, 0x202);
        // The thumbnail comes last, so its end is the end of the block.
        QCOMPARE(block.size(), int(t + 106 + length));
        QVERIFY(block.mid(t + 106).startsWith("\xFF\xD8"));

        QExifImageHeader reread;
        QVERIFY(readBlock(reread, block));
        // The header that was written is the reference, so a value lost or changed on the way
        // shows as a differing line.
        QCOMPARE(contentOf(reread), contentOf(header));
        QCOMPARE(reread.thumbnail().size(), QSize(160, 120));
    }

    void peersReadTheLayout()
    {
        if (!hasPeer(QStringLiteral("exiv2")) || !hasPeer(QStringLiteral("exiftool")))
            QSKIP("exiv2 and exiftool are not installed");
        QExifImageHeader header = richHeader();
        header.setThumbnail(halves(160, 120));
        const QString file = path(QStringLiteral("layout.jpg"));
        writeFile(file, qtJpeg());
        QVERIFY(header.saveToJpeg(file));

        const PeerResult exiv2 = runPeer(QStringLiteral("exiv2"), { QStringLiteral("-pv"), file });
        QCOMPARE(exiv2.exitCode, 0);
        // exiv2 reports trouble on its error stream, so an exit code of 0 alone would not prove
        // that it accepted the file.
        QCOMPARE(exiv2.err, QByteArray());
        QVERIFY(exiv2.out.contains("GPSLatitude                 Rational    3  33/1 51/1 2448/100"));
        QVERIFY(exiv2.out.contains("JPEGInterchangeFormat       Long        1"));

        const PeerResult thumbnail = runPeer(
            QStringLiteral("exiftool"), { QStringLiteral("-b"), QStringLiteral("-ThumbnailImage"), file });
        QCOMPARE(thumbnail.exitCode, 0);
        const QByteArray block = written(header);
        // IFD0 has the same five entries as in writtenLayout(), so the offset of IFD1 is again at
        // 70.
        const int t = int(u32At(block, 10 + 12 * 5));
        // Since the thumbnail is the last part of the block, everything from t + 106 on must equal
        // what exiftool extracts.
        QCOMPARE(thumbnail.out, block.mid(t + 106));

        // Reading, exiftool warns of directories it cannot follow, such as an IFD1 without its
        // next-directory offset.
        const PeerResult warnings = runPeer(QStringLiteral("exiftool"),
            { QStringLiteral("-a"), QStringLiteral("-warning"), QStringLiteral("-error"), file });
        QCOMPARE(warnings.exitCode, 0);
        QCOMPARE(warnings.out, QByteArray());
    }

    void readsBothByteOrders_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little-endian") << false;
        QTest::newRow("big-endian") << true;
    }

    void readsBothByteOrders()
    {
        QFETCH(bool, bigEndian);
        TiffBuilder tiff(bigEndian);
        // IFD0 at 8: seven entries; data from 8 + 2 + 84 + 4 = 98.
        tiff.u16(7);
        // A count of 1 is just the NUL, so this is an empty string, and it must stay present after
        // reading.
        tiff.inlineEntry(0x0100, QExifValue::Ascii, 1, QByteArray(1, '\0'));
        tiff.inlineEntry(0x0101, QExifValue::Ascii, 4, QByteArray("abc\0", 4));
        // The rational takes the eight bytes at 98 to 105, so the Exif directory pointed to below
        // starts at 106.
        tiff.entry(0x011A, QExifValue::Rational, 1, 98);
        // Two shorts fill the four-byte field exactly and are stored in it. The entry also stands
        // out of tag order on purpose of the expected list, which is sorted.
        tiff.shortEntry(0x0102, 2, 3, 4);
        // Larger than 65535, so reading the field as a short would lose part of it.
        tiff.entry(0x0116, QExifValue::Long, 1, 70000);
        tiff.entry(0x0200, QExifValue::SignedLong, 1, quint32(-5));
        tiff.entry(0x8769, QExifValue::Long, 1, 106);
        tiff.u32(0);
        // Guards the offsets written by hand above: if the entries changed in size, 98 and 106
        // would point to the wrong bytes.
        QCOMPARE(tiff.size(), 98);
        tiff.u32(72);
        tiff.u32(1);
        // Exif IFD at 106: the version inline, and an interoperability pointer that is dropped.
        tiff.u16(2);
        tiff.inlineEntry(0x9000, QExifValue::Undefined, 4, QByteArray("0230"));
        tiff.entry(0xA005, QExifValue::Long, 1, 0);
        tiff.u32(0);

        QExifImageHeader header;
        QVERIFY(readBlock(header, tiff.bytes()));
        QCOMPARE(header.byteOrder(), bigEndian ? QSysInfo::BigEndian : QSysInfo::LittleEndian);
        // In tag order, although 0x011A was put before 0x0102 in the block. The Exif pointer and
        // the interoperability pointer are not listed, as neither is offered as a value.
        const QStringList expected {
            QStringLiteral("image 256: Ascii 1"),
            QStringLiteral("image 257: Ascii 4 abc"),
            QStringLiteral("image 258: Short 2 3 4"),
            QStringLiteral("image 278: Long 1 70000"),
            QStringLiteral("image 282: Rational 1 72/1"),
            QStringLiteral("image 512: SignedLong 1 -5"),
            QStringLiteral("extended 36864: Undefined 4 30323330"),
        };
        QCOMPARE(contentOf(header), expected);

        // Written again and read back: the same values, in the same byte order.
        const QByteArray again = written(header);
        // The header keeps the byte order it has read, not that of the machine.
        QCOMPARE(again.left(2), bigEndian ? QByteArray("MM") : QByteArray("II"));
        QExifImageHeader reread;
        QVERIFY(readBlock(reread, again));
        QCOMPARE(contentOf(reread), expected);
    }

    // Blocks saved before the next-directory offsets moved: data right after the entries, the Exif
    // directory's offset after its data, and IFD1 with no offset at all. Offsets lead the way.
    void readsTheEarlierLayout()
    {
        const QByteArray jpeg = qtJpeg(16, 16);
        TiffBuilder tiff;
        tiff.u16(1);
        // IFD0 ends at 8 + 2 + 12 + 4 = 26, where the Exif directory follows.
        tiff.entry(0x8769, QExifValue::Long, 1, 26);
        tiff.u32(52);
        // Exif IFD at 26: one rational, its data at 40, then four zero bytes: ends at 52.
        tiff.u16(1);
        // The data is at 26 + 2 + 12 = 40, directly behind the entry. A reader that assumed a
        // next-directory offset there would start four bytes late.
        tiff.entry(0x829A, QExifValue::Rational, 1, 40);
        tiff.u32(1);
        tiff.u32(125);
        tiff.u32(0);
        QCOMPARE(tiff.size(), 52);
        // IFD1 at 52: seven entries, data directly at 52 + 86 = 138, thumbnail at 154.
        tiff.u16(7);
        tiff.shortEntry(0x103, 1, 6);
        tiff.entry(0x11A, QExifValue::Rational, 1, 138);
        tiff.entry(0x11B, QExifValue::Rational, 1, 146);
        tiff.shortEntry(0x128, 1, 2);
        tiff.shortEntry(0x112, 1, 0);
        tiff.entry(0x201, QExifValue::Long, 1, 154);
        tiff.entry(0x202, QExifValue::Long, 1, quint32(jpeg.size()));
        // The two resolution values of 72/1 fill 138 to 153, so the thumbnail begins at 154 as
        // entry 0x201 states.
        for (int i = 0; i < 2; ++i) {
            tiff.u32(72);
            tiff.u32(1);
        }
        QCOMPARE(tiff.size(), 154);
        tiff.raw(jpeg);

        QExifImageHeader header;
        QVERIFY(readBlock(header, tiff.bytes()));
        // Only the Exif rational is listed: 33434 is 0x829A. The entries of IFD1 describe the
        // thumbnail and do not appear among the image tags.
        QCOMPARE(contentOf(header), QStringList { QStringLiteral("extended 33434: Rational 1 1/125") });
        QCOMPARE(header.thumbnail().size(), QSize(16, 16));
    }

    void badBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<bool>("invalidType");

        // Builds the eight-byte TIFF header. resize() leaves the added bytes undefined, but the
        // two-byte magic and the four-byte offset overwrite all six. An order other than "MM" gets
        // little-endian numbers, which includes the invalid "IM".
        const auto header = [](const QByteArray &order, quint16 magic, quint32 ifd0) {
            QByteArray bytes = order;
            bytes.resize(8);
            auto *raw = reinterpret_cast<uchar *>(bytes.data()) + 2;
            if (order == "MM") {
                qToBigEndian(magic, raw);
                qToBigEndian(ifd0, raw + 2);
            } else {
                qToLittleEndian(magic, raw);
                qToLittleEndian(ifd0, raw + 2);
            }
            return bytes;
        };

        QTest::newRow("empty") << QByteArray() << false << QStringList() << false;
        QTest::newRow("bad byte order")
            << header("IM", 42, 8) + QByteArray(32, '\0') << false << QStringList() << false;
        QTest::newRow("bad magic") << header("II", 43, 8) + QByteArray(32, '\0') << false << QStringList()
                                   << false;
        QTest::newRow("IFD0 past the block")
            << header("II", 42, 4096) + QByteArray(32, '\0') << false << QStringList() << false;
        // Adding the two bytes of the entry count to 0xFFFFFFFE gives 0 in 32 bits, so a bounds
        // check done in that width would let this offset pass.
        QTest::newRow("IFD0 offset wraps") << header("MM", 42, 0xFFFFFFFE) << false << QStringList() << false;

        {
            TiffBuilder tiff;
            // Announces three entries but supplies one. The whole block is refused, and the one
            // complete entry is not kept either.
            tiff.u16(3);
            tiff.shortEntry(0x0112, 1, 6);
            QTest::newRow("entries past the block") << tiff.bytes() << false << QStringList() << false;
        }
        {
            TiffBuilder tiff;
            // Four unusable entries come before a good one. Each is dropped by itself, so reading
            // succeeds and still reaches the last.
            tiff.u16(5);
            tiff.entry(0x010F, QExifValue::Ascii, 10, 5000);
            // The byte size is 2 * 0x7FFFFFFF = 0xFFFFFFFE, which turns negative in a signed
            // 32-bit int and would look small.
            tiff.entry(0x0110, QExifValue::Short, 0x7FFFFFFF, 8);
            tiff.entry(0x0111, QExifValue::Byte, 0x80000000, 8);
            // 0x10000000 rationals need 0x80000000 bytes; added to the offset 0xFFFFFFF0, this
            // wraps in 32 bits to 0x7FFFFFF0.
            tiff.entry(0x0131, QExifValue::Rational, 0x10000000, 0xFFFFFFF0);
            tiff.shortEntry(0x0112, 1, 6);
            tiff.u32(0);
            QTest::newRow("value offsets and counts past the block")
                << tiff.bytes() << true << QStringList { QStringLiteral("image 274: Short 1 6") } << false;
        }
        {
            TiffBuilder tiff;
            tiff.u16(2);
            // A type that is not known does not make reading fail. The tag stays with a null
            // value, listed as "Byte 0", and a message is logged.
            tiff.entry(0x0132, 13, 1, 0);
            tiff.shortEntry(0x0112, 1, 3);
            tiff.u32(0);
            QTest::newRow("unknown type")
                << tiff.bytes() << true
                << QStringList { QStringLiteral("image 274: Short 1 3"), QStringLiteral("image 306: Byte 0") }
                << true;
        }
        {
            TiffBuilder tiff(true);
            tiff.u16(3);
            // Three bad references in one block: an Exif offset outside it, a GPS pointer of type
            // Short and an IFD1 offset far past the end. The orientation in IFD0 must survive all
            // of them.
            tiff.entry(0x8769, QExifValue::Long, 1, 9999);
            tiff.entry(0x8825, QExifValue::Short, 1, 0);
            tiff.shortEntry(0x0112, 1, 8);
            tiff.u32(0xFFFFFF00);
            QTest::newRow("sub-directories and IFD1 past the block")
                << tiff.bytes() << true << QStringList { QStringLiteral("image 274: Short 1 8") } << false;
        }
    }

    void badBlocks()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, result);
        QFETCH(QStringList, content);
        QFETCH(bool, invalidType);

        QExifImageHeader header;
        // Filled beforehand to show that read() discards earlier contents, also when it fails:
        // this tag is in none of the expected lists.
        header.setValue(ImageTag(0x010E), QExifValue(QStringLiteral("left over")));
        LogCapture log;
        QCOMPARE(readBlock(header, block), result);
        QCOMPARE(contentOf(header), content);
        QCOMPARE(header.thumbnail().isNull(), true);
        QCOMPARE(log.contains(QStringLiteral("Invalid Ifd Type")), invalidType);
    }

    void thumbnailOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("red");

        // The point named red lies well inside the half that must be red after turning.
        // Orientation 6 turns the image clockwise, so the left half moves to the top: (20, 60)
        // becomes (60, 20), and the size changes from 160 x 120 to 120 x 160.
        QTest::newRow("none") << 0 << QSize(160, 120) << QPoint(20, 60);
        QTest::newRow("mirrored") << 2 << QSize(160, 120) << QPoint(140, 60);
        QTest::newRow("upside down") << 3 << QSize(160, 120) << QPoint(140, 60);
        QTest::newRow("flipped") << 4 << QSize(160, 120) << QPoint(20, 60);
        QTest::newRow("rotated 90") << 6 << QSize(120, 160) << QPoint(60, 20);
        QTest::newRow("rotated 270") << 8 << QSize(120, 160) << QPoint(60, 140);
        // An orientation outside the defined range leaves the image as it is.
        QTest::newRow("out of range") << 9 << QSize(160, 120) << QPoint(20, 60);
    }

    void thumbnailOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(QPoint, red);

        QExifImageHeader header;
        header.setThumbnail(halves(160, 120));
        QByteArray block = written(header);
        // This header has only the Exif pointer in IFD0, so the offset of IFD1 is at 10 + 12 = 22.
        const int t = int(u32At(block, 10 + 12));
        // Entry 5 of IFD1 is the orientation; its field holds the short in the block's order.
        QCOMPARE(u16At(block, t + 2 + 4 * 12), quint16(0x112));
        // Overwrites the stored orientation in place, at t + 58. Little-endian fits because a
        // fresh header writes "II".
        qToLittleEndian(quint16(orientation), reinterpret_cast<uchar *>(block.data()) + t + 2 + 4 * 12 + 8);

        QExifImageHeader reread;
        QVERIFY(readBlock(reread, block));
        const QImage thumbnail = reread.thumbnail();
        QCOMPARE(thumbnail.size(), size);
        QVERIFY(isRed(thumbnail.pixelColor(red)));
    }

    void thumbnailNeedsItsLength()
    {
        QExifImageHeader header;
        header.setThumbnail(halves(160, 120));
        QByteArray block = written(header);
        const int t = int(u32At(block, 10 + 12));
        // Confirms that the seventh entry is the thumbnail length before its tag is changed. With
        // 0x203 in its place, the offset is still there but the length is missing.
        QCOMPARE(u16At(block, t + 2 + 6 * 12), quint16(0x202));
        qToLittleEndian(quint16(0x203), reinterpret_cast<uchar *>(block.data()) + t + 2 + 6 * 12);

        QExifImageHeader reread;
        QVERIFY(readBlock(reread, block));
        QVERIFY(reread.thumbnail().isNull());
        // Without a thumbnail no IFD1 is written, so the block shrinks to the 32 bytes of an empty
        // header.
        QCOMPARE(written(reread).size(), 32);

        // A null image removes the thumbnail, and size() follows at once.
        header.setThumbnail(QImage());
        QCOMPARE(header.size(), qint64(32));
    }

    void saveKeepsOtherSegments()
    {
        const QByteArray jpeg = qtJpeg();
        QExifImageHeader old;
        old.setValue(ImageTag(0x010F), QExifValue(QStringLiteral("Old")));
        // The old Exif block is put between the XMP and ICC segments, so replacing it means taking
        // it out of the middle and not just overwriting the front.
        const QByteArray source = withSegmentsAfterApp0(
            jpeg, { xmpSegment(QStringLiteral("Harbour")), exifSegment(written(old)), iccSegment() });
        const QString file = path(QStringLiteral("segments.jpg"));
        writeFile(file, source);

        QExifImageHeader header(file);
        QCOMPARE(header.value(ImageTag(0x010F)).toString(), QStringLiteral("Old"));
        header.setValue(ImageTag(0x010F), QExifValue(QStringLiteral("New")));
        QVERIFY(header.saveToJpeg(file));
        // No temporary file may remain beside the target after a successful save.
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));

        const QByteArray saved = readFile(file);
        const auto segments = segmentsOf(saved);
        QVector<uchar> markers;
        for (const auto &s : segments)
            markers.append(s.first);
        // The new Exif block comes first, before APP0. The XMP and ICC segments keep their order
        // behind it, and the old Exif block is gone.
        QCOMPARE(markers.mid(0, 4), (QVector<uchar> { 0xE1, 0xE0, 0xE1, 0xE2 }));
        QVERIFY(segments.at(0).second.startsWith(QByteArray("Exif\0\0", 6)));
        QVERIFY(segments.at(2).second.startsWith("http://ns.adobe.com/xap/1.0/"));
        // XMP uses the marker 0xE1 as well, so Exif segments have to be counted by their payload.
        int exifSegments = 0;
        for (const auto &s : segments)
            exifSegments += s.first == 0xE1 && s.second.startsWith("Exif") ? 1 : 0;
        QCOMPARE(exifSegments, 1);
        QVERIFY(saved.contains(iccSegment()));
        // Saving must carry the compressed image over byte for byte, without encoding it again.
        QCOMPARE(scanData(saved), scanData(jpeg));
        QCOMPARE(QExifImageHeader(file).value(ImageTag(0x010F)).toString(), QStringLiteral("New"));

        if (hasPeer(QStringLiteral("exiv2"))) {
            const PeerResult structure = runPeer(QStringLiteral("exiv2"), { QStringLiteral("-pS"), file });
            QCOMPARE(structure.exitCode, 0);
            QStringList names;
            const QList<QByteArray> lines = structure.out.split('\n');
            for (const QByteArray &line : lines) {
                const QList<QByteArray> columns = line.split('|');
                // Rows of the table that describe a segment have the marker code in their second
                // column, followed by its name; headings and other lines lack "0xff" and are
                // passed over.
                if (columns.size() >= 2 && columns.at(1).contains("0xff"))
                    names << QString::fromLatin1(columns.at(1).simplified().split(' ').value(1));
            }
            QCOMPARE(names.mid(0, 5),
                (QStringList { QStringLiteral("SOI"), QStringLiteral("APP1"), QStringLiteral("APP0"),
                    QStringLiteral("APP1"), QStringLiteral("APP2") }));
            QCOMPARE(structure.err, QByteArray());
        }
        if (hasPeer(QStringLiteral("exiftool"))) {
            const PeerResult tags = runPeer(QStringLiteral("exiftool"),
                { QStringLiteral("-s3"), QStringLiteral("-JFIF:JFIFVersion"), QStringLiteral("-XMP:Title"),
                    QStringLiteral("-EXIF:Make"), file });
            // The three values confirm that the JFIF and XMP data survived and that the new make
            // replaced the old one.
            QCOMPARE(tags.out, QByteArray("1.01\nHarbour\nNew\n"));
        }
    }

    void exifAfterXmp()
    {
        const QByteArray jpeg = qtJpeg();
        QExifImageHeader old;
        old.setValue(ImageTag(0x010F), QExifValue(QStringLiteral("Old")));
        const QString file = path(QStringLiteral("xmp-first.jpg"));
        writeFile(file,
            withSegmentsAfterSoi(jpeg, { xmpSegment(QStringLiteral("Quay")), exifSegment(written(old)) }));

        QExifImageHeader header;
        // The first APP1 segment here is XMP, so loading has to look past it and not stop at the
        // first matching marker.
        QVERIFY(header.loadFromJpeg(file));
        QCOMPARE(header.value(ImageTag(0x010F)).toString(), QStringLiteral("Old"));
        header.setValue(ImageTag(0x010F), QExifValue(QStringLiteral("New")));
        QVERIFY(header.saveToJpeg(file));

        const auto segments = segmentsOf(readFile(file));
        QCOMPARE(segments.size() >= 3, true);
        // After saving, Exif has moved ahead of XMP, and APP0 comes third.
        QCOMPARE(segments.at(0).first, uchar(0xE1));
        QVERIFY(segments.at(0).second.startsWith("Exif"));
        QCOMPARE(segments.at(1).first, uchar(0xE1));
        QVERIFY(segments.at(1).second.contains("Quay"));
        QCOMPARE(segments.at(2).first, uchar(0xE0));
        QCOMPARE(QExifImageHeader(file).value(ImageTag(0x010F)).toString(), QStringLiteral("New"));
    }

    void jpegFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("oversized");

        const QByteArray jpeg = qtJpeg();
        QImage png(8, 8, QImage::Format_ARGB32);
        png.fill(Qt::green);
        QByteArray pngBytes;
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");

        QTest::newRow("not a JPEG") << pngBytes << false;
        QTest::newRow("data ends before the start of scan") << jpeg.left(jpeg.indexOf("\xFF\xDA")) << false;
        QTest::newRow("truncated segment") << jpeg.left(30) << false;
        // The length field claims 0xFFF0 = 65520 bytes, while the whole file has 16. The size is
        // given explicitly because the literal contains NULs.
        QTest::newRow("APP1 length past the end of the file") << QByteArray("\xFF\xD8\xFF\xE1\xFF\xF0"
                                                                            "Exif\0\0II*\0",
            16) << false;
        // The JPEG itself is intact here, and saving fails only because of the block's size. A
        // segment length is a 16-bit number that includes its own two bytes, which leaves 65,533
        // for data.
        QTest::newRow("block over 65,533 bytes") << jpeg << true;
    }

    void jpegFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, oversized);

        const QString file = path(QStringLiteral("failure-%1.jpg").arg(QTest::currentDataTag()));
        writeFile(file, bytes);

        QExifImageHeader header;
        // Expected to fail in every row, also for the intact JPEG of the oversized case.
        QVERIFY(!header.loadFromJpeg(file));
        // Gives the header something to write, so the failure below comes from the file or from
        // the size, not from an empty header.
        header.setValue(ImageTag(0x010F), QExifValue(QStringLiteral("Pallcam")));
        if (oversized) {
            header.setValue(ExtendedTag(0x927C), QExifValue(QByteArray(70000, 'm')));
            QVERIFY(header.size() > QExifImageHeader::MaxSegmentData);
        }
        QVERIFY(!header.saveToJpeg(file));
        // A failed save must leave the target exactly as it was and no temporary file behind.
        QCOMPARE(readFile(file), bytes);
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
        // A target that does not exist is an error; saving does not create a JPEG around the
        // block.
        QVERIFY(!header.saveToJpeg(path(QStringLiteral("missing.jpg"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("missing.jpg.tmp"))));
    }

    void cameraFile()
    {
        const QString original = TestPaths::testData() + QStringLiteral("/exif/camera.jpg");
        QExifImageHeader camera(original);
        QCOMPARE(camera.byteOrder(), QSysInfo::BigEndian);
        QCOMPARE(camera.value(ImageTag(0x010F)).toString(), QStringLiteral("Pallcam"));
        QCOMPARE(describe(camera.value(GpsTag(2))), QStringLiteral("Rational 3 33/1 51/1 612/25"));
        QCOMPARE(describe(camera.value(ExtendedTag(0x9204))), QStringLiteral("SignedRational 1 -7/10"));
        QCOMPARE(camera.thumbnail().size(), QSize(160, 120));

        const QString copy = path(QStringLiteral("camera-copy.jpg"));
        // QFile::copy() does not overwrite an existing file, so any earlier copy has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(original, copy));
        // The copy takes over the permissions of the original, and a read-only source would
        // otherwise make saving fail.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(camera.saveToJpeg(copy));
        const QExifImageHeader reread(copy);
        // The copy must stay big-endian, so saving may not switch to the default order of a fresh
        // header.
        QCOMPARE(reread.byteOrder(), QSysInfo::BigEndian);
        QCOMPARE(contentOf(reread), contentOf(camera));
        QCOMPARE(reread.thumbnail().size(), QSize(160, 120));
        // Compares with the untouched original, so any change to the compressed image would show.
        QCOMPARE(scanData(readFile(copy)), scanData(readFile(original)));

        if (hasPeer(QStringLiteral("exiv2"))) {
            const PeerResult exiv2 = runPeer(QStringLiteral("exiv2"), { QStringLiteral("-pv"), copy });
            QCOMPARE(exiv2.exitCode, 0);
            QCOMPARE(exiv2.err, QByteArray());
            QVERIFY(exiv2.out.contains("Make                        Ascii       8  Pallcam"));
        }
    }
};

QTEST_MAIN(TestExifImageHeader)
#include "tst_exifimageheader.moc"
