/*
 * Checks ImageObject: its edits, change signals, EXIF data, text, clipboard use and loading,
 * together with ImageProvider, which serves its content by registry id. An object's URL holds that
 * id and a cache key, and the key changes when new content is announced. Whole-image operations
 * announce themselves, while fill() and setPixel() wait for sync(), and until then the provider
 * hands out the older content. Files go to m_dir, under names that differ between slots.
 */
#include "AndroidTestHooks.h"
#include "ExifFixtures.h"
#include "ExifInfo.h"
#include "ImageObject.h"
#include "ImageProvider.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "QExifImageHeader.h"
#include "RepeatedDeflate.h"
#include "ResidentMemory.h"
#include "TestPaths.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <memory>

using namespace ExifFixtures;

namespace {

QImage filled(int width, int height, QColor color = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The registry id and cache key of an image URL.
QPair<QString, QString> urlParts(const QUrl &url)
{
    // The key may be negative, the id may not. A URL of another form gives two empty strings,
    // which match no real id.
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^image://imageobject/(\\d+):(-?\\d+)$")).match(url.toString());
    return match.hasMatch() ? qMakePair(match.captured(1), match.captured(2)) : QPair<QString, QString>();
}

// Asks the provider as Qt Quick would. The size starts at an impossible value, so a provider that
// does not set it is noticed: the result is then a 1 x 1 image, which fails both checks for null
// and checks of size or colour. The requested 1 x 1 must be ignored, since callers expect the full
// image.
QImage served(const QString &id)
{
    ImageProvider provider;
    QSize size(-5, -5);
    const QImage image = provider.requestImage(id, &size, QSize(1, 1));
    return size == image.size() ? image : QImage(1, 1, QImage::Format_Mono);
}

// The bare id, without a cache key, which the provider accepts too (see providerIds()).
QString idOf(const ImageObject &object)
{
    return QString::number(object.registryId());
}

// Engines that load the plugin from the build's module folder, as tst_plugin does.
std::unique_ptr<QQmlEngine> pluginEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    QStringList paths = engine->importPathList();
    // Taken out and added again at the end, so that the build's module folder comes first and Qt's
    // built-in path last.
    paths.removeAll(QStringLiteral("qrc:/qt-project.org/imports"));
    paths.prepend(TestPaths::qmlDir());
    paths.append(QStringLiteral("qrc:/qt-project.org/imports"));
    engine->setImportPathList(paths);
    return engine;
}

// A complete, valid PNG of 8-bit samples, every one 0; the file stays small however large the image.
QByteArray zeroPng(int width, int height, int colourType, int samplesPerPixel)
{
    // Builds a PNG chunk. The length counts the data alone, whereas the checksum covers type and
    // data; both are stored with the high byte first.
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        uchar length[4];
        uchar crc[4];
        const QByteArray typed = type + data;
        qToBigEndian<quint32>(quint32(data.size()), length);
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), crc);
        return QByteArray(reinterpret_cast<const char *>(length), 4) + typed
            + QByteArray(reinterpret_cast<const char *>(crc), 4);
    };
    // The header has 13 bytes: width, height, bit depth, colour type, and three method bytes that
    // stay 0.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8;
    header[9] = char(colourType);
    // Each row is a filter byte followed by its samples.
    const RepeatedDeflate rows('\0', qint64(height) * (1 + qint64(width) * samplesPerPixel));
    // For 20000 x 20000 RGBA the rows unpack to 20000 * (1 + 80000) = 1,600,020,000 bytes, yet the
    // equal bytes compress to very little.
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", rows.zlib())
        + chunk("IEND", QByteArray());
}

} // namespace

