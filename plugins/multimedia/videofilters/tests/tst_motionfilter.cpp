/*
 * Tests the motion filter without a window or a video pipeline. Many tests build a Fixture, which
 * drives a runnable by hand with grey frames and with a clock that moves only when the test
 * changes it, and then count the triggered() signals. The first analysis only stores a baseline,
 * so a test that expects a trigger feeds at least two frames. The static analyzeBits() and
 * compare() are also called directly, with results worked out by hand.
 */
#include "MotionFilter.h"
#include "MotionFilterRunnable.h"
#include "VideoTestFrames.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVideoSurfaceFormat>

#include <memory>

namespace {

// A grey frame of level base whose cell (0, 0) of a 4 x 4 grid has level base + delta.
QImage greyFrame(int base, int delta = 0, const QSize &size = QSize(64, 48))
{
    // ARGB32 has a matching video pixel format, so a QVideoFrame can be built from the image.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(base, base, base));
    const int level = base + delta;
    // At the default 64 x 48 this paints 16 x 12 pixels, exactly one cell, so the mean of that
    // cell moves by the full delta.
    for (int y = 0; y < size.height() / 4; ++y) {
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixel(x, y, qRgb(level, level, level));
    }
    return image;
}

// A filter, its runnable on a clock the test sets, and a spy on triggered().
struct Fixture
{
    Fixture()
        : runnable(static_cast<MotionFilterRunnable *>(filter.createFilterRunnable()))
        , triggered(&filter, &MotionFilter::triggered)
    {
        // The lambda reads now at each call, so time stands still during an analysis and between
        // frames.
        runnable->setClock([this] { return now; });
    }

    // Taken by value because run() wants a pointer to a non-const frame. Copies of a QVideoFrame
    // share their data, so a test can compare the returned frame with its own.
    QVideoFrame run(QVideoFrame frame)
    {
        return runnable->run(&frame, QVideoSurfaceFormat(frame.size(), frame.pixelFormat()), {});
    }

    QVideoFrame run(const QImage &image) { return run(QVideoFrame(image)); }

    // Far above the intervals used here: m_lastAnalysis starts at 0, so the first frame is due at
    // once.
    qint64 now = 1700000000000;
    // Declared before the runnable and the spy because their initialisers use it; it is also
    // destroyed after them.
    MotionFilter filter;
    std::unique_ptr<MotionFilterRunnable> runnable;
    QSignalSpy triggered;
};

} // namespace

