// Reads the EXIF data of camera-like JPEG files with ExifInfo::load and, over the same files, with one
// `exiv2 -pv` run, and prints files per second for each.
//   bench_exif [FILES]      (default 1000)
#include "ExifInfo.h"
#include "QExifImageHeader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using ImageTag = QExifImageHeader::ImageTag;
using ExtendedTag = QExifImageHeader::ExifExtendedTag;
using GpsTag = QExifImageHeader::GpsTag;

// Encodes one gradient picture in memory. main calls this once and writes the same bytes to each
// file, so the files differ in their EXIF data and not in their image.
QByteArray jpegBytes()
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// A header as cameras write them: big-endian, camera and exposure tags, a maker note, GPS and a
// thumbnail.
QExifImageHeader cameraHeader(int index)
{
    // The set of tags is the same for each index; only some values change with it. The same index
    // gives the same header, which lets main build header 0 again just to print its size.
    QExifImageHeader header;
    QBuffer bigEndian;
    // The length is given because the data holds zero bytes, and QByteArray would otherwise stop
    // at the first one. The read comes before the setValue calls, so the tags are added to a
    // header that already has its byte order.
    bigEndian.setData(QByteArray("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14));
    bigEndian.open(QIODevice::ReadOnly);
    header.read(&bigEndian);

    header.setValue(ImageTag(271), QExifValue(QStringLiteral("Pallcam")));
    header.setValue(ImageTag(272), QExifValue(QStringLiteral("PC-1 Mark II")));
    // The cast picks the QExifValue constructor and with it the type the value is held as, so
    // changing a cast changes the kind of tag data written.
    header.setValue(ImageTag(274), QExifValue(quint16(1)));
    header.setValue(ImageTag(282), QExifValue(QExifURational(72, 1)));
    header.setValue(ImageTag(283), QExifValue(QExifURational(72, 1)));
    header.setValue(ImageTag(296), QExifValue(quint16(2)));
    header.setValue(ImageTag(305), QExifValue(QStringLiteral("Pallfirm 1.4")));
    // Moves on 37 seconds per file: index 0 gives 10:00:00 and index 100, 3700 seconds later,
    // gives 11:01:40.
    const QDateTime taken = QDateTime(QDate(2024, 3, 1), QTime(10, 0)).addSecs(index * 37);
    header.setValue(ImageTag(306), QExifValue(taken));
    header.setValue(ImageTag(531), QExifValue(quint16(1)));

    // The denominator runs from 125 to 624 and then repeats, so index 500 gives 1/125 again.
    header.setValue(ExtendedTag(33434), QExifValue(QExifURational(1, 125 + index % 500)));
    header.setValue(ExtendedTag(33437), QExifValue(QExifURational(28, 10)));
    header.setValue(ExtendedTag(34850), QExifValue(quint16(2)));
    // Stays between 100 and 3299, well inside a quint16.
    header.setValue(ExtendedTag(34855), QExifValue(quint16(100 + index % 3200)));
    header.setValue(ExtendedTag(36864), QExifValue(QByteArray("0230")));
    header.setValue(ExtendedTag(36867), QExifValue(taken));
    header.setValue(ExtendedTag(36868), QExifValue(taken));
    // The explicit length keeps the last byte, a zero, which would otherwise be taken as the end
    // of the string.
    header.setValue(ExtendedTag(37121), QExifValue(QByteArray("\x01\x02\x03\x00", 4)));
    header.setValue(ExtendedTag(37377), QExifValue(QExifSRational(6965784, 1000000)));
    header.setValue(ExtendedTag(37378), QExifValue(QExifURational(2970854, 1000000)));
    header.setValue(ExtendedTag(37380), QExifValue(QExifSRational(-1, 3)));
    header.setValue(ExtendedTag(37383), QExifValue(quint16(5)));
    header.setValue(ExtendedTag(37385), QExifValue(quint16(16)));
    header.setValue(ExtendedTag(37386), QExifValue(QExifURational(35, 1)));
    // 4 KiB that a reader has to get past or copy. The pattern starts 0, 31, 62 for index 0 and
    // repeats after 256 bytes; adding the index makes neighbouring files differ in each byte.
    QByteArray makerNote(4096, '\0');
    for (int i = 0; i < makerNote.size(); ++i)
        makerNote[i] = char((i * 31 + index) & 0xFF);
    header.setValue(ExtendedTag(37500), QExifValue(makerNote));
    header.setValue(ExtendedTag(37520), QExifValue(QString::number(index % 100)));
    header.setValue(ExtendedTag(40960), QExifValue(QByteArray("0100")));
    header.setValue(ExtendedTag(40961), QExifValue(quint16(1)));
    header.setValue(ExtendedTag(40962), QExifValue(quint32(640)));
    header.setValue(ExtendedTag(40963), QExifValue(quint32(480)));
    header.setValue(ExtendedTag(41986), QExifValue(quint16(0)));
    header.setValue(ExtendedTag(41987), QExifValue(quint16(0)));

    header.setValue(GpsTag(0), QExifValue(QVector<quint8> { 2, 3, 0, 0 }));
    header.setValue(GpsTag(1), QExifValue(QStringLiteral("S")));
    // Three rationals: index 61 gives 33, 1 and 24.48. The quint32 cast is needed because braces
    // refuse to narrow an int that is not a constant.
    header.setValue(GpsTag(2),
        QExifValue(QVector<QExifURational> { { 33, 1 }, { quint32(index % 60), 1 }, { 2448, 100 } }));
    header.setValue(GpsTag(3), QExifValue(QStringLiteral("E")));
    header.setValue(GpsTag(4), QExifValue(QVector<QExifURational> { { 151, 1 }, { 12, 1 }, { 5508, 100 } }));
    header.setValue(GpsTag(5), QExifValue(quint8(0)));
    header.setValue(GpsTag(6), QExifValue(QExifURational(125, 10)));
    header.setValue(GpsTag(29), QExifValue(QStringLiteral("2024:03:01")));

    QImage thumbnail(160, 120, QImage::Format_RGB32);
    // The remainder keeps the hue within 0 to 359, the range fromHsv accepts.
    thumbnail.fill(QColor::fromHsv(index % 360, 200, 200));
    header.setThumbnail(thumbnail);
    return header;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // toInt gives 0 for text that is not a number, so such an argument reaches the usage message
    // just as 0 or a negative count does.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_exif [FILES]\n");
        return 2;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray jpeg = jpegBytes();
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Padded to four digits, as in camera-0007.jpg. From 10000 on the names grow longer but
        // stay distinct.
        const QString path = dir.filePath(QStringLiteral("camera-%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            return 1;
        // saveToJpeg works on the file by its path, so the picture must be written out and closed
        // first.
        file.close();
        if (!cameraHeader(i).saveToJpeg(path))
            return 1;
        files << path;
    }
    // Sizes of the first file, as a guide: others can differ slightly, since one tag holds the
    // index as text, "9" or "10".
    std::printf("%d camera-like JPEG files of %lld bytes each (EXIF block %lld bytes)\n", count,
        static_cast<long long>(QFile(files.first()).size()), static_cast<long long>(cameraHeader(0).size()));

    // Ours: load each file and take every value as QML would see it.
    ExifInfo info;
    int values = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : qAsConst(files)) {
        // One failure ends the run, since a skipped file would raise the files per second without
        // the work being done.
        if (!info.load(path))
            return 1;
        values += info.values().size();
    }
    const double oursSeconds = timer.nsecsElapsed() / 1e9;
    const double ours = count / oursSeconds;
    std::printf("ExifInfo.load + values: %.3f s, %.0f files/s (%d values)\n", oursSeconds, ours, values);

    // Our own figure is already printed by now, so a missing exiv2 counts as success.
    if (QStandardPaths::findExecutable(QStringLiteral("exiv2")).isEmpty()) {
        std::printf("exiv2 is not installed: no comparison\n");
        return 0;
    }
    QProcess exiv2;
    // The printed tags are thrown away, so passing them through a pipe to this process is not
    // timed. Standard error stays readable for the message below.
    exiv2.setStandardOutputFile(QProcess::nullDevice());
    timer.restart();
    // The files go to a single process, so its start-up is paid once. Their names must fit the
    // system's limit on command-line length, which bounds FILES.
    exiv2.start(QStringLiteral("exiv2"), QStringList { QStringLiteral("-pv") } + files);
    // -1 waits without a time limit; the result is also false if the program did not start.
    if (!exiv2.waitForFinished(-1) || exiv2.exitCode() != 0) {
        std::fprintf(stderr, "exiv2 failed: %s\n", exiv2.readAllStandardError().constData());
        return 1;
    }
    const double peerSeconds = timer.nsecsElapsed() / 1e9;
    const double peer = count / peerSeconds;
    std::printf("exiv2 -pv (one run):    %.3f s, %.0f files/s\n", peerSeconds, peer);
    // A ratio of rates, not times, so above 1 means ExifInfo was faster.
    std::printf("ratio ours / exiv2: %.2f\n", ours / peer);
    return 0;
}
