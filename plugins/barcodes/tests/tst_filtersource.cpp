/*
 * Checks how FilterSource reads raw frame bytes as a luminance image and paints overlays back into
 * them. Most tests wrap a small buffer in a source with a chosen orientation and flip, then
 * compare the start offset, steps, matrix, rows or painted pixels with values worked out by hand;
 * one goes on through BarcodeReader to decode a QR code. The source works on the caller's memory,
 * so each frame or buffer is declared before its source and has to outlive it. The last pair of
 * tests covers BarcodeFilterRunnable::fitRect(), which needs no pixels.
 */
#include "BarcodeFilterRunnable.h"
#include "BarcodeImages.h"
#include "BarcodeReader.h"
#include "FilterSource.h"

#include <QTest>
#include <QTransform>

namespace {

// A 4 x 2 ARGB32 frame whose pixel (x, y) has the green byte 10 * y + x (blue 200, red 100).
QImage numberedFrame()
{
    // On a little-endian machine this format lies in memory as blue, green, red, alpha, so green
    // is byte 1 of each pixel. The greens run from 0 to 13, so a read of blue (200) or red (100)
    // by mistake shows up at once.
    QImage image(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgba(100, 10 * y + x, 200, 255));
    }
    return image;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

} // namespace

class TestFilterSource : public QObject
{
    Q_OBJECT

private slots:
    // The frame pixel for luminance point (x, y) starts at byte offset + x * dx + y * dy. In the
    // plain quarter turn, (1, 0) is 16 - 16 = 0, frame pixel (0, 0) with green 0, and (0, 1) is 16
    // + 4 = 20, frame pixel (1, 1) with green 11.
    void addressing_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<QByteArray>("matrix");