// The slots build their own objects and share only the folder. There is no init() or cleanup(), so
// a slot that changes the test hooks has to reset them itself.
class TestImageObject : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void rotation_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QSize>("size");

        // The row takes -1 for both coordinates to mean the centre. The pivot has no influence on
        // the expected size; only the angle swaps width and height.
        QTest::newRow("quarter turn about the centre") << 90.0 << -1 << -1 << QSize(100, 200);
        QTest::newRow("quarter turn about a corner") << 90.0 << 0 << 0 << QSize(100, 200);
        QTest::newRow("half turn") << 180.0 << 10 << -1 << QSize(200, 100);
    }

    void rotation()
    {
        QFETCH(double, angle);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QSize, size);

        QImage source = filled(200, 100);
        source.setPixel(0, 0, qRgb(255, 0, 0));
        ImageObject image(source);
        std::unique_ptr<ImageObject> turned(image.rotated(angle, x, y));
        // rotated() returns a new object and leaves the source at 200 x 100, while rotate() below
        // changes the object itself.
        QCOMPARE(turned->size(), size);
        QCOMPARE(image.size(), QSize(200, 100));
        // The EXIF size must follow the new pixels, and it is stored as an unsigned number, so the
        // expected value has to be a uint as well.
        QCOMPARE(turned->exifInfo()->imageValue(ExifInfo::ImageWidth), QVariant(uint(size.width())));

        QSignalSpy changes(&image, &ImageObject::imageChanged);
        image.rotate(angle, x, y);
        QCOMPARE(image.size(), size);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(image.exifInfo()->imageValue(ExifInfo::ImageLength), QVariant(uint(size.height())));
    }

    void urlFollowsContent()
    {
        ImageObject image;
        // Without an image there is no URL, and the provider returns a null image for the id.
        QCOMPARE(image.url(), QUrl());
        QVERIFY(served(idOf(image)).isNull());

        image.setImage(filled(4, 4));
        const auto first = urlParts(image.url());
        QCOMPARE(first.first, idOf(image));
        image.fill(Qt::red);
        image.sync();
        const auto second = urlParts(image.url());
        QCOMPARE(second.first, first.first);
        // Same id, new key. Qt Quick caches images by URL, so an Image element would go on showing
        // the old pixels if the URL stayed the same.
        QVERIFY(second.second != first.second);

        ImageObject other(filled(1, 1));
        // Ids grow with each new object; requestsFromTheImageThread() relies on this when it looks
        // at the newest ones.
        QVERIFY(other.registryId() > image.registryId());
    }

    void clearEmitsOnce_data()
    {
        QTest::addColumn<QSize>("start");
        QTest::addColumn<QSize>("cleared");
        QTest::addColumn<int>("announcements");

        QTest::newRow("no arguments") << QSize(3, 3) << QSize(0, 0) << 1;
        // One side of 0 is enough to make the image empty, so the EXIF size becomes 0 x 0 and not
        // 0 x 5.
        QTest::newRow("zero width") << QSize(3, 3) << QSize(0, 5) << 1;
        QTest::newRow("a size") << QSize(3, 3) << QSize(4, 2) << 1;
        // Clearing an empty image changes nothing and must stay silent.
        QTest::newRow("already empty") << QSize() << QSize(0, 0) << 0;
    }

    void clearEmitsOnce()
    {
        QFETCH(QSize, start);
        QFETCH(QSize, cleared);
        QFETCH(int, announcements);

        // A default QSize is invalid and stands for an object that starts with a null image.
        ImageObject image(start.isValid() ? filled(start.width(), start.height()) : QImage());
        QSignalSpy changed(&image, &ImageObject::imageChanged);
        QSignalSpy content(&image, &ImageObject::imageContentChanged);
        QSignalSpy text(&image, &ImageObject::textChanged);
        QSignalSpy exif(image.exifInfo(), &ExifInfo::exifChanged);
        image.clear(cleared.width(), cleared.height());
        QCOMPARE(changed.count(), announcements);
        QCOMPARE(content.count(), announcements);
        QCOMPARE(text.count(), announcements);

        const bool empty = cleared.width() <= 0 || cleared.height() <= 0;
        QCOMPARE(image.isEmpty(), empty);
        if (announcements == 0) {
            QCOMPARE(exif.count(), 0);
            return;
        }
        QCOMPARE(
            image.exifInfo()->imageValue(ExifInfo::ImageWidth), QVariant(uint(empty ? 0 : cleared.width())));
        QCOMPARE(image.exifInfo()->imageValue(ExifInfo::ImageLength),
            QVariant(uint(empty ? 0 : cleared.height())));
        if (!empty) {
            QCOMPARE(image.format(), ImageObject::ImageFormatARGB32);
            // A cleared image is fully transparent: all four channels are 0, not just the colour.
            for (int y = 0; y < cleared.height(); ++y)
                for (int x = 0; x < cleared.width(); ++x)
                    QCOMPARE(image.image().pixel(x, y), 0u);
        }
    }

    void sameImageChangesNothing()
    {
        ImageObject image(filled(5, 5));
        QSignalSpy changed(&image, &ImageObject::imageChanged);
        QSignalSpy exif(image.exifInfo(), &ExifInfo::exifChanged);
        // The second image is a separate one with equal pixels, so the comparison has to look at
        // the content and not at the identity of the data.
        image.setImage(filled(5, 5));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(exif.count(), 0);
    }

    void pixelsWaitForSync()
    {
        ImageObject image(filled(6, 4, Qt::white));
        const QUrl before = image.url();
        QSignalSpy changed(&image, &ImageObject::imageChanged);
        QSignalSpy content(&image, &ImageObject::imageContentChanged);

        image.fill(QColor(255, 0, 0, 128));
        image.setPixel(1, 1, QColor(0, 0, 255, 10));
        // Lies outside the 6 x 4 image and must be ignored.
        image.setPixel(100, 100, Qt::green);
        // Delivers queued events, so a signal that was merely postponed would show up in the
        // counts.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(content.count(), 0);
        QCOMPARE(image.url(), before);
        // The provider still serves the last announced content.
        QCOMPARE(served(idOf(image)).pixelColor(0, 0), QColor(Qt::white));

        // Reading drops the alpha value: the pixel filled with (255, 0, 0, 128) comes back as
        // opaque red.
        QCOMPARE(image.pixel(0, 0), QColor(255, 0, 0));
        QCOMPARE(image.pixel(1, 1), QColor(0, 0, 255));
        QVERIFY(!image.pixel(100, 100).isValid());

        image.sync();
        // Only the content signal comes, because imageChanged stays silent for pixel edits.
        QCOMPARE(content.count(), 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(image.url() != before);
        QCOMPARE(served(idOf(image)).pixelColor(0, 0), QColor(255, 0, 0));

        // This one needs no sync(): it announces itself, and red turns into (0, 255, 255).
        image.invertPixels();
        QCOMPARE(content.count(), 2);
        QCOMPARE(image.pixel(0, 0), QColor(0, 255, 255));

        // A transparent pixel reads opaque.
        std::unique_ptr<ImageObject> blank(image.create(2, 2));
        QCOMPARE(blank->pixel(0, 0), QColor(0, 0, 0));
        // The stored value is still 0, so the opaque black above comes from pixel() and not from
        // the image.
        QCOMPARE(blank->image().pixel(0, 0), 0u);
    }

    void producedObjectsBelongToScripts()
    {
        ImageObject image(filled(40, 20));
        // The calls return bare pointers without a parent, and the loop takes ownership of them
        // one by one.
        const QList<ImageObject *> produced {
            image.create(3, 2),
            image.scaled(10, 10),
            image.scaledToWidth(20),
            image.scaledToHeight(10),
            image.convertedToFormat(ImageObject::ImageFormatRGB888),
            image.mirrored(true, false),
            image.copy(0, 0, 5, 6),
            image.copy(QRect(1, 1, 4, 3)),
            image.rotated(90),
        };
        // In the order of the calls above. scaled(10, 10) keeps the proportions by default, so 40
        // x 20 becomes 10 x 5, and the quarter turn gives 20 x 40.
        const QList<QSize> sizes { { 3, 2 }, { 10, 5 }, { 20, 10 }, { 20, 10 }, { 40, 20 }, { 40, 20 },
            { 5, 6 }, { 4, 3 }, { 20, 40 } };
        for (int i = 0; i < produced.size(); ++i) {
            std::unique_ptr<ImageObject> object(produced.at(i));
            // The engine's garbage collector may delete such an object once no script refers to
            // it. Without this, objects made from QML would pile up.
            QCOMPARE(QQmlEngine::objectOwnership(object.get()), QQmlEngine::JavaScriptOwnership);
            QVERIFY(!object->parent());
            QCOMPARE(object->size(), sizes.at(i));
            // A produced object starts with only the two size tags.
            QCOMPARE(object->exifInfo()->imageTags(),
                (QVariantList { int(ExifInfo::ImageWidth), int(ExifInfo::ImageLength) }));
            // The EXIF object must stay with C++, or the collector could delete it while the image
            // still uses it.
            QCOMPARE(QQmlEngine::objectOwnership(object->exifInfo()), QQmlEngine::CppOwnership);
            QCOMPARE(served(idOf(*object)).size(), sizes.at(i));
        }
        QCOMPARE(image.size(), QSize(40, 20));

        // With the proportions ignored the result is exactly 10 x 10, unlike the 10 x 5 of
        // scaled() above.
        image.scale(10, 10, ImageObject::AspectRatioIgnore);
        QCOMPARE(image.size(), QSize(10, 10));
        image.clip(QRect(0, 0, 4, 4));
        QCOMPARE(image.size(), QSize(4, 4));
        image.convertToFormat(ImageObject::ImageFormatGrayscale8);
        QCOMPARE(image.format(), ImageObject::ImageFormatGrayscale8);
    }

    // Tags are decimal numbers: 256 is the width, 257 the height and 271 the camera make. A JPEG
    // loaded without EXIF is saved without it, unless the image was changed in between; then the
    // two size tags appear. A JPEG with EXIF keeps its tags and gains no size.
    void exifThroughSaves_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("changeFirst");
        QTest::addColumn<QStringList>("imageTags");
        QTest::addColumn<bool>("exifWritten");

        QTest::newRow("PNG") << "png" << false << QStringList() << true;
        QTest::newRow("JPEG without EXIF") << "jpeg" << false << QStringList() << false;
        QTest::newRow("JPEG without EXIF, then changed")
            << "jpeg" << true << QStringList { QStringLiteral("256"), QStringLiteral("257") } << true;
        QTest::newRow("JPEG with EXIF") << "exif" << false << QStringList { QStringLiteral("271") } << true;
    }

    void exifThroughSaves()
    {
        QFETCH(QString, source);
        QFETCH(bool, changeFirst);
        QFETCH(QStringList, imageTags);
        QFETCH(bool, exifWritten);

        // The row name is part of the file name, so the rows do not overwrite each other's files.
        const QString input = path(QStringLiteral("in-%1.%2").arg(QTest::currentDataTag(), source));
        if (source == QLatin1String("png")) {
            QVERIFY(filled(8, 8).save(input, "PNG"));
        } else {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(qtJpeg());
            file.close();
            if (source == QLatin1String("exif")) {
                QExifImageHeader header;
                // Adds the make tag to the plain JPEG, so this source differs from the "jpeg" one
                // only in its EXIF data.
                header.setValue(
                    QExifImageHeader::ImageTag(ExifInfo::ImageMake), QExifValue(QStringLiteral("Pallcam")));
                QVERIFY(header.saveToJpeg(input));
            }
        }

        ImageObject image;
        QSignalSpy changed(&image, &ImageObject::imageChanged);
        QSignalSpy text(&image, &ImageObject::textChanged);
        QVERIFY(image.load(input));
        // One load gives one signal of each kind, even though pixels, text and EXIF data are all
        // replaced.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(text.count(), 1);
        if (changeFirst)
            image.rotate(90);

        const QString output = path(QStringLiteral("out-%1.jpg").arg(QTest::currentDataTag()));
        QVERIFY(image.save(output));
        QExifImageHeader saved;
        // loadFromJpeg returns false when there is no EXIF data, which is what the plain JPEG row
        // expects.
        QCOMPARE(saved.loadFromJpeg(output), exifWritten);
        if (!exifWritten)
            return;
        QStringList tags;
        for (auto tag : saved.imageTags())
            tags << QString::number(tag);
        QCOMPARE(tags, imageTags);
        // The four bytes in hexadecimal, 30 32 33 30, are the characters "0230".
        QCOMPARE(describe(saved.value(QExifImageHeader::ExifExtendedTag(ExifInfo::ExtendedExifVersion))),
            QStringLiteral("Undefined 4 30323330"));

        // A second opinion from an independent tool, taken only where it is installed.
        if (source == QLatin1String("png") && hasPeer(QStringLiteral("exiftool"))) {
            const PeerResult exiftool = runPeer(QStringLiteral("exiftool"),
                { QStringLiteral("-s3"), QStringLiteral("-EXIF:ExifVersion"),
                    QStringLiteral("-GPS:GPSVersionID"), QStringLiteral("-EXIF:ImageWidth"), output });
            // Three tags are asked for but two lines expected: a missing tag prints nothing, which
            // confirms that no width was written.
            QCOMPARE(exiftool.out, QByteArray("0230\n2.3.0.0\n"));
        }
    }

    // QImage leaves the pixels of a new image uninitialised, so create() has to clear them. Saving
    // to PNG and reading back shows what a user would get.
    void blankPixelsAreZero()
    {
        ImageObject image;
        std::unique_ptr<ImageObject> created(image.create(4, 4));
        const QString file = path(QStringLiteral("blank.png"));
        QVERIFY(created->save(file));
        const QImage saved(file);
        QCOMPARE(saved.size(), QSize(4, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(saved.pixel(x, y), 0u);

        // A size with a 0 gives an empty object and not a null pointer.
        std::unique_ptr<ImageObject> none(image.create(0, 4));
        QVERIFY(none->isEmpty());
    }

    void failedLoadsStillAnnounce()
    {
        ImageObject image(filled(3, 3));
        QSignalSpy changed(&image, &ImageObject::imageChanged);
        QSignalSpy text(&image, &ImageObject::textChanged);
        QVERIFY(!image.load(path(QStringLiteral("missing.png"))));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(text.count(), 1);

        QJSEngine engine;
        LogCapture log;
        // A script object is no image data. The failure is announced a second time, though the
        // image is already empty.
        QVERIFY(!image.loadFromData(engine.newObject()));
        QVERIFY(log.contains(QStringLiteral("bool ImageObject::loadFromData(const QJSValue&, const QString&) "
                                            "Unsupported variant type:")));
        QCOMPARE(changed.count(), 2);

        const QString png = QStringLiteral("iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaAAAAEUlEQVR4nGP4z8DwH"
                                           "4YZkDkAm34L9XKwuTwAAAAASUVORK5CYII=");
        // Text is taken as Base64, here a PNG of 3 x 2 pixels. It also shows that an object can be
        // used again after failed loads.
        QVERIFY(image.loadFromData(QJSValue(png)));
        QCOMPARE(image.size(), QSize(3, 2));
        QVERIFY(!image.save(path(QStringLiteral("no-such-folder/x.png"))));
    }

    void hugeImagesAreRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("colourType");
        QTest::addColumn<int>("samples");
        // 1.6 GB, 800 MB and 720 MB of pixels, from files of 1.6 MB and less.
        QTest::newRow("RGBA 20000 x 20000") << 20000 << 20000 << 6 << 4;
        // One side is 50 times as long as that of the row before and the other is short, so a
        // limit on the height alone would let it through.
        QTest::newRow("RGBA strip 1000000 x 200") << 1000000 << 200 << 6 << 4;
        // Grey has one byte per pixel, which makes this the smallest of the three, and it must be
        // refused as well.
        QTest::newRow("grey 30000 x 24000") << 30000 << 24000 << 0 << 1;
    }

    void hugeImagesAreRefused()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, colourType);
        QFETCH(int, samples);
        const QByteArray png = zeroPng(width, height, colourType, samples);
        // Makes sure that the size of the file gives no hint of the size of the image.
        QVERIFY(png.size() < 2 * 1024 * 1024);
        const QString file = path(QStringLiteral("huge.png"));
        {
            // The block closes the file, so all bytes are on disk before it is loaded.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(png);
        }

        ImageObject image(filled(3, 3));
        QSignalSpy changed(&image, &ImageObject::imageChanged);
        QSignalSpy text(&image, &ImageObject::textChanged);
        LogCapture log;
        // Created when the PNG is already in memory, so the growth covers only the two attempts to
        // load it.
        const ResidentMemory memory;
        QVERIFY(!image.load(file));
        QVERIFY(!image.loadFromData(QJSValue(QString::fromLatin1(png.toBase64()))));
        const qint64 growth = memory.peakGrowth();

        // Refused like any failed load: empty, and announced.
        QVERIFY(image.isEmpty());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(text.count(), 2);
        QCOMPARE(
            log.matching(QStringLiteral("Image too large: %1 x %2 pixels").arg(width).arg(height)).size(), 2);
        // The Base64 text is part of the growth: 1.6 MB becomes about 2.1 MB, and twice that as a
        // QString. The limit leaves room for this but is far below the 720 MB of the smallest
        // decoded image.
        QVERIFY2(growth < 64 * 1024 * 1024,
            qPrintable(QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(growth))));
    }

    // Real ids are known only at run time, so "live", "live-bare" and "destroyed" are placeholders
    // that providerIds() replaces. The other ids are passed on as written.
    void providerIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("served");

        QTest::newRow("live") << "live" << true;
        QTest::newRow("live without cache key") << "live-bare" << true;
        QTest::newRow("not a number") << "x:1" << false;
        QTest::newRow("never issued") << "0:1" << false;
        QTest::newRow("destroyed") << "destroyed" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("negative") << "-1:1" << false;
    }

    void providerIds()
    {
        QFETCH(QString, id);
        QFETCH(bool, served);

        ImageObject live(filled(7, 3));
        auto gone = std::make_unique<ImageObject>(filled(2, 2));
        // The id has to be noted before the object goes, since afterwards it can no longer be
        // asked.
        const QString goneId = idOf(*gone) + QStringLiteral(":1");
        gone.reset();
        // The path of the URL starts with a slash: "/12:34" becomes the id "12:34".
        if (id == QLatin1String("live"))
            id = live.url().path().mid(1);
        else if (id == QLatin1String("live-bare"))
            id = idOf(live);
        else if (id == QLatin1String("destroyed"))
            id = goneId;

        ImageProvider provider;
        QSize size(-1, -1);
        const QImage image = provider.requestImage(id, &size, QSize(2, 2));
        QCOMPARE(!image.isNull(), served);
        // The size is written in both cases: the full 7 x 3 despite the request for 2 x 2, or 0 x
        // 0 in place of the starting -1 x -1.
        QCOMPARE(size, served ? QSize(7, 3) : QSize(0, 0));
    }

    void loadFromProviders()
    {
        QQmlEngine engine;
        ImageProvider::initialize(&engine);
        // load() finds the engine, and with it the providers, through the object's QML context.
        // Objects made in C++ have none, so one is set here.
        const auto inEngine = [&engine](ImageObject *object) {
            QQmlEngine::setContextForObject(object, engine.rootContext());
            return object;
        };
        ImageObject target;
        inEngine(&target);
        auto source = std::make_unique<ImageObject>(filled(9, 5, Qt::magenta));
        inEngine(source.get());

        QVERIFY(target.load(source->url()));
        QCOMPARE(target.size(), QSize(9, 5));
        QCOMPARE(target.pixel(0, 0), QColor(Qt::magenta));

        LogCapture log;
        const QUrl goneUrl = source->url();
        // Once the object is destroyed its id leads nowhere, although the URL is still well
        // formed.
        source.reset();
        QVERIFY(!target.load(goneUrl));
        QVERIFY(log.contains(QStringLiteral("No image retrieved:")));
        // The scheme is recognised in capitals too, so the failure is about the unknown provider.
        QVERIFY(!target.load(QUrl(QStringLiteral("IMAGE://nosuch/1:2"))));
        QVERIFY(log.contains(QStringLiteral("No image provider: \"nosuch\"")));

        // No context was set for this object, so there is no engine to ask.
        ImageObject orphan;
        QVERIFY(!orphan.load(goneUrl));
        QVERIFY(log.contains(QStringLiteral("No QML engine")));
        // After these failures the target keeps its picture, whereas a file that cannot be loaded
        // leaves the object empty.
        QCOMPARE(target.size(), QSize(9, 5));
    }

    // One thread asks the provider for images while this one creates, scales and destroys the
    // objects behind them. A null image is a fair answer for an object that is gone, but an image
    // must have one of the two widths that were set.
    void requestsFromTheImageThread()
    {
        std::atomic<bool> stop { false };
        std::atomic<quint64> newest { 0 };
        std::atomic<int> requests { 0 };
        std::atomic<int> wrongSizes { 0 };
        QThread *reader = QThread::create([&]() {
            ImageProvider provider;
            while (!stop) {
                const quint64 top = newest;
                // Looks at the newest ids only: for 20 it tries 12 to 20, for 3 it tries 1 to 3,
                // and for 0 the loop does not run. Since at most four objects stay alive, the
                // range reaches both live and destroyed ones.
                for (quint64 id = top > 8 ? top - 8 : 1; id <= top; ++id) {
                    QSize size;
                    const QImage image
                        = provider.requestImage(QString::number(id) + QStringLiteral(":0"), &size, {});
                    // 16 is the width before scaling and 8 the one after it. Anything else would
                    // mean that the reader saw a half-changed object.
                    if (!image.isNull() && image.width() != 16 && image.width() != 8)
                        ++wrongSizes;
                    ++requests;
                }
            }
        });
        reader->start();

        std::vector<std::unique_ptr<ImageObject>> alive;
        for (int i = 0; i < 400; ++i) {
            alive.push_back(std::make_unique<ImageObject>(filled(16, 16)));
            newest = alive.back()->registryId();
            alive.back()->scale(8, 8, ImageObject::AspectRatioIgnore);
            alive.back()->fill(Qt::red);
            alive.back()->sync();
            // Dropping the oldest object keeps destruction going while the reader may be asking
            // for that very id.
            if (alive.size() > 4)
                alive.erase(alive.begin());
        }
        // Let the reader make at least some requests against the final objects too.
        const int seen = requests;
        QTRY_VERIFY_WITH_TIMEOUT(requests > seen + 100, 10000);
        stop = true;
        QVERIFY(reader->wait(10000));
        // The caller owns a thread made by QThread::create, and it may be deleted only after it
        // has finished, hence the wait before.
        delete reader;
        QCOMPARE(wrongSizes.load(), 0);
    }

    void eachEngineHasItsOwnProvider()
    {
        auto first = pluginEngine();
        auto second = pluginEngine();
        for (QQmlEngine *engine : { first.get(), second.get() }) {
            QQmlComponent component(engine);
            // Importing the module is what gives the engine its provider, so both engines have to
            // load it before they are asked.
            component.setData(
                "import Terrik.Corvala 1.0\nImageObject {}", QUrl(QStringLiteral("file:///i.qml")));
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(component.errorString()));
            QCOMPARE(object->metaObject()->className(), "ImageObject");
        }
        QQmlImageProviderBase *firstProvider = first->imageProvider(QStringLiteral("imageobject"));
        QQmlImageProviderBase *secondProvider = second->imageProvider(QStringLiteral("imageobject"));
        QVERIFY(firstProvider && secondProvider);
        // An engine owns its providers and deletes them with itself. A shared one would be gone
        // for the second engine after the first is reset below.
        QVERIFY(firstProvider != secondProvider);

        ImageObject image(filled(6, 6));
        first.reset();
        auto provider
            = dynamic_cast<QQuickImageProvider *>(second->imageProvider(QStringLiteral("imageobject")));
        QVERIFY(provider);
        QSize size;
        // The image belongs to neither engine, yet the remaining provider still finds it by its
        // id.
        QCOMPARE(provider->requestImage(idOf(image), &size, QSize()).size(), QSize(6, 6));
    }

    void clipboard()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        ImageObject image(filled(5, 5, Qt::yellow));
        QSignalSpy pasteable(&image, &ImageObject::canPasteFromClipboardChanged);

        clipboard->setText(QStringLiteral("not an image"));
        // The clipboard may report one change more than once, so only a lower bound is checked.
        QVERIFY(pasteable.count() >= 1);
        QVERIFY(!image.canPasteFromClipboard());
        QVERIFY(!image.pasteFromClipboard());
        QCOMPARE(image.size(), QSize(5, 5));

        ImageObject empty;
        // An empty image is refused, so it does not wipe what is on the clipboard.
        QVERIFY(!empty.copyToClipboard());
        QVERIFY(image.copyToClipboard());
        // The answer depends on the clipboard and not on the object, so an empty image can paste
        // as well.
        QVERIFY(empty.canPasteFromClipboard());
        QSignalSpy changed(&empty, &ImageObject::imageChanged);
        QVERIFY(empty.pasteFromClipboard());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(empty.size(), QSize(5, 5));
        QCOMPARE(empty.pixel(2, 2), QColor(Qt::yellow));
        clipboard->clear();
    }

    void textPairs()
    {
        ImageObject image(filled(2, 2));
        QSignalSpy text(&image, &ImageObject::textChanged);
        image.setText(QStringLiteral("Title"), QStringLiteral("Harbour"));
        image.setText(QStringLiteral("Author"), QStringLiteral("Pallora"));
        QCOMPARE(text.count(), 2);
        QCOMPARE(image.text(QStringLiteral("Title")), QStringLiteral("Harbour"));
        // The keys come back sorted, not in the order they were set.
        QCOMPARE(image.textKeys(), (QStringList { QStringLiteral("Author"), QStringLiteral("Title") }));
        QCOMPARE(image.textValues().value(QStringLiteral("Author")), QVariant(QStringLiteral("Pallora")));
        QVERIFY(image.text().contains(QStringLiteral("Title: Harbour")));

        // PNG can store text pairs, so they must survive saving and loading.
        const QString file = path(QStringLiteral("text.png"));
        QVERIFY(image.save(file));
        ImageObject reloaded;
        QVERIFY(reloaded.load(file));
        QCOMPARE(reloaded.text(QStringLiteral("Title")), QStringLiteral("Harbour"));
        QVERIFY(reloaded.availableReadFormats().contains(QStringLiteral("png")));
        QVERIFY(reloaded.availableWriteFormats().contains(QStringLiteral("jpg")));
    }

    void oversizedExifLeavesTheImage()
    {
        ImageObject image(filled(8, 8));
        // EXIF data has to fit into one JPEG segment, whose length field ends at 65535, so 70000
        // bytes cannot be written.
        image.exifInfo()->setExtendedValue(ExifInfo::ExtendedMakerNote, QByteArray(70000, 'm'));
        const QString file = path(QStringLiteral("oversized.jpg"));
        LogCapture log;
        QVERIFY(image.save(file));
        QVERIFY(log.contains(QStringLiteral("EXIF data not written to")));
        // The image itself is saved, and no temporary file may be left beside it.
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
        QCOMPARE(QImage(file).size(), QSize(8, 8));
        // The EXIF data is dropped as a whole, so not even the two size tags are there.
        QVERIFY(!QExifImageHeader(file).imageTags().size());
    }

    void refusedPermissionIsReported()
    {
        ImageObject image(filled(8, 8));
        const QString file = path(QStringLiteral("permission.jpg"));
        PalloraAndroid::TestHooks::setEmulated(true);
        // Reading is denied although the test saves: save() looks into the written file to see
        // whether it is a JPEG before it adds EXIF data.
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::READ_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        LogCapture log;
        const bool saved = image.save(file);
        // Reset before the checks, because a failing one leaves the slot at once and the emulation
        // would affect the slots after it.
        PalloraAndroid::TestHooks::reset();
        QVERIFY(saved);
        QVERIFY(log.contains(QStringLiteral("bool ImageObject::isJpeg(const QString&) const "
                                            "PermissionUtility::READ_EXTERNAL_STORAGE false")));
        // Both size tags are present, so the refusal was reported but did not stop the EXIF data
        // from being written.
        QVERIFY(QExifImageHeader(file).imageTags().size() == 2);
    }
};

// The clipboard needs a GUI application object, which this macro creates when Qt's GUI module is
// linked.
QTEST_MAIN(TestImageObject)
#include "tst_imageobject.moc"