class TestMotionFilter : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        MotionFilter filter;
        QCOMPARE(filter.interval(), 1000);
        QCOMPARE(filter.rows(), 4);
        QCOMPARE(filter.cols(), 4);
        QCOMPARE(filter.running(), true);
        QVERIFY(filter.info().isEmpty());
    }

    void setters()
    {
        MotionFilter filter;
        QSignalSpy interval(&filter, &MotionFilter::intervalChanged);
        QSignalSpy rows(&filter, &MotionFilter::rowsChanged);
        QSignalSpy cols(&filter, &MotionFilter::colsChanged);
        QSignalSpy running(&filter, &MotionFilter::runningChanged);
        QSignalSpy info(&filter, &MotionFilter::infoChanged);
        // Each pair holds one real change and one call that repeats the stored value: 1000 and 4
        // are the defaults, and the second setCols(8) repeats the first.
        filter.setInterval(1000);
        filter.setInterval(200);
        filter.setRows(4);
        filter.setRows(8);
        filter.setCols(8);
        filter.setCols(8);
        QCOMPARE(interval.count(), 1);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(cols.count(), 1);

        // The filter runs by default, so stop() and start() each change the flag and give two
        // signals.
        filter.restart();
        QCOMPARE(running.count(), 2);
        QCOMPARE(filter.running(), true);
        filter.start();
        QCOMPARE(running.count(), 2);
        filter.stop();
        QCOMPARE(filter.running(), false);

        filter.setInfoValue(QStringLiteral("a"), 1);
        filter.setInfoValue(QStringLiteral("a"), 1);
        QCOMPARE(info.count(), 1);
        // Storing an equal map signals here, where the repeated setInfoValue() stayed silent.
        filter.setInfo(filter.info());
        QCOMPARE(info.count(), 2);
    }

    void trigger_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("triggers");

        // The limit itself does not trigger, in either direction: from 100 the cell may go to 132
        // or 68, while 133 and 67 are motion.
        QTest::newRow("unchanged") << 0 << false;
        QTest::newRow("+32") << 32 << false;
        QTest::newRow("+33") << 33 << true;
        QTest::newRow("-32") << -32 << false;
        QTest::newRow("-33") << -33 << true;
    }

    // One cell moving by more than 32 is motion.
    void trigger()
    {
        QFETCH(int, delta);
        QFETCH(bool, triggers);

        Fixture f;
        // The clock stands still, so with the default interval the second frame would not be
        // analysed.
        f.filter.setInterval(0);
        QVideoFrame first(greyFrame(100));
        QCOMPARE(f.run(first), first);
        QCOMPARE(f.triggered.count(), 0); // the first analysis is only a baseline
        // The other fifteen cells match the baseline, so this one cell decides.
        f.run(greyFrame(100, delta));
        QCOMPARE(f.triggered.count(), triggers ? 1 : 0);
    }

    void info()
    {
        Fixture f;
        f.run(greyFrame(100));
        const QVariantMap expected {
            { QStringLiteral("frame"), QVariantList { 64, 48 } },
            { QStringLiteral("framePixelFormat"), int(QVideoFrame::Format_ARGB32) },
            { QStringLiteral("imagePixelFormat"), int(QVideoFrame::Format_ARGB32) },
            // Qt names no video format for 8-bit grey images.
            { QStringLiteral("supportedPixelFormat"), int(QVideoFrame::Format_Invalid) },
        };
        // Compares the whole map, so an unexpected extra key fails as well.
        QCOMPARE(f.filter.info(), expected);
        QSignalSpy info(&f.filter, &MotionFilter::infoChanged);
        // 10 ms lie within the default 1000, so no analysis is due and the run offers only the two
        // frame entries, which are unchanged.
        f.now += 10;
        f.run(greyFrame(100));
        QCOMPARE(info.count(), 0);
        // The frame entry turns from 64 x 48 to 32 x 24, which gives the one signal.
        f.run(greyFrame(100, 0, QSize(32, 24)));
        QCOMPARE(info.count(), 1);
    }

    // The interval runs from the end of one analysis; 0 or below analyses every frame.
    void interval_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("triggers");

        QTest::newRow("50 ms into 1000") << 1000 << 50 << false;
        QTest::newRow("999 ms into 1000") << 1000 << 999 << false;
        // The runnable compares with >=, so a step equal to the interval is due.
        QTest::newRow("1000 ms into 1000") << 1000 << 1000 << true;
        QTest::newRow("interval 0") << 0 << 0 << true;
        QTest::newRow("negative interval") << -5 << 0 << true;
    }

    void interval()
    {
        QFETCH(int, interval);
        QFETCH(int, step);
        QFETCH(bool, triggers);

        Fixture f;
        f.filter.setInterval(interval);
        f.run(greyFrame(100));
        f.now += step;
        // 100 to 200 is motion whenever it is analysed, so the count tells whether this frame was
        // due.
        f.run(greyFrame(200));
        QCOMPARE(f.triggered.count(), triggers ? 1 : 0);
    }

    // A frame while stopped still publishes its entries and drops the baseline.
    void stopped()
    {
        Fixture f;
        f.filter.setInterval(0);
        f.run(greyFrame(100));
        f.filter.stop();
        // Empties the map, so that entries found below must come from the run while stopped.
        f.filter.setInfo({});
        // A frame has to arrive while stopped: the runnable drops its baseline in run(), not when
        // stop() is called.
        f.run(greyFrame(200, 0, QSize(32, 24)));
        QCOMPARE(f.filter.info().value(QStringLiteral("frame")).toList(), QVariantList({ 32, 24 }));
        // analyze() adds this entry, so its absence shows that no analysis ran.
        QVERIFY(!f.filter.info().contains(QStringLiteral("imagePixelFormat")));
        f.filter.start();
        // Against the old baseline of 100, a level of 10 would have triggered.
        f.run(greyFrame(10));
        QCOMPARE(f.triggered.count(), 0); // the first analysis after start() is a baseline again
        f.run(greyFrame(200));
        QCOMPARE(f.triggered.count(), 1);
    }

    // A changed grid is a different list: triggered once.
    void gridChange()
    {
        Fixture f;
        f.filter.setInterval(0);
        f.run(greyFrame(100));
        // The picture stays the same, but 4 x 4 gives 16 means and 2 x 4 gives 8. The third frame
        // then compares 8 with 8 and stays silent.
        f.filter.setRows(2);
        f.run(greyFrame(100));
        f.run(greyFrame(100));
        QCOMPARE(f.triggered.count(), 1);
    }

    void grid_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("cells");
        QTest::addColumn<double>("firstMean");

        // The top half is 200 and the bottom half averages (60 + 100) / 2 = 80, so the whole image
        // gives 140.
        QTest::newRow("0 x 0 acts as 1 x 1") << QSize(64, 48) << 0 << 0 << 1 << 140.0;
        // One row of two columns: the left cell has 200 above and 60 below, which gives 130.
        QTest::newRow("negative acts as 1") << QSize(64, 48) << -3 << 2 << 2 << 130.0;
        // 512 / 256 gives cells of 2 x 2 pixels, and the first lies wholly in the top half.
        QTest::newRow("300 acts as 256") << QSize(512, 512) << 300 << 300 << 256 * 256 << 200.0;
        // 3 / 5 is 0 in integers, so no cell covers a pixel.
        QTest::newRow("narrower than the columns") << QSize(3, 4) << 1 << 5 << 5 << 0.0;
    }

    // A 1 x 1 grid compares the mean of the covered image; cells without pixels have the mean 0.
    void grid()
    {
        QFETCH(QSize, size);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, cells);
        QFETCH(double, firstMean);

        // The top half at 200, the rest at 100 (or at 60 in the left half): means depend on the grid.
        QImage image(size, QImage::Format_Grayscale8);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                image.scanLine(y)[x] = y < size.height() / 2 ? 200 : (x < size.width() / 2 ? 60 : 100);
        }
        const QVariantList means = MotionFilterRunnable::analyzeBits(image, rows, cols);
        QCOMPARE(means.size(), cells);
        // QCOMPARE allows doubles a tiny relative error, which leaves room for the rounding of the
        // running mean.
        QCOMPARE(means.first().toDouble(), firstMean);
    }

    void sampledBytes_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<double>("mean");

        // Colour (10, 120, 240): the green byte where the table names one, else nothing.
        QTest::newRow("ARGB32") << QImage::Format_ARGB32 << 120.0;
        // Two pixels take 6 bytes in a row padded to 8. The step of 3 finds the second green at
        // byte 1 * 3 + 1 = 4; a step of 8 / 2 = 4 would read byte 5, which is blue.
        QTest::newRow("RGB888") << QImage::Format_RGB888 << 120.0;
        QTest::newRow("RGBX8888") << QImage::Format_RGBX8888 << 120.0;
        QTest::newRow("RGBA8888") << QImage::Format_RGBA8888 << 120.0;
        // A direct call to analyzeBits() skips the grey conversion in analyze(), so this format
        // meets the table as it is and the mean stays 0.
        QTest::newRow("RGB32 is not sampled") << QImage::Format_RGB32 << 0.0;
        QTest::newRow("RGB16 is not sampled") << QImage::Format_RGB16 << 0.0;
    }

    void sampledBytes()
    {
        QFETCH(QImage::Format, format);
        QFETCH(double, mean);

        // Two pixels wide, so a row's padding would show if the step came from bytesPerLine.
        QImage image(2, 3, format);
        image.fill(QColor(10, 120, 240));
        QCOMPARE(MotionFilterRunnable::analyzeBits(image, 1, 1), QVariantList { mean });
    }

    // Narrow grey images have padded rows: the step is the pixel, not bytesPerLine / width.
    void narrowGreyImage()
    {
        QImage image(2, 2, QImage::Format_Grayscale8);
        // QImage aligns rows to 4 bytes, so two padding bytes follow the two pixels; the test
        // depends on them.
        QCOMPARE(image.bytesPerLine(), 4);
        image.fill(0);
        image.scanLine(0)[0] = 40;
        image.scanLine(0)[1] = 80;
        image.scanLine(1)[0] = 120;
        image.scanLine(1)[1] = 160;
        // A step of bytesPerLine / width = 2 would read this byte as the second pixel.
        image.scanLine(0)[2] = 255; // padding
        // (40 + 80 + 120 + 160) / 4 = 100. In the 2 x 2 grid each pixel is a cell, which also
        // fixes the order of the means: row by row.
        QCOMPARE(MotionFilterRunnable::analyzeBits(image, 1, 1), QVariantList { 100.0 });
        QCOMPARE(MotionFilterRunnable::analyzeBits(image, 2, 2), QVariantList({ 40.0, 80.0, 120.0, 160.0 }));
    }

    void compare_data()
    {
        QTest::addColumn<QVariantList>("previous");
        QTest::addColumn<QVariantList>("current");
        QTest::addColumn<bool>("same");

        QTest::newRow("equal") << QVariantList { 1.0, 2.0 } << QVariantList { 1.0, 2.0 } << true;
        // One cell rises from 0 to 32 and the other falls from 100 to 68, so both signs meet the
        // limit.
        QTest::newRow("exactly 32 apart")
            << QVariantList { 0.0, 100.0 } << QVariantList { 32.0, 68.0 } << true;
        QTest::newRow("just over 32") << QVariantList { 0.0 } << QVariantList { 32.5 } << false;
        QTest::newRow("different lengths") << QVariantList { 1.0 } << QVariantList { 1.0, 1.0 } << false;
        // No cell differs, so this counts as the same; run() checks for an empty baseline before
        // it calls compare().
        QTest::newRow("both empty") << QVariantList() << QVariantList() << true;
    }

    void compare()
    {
        QFETCH(QVariantList, previous);
        QFETCH(QVariantList, current);
        QFETCH(bool, same);
        QCOMPARE(MotionFilterRunnable::compare(previous, current), same);
    }

    void framesWithoutImage_data()
    {
        QTest::addColumn<QVideoFrame>("frame");
        QTest::addColumn<QString>("message");

        // This frame has memory and a size, so it passes isValid(); only its pixel format keeps it
        // from giving an image.
        QTest::newRow("user pixel format")
            << QVideoFrame(64 * 48 * 4, QSize(64, 48), 64 * 4, QVideoFrame::Format_User)
            << QStringLiteral(
                   "^analyze: Frame not processed. Handle Type  NoHandle PixelFormat  UserType\\(1000\\)$");
        QTest::newRow("user handle") << VideoTestFrames::handleFrame(QAbstractVideoBuffer::UserHandle, 1,
            QSize(64, 48)) << QStringLiteral("^analyze: Frame not processed. Handle Type  UserHandle");
    }

    // A frame that gives no image is an empty list: a change against a baseline, then no baseline.
    void framesWithoutImage()
    {
        QFETCH(QVideoFrame, frame);
        QFETCH(QString, message);

        Fixture f;
        f.filter.setInterval(0);
        f.run(greyFrame(100));
        // Has to be announced before the run that logs it; the test also fails when the message
        // does not come.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
        QCOMPARE(f.run(frame), frame);
        // No means against the baseline's 16 is a difference in length, which compare() reports as
        // a change.
        QCOMPARE(f.triggered.count(), 1);
        // The empty list is now the stored one, so this analysis only sets a new baseline.
        f.run(greyFrame(200));
        QCOMPARE(f.triggered.count(), 1);
    }

    void textureWithoutContext()
    {
        Fixture f;
        // One run logs both messages: first the failed read of the texture, then the report from
        // analyze() that the frame gave no image.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no current OpenGL context$")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^analyze: Frame not processed")));
        f.run(VideoTestFrames::handleFrame(QAbstractVideoBuffer::GLTextureHandle, 3u, QSize(64, 48)));
        // There was no baseline before this frame, so its empty list cannot trigger.
        QCOMPARE(f.triggered.count(), 0);
    }

    void invalidFrame()
    {
        Fixture f;
        f.filter.setInterval(0);
        f.run(greyFrame(100));
        // The optional spaces before * and & allow for compilers that spell Q_FUNC_INFO
        // differently.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^virtual QVideoFrame MotionFilterRunnable::run\\(QVideoFrame ?\\*, "
                               "const QVideoSurfaceFormat ?&, "
                               "QVideoFilterRunnable::RunFlags\\) Invalid input format$")));
        QVERIFY(!f.run(QVideoFrame()).isValid());
        // An invalid frame reports -1 x -1, and the entry is published although no analysis ran.
        QCOMPARE(f.filter.info().value(QStringLiteral("frame")).toList(), QVariantList({ -1, -1 }));
        f.run(greyFrame(100));
        QCOMPARE(f.triggered.count(), 0); // the baseline stayed
    }

    // Qt Multimedia may keep a runnable after its filter is gone: frames then pass as they came.
    void runnableOutlivesFilter()
    {
        auto filter = std::make_unique<MotionFilter>();
        std::unique_ptr<QVideoFilterRunnable> runnable(filter->createFilterRunnable());
        // Destroying the filter nulls the runnable's QPointer, so run() returns its input before
        // it reads any settings.
        filter.reset();
        QVideoFrame frame(greyFrame(100));
        QCOMPARE(runnable->run(&frame, QVideoSurfaceFormat(frame.size(), frame.pixelFormat()), {}), frame);
    }
};

QTEST_MAIN(TestMotionFilter)
#include "tst_motionfilter.moc"
