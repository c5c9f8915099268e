/*
 * Runs video frames through a BarcodeFilter and its runnable without a camera and checks what
 * comes out: the frame, the decoded() reports and the filter's info map. That map is input, with
 * keys such as threshold and showGrey, and also output, where the runnable notes how it addressed
 * and timed a frame, so many slots read it in place of internals. Fixture ties a filter, its
 * runnable and a spy to a clock that stands still until a test moves it, which makes attempts,
 * confirmation and expiry repeatable. The code frames are drawn with qrencode, which must be
 * installed.
 */
#include "BarcodeFilter.h"
#include "BarcodeFilterRunnable.h"
#include "BarcodeImages.h"
#include "BarcodeReader.h"
#include "FilterSource.h"
#include "VideoTestFrames.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVideoSurfaceFormat>

#include <memory>

namespace {

const QString hello = QStringLiteral("HELLO");
// zxing-cpp 1.4 cannot read this one mirrored, so reading a frame the wrong way up shows.
const QString mirrorShy = QStringLiteral("Grüße €");

QVideoSurfaceFormat surfaceFormat(
    const QVideoFrame &frame, QVideoSurfaceFormat::Direction direction = QVideoSurfaceFormat::TopToBottom)
{
    QVideoSurfaceFormat format(frame.size(), frame.pixelFormat(), frame.handleType());
    format.setScanLineDirection(direction);
    return format;
}

// For HELLO the symbol is 21 modules plus 2 * 2 of margin at 5 pixels, 125 pixels a side, and
// starts at (257, 177) on a 640 x 480 frame. It ends at y 301, inside the default clip, whose rows
// are 131 to 348.
QImage codeFrame(const QString &text, const QSize &size = QSize(640, 480), int moduleSize = 5)
{
    return BarcodeImages::centred(BarcodeImages::qrencode(text.toUtf8(), moduleSize, 2), size);
}

QImage whiteFrame(const QSize &size = QSize(640, 480))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// A filter, its runnable on a clock the test sets, and a spy on decoded().
struct Fixture
{
    Fixture()
        : runnable(static_cast<BarcodeFilterRunnable *>(filter.createFilterRunnable()))
        , decoded(&filter, &BarcodeFilter::decoded)
    {
        // The clock reads now through this, so a fixture has to stay where it was made. now counts
        // milliseconds: a step of 100 is ten frames a second.
        runnable->setClock([this] { return now; });
    }

    QVideoFrame run(
        const QImage &image, QVideoSurfaceFormat::Direction direction = QVideoSurfaceFormat::TopToBottom)
    {
        QVideoFrame frame(image);
        return runnable->run(&frame, surfaceFormat(frame, direction), {});
    }

    // The copy shares its data with the caller's frame, so a result that passed through unchanged
    // still compares equal to the original.
    QVideoFrame run(QVideoFrame frame) { return runnable->run(&frame, surfaceFormat(frame), {}); }

    QVariant info(const char *key) const { return filter.info().value(QLatin1String(key)); }

    qint64 now = 1700000000000;
    // The filter must be declared before runnable and decoded, as both are built from it. Members
    // are destroyed in reverse order, so the runnable goes before its filter.
    BarcodeFilter filter;
    std::unique_ptr<BarcodeFilterRunnable> runnable;
    QSignalSpy decoded;
};

} // namespace

