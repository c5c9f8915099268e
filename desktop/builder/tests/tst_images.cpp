/*
 * Runs Pallforge's image functions on small one-colour pictures and judges them by the files they
 * leave, the value they return and the messages they log. Each test row starts in a new temporary
 * folder that init() fills with one red picture; the test calls copyImage, createAppIcon or
 * createLaunchImage there, and the helpers at the top read sizes, first bytes, pixels and
 * Contents.json back. The functions ending in _data supply the rows for the test of the same name.
 * Where messages matter, a LogCapture is set up before the calls that log them.
 */
#include "FileUtility.h"
#include "JsonUtility.h"
#include "LogCapture.h"
#include "Pallforge.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pure colours differ by 255 in two channels, far beyond the tolerance of sameColor, so a pixel
// shows clearly which layer it came from.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// Makes the parent folders and writes PNG whatever the suffix. A failed save gives an empty string
// in place of the path, which a caller can test with isEmpty().
QString writeImage(const QString &path, int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG") ? path : QString();
}

// Asks the reader for the size without decoding the pixels. A missing or unreadable file gives an
// invalid size, -1 by -1, so a comparison with the expected size fails.
QSize imageSize(const QString &path)
{
    return QImageReader(path).size();
}

// Returns fewer bytes when the file is shorter, and none when it cannot be opened, so comparing
// the result with a signature also proves that the file exists.
QByteArray fileStart(const QString &path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// Each channel may be off by up to 7, which leaves room for scaling and colour conversion: 255
// matches 248 but not 247. Alpha is not compared.
bool sameColor(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

// The output of an outside program; skips the test when the program is not installed.
QString runPeer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, or that runs longer than 30 seconds, gives empty text. The test
    // looks the program up before it comes here, so empty text then fails its count of lines.
    if (!process.waitForFinished(30000))
        return QString();
    // Error output follows the normal output in the same text, so a complaint from the program
    // adds lines and shows up in the test's line count.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

QVariantList contentsImages(const QString &folder)
{
    return JsonUtility::readFile(folder + QStringLiteral("/Contents.json"))
        .value(QStringLiteral("images"))
        .toList();
}

// Keeps the order of the images and any duplicates, so the result can be counted. An image without
// the key adds an empty string, which keeps the list as long as the image list.
QStringList valuesOf(const QVariantList &images, const QString &key)
{
    QStringList values;
    for (const QVariant &image : images)
        values << image.toMap().value(key).toString();
    return values;
}

} // namespace

// Icons and launch images of each platform and single image copies, checked on the files written, with
// icotool and ImageMagick as outside readers where they are installed.
class TestImages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Replacing m_dir
    // removes the previous folder with its contents, so no row finds files of an earlier one.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // The picture is deliberately not square: at 300 x 200, squaring it adds 50 rows above and
        // 50 below, and the icon tests look for those bars.
        m_wide = writeImage(m_dir->filePath(QStringLiteral("wide.png")), 300, 200, kRed);
        QVERIFY(!m_wide.isEmpty());
    }

    void copyImage_data()
    {
        // The column "written" is the size expected in the file, and "magic" the first bytes
        // expected there, which prove the real format whatever the file is called. A request of
        // QSize() passes -1 by -1 to copyImage and is expected to keep the source's size.
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QSize>("request");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("written");
        QTest::addColumn<QByteArray>("magic");

        const QByteArray png("\x89PNG", 4);
        // A width of 0 counts as no request, even though the height of 80 differs from the
        // source's 50.
        QTest::newRow("no size: as it is") << QSize(100, 50) << QStringLiteral("a.png") << QSize(0, 80)
                                           << QString() << QSize(100, 50) << png;
        // Only a request that differs in both sides scales.
        QTest::newRow("width matches: as it is") << QSize(100, 50) << QStringLiteral("a.png")
                                                 << QSize(100, 80) << QString() << QSize(100, 50) << png;
        // Both sides differ from the source here, 60 against 100 and 60 against 50, so the result
        // takes the requested size exactly and the fill colour takes up what the picture leaves.
        QTest::newRow("scaled onto the canvas") << QSize(100, 50) << QStringLiteral("a.png") << QSize(60, 60)
                                                << QString() << QSize(60, 60) << png;
        QTest::newRow("jpg suffix writes JPEG")
            << QSize(10, 10) << QStringLiteral("a.jpg") << QSize() << QString() << QSize(10, 10)
            << QByteArray("\xff\xd8\xff", 3);
        QTest::newRow("JPEG suffix writes JPEG")
            << QSize(10, 10) << QStringLiteral("a.JPEG") << QSize() << QString() << QSize(10, 10)
            << QByteArray("\xff\xd8\xff", 3);
        QTest::newRow("bmp suffix writes PNG")
            << QSize(10, 10) << QStringLiteral("a.bmp") << QSize() << QString() << QSize(10, 10) << png;
        QTest::newRow("no suffix writes PNG")
            << QSize(10, 10) << QStringLiteral("a") << QSize() << QString() << QSize(10, 10) << png;
        // The given format wins over the suffix: a file named a.png has to hold BMP data.
        QTest::newRow("format given") << QSize(10, 10) << QStringLiteral("a.png") << QSize()
                                      << QStringLiteral("BMP") << QSize(10, 10) << QByteArray("BM");
    }

    void copyImage()
    {
        QFETCH(QSize, source);
        QFETCH(QString, target);
        QFETCH(QSize, request);
        QFETCH(QString, format);
        QFETCH(QSize, written);
        QFETCH(QByteArray, magic);

        const QString sourcePath = writeImage(
            m_dir->filePath(QStringLiteral("source.png")), source.width(), source.height(), kRed);
        const QString targetPath = m_dir->filePath(target);
        Pallforge pallforge;
        QVERIFY(
            pallforge.copyImage(sourcePath, targetPath, request.width(), request.height(), kBlue, format));
        QCOMPARE(fileStart(targetPath, magic.size()), magic);
        // With no format the reader finds it out by itself. The row with a format names the BMP
        // reader, because the suffix .png says something else; a row with another format would
        // need this line changed as well.
        QImage image(targetPath, format.isEmpty() ? nullptr : "BMP");
        QCOMPARE(image.size(), written);
        // Of the rows, just the scaled one expects 60 x 60. Its picture is 30 high and starts at y
        // = (60 - 30) / 2 = 15, so y 5 and y 55 lie in the bars and y 30 in the picture.
        if (written == QSize(60, 60)) {
            // 100 x 50 fits as 60 x 30, centred on the fill colour.
            QVERIFY(sameColor(image.pixelColor(30, 5), kBlue));
            QVERIFY(sameColor(image.pixelColor(30, 30), kRed));
            QVERIFY(sameColor(image.pixelColor(30, 55), kBlue));
        }
    }

    void copyImageFailures()
    {
        LogCapture log;
        Pallforge pallforge;
        QVERIFY(
            !pallforge.copyImage(m_dir->filePath(QStringLiteral("missing.png")), m_dir->filePath("a.png")));
        QVERIFY(log.contains(QStringLiteral("Terrik.Pallforge.Core|critical|")));
        QVERIFY(log.contains(QStringLiteral("Error loading image")));
        // copyImage leaves missing parent folders alone and fails, unlike createAppIcon, which
        // windowsIcon hands a path in a folder that does not exist yet. The source is valid here,
        // so the failure comes from saving.
        QVERIFY(!pallforge.copyImage(m_wide, m_dir->filePath(QStringLiteral("no/such/folder/a.png"))));
        QVERIFY(log.contains(QStringLiteral("Error saving image")));
    }

    // Source and target paths may begin with a path variable.
    void pathVariablesAreResolved()
    {
        // The name is registered without the dollar sign and used with it at the start of a path.
        // It has to be set before the calls that use it.
        FileUtility::setPathVariable(QStringLiteral("PALLFORGETEST"), m_dir->path());
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("windows"), QStringLiteral("$PALLFORGETEST/wide.png"),
            QStringLiteral("$PALLFORGETEST/x.ico")));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("x.ico"))));
        // The target is the variable alone, with nothing after it, and the picture's path inside
        // the options map is resolved too.
        QVERIFY(pallforge.createLaunchImage(QStringLiteral("installer"), QStringLiteral("$PALLFORGETEST"),
            { { QStringLiteral("iconImage"), QStringLiteral("$PALLFORGETEST/wide.png") } }));
        // The writer uses white where no picture lies, so red at this point shows that the icon
        // was found through the variable.
        QVERIFY(
            sameColor(QImage(m_dir->filePath(QStringLiteral("background.png"))).pixelColor(82, 157), kRed));
    }

    // One ICO file with four sizes, the picture squared on black bars first.
    void windowsIcon()
    {
        // The folder "win" does not exist yet, so createAppIcon has to make it. The platform is
        // spelled "Windows" here and "windows" in other tests: case must not matter.
        const QString target = m_dir->filePath(QStringLiteral("win/app.ico"));
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("Windows"), m_wide, target));

        QImageReader reader(target);
        QCOMPARE(reader.imageCount(), 4);
        QList<int> sides;
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QCOMPARE(image.width(), image.height());
            sides << image.width();
            // The 300 x 200 picture squared to 300 x 300 has bars of 50 rows. At 96 pixels each
            // bar is 50 * 96 / 300 = 16 rows high, so y 4 and y 92 are black and y 48 is red.
            if (image.width() == 96) {
                QVERIFY(sameColor(image.pixelColor(48, 4), Qt::black));
                QVERIFY(sameColor(image.pixelColor(48, 48), kRed));
                QVERIFY(sameColor(image.pixelColor(48, 92), Qt::black));
            }
        }
        // Compares the order as well as the sizes: the file has to list its images from smallest
        // to largest.
        QCOMPARE(sides, (QList<int> { 16, 32, 64, 96 }));
    }

    void windowsIconReadByOutsidePrograms_data()
    {
        // Each expected text is a part of one output line, in the order in which the images stand
        // in the file. The rest of the line is free, so details such as colour depth are not
        // fixed.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("icotool") << QStringLiteral("icotool")
                                 << QStringList { QStringLiteral("--width=16 --height=16"),
                                        QStringLiteral("--width=32 --height=32"),
                                        QStringLiteral("--width=64 --height=64"),
                                        QStringLiteral("--width=96 --height=96") };
        QTest::newRow("identify") << QStringLiteral("identify")
                                  << QStringList { QStringLiteral("ICO 16x16"), QStringLiteral("ICO 32x32"),
                                         QStringLiteral("ICO 64x64"), QStringLiteral("ICO 96x96") };
    }

    void windowsIconReadByOutsidePrograms()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, expected);
        // Skips just this data row, so the other program is still tried.
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP("the outside reader is not installed");

        const QString target = m_dir->filePath(QStringLiteral("app.ico"));
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("windows"), m_wide, target));
        // icotool has to be told to list the images with -l, while identify describes the file it
        // is given without an option.
        const QStringList arguments = program == QLatin1String("icotool")
            ? QStringList { QStringLiteral("-l"), target }
            : QStringList { target };
        const QStringList lines = runPeer(program, arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line per image is required. Checking the count first also keeps expected.at(i) in
        // the loop below within its list.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).contains(expected.at(i)), qPrintable(lines.at(i)));
    }

    void macIcon()
    {
        const QString target = m_dir->filePath(QStringLiteral("mac/app.icns"));
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("macOS"), m_wide, target));
        QCOMPARE(fileStart(target, 4), QByteArray("icns"));
        // The first four bytes could be right in a file without a usable picture, so one image is
        // decoded as well. Qt reads ICNS through an image format plugin, which has to be installed
        // where the test runs.
        QVERIFY(!QImageReader(target).read().isNull());
    }

    void androidIcons()
    {
        const QString target = m_dir->filePath(QStringLiteral("res"));
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("android"), m_wide, target));
        const QList<std::pair<QString, int>> densities { { QStringLiteral("ldpi"), 36 },
            { QStringLiteral("mdpi"), 48 }, { QStringLiteral("hdpi"), 72 }, { QStringLiteral("xhdpi"), 96 },
            { QStringLiteral("xxhdpi"), 144 } };
        for (const auto &[density, side] : densities) {
            const QImage icon(target + QStringLiteral("/drawable-") + density + QStringLiteral("/icon.png"));
            QCOMPARE(icon.size(), QSize(side, side));
            // The bar takes a sixth of the side, 6 rows even in the smallest icon of 36 pixels, so
            // row 1 is black at each density.
            QVERIFY(sameColor(icon.pixelColor(side / 2, 1), Qt::black));
            QVERIFY(sameColor(icon.pixelColor(side / 2, side / 2), kRed));
        }
    }

    void iosIcons()
    {
        const QString target = m_dir->filePath(QStringLiteral("ios"));
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("iOS"), m_wide, target));
        const QString folder = target + QStringLiteral("/AppIcon.appiconset");
        const QVariantList images = contentsImages(folder);
        QCOMPARE(images.size(), 19);
        // Files are named by their side in pixels, and entries that need the same number of pixels
        // share a file. That is why 19 entries get by with 13 pictures, and why one name appears
        // three times.
        QCOMPARE(valuesOf(images, QStringLiteral("filename")).count(QStringLiteral("AppIcon-40.png")), 3);
        // Index 17 is the last but one of the 19 entries, so this fixes the order too. The size is
        // given in points: 83.5 at scale 2 makes the 167 pixels in the file name.
        QCOMPARE(images.at(17).toMap(),
            (QVariantMap { { QStringLiteral("size"), QStringLiteral("83.5x83.5") },
                { QStringLiteral("idiom"), QStringLiteral("ipad") },
                { QStringLiteral("filename"), QStringLiteral("AppIcon-167.png") },
                { QStringLiteral("scale"), QStringLiteral("2x") } }));
        QCOMPARE(valuesOf(images, QStringLiteral("idiom")).count(QStringLiteral("iphone")), 9);
        QCOMPARE(
            images.last().toMap().value(QStringLiteral("idiom")).toString(), QStringLiteral("ios-marketing"));
        QCOMPARE(imageSize(folder + QStringLiteral("/AppIcon-167.png")), QSize(167, 167));
        QCOMPARE(imageSize(folder + QStringLiteral("/AppIcon-1024.png")), QSize(1024, 1024));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 14); // 13 pixel sizes and Contents.json
        const QVariantMap info = JsonUtility::readFile(folder + QStringLiteral("/Contents.json"))
                                     .value(QStringLiteral("info"))
                                     .toMap();
        QCOMPARE(info,
            (QVariantMap {
                { QStringLiteral("version"), 1 }, { QStringLiteral("author"), QStringLiteral("xcode") } }));
    }

    void windowsStoreLogos_data()
    {
        // wideLogo is the expected size of the 310 x 150 logo at 200 percent. That box is 620 x
        // 300, and a square picture fitted into it comes out as 300 x 300; with a background
        // colour the logo fills the whole box and its corner shows that colour.
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QSize>("wideLogo");
        QTest::addColumn<QColor>("wideLogoCorner");

        // Without a background colour a logo is the squared picture fitted into its size, so a wide one is
        // square, its corner in the black bar of the squaring.
        QTest::newRow("without background colour") << QVariantMap() << QSize(300, 300) << QColor(Qt::black);
        QTest::newRow("with background colour")
            << QVariantMap { { QStringLiteral("backgroundColor"), QStringLiteral("blue") } }
            << QSize(620, 300) << QColor(kBlue);
    }

    void windowsStoreLogos()
    {
        QFETCH(QVariantMap, options);
        QFETCH(QSize, wideLogo);
        QFETCH(QColor, wideLogoCorner);

        const QString target = m_dir->filePath(QStringLiteral("store"));
        Pallforge pallforge;
        QVERIFY(pallforge.createAppIcon(QStringLiteral("winrt"), m_wide, target, options));
        // Counts each file in the folder, so a logo that is missing and one that is added both
        // fail here. The number has to change along with the list of logos in the library.
        QCOMPARE(QDir(target).entryList(QDir::Files).size(), 35);
        const QImage logo(target + QStringLiteral("/Logo_310x150.scale-200.png"));
        QCOMPARE(logo.size(), wideLogo);
        QVERIFY(sameColor(logo.pixelColor(1, 1), wideLogoCorner));
        QCOMPARE(imageSize(target + QStringLiteral("/Logo_71x71.png")), QSize(71, 71));
        // 150 * 1.25 = 187.5, so half a pixel has to round up to 188.
        QCOMPARE(imageSize(target + QStringLiteral("/Logo_150x150.scale-125.png")), QSize(188, 188));
        // With "targetsize" the number is the side in pixels itself and does not multiply the 44
        // in the name.
        QCOMPARE(imageSize(target + QStringLiteral("/Logo_44x44.targetsize-256.png")), QSize(256, 256));
    }

    void unknownPlatforms()
    {
        LogCapture log;
        Pallforge pallforge;
        QVERIFY(
            !pallforge.createAppIcon(QStringLiteral("linux"), m_wide, m_dir->filePath(QStringLiteral("x"))));
        QVERIFY(log.contains(QStringLiteral("Unknown format \"linux\"")));
        QVERIFY(!pallforge.createLaunchImage(QStringLiteral("linux"), m_dir->path(), {}));
        QVERIFY(log.contains(QStringLiteral("Unknown OS \"linux\"")));
        // "macos" is accepted for icons, as macIcon shows, but has no launch images. It gets a
        // warning of its own, not the message for an unknown name.
        QVERIFY(!pallforge.createLaunchImage(QStringLiteral("macos"), m_dir->path(), {}));
        QVERIFY(log.contains(QStringLiteral("warning|")));
        QVERIFY(log.contains(QStringLiteral("Error creaating for \"macos\"")));
        QVERIFY(!pallforge.createAppIcon(QStringLiteral("windows"),
            m_dir->filePath(QStringLiteral("missing.png")), m_dir->filePath(QStringLiteral("x.ico"))));
        QVERIFY(log.contains(QStringLiteral("Error loading image")));
        // The source is loaded before anything is written, so a missing picture leaves no empty or
        // partial icon behind.
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x.ico"))));
    }

    // A writer of several files goes on after a failed one and reports the failure.
    void failedFileFailsTheWriter_data()
    {
        // "blocked" and "stillWritten" are paths below the target folder. The first is made
        // impossible to write, and the second is another file of the same run that has to be there
        // all the same.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("stillWritten");

        // This row blocks a whole folder, not a single picture: its path does not end in .png,
        // which makes the test put a plain file in the folder's place.
        QTest::newRow("Android icons")
            << QStringLiteral("icon") << QStringLiteral("android") << QStringLiteral("drawable-mdpi")
            << QStringLiteral("drawable-hdpi/icon.png");
        QTest::newRow("iOS icons") << QStringLiteral("icon") << QStringLiteral("ios")
                                   << QStringLiteral("AppIcon.appiconset/AppIcon-40.png")
                                   << QStringLiteral("AppIcon.appiconset/AppIcon-1024.png");
        QTest::newRow("Windows Store logos")
            << QStringLiteral("icon") << QStringLiteral("winrt") << QStringLiteral("Logo_71x71.png")
            << QStringLiteral("Logo_50x50.png");
        QTest::newRow("Android launch images")
            << QStringLiteral("launch") << QStringLiteral("android")
            << QStringLiteral("drawable-ldpi/splash.png") << QStringLiteral("drawable-xxhdpi/splash.png");
        QTest::newRow("iOS launch images")
            << QStringLiteral("launch") << QStringLiteral("ios")
            << QStringLiteral("LaunchImage.launchimage/LaunchImage-320x480.png")
            << QStringLiteral("LaunchImage.launchimage/LaunchImage-640x960.png");
        QTest::newRow("Windows Store launch images") << QStringLiteral("launch") << QStringLiteral("winrt")
                                                     << QStringLiteral("SplashScreen620x300.png")
                                                     << QStringLiteral("SplashScreen620x300.scale-400.png");
        QTest::newRow("installer images")
            << QStringLiteral("launch") << QStringLiteral("installer") << QStringLiteral("background.png")
            << QStringLiteral("watermark.png");
    }

    void failedFileFailsTheWriter()
    {
        QFETCH(QString, kind);
        QFETCH(QString, os);
        QFETCH(QString, blocked);
        QFETCH(QString, stillWritten);

        // A folder where an image belongs, or a file where a folder belongs.
        const QString target = m_dir->filePath(QStringLiteral("out"));
        const QString blockedPath = target + QLatin1Char('/') + blocked;
        if (blocked.endsWith(QLatin1String(".png"))) {
            // A folder under the picture's own name makes saving the picture fail. mkpath creates
            // the parents as well, so the writer finds its image set folder already there.
            QVERIFY(QDir().mkpath(blockedPath));
        } else {
            // Opening a file for writing does not create folders, so the target has to exist
            // first. The empty file then stands where the writer needs a folder.
            QVERIFY(QDir().mkpath(target));
            QFile file(blockedPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        LogCapture log;
        Pallforge pallforge;
        // The launch images get a background colour and no picture, so the blocked path is the one
        // thing in their way. The icons are made from the red picture.
        const bool written = kind == QLatin1String("icon")
            ? pallforge.createAppIcon(os, m_wide, target)
            : pallforge.createLaunchImage(
                os, target, { { QStringLiteral("backgroundColor"), QStringLiteral("green") } });
        QVERIFY(!written);
        // The file that did get written proves that the writer did not stop at the failure,
        // although it returned false.
        QVERIFY(QFile::exists(target + QLatin1Char('/') + stillWritten));
        QVERIFY(log.contains(QStringLiteral("critical|")));
        if (os == QLatin1String("ios")) {
            // The failed image is not listed.
            const QString folder = QFileInfo(target + QLatin1Char('/') + blocked).path();
            const QStringList names = valuesOf(contentsImages(folder), QStringLiteral("filename"));
            // Without this check a missing or empty Contents.json would pass the next line,
            // because an empty list contains no name.
            QVERIFY(!names.isEmpty());
            QVERIFY(!names.contains(QFileInfo(blocked).fileName()));
        }
    }

    void androidLaunchImages()
    {
        const QString target = m_dir->filePath(QStringLiteral("res"));
        Pallforge pallforge;
        // Neither the folder nor any option is there beforehand: the writer makes "res" itself and
        // has to succeed with an empty map.
        QVERIFY(pallforge.createLaunchImage(QStringLiteral("Android"), target, {}));
        QCOMPARE(imageSize(target + QStringLiteral("/drawable-ldpi/splash.png")), QSize(240, 320));
        QCOMPARE(imageSize(target + QStringLiteral("/drawable-xxhdpi/splash.png")), QSize(960, 1440));
        // White without any picture.
        QVERIFY(sameColor(
            QImage(target + QStringLiteral("/drawable-mdpi/splash.png")).pixelColor(160, 240), Qt::white));
    }

    void iosLaunchImageFilter_data()
    {
        // "count" is the number of entries in Contents.json. "idioms" has to be in alphabetical
        // order without duplicates, because the test sorts what it finds before comparing. The
        // options speak of phone and tablet, the entries of iphone and ipad.
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("idioms");
        QTest::addColumn<QStringList>("absent");

        // Without options nothing is filtered out. The 18 entries are 10 for phones and 8 for
        // tablets, which the later rows build on.
        QTest::newRow("all") << QVariantMap() << 18
                             << QStringList { QStringLiteral("ipad"), QStringLiteral("iphone") }
                             << QStringList();
        QTest::newRow("phones only") << QVariantMap { { QStringLiteral("deviceTypes"),
            QStringList { QStringLiteral("phone") } } }
                                     << 10 << QStringList { QStringLiteral("iphone") } << QStringList();
        // "Phone" with a capital letter matches no device type. The list is then empty, yet the
        // call still has to return true.
        QTest::newRow("device types are exact")
            << QVariantMap { { QStringLiteral("deviceTypes"), QStringList { QStringLiteral("Phone") } } } << 0
            << QStringList() << QStringList();
        // Two of the 18 entries go, leaving 16. What the display map does not mention stays
        // switched on: phones in portrait, and tablets both ways.
        QTest::newRow("no phone landscape")
            << QVariantMap { { QStringLiteral("display"),
                   QVariantMap { { QStringLiteral("phone"),
                       QVariantMap { { QStringLiteral("landscape"), false } } } } } }
            << 16 << QStringList { QStringLiteral("ipad"), QStringLiteral("iphone") }
            << QStringList { QStringLiteral("LaunchImage-2208x1242.png"),
                   QStringLiteral("LaunchImage-2436x1125.png") };
        // Both filters apply together: the device type leaves the 8 tablet entries, and switching
        // portrait off leaves 4 of them.
        QTest::newRow("tablets in landscape only")
            << QVariantMap { { QStringLiteral("deviceTypes"), QStringList { QStringLiteral("tablet") } },
                   { QStringLiteral("display"),
                       QVariantMap { { QStringLiteral("tablet"),
                           QVariantMap { { QStringLiteral("portrait"), false } } } } } }
            << 4 << QStringList { QStringLiteral("ipad") }
            << QStringList { QStringLiteral("LaunchImage-768x1024.png") };
    }

    void iosLaunchImageFilter()
    {
        QFETCH(QVariantMap, options);
        QFETCH(int, count);
        QFETCH(QStringList, idioms);
        QFETCH(QStringList, absent);

        const QString target = m_dir->filePath(QStringLiteral("ios"));
        Pallforge pallforge;
        QVERIFY(pallforge.createLaunchImage(QStringLiteral("ios"), target, options));
        const QVariantList images = contentsImages(target + QStringLiteral("/LaunchImage.launchimage"));
        QCOMPARE(images.size(), count);
        QStringList seen = valuesOf(images, QStringLiteral("idiom"));
        // Reduces the list to one name per idiom in a fixed order, so the comparison does not
        // depend on the order of the entries.
        seen.removeDuplicates();
        seen.sort();
        QCOMPARE(seen, idioms);
        const QStringList files = valuesOf(images, QStringLiteral("filename"));
        for (const QString &name : absent)
            QVERIFY2(!files.contains(name), qPrintable(name));
    }

    void iosLaunchImageEntries()
    {
        const QString target = m_dir->filePath(QStringLiteral("ios"));
        Pallforge pallforge;
        QVERIFY(pallforge.createLaunchImage(QStringLiteral("ios"), target, {}));
        const QString folder = target + QStringLiteral("/LaunchImage.launchimage");
        const QVariantList images = contentsImages(folder);
        // The whole map is compared, so an extra key fails as well: this entry must have neither a
        // subtype nor a minimum system version.
        QCOMPARE(images.at(0).toMap(),
            (QVariantMap { { QStringLiteral("idiom"), QStringLiteral("iphone") },
                { QStringLiteral("extent"), QStringLiteral("full-screen") },
                { QStringLiteral("filename"), QStringLiteral("LaunchImage-320x480.png") },
                { QStringLiteral("orientation"), QStringLiteral("portrait") },
                { QStringLiteral("scale"), QStringLiteral("1x") } }));
        // File names give width before height, so the landscape picture is 2436x1125. The subtype
        // keeps the long side, 2436h, in landscape too.
        QCOMPARE(images.at(13).toMap(),
            (QVariantMap { { QStringLiteral("idiom"), QStringLiteral("iphone") },
                { QStringLiteral("extent"), QStringLiteral("full-screen") },
                { QStringLiteral("filename"), QStringLiteral("LaunchImage-2436x1125.png") },
                { QStringLiteral("orientation"), QStringLiteral("landscape") },
                { QStringLiteral("scale"), QStringLiteral("3x") },
                { QStringLiteral("subtype"), QStringLiteral("2436h") },
                { QStringLiteral("minimum-system-version"), QStringLiteral("11.0") } }));
        QCOMPARE(imageSize(folder + QStringLiteral("/LaunchImage-2436x1125.png")), QSize(2436, 1125));
    }

    // Background covers, overlay fits, and the icon takes a third of the short side only when neither of
    // the two is there.
    void launchImageLayers_data()
    {
        // The names in "pictures" are option keys, except "missingBackground", which the test
        // turns into a backgroundImage whose file does not exist. "centre" and "edge" are the
        // colours expected in the middle and near the top left corner of watermark.png.
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<QColor>("edge");

        QTest::newRow("icon only") << QStringList { QStringLiteral("iconImage") } << QColor(kRed)
                                   << QColor(Qt::white);
        // To cover 164 x 314, the 10 x 40 background grows by 16.4 to 164 x 656 and is cut off at
        // top and bottom. Green therefore reaches the corner, and the middle stays green because
        // the icon is left out.
        QTest::newRow("background and icon")
            << QStringList { QStringLiteral("backgroundImage"), QStringLiteral("iconImage") }
            << QColor(kGreen) << QColor(kGreen);
        // Fitted into 164 x 314, the 40 x 20 overlay becomes 164 x 82 in the middle. The centre is
        // blue, while the corner keeps the white ground.
        QTest::newRow("overlay and icon")
            << QStringList { QStringLiteral("overlayImage"), QStringLiteral("iconImage") } << QColor(kBlue)
            << QColor(Qt::white);
        // A background that cannot be loaded counts as absent, so the icon is drawn after all. The
        // call still has to return true.
        QTest::newRow("missing background, icon")
            << QStringList { QStringLiteral("missingBackground"), QStringLiteral("iconImage") }
            << QColor(kRed) << QColor(Qt::white);
    }

    void launchImageLayers()
    {
        QFETCH(QStringList, pictures);
        QFETCH(QColor, centre);
        QFETCH(QColor, edge);

        // The three pictures differ in colour, so one pixel tells which was drawn, and in shape,
        // so covering and fitting give different results.
        const QString icon = writeImage(m_dir->filePath(QStringLiteral("icon.png")), 100, 100, kRed);
        const QString background
            = writeImage(m_dir->filePath(QStringLiteral("background.png")), 10, 40, kGreen);
        const QString overlay = writeImage(m_dir->filePath(QStringLiteral("overlay.png")), 40, 20, kBlue);
        QVariantMap options;
        for (const QString &picture : pictures) {
            if (picture == QLatin1String("iconImage"))
                options.insert(picture, icon);
            else if (picture == QLatin1String("backgroundImage"))
                options.insert(picture, background);
            else if (picture == QLatin1String("overlayImage"))
                options.insert(picture, overlay);
            else
                options.insert(
                    QStringLiteral("backgroundImage"), m_dir->filePath(QStringLiteral("missing.png")));
        }

        // The writer creates a background.png of its own, so it gets a separate folder and cannot
        // overwrite the source picture of that name.
        const QString target = m_dir->filePath(QStringLiteral("installer"));
        QDir().mkpath(target);
        Pallforge pallforge;
        QVERIFY(pallforge.createLaunchImage(QStringLiteral("installer"), target, options));
        const QImage image(target + QStringLiteral("/watermark.png"));
        QCOMPARE(image.size(), QSize(164, 314));
        // (82, 157) is the middle of 164 x 314, where each of the three pictures would show if it
        // were drawn.
        QVERIFY(sameColor(image.pixelColor(82, 157), centre));
        QVERIFY(sameColor(image.pixelColor(1, 1), edge));
        if (pictures == QStringList { QStringLiteral("iconImage") }) {
            // 164 / 3 = 54 pixels, centred: from (55, 130) to (109, 184).
            QVERIFY(sameColor(image.pixelColor(56, 131), kRed));
            // These three points lie two pixels beyond the left, right and top sides of the icon,
            // so an icon that is too large or off centre by more than that fails.
            QVERIFY(sameColor(image.pixelColor(53, 157), Qt::white));
            QVERIFY(sameColor(image.pixelColor(111, 157), Qt::white));
            QVERIFY(sameColor(image.pixelColor(82, 128), Qt::white));
        }
    }

    void windowsStoreLaunchImages()
    {
        Pallforge pallforge;
        QVERIFY(pallforge.createLaunchImage(QStringLiteral("WINRT"), m_dir->path(),
            { { QStringLiteral("backgroundColor"), QStringLiteral("#0000ff") } }));
        QCOMPARE(imageSize(m_dir->filePath(QStringLiteral("SplashScreen620x300.png"))), QSize(620, 300));
        // The scale in the name is a percentage of 620 x 300: 125 gives 775 x 375, and 400 gives
        // 2480 x 1200 below.
        QCOMPARE(
            imageSize(m_dir->filePath(QStringLiteral("SplashScreen620x300.scale-125.png"))), QSize(775, 375));
        const QImage largest(m_dir->filePath(QStringLiteral("SplashScreen620x300.scale-400.png")));
        QCOMPARE(largest.size(), QSize(2480, 1200));
        // With no picture given, the colour fills the image right to its corner. It is written as
        // a hex value here and as a name in the logo test, and both forms have to work.
        QVERIFY(sameColor(largest.pixelColor(5, 5), kBlue));
    }

private:
    // Owns the folder of the current row and deletes it from disk when it is replaced or when the
    // test object goes. m_wide points into it, so that path is good for one row.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_wide;
};

// The class is declared in a source file, so its moc output has to be included below, after the
// class it refers to.
QTEST_MAIN(TestImages)
#include "tst_images.moc"