        // The frame is 4 x 2 with 4 bytes a pixel: S = 16, B = 4.
        QTest::newRow("as is") << 0 << false << QSize(4, 2) << 0 << 4 << 16
                               << bytes({ 0, 1, 2, 3, 10, 11, 12, 13 });
        QTest::newRow("flipped: rows bottom-up")
            << 0 << true << QSize(4, 2) << 16 << 4 << -16 << bytes({ 10, 11, 12, 13, 0, 1, 2, 3 });
        QTest::newRow("quarter turn: left column from the bottom first")
            << 90 << false << QSize(2, 4) << 16 << -16 << 4 << bytes({ 10, 0, 11, 1, 12, 2, 13, 3 });
        // Reading starts at the frame's last pixel, 1 * 16 + 3 * 4 = 28, and both steps go
        // backwards: (1, 0) is 28 - 16 = 12, frame pixel (3, 0) with green 3.
        QTest::newRow("quarter turn and flipped")
            << 90 << true << QSize(2, 4) << 28 << -16 << -4 << bytes({ 13, 3, 12, 2, 11, 1, 10, 0 });
        QTest::newRow("-90 turns as 90")
            << -90 << false << QSize(2, 4) << 16 << -16 << 4 << bytes({ 10, 0, 11, 1, 12, 2, 13, 3 });
        QTest::newRow("270 turns as 90")
            << 270 << false << QSize(2, 4) << 16 << -16 << 4 << bytes({ 10, 0, 11, 1, 12, 2, 13, 3 });
        QTest::newRow("180 reads as is")
            << 180 << false << QSize(4, 2) << 0 << 4 << 16 << bytes({ 0, 1, 2, 3, 10, 11, 12, 13 });
    }

    void addressing()
    {
        QFETCH(int, orientation);
        QFETCH(bool, flip);
        QFETCH(QSize, size);
        QFETCH(int, offset);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(QByteArray, matrix);

        QImage frame = numberedFrame();
        FilterSource source(
            frame.bits(), 4, 2, frame.bytesPerLine(), QVideoFrame::Format_ARGB32, QRect(), orientation, flip);
        QCOMPARE(QSize(source.getWidth(), source.getHeight()), size);
        QCOMPARE(source.getOffset(), offset);
        QCOMPARE(source.getDX(), dx);
        QCOMPARE(source.getDY(), dy);
        QCOMPARE(source.getMatrix(), matrix);
        QCOMPARE(source.getRow(0), matrix.left(size.width()));
        // The reader's view walks the same bytes.
        const LuminanceView view = source.view();
        QCOMPARE(view.width, size.width());
        QCOMPARE(view.height, size.height());
        QByteArray viewed;
        // No channel offset is added in this walk, so view.data has to point at the green byte of
        // the first luminance pixel already, and the strides have to carry their sign.
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x)
                viewed.append(char(view.data[y * view.rowStride + x * view.pixelStride]));
        }
        QCOMPARE(viewed, matrix);
    }

    void rowOutsideOrShort()
    {
        QImage frame = numberedFrame();
        FilterSource source(
            frame.bits(), 4, 2, frame.bytesPerLine(), QVideoFrame::Format_ARGB32, QRect(), 0, false);
        // Row 2 of a two-row image is out of range, so the row passed in comes back unchanged;
        // with none passed, row -1 gives four zeros. A two-byte row is too short for width 4, so a
        // full row is returned instead.
        QCOMPARE(source.getRow(2, QByteArray("abcd")), QByteArray("abcd"));
        QCOMPARE(source.getRow(-1), QByteArray(4, '\0'));
        QCOMPARE(source.getRow(1, QByteArray("ab")), bytes({ 10, 11, 12, 13 }));
    }

    void formats_data()
    {
        QTest::addColumn<QVideoFrame::PixelFormat>("format");
        QTest::addColumn<int>("bytesPerPixel");
        QTest::addColumn<bool>("readable");

        QTest::newRow("ARGB32") << QVideoFrame::Format_ARGB32 << 4 << true;
        QTest::newRow("ARGB32 premultiplied") << QVideoFrame::Format_ARGB32_Premultiplied << 4 << true;
        QTest::newRow("RGB32") << QVideoFrame::Format_RGB32 << 4 << true;
        QTest::newRow("RGB24") << QVideoFrame::Format_RGB24 << 3 << true;
        QTest::newRow("BGRA32") << QVideoFrame::Format_BGRA32 << 4 << true;
        QTest::newRow("BGRA32 premultiplied") << QVideoFrame::Format_BGRA32_Premultiplied << 4 << true;
        QTest::newRow("BGR32") << QVideoFrame::Format_BGR32 << 4 << true;
        QTest::newRow("BGR24") << QVideoFrame::Format_BGR24 << 3 << true;
        QTest::newRow("RGB565") << QVideoFrame::Format_RGB565 << 2 << false;
        QTest::newRow("YUV420P") << QVideoFrame::Format_YUV420P << 1 << false;
        QTest::newRow("NV12") << QVideoFrame::Format_NV12 << 1 << false;
        QTest::newRow("Y8") << QVideoFrame::Format_Y8 << 1 << false;
        QTest::newRow("invalid") << QVideoFrame::Format_Invalid << 4 << false;
        QTest::newRow("user") << QVideoFrame::Format_User << 4 << false;
        // With five pixels a line the stride becomes 5 * 3 = 15 bytes, too few for five 4-byte
        // pixels, so the source has to refuse a layout it otherwise reads.
        QTest::newRow("RGB32 with less than a pixel a step") << QVideoFrame::Format_RGB32 << 3 << false;
        QTest::newRow("RGB24 with less than a pixel a step") << QVideoFrame::Format_RGB24 << 2 << false;
    }

    // The eight RGB layouts give their second byte; anything else gives zeros and draws nothing.
    void formats()
    {
        QFETCH(QVideoFrame::PixelFormat, format);
        QFETCH(int, bytesPerPixel);
        QFETCH(bool, readable);

        const int width = 5;
        const int height = 3;
        const int stride = width * bytesPerPixel;
        QByteArray buffer(stride * height, '\x40');
        // Each pixel's second byte becomes 200 and the others stay 0x40, so a matrix of 200s
        // proves which byte was read. With one byte a pixel, everything from index 1 on is 200,
        // yet those rows still expect zeros.
        for (int i = 1; i < buffer.size(); i += bytesPerPixel)
            buffer[i] = char(200);
        // The copy has to come before buffer.data(): that call detaches buffer from it, so writes
        // through the raw pointer leave original as it was.
        const QByteArray original = buffer;
        FilterSource source(reinterpret_cast<uchar *>(buffer.data()), width, height, stride, format,
            QRect(1, 1, 1, 1), 0, false);
        QCOMPARE(source.isReadable(), readable);
        QCOMPARE(source.getMatrix(), QByteArray(width * height, readable ? char(200) : '\0'));
        QCOMPARE(source.view().data == nullptr, !readable);
        source.showGrey();
        source.showCorners();
        source.showClipRect();
        QCOMPARE(buffer != original, readable);
    }

    void emptyFrames_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bytesPerLine");

        QTest::newRow("no width") << 0 << 4 << 16;
        QTest::newRow("no height") << 4 << 0 << 16;
        QTest::newRow("no bytes per line") << 4 << 4 << 0;
        // -4 times -4 is a positive 16, so a check of the area alone would let this row through;
        // the sides have to be checked one by one.
        QTest::newRow("negative size") << -4 << -4 << 16;
    }

    void emptyFrames()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bytesPerLine);

        QByteArray buffer(64, '\x11');
        // The start offset depends on orientation and flip, and some cases begin at the last line
        // or column, so each combination is tried on a frame that has none.
        for (int orientation : { 0, 90 }) {
            for (bool flip : { false, true }) {
                FilterSource source(reinterpret_cast<uchar *>(buffer.data()), width, height, bytesPerLine,
                    QVideoFrame::Format_ARGB32, QRect(), orientation, flip);
                QVERIFY(!source.isReadable());
                QVERIFY(source.view().data == nullptr);
                source.showGrey();
                source.showCorners();
                source.showClipRect();
            }
        }
        QCOMPARE(buffer, QByteArray(64, '\x11'));
    }

    // With blue and green at 0, red alone counts: 2805 / 32 is cut to 87. The pixel checked is the
    // frame's last, so the conversion has to run to the end, and qRgb() also demands an alpha of
    // 255.
    void showGrey()
    {
        // Bytes 0, 0, 255 are red in BGRA memory order: 11 * 255 / 32.
        QImage frame(3, 2, QImage::Format_ARGB32);
        frame.fill(QColor(255, 0, 0));
        FilterSource source(
            frame.bits(), 3, 2, frame.bytesPerLine(), QVideoFrame::Format_ARGB32, QRect(), 0, false);
        source.showGrey();
        QCOMPARE(frame.pixel(2, 1), qRgb(87, 87, 87));
    }

    void showClipRect()
    {
        QImage frame(20, 10, QImage::Format_ARGB32);
        frame.fill(Qt::white);
        FilterSource source(frame.bits(), 20, 10, frame.bytesPerLine(), QVideoFrame::Format_ARGB32,
            QRect(5, 2, 10, 6), 0, false);
        source.showClipRect();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The rectangle holds x from 5 to 14 and y from 2 to 7. Those pixels stay white;
                // outside it, 255 is halved in integers to 127.
                const int expected = QRect(5, 2, 10, 6).contains(x, y) ? 255 : 127;
                QCOMPARE(frame.pixel(x, y), qRgb(expected, expected, expected));
            }
        }
    }

    void showCorners_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<QPoint>("green");
        QTest::addColumn<QPoint>("red");

        // Frame points of the luminance image's top-left and top-right marks.
        QTest::newRow("as is") << 0 << false << QPoint(0, 0) << QPoint(29, 0);
        QTest::newRow("flipped") << 0 << true << QPoint(0, 19) << QPoint(29, 19);
        // The luminance image is 20 wide and 30 high here. Its (0, 0) is the frame's bottom-left
        // point, and moving right climbs the frame's left column, so its (19, 0) is the frame's
        // (0, 0).
        QTest::newRow("quarter turn") << 90 << false << QPoint(0, 19) << QPoint(0, 0);
    }

    // The marks show which way the luminance image lies in the frame.
    void showCorners()
    {
        QFETCH(int, orientation);
        QFETCH(bool, flip);
        QFETCH(QPoint, green);
        QFETCH(QPoint, red);

        QImage frame(30, 20, QImage::Format_ARGB32);
        frame.fill(Qt::white);
        FilterSource source(frame.bits(), 30, 20, frame.bytesPerLine(), QVideoFrame::Format_ARGB32, QRect(),
            orientation, flip);
        source.showCorners();
        QCOMPARE(frame.pixel(green), qRgb(0, 255, 0));
        QCOMPARE(frame.pixel(red), qRgb(255, 0, 0));
        QCOMPARE(frame.pixel(15, 10), qRgb(255, 255, 255));
        // Each changed pixel adds 1. The total is the same for all three rows, so marks that
        // overlap or are cut off at an edge show up as a lower count.
        int marked = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x)
                marked += frame.pixel(x, y) != qRgb(255, 255, 255);
        }
        QCOMPARE(marked, 200);
    }

    void reading_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("flip");

        QTest::newRow("as is") << 0 << false;
        QTest::newRow("flipped") << 0 << true;
        QTest::newRow("quarter turn") << 90 << false;
        QTest::newRow("quarter turn and flipped") << 90 << true;
    }

    // A frame laid out so that the source's reading is upright decodes in every addressing mode.
    void reading()
    {
        QFETCH(int, orientation);
        QFETCH(bool, flip);

        const QImage upright
            = BarcodeImages::centred(BarcodeImages::qrencode("Grüße €", 4, 2), QSize(240, 160));
        // Undo the source's reading: it turns a quarter clockwise, then reads rows bottom-up when flipped.
        QImage frame = upright;
        // The steps are undone in reverse order, so the mirroring comes before the turn. Swapped,
        // the flipped quarter turn would give a frame that is off by 180 degrees.
        if (flip)
            frame = frame.mirrored(false, true);
        if (orientation == 90)
            frame = frame.transformed(QTransform().rotate(-90));
        // Drawing, mirroring or turning may leave another pixel layout, while the source is told
        // ARGB32, so the conversion comes last, before bits() is taken.
        frame = frame.convertToFormat(QImage::Format_ARGB32);

        FilterSource source(frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(),
            QVideoFrame::Format_ARGB32, QRect(), orientation, flip);
        const BarcodeReader::Result result = BarcodeReader::read(source.view(), 0x1000);
        QCOMPARE(result.outcome, BarcodeReader::Found);
        QCOMPARE(result.text, QStringLiteral("Grüße €"));
    }

    void fitRect_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("aspect");
        QTest::addColumn<QRect>("rect");

        // The expected boxes take 95 percent of the side that limits them and are centred: 480
        // gives 456, x is (640 - 456) / 2 = 92 and y is (480 - 456) / 2 = 12.
        QTest::newRow("square in landscape") << QSize(640, 480) << QSize(1, 1) << QRect(92, 12, 456, 456);
        // Here the width is the limit: 640 gives 608, the height is 608 * 18 / 50 = 218.88, cut to
        // 218, and y is (480 - 218) / 2 = 131.
        QTest::newRow("wide and flat") << QSize(640, 480) << QSize(50, 18) << QRect(16, 131, 608, 218);
        QTest::newRow("frame's own aspect") << QSize(640, 480) << QSize(4, 3) << QRect(16, 12, 608, 456);
        QTest::newRow("square in portrait") << QSize(480, 640) << QSize(1, 1) << QRect(12, 92, 456, 456);
        // 95 percent of 51 is 48.45, cut to 48; the margins 53 / 2 and 3 / 2 are cut to 26 and 1.
        QTest::newRow("odd sizes round down") << QSize(101, 51) << QSize(1, 1) << QRect(26, 1, 48, 48);
        QTest::newRow("no aspect") << QSize(640, 480) << QSize(0, 1) << QRect();
    }

    void fitRect()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, aspect);
        QFETCH(QRect, rect);
        QCOMPARE(
            BarcodeFilterRunnable::fitRect(frame.width(), frame.height(), aspect.width(), aspect.height()),
            rect);
    }
};

QTEST_MAIN(TestFilterSource)
#include "tst_filtersource.moc"