class TestBarcodeFilter : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can store the enum argument of decoded() only if its type is registered under the
    // name the signal uses, so this has to run before a spy is made.
    void initTestCase() { qRegisterMetaType<BarcodeDecoder::BarcodeType>("BarcodeDecoder::BarcodeType"); }

    void defaults()
    {
        BarcodeFilter filter;
        QCOMPARE(filter.info(), QVariantMap({ { QStringLiteral("threshold"), 3 } }));
        QCOMPARE(filter.decodeHints(), -1);
        QCOMPARE(filter.orientation(), 0);
        QCOMPARE(filter.boundingRect(), QSize(-1, -1));
        QCOMPARE(filter.defaultBoundingRect(), QSize(50, 18));
        QCOMPARE(filter.threshold(), 3);
    }

    void setters()
    {
        BarcodeFilter filter;
        QSignalSpy hints(&filter, &BarcodeFilter::decodeHintsChanged);
        QSignalSpy rect(&filter, &BarcodeFilter::boundingRectChanged);
        QSignalSpy orientation(&filter, &BarcodeFilter::orientationChanged);
        QSignalSpy info(&filter, &BarcodeFilter::infoChanged);

        filter.setDecodeHints(BarcodeDecoder::DecodeHintQR_CODE);
        filter.setDecodeHints(BarcodeDecoder::DecodeHintQR_CODE);
        QCOMPARE(hints.count(), 1);
        QCOMPARE(filter.defaultBoundingRect(), QSize(1, 1));
        filter.setBoundingRect(QSize(4, 3));
        filter.setBoundingRect(QSize(4, 3));
        filter.setBoundingRect(QSize(4, 2));
        QCOMPARE(rect.count(), 2);
        filter.setOrientation(90);
        filter.setOrientation(90);
        QCOMPARE(orientation.count(), 1);

        // Setting the threshold to the 3 it already has is silent through either method, while a
        // new key signals. setInfo() signals even when handed an equal map.
        filter.setInfoValue(QStringLiteral("threshold"), 3);
        filter.setThreshold(3);
        QCOMPARE(info.count(), 0);
        filter.setInfoValue(QStringLiteral("showGrey"), true);
        QCOMPARE(info.count(), 1);
        filter.setInfo(filter.info());
        QCOMPARE(info.count(), 2);
    }

    // The threshold is read from the info map and converted to a number, so the text "2" counts as
    // 2. A missing or unreadable value becomes 0, not the default 3, because setInfo() replaces
    // the whole map.
    void threshold_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<int>("threshold");

        QTest::newRow("number") << QVariantMap { { QStringLiteral("threshold"), 5 } } << 5;
        QTest::newRow("number as text")
            << QVariantMap { { QStringLiteral("threshold"), QStringLiteral("2") } } << 2;
        QTest::newRow("missing") << QVariantMap() << 0;
        QTest::newRow("not a number")
            << QVariantMap { { QStringLiteral("threshold"), QStringLiteral("many") } } << 0;
    }

    void threshold()
    {
        QFETCH(QVariantMap, info);
        QFETCH(int, threshold);
        BarcodeFilter filter;
        filter.setInfo(info);
        QCOMPARE(filter.threshold(), threshold);
    }

    void firstFrameInfo()
    {
        Fixture f;
        f.run(whiteFrame());
        // After one frame the map holds the default threshold and what the runnable recorded. dx
        // and dy are byte steps: 4 for an ARGB32 pixel and 640 * 4 = 2560 for a row.
        const QVariantMap expected {
            { QStringLiteral("threshold"), 3 },
            { QStringLiteral("framePixelFormat"), QStringLiteral("Format_ARGB32") },
            { QStringLiteral("handleType"), 0 },
            { QStringLiteral("frameRect"), QVariantList { 640, 480 } },
            { QStringLiteral("scanLineDirection"), 0 },
            { QStringLiteral("captureTime"), qint64(300) },
            { QStringLiteral("interval"), 1000 },
            { QStringLiteral("expires"), 5000 },
            { QStringLiteral("scanMode"), QStringLiteral("qt_imageFromVideoFrame") },
            { QStringLiteral("imagePixelFormat"), QStringLiteral("Format_ARGB32") },
            { QStringLiteral("flip"), 0 },
            { QStringLiteral("offset"), 0 },
            { QStringLiteral("dx"), 4 },
            { QStringLiteral("dy"), 2560 },
        };
        QCOMPARE(f.filter.info(), expected);
    }

    // Reading position (x, y) lies at byte offset + x * dx + y * dy. Bottom to top starts at the
    // last row, 479 * 2560 = 1226240, and steps back a row at a time. A quarter turn starts there
    // as well, but x climbs the rows and y moves along them.
    void addressing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bottomToTop");
        QTest::addColumn<int>("hints");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("flip");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");

        const QSize landscape(640, 480);
        const QSize portrait(480, 640);
        const int qr = BarcodeDecoder::DecodeHintQR_CODE;
        QTest::newRow("top to bottom") << landscape << false << -1 << 0 << 0 << 0 << 4 << 2560;
        QTest::newRow("bottom to top") << landscape << true << -1 << 0 << 1 << 1226240 << 4 << -2560;
        QTest::newRow("QR only, quarter turn")
            << landscape << false << qr << 90 << 0 << 1226240 << -2560 << 4;
        // With -1, which includes PDF417, the orientation of 90 changes nothing on a landscape
        // frame. The portrait frame in the next row is turned without being asked, starting at its
        // last row, 639 * 1920 = 1226880.
        QTest::newRow("QR only, turn ignored for PDF417")
            << landscape << false << -1 << 90 << 0 << 0 << 4 << 2560;
        QTest::newRow("portrait turns under all flags")
            << portrait << false << -1 << 0 << 0 << 1226880 << -1920 << 4;
        QTest::newRow("portrait, QR only") << portrait << false << qr << 0 << 0 << 0 << 4 << 1920;
    }

    void addressing()
    {
        QFETCH(QSize, size);
        QFETCH(bool, bottomToTop);
        QFETCH(int, hints);
        QFETCH(int, orientation);
        QFETCH(int, flip);
        QFETCH(int, offset);
        QFETCH(int, dx);
        QFETCH(int, dy);

        Fixture f;
        f.filter.setDecodeHints(hints);
        f.filter.setOrientation(orientation);
        f.run(whiteFrame(size),
            bottomToTop ? QVideoSurfaceFormat::BottomToTop : QVideoSurfaceFormat::TopToBottom);
        QCOMPARE(f.info("scanLineDirection").toInt(), bottomToTop ? 1 : 0);
        QCOMPARE(f.info("flip").toInt(), flip);
        QCOMPARE(f.info("offset").toInt(), offset);
        QCOMPARE(f.info("dx").toInt(), dx);
        QCOMPARE(f.info("dy").toInt(), dy);
    }

    void frameKinds_data()
    {
        QTest::addColumn<QVideoFrame>("frame");
        QTest::addColumn<bool>("bottomToTop");
        QTest::addColumn<QString>("pixelFormat");

        const QImage code = codeFrame(mirrorShy);
        QTest::newRow("ARGB32") << QVideoFrame(code) << false << QStringLiteral("Format_ARGB32");
        QTest::newRow("RGB32") << QVideoFrame(code.convertToFormat(QImage::Format_RGB32)) << false
                               << QStringLiteral("Format_RGB32");
        QTest::newRow("RGB24") << QVideoFrame(code.convertToFormat(QImage::Format_RGB888)) << false
                               << QStringLiteral("Format_RGB24");
        // A bottom-to-top frame holds its last row first.
        QTest::newRow("bottom to top")
            << QVideoFrame(code.mirrored(false, true)) << true << QStringLiteral("Format_ARGB32");
        QTest::newRow("YUV420P") << VideoTestFrames::yuvFrame(code, QVideoFrame::Format_YUV420P) << false
                                 << QStringLiteral("Format_YUV420P");
        QTest::newRow("NV12") << VideoTestFrames::yuvFrame(code, QVideoFrame::Format_NV12) << false
                              << QStringLiteral("Format_NV12");
    }

    // Every frame Qt can convert decodes upright at the first frame with threshold 1.
    void frameKinds()
    {
        QFETCH(QVideoFrame, frame);
        QFETCH(bool, bottomToTop);
        QFETCH(QString, pixelFormat);

        Fixture f;
        f.filter.setInfo({ { QStringLiteral("threshold"), 1 } });
        f.filter.setDecodeHints(BarcodeDecoder::DecodeHintQR_CODE);
        // Video frames compare equal when they share the same buffer, so the equality checked at
        // the end means that the frame itself was returned and not a copy of its pixels.
        const QVideoFrame output = f.runnable->run(&frame,
            surfaceFormat(
                frame, bottomToTop ? QVideoSurfaceFormat::BottomToTop : QVideoSurfaceFormat::TopToBottom),
            {});
        QCOMPARE(f.info("framePixelFormat").toString(), pixelFormat);
        QCOMPARE(f.info("imagePixelFormat").toString(), QStringLiteral("Format_ARGB32"));
        QCOMPARE(f.info("flip").toInt(), bottomToTop ? 1 : 0);
        QCOMPARE(f.decoded.count(), 1);
        // The text cannot be read from a mirrored frame, so this also proves that the
        // bottom-to-top row was read the right way up.
        QCOMPARE(f.decoded.first().at(0).toString(), mirrorShy);
        QCOMPARE(
            f.decoded.first().at(1).value<BarcodeDecoder::BarcodeType>(), BarcodeDecoder::BarcodeTypeQR_CODE);
        QCOMPARE(f.decoded.first().at(2).toString(), QStringLiteral("QR_CODE"));
        // Without an overlay the frame passes as it came.
        QCOMPARE(output, frame);
    }

    // attemptsBefore leaves out the attempt on the first frame, so a threshold of 3 is met with 2.
    // At 100 ms a step, 27 frames span 2600 ms, enough for three attempts.
    void confirmation_data()
    {
        QTest::addColumn<QVariant>("threshold");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("attemptsBefore");

        QTest::newRow("default threshold, an attempt every frame") << QVariant(3) << 1000 << 10 << 2;
        QTest::newRow("default threshold, 2.6 s at 10 frames a second") << QVariant(3) << 100 << 27 << 2;
        QTest::newRow("threshold 1") << QVariant(1) << 100 << 27 << 0;
        QTest::newRow("no threshold") << QVariant() << 100 << 27 << 0;
    }

    // One barcode in view is reported exactly once, after threshold readings.
    void confirmation()
    {
        QFETCH(QVariant, threshold);
        QFETCH(int, step);
        QFETCH(int, frames);
        QFETCH(int, attemptsBefore);

        Fixture f;
        QVariantMap info;
        if (threshold.isValid())
            info.insert(QStringLiteral("threshold"), threshold);
        f.filter.setInfo(info);
        const QImage code = codeFrame(hello);
        int attempts = 0;
        int attemptsBeforeReport = -1;
        qint64 lastCaptureTime = -1;
        for (int i = 0; i < frames; ++i, f.now += step) {
            f.run(code);
            // captureTime changes after every attempt (the clock stands still while it runs).
            const qint64 captureTime = f.info("captureTime").toLongLong();
            // The first frame sets the starting captureTime and is not counted. With steps of 1000
            // the frames 0, 1 and 2 each attempt a decode, and the report comes at frame 2 with
            // attempts at 2. The loop runs on to show that no second report follows.
            if (i > 0 && captureTime != lastCaptureTime)
                ++attempts;
            lastCaptureTime = captureTime;
            if (f.decoded.count() == 1 && attemptsBeforeReport < 0)
                attemptsBeforeReport = attempts;
        }
        QCOMPARE(f.decoded.count(), 1);
        QCOMPARE(attemptsBeforeReport, attemptsBefore);
        const QList<QVariant> report = f.decoded.first();
        QCOMPARE(report.at(0).toString(), hello);
        QCOMPARE(report.at(2).toString(), QStringLiteral("QR_CODE"));

        // The points are the symbol's corners moved by the clip's left and top (16, 131).
        QImage image = code;
        // image is a separate object because code is const and bits() needs a writable one. It has
        // to outlive source, which is given a pointer to its pixels.
        FilterSource source(
            image.bits(), 640, 480, image.bytesPerLine(), QVideoFrame::Format_ARGB32, QRect(), 0, false);
        const BarcodeReader::Result direct = BarcodeReader::read(source.view(), -1);
        QVariantList shifted;
        for (const QPoint &point : direct.points)
            shifted.append(point + QPoint(16, 131));
        QCOMPARE(report.at(3).toList(), shifted);
    }

    // Unseen for more than "expires", a barcode is forgotten and reported again.
    void expiry()
    {
        // With threshold 1 the first frame reports. At 3000 the code has been unseen for 3000 ms,
        // equal to expires, so it is still known, and that sighting restarts the count. At 6001 it
        // has been unseen for 3001 ms, one more than expires, and a second report follows.
        Fixture f;
        f.filter.setInfo({ { QStringLiteral("threshold"), 1 } });
        const QImage code = codeFrame(hello);
        const qint64 start = f.now;
        f.run(code);
        QCOMPARE(f.decoded.count(), 1);
        f.now = start + 1000;
        f.run(whiteFrame());
        f.now = start + 3000;
        f.run(code); // seen again exactly "expires" later: still remembered
        QCOMPARE(f.info("expires").toInt(), 3000);
        QCOMPARE(f.decoded.count(), 1);
        f.now = start + 4000;
        f.run(whiteFrame());
        f.now = start + 6001;
        f.run(code);
        QCOMPARE(f.info("expires").toInt(), 3000);
        QCOMPARE(f.decoded.count(), 2);
    }

    // Two barcodes read in turn keep replacing each other as the candidate.
    void barcodesInTurn()
    {
        Fixture f;
        const QImage first = codeFrame(hello);
        const QImage second = codeFrame(QStringLiteral("WORLD"));
        // A threshold of 3 wants three readings of the same barcode in a row. Here each reading
        // displaces the one before, so neither gets past 1. The loop ends on WORLD, and the three
        // frames after it make four in a row with one report.
        for (int i = 0; i < 8; ++i, f.now += 1000)
            f.run(i % 2 ? second : first);
        QCOMPARE(f.decoded.count(), 0);
        for (int i = 0; i < 3; ++i, f.now += 1000)
            f.run(second);
        QCOMPARE(f.decoded.count(), 1);
        QCOMPARE(f.decoded.first().at(0).toString(), QStringLiteral("WORLD"));
    }

    // Between attempts a frame passes untouched, without being captured.
    void skippedFrames()
    {
        Fixture f;
        f.run(whiteFrame());
        // scanMode is blanked so that a capture would show by writing the key again. 10 ms after
        // the first attempt it stays empty, while interval is updated even on the skipped frame,
        // from 1000 to 500.
        f.filter.setInfoValue(QStringLiteral("scanMode"), QString());
        f.now += 10;
        QVideoFrame frame(whiteFrame());
        QCOMPARE(f.run(frame), frame);
        QCOMPARE(f.info("scanMode").toString(), QString());
        QCOMPARE(f.info("interval").toInt(), 500);
    }

    // The clip takes 95 percent of the frame and is centred. For 640 x 480 and 50 x 18 the width
    // is 608 and the height 608 * 18 / 50 = 218, so it starts at (16, 131). For 1 x 1 the height
    // is the tighter side, 456, and the clip starts at (92, 12).
    void clipRect_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("boundingRect");
        QTest::addColumn<QRect>("clip");

        QTest::newRow("default, PDF417 among the flags")
            << QSize(640, 480) << QSize() << QRect(16, 131, 608, 218);
        QTest::newRow("1 x 1") << QSize(640, 480) << QSize(1, 1) << QRect(92, 12, 456, 456);
        QTest::newRow("4 x 3") << QSize(640, 480) << QSize(4, 3) << QRect(16, 12, 608, 456);
        QTest::newRow("portrait, 1 x 1") << QSize(480, 640) << QSize(1, 1) << QRect(12, 92, 456, 456);
    }

    // The outside of the clip is darkened in a new frame, also on frames without a decode; the input
    // frame keeps its pixels.
    void clipRect()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, boundingRect);
        QFETCH(QRect, clip);

        Fixture f;
        f.filter.setBoundingRect(boundingRect);
        f.filter.setInfoValue(QStringLiteral("showClipRect"), true);
        const QImage white = whiteFrame(size);
        QCOMPARE(f.runnable->getClipRect(size.width(), size.height()), clip);
        // The second frame comes 10 ms later, too soon for a decode, and must be darkened all the
        // same; otherwise the overlay would flicker.
        for (int i = 0; i < 2; ++i, f.now += 10) {
            QVideoFrame input(white);
            QVideoFrame output = f.run(input);
            QVERIFY(output != input);
            const QImage shown = output.image();
            QCOMPARE(shown.size(), size);
            const QList<QPoint> inside { clip.topLeft(), clip.bottomRight(), clip.center() };
            // bottomRight() of a QRect is its last pixel, so the two middle points lie one pixel
            // past the left and bottom edges and pin the border exactly. 127 is 255 halved and
            // rounded down.
            const QList<QPoint> outside { QPoint(0, 0), clip.topLeft() - QPoint(1, 0),
                clip.bottomRight() + QPoint(0, 1), QPoint(size.width() - 1, size.height() - 1) };
            for (const QPoint &point : inside)
                QCOMPARE(shown.pixel(point), qRgb(255, 255, 255));
            for (const QPoint &point : outside)
                QCOMPARE(shown.pixel(point), qRgb(127, 127, 127));
            QCOMPARE(input.image().pixel(0, 0), qRgb(255, 255, 255));
        }
        QCOMPARE(white.pixel(0, 0), qRgb(255, 255, 255));
    }

    void showGrey()
    {
        Fixture f;
        f.filter.setInfoValue(QStringLiteral("showGrey"), true);
        QImage red(64, 48, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        // Pure red weighs 11 * 255 = 2805, and 2805 >> 5 is 87, by the same weights as
        // ImageSource::luminance().
        QCOMPARE(f.run(red).image().pixel(10, 10), qRgb(87, 87, 87));
    }

    // The frame is 64 x 48, so its last row is 47 and its last column 63. For bottom to top the
    // reading's top is the last row in memory.
    void showCorners_data()
    {
        QTest::addColumn<bool>("bottomToTop");
        QTest::addColumn<int>("markRow");

        QTest::newRow("top to bottom") << false << 0;
        QTest::newRow("bottom to top") << true << 47;
    }

    // Green at the reading's top left, red at its top right: the frame's first or last row in memory.
    void showCorners()
    {
        QFETCH(bool, bottomToTop);
        QFETCH(int, markRow);

        Fixture f;
        f.filter.setDecodeHints(BarcodeDecoder::DecodeHintQR_CODE);
        f.filter.setInfoValue(QStringLiteral("showCorners"), true);
        const QImage shown
            = f.run(whiteFrame(QSize(64, 48)),
                   bottomToTop ? QVideoSurfaceFormat::BottomToTop : QVideoSurfaceFormat::TopToBottom)
                  .image();
        QCOMPARE(shown.pixel(0, markRow), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(63, markRow), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(0, 47 - markRow), qRgb(255, 255, 255));
    }

    // The warning "." matches whatever text is logged, while an empty warning column means that no
    // message is awaited.
    void scanModes_data()
    {
        QTest::addColumn<QVideoFrame>("frame");
        QTest::addColumn<QString>("pixelFormat");
        QTest::addColumn<QVariant>("scanMode");
        QTest::addColumn<QString>("warning");

        QTest::newRow("user pixel format")
            << QVideoFrame(64 * 48 * 4, QSize(64, 48), 64 * 4, QVideoFrame::Format_User)
            << QStringLiteral("UserType(1000)") << QVariant(QStringLiteral("NotImplemented")) << QString();
        QTest::newRow("Y8, which Qt cannot convert")
            << QVideoFrame(64 * 48, QSize(64, 48), 64, QVideoFrame::Format_Y8) << QStringLiteral("Format_Y8")
            << QVariant(QStringLiteral("NotImplemented")) << QStringLiteral(".");
        QTest::newRow("user handle") << VideoTestFrames::handleFrame(QAbstractVideoBuffer::UserHandle, 7,
            QSize(64, 48)) << QStringLiteral("Format_ARGB32")
                                     << QVariant(QStringLiteral("NotImplemented")) << QString();
        // The mode is recorded before the capture succeeds, so a texture that cannot be read still
        // names it. The empty frame in the next row stops earlier and leaves the key out.
        QTest::newRow("texture without an OpenGL context")
            << VideoTestFrames::handleFrame(QAbstractVideoBuffer::GLTextureHandle, 7u, QSize(64, 48))
            << QStringLiteral("Format_ARGB32") << QVariant(QStringLiteral("GLTextureHandle"))
            << QStringLiteral("no current OpenGL context");
        QTest::newRow("empty texture frame")
            << VideoTestFrames::handleFrame(QAbstractVideoBuffer::GLTextureHandle, 7u, QSize(0, 0))
            << QStringLiteral("Format_ARGB32") << QVariant() << QString();
    }

    // Frames that cannot be captured pass as they came, without a decode.
    void scanModes()
    {
        QFETCH(QVideoFrame, frame);
        QFETCH(QString, pixelFormat);
        QFETCH(QVariant, scanMode);
        QFETCH(QString, warning);

        Fixture f;
        f.filter.setInfo({ { QStringLiteral("threshold"), 0 } });
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        QCOMPARE(f.run(frame), frame);
        QCOMPARE(f.info("framePixelFormat").toString(), pixelFormat);
        QCOMPARE(f.info("scanMode"), scanMode);
        // offset is written for a frame that was captured, as in firstFrameInfo(), so its absence
        // shows that the frame never got as far as being read.
        QVERIFY(!f.filter.info().contains(QStringLiteral("offset")));
        QCOMPARE(f.decoded.count(), 0);
    }

    void invalidFrame()
    {
        Fixture f;
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^virtual QVideoFrame BarcodeFilterRunnable::run\\(QVideoFrame ?\\*, "
                               "const QVideoSurfaceFormat ?&, "
                               "QVideoFilterRunnable::RunFlags\\) Invalid input format$")));
        QVideoFrame invalid;
        QVERIFY(!f.runnable->run(&invalid, QVideoSurfaceFormat(), {}).isValid());
        // The one entry left is the default threshold: an invalid frame is turned away before
        // anything is recorded.
        QCOMPARE(f.filter.info().size(), 1);
    }

    // Qt Multimedia may keep a runnable after its filter is gone: frames then pass as they came.
    void runnableOutlivesFilter()
    {
        auto filter = std::make_unique<BarcodeFilter>();
        filter->setInfo({ { QStringLiteral("threshold"), 1 }, { QStringLiteral("showGrey"), true } });
        std::unique_ptr<QVideoFilterRunnable> runnable(filter->createFilterRunnable());
        QVideoFrame frame(codeFrame(hello));
        // showGrey makes this run return a new frame, which proves that the filter is in effect
        // while it lives. After reset() the same input comes back as it was, so the runnable must
        // notice that its filter is gone.
        QVERIFY(runnable->run(&frame, surfaceFormat(frame), {}) != frame);
        filter.reset();
        QCOMPARE(runnable->run(&frame, surfaceFormat(frame), {}), frame);
        // Without a filter there are no proportions to ask for, and the clip falls back to the 1 x
        // 1 square of clipRect_data().
        QCOMPARE(static_cast<BarcodeFilterRunnable *>(runnable.get())->getClipRect(640, 480),
            QRect(92, 12, 456, 456));
    }
};

QTEST_MAIN(TestBarcodeFilter)
#include "tst_barcodefilter.moc"
