/*
 * Drives a VideoInfoFilter in two ways. Tests of when facts are published push frames through the
 * runnables it creates and count its change signals; tests of what is published call updateFrame()
 * or updateSurfaceFormat() directly and read the resulting maps. The frames are small in-memory
 * images, except for one texture frame, so no camera or player is involved. The remaining tests
 * cover the lookup of enum names, the debug log and a runnable whose filter has been destroyed.
 */
#include "VideoInfoFilter.h"
#include "VideoTestFrames.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVideoSurfaceFormat>

#include <memory>

namespace {

// Wraps an image in a frame that has no native handle and is not mapped. The tests tell frames
// apart by size, not by pixels.
QVideoFrame imageFrame(const QSize &size = QSize(64, 48))
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage made from a size alone has uninitialised pixels, so they are given a defined value.
    image.fill(Qt::white);
    return QVideoFrame(image);
}

// Builds the format from the frame itself, so that size, pixel format and handle type always agree
// in the pair handed to run().
QVideoSurfaceFormat formatOf(const QVideoFrame &frame)
{
    return QVideoSurfaceFormat(frame.size(), frame.pixelFormat(), frame.handleType());
}

} // namespace

class TestVideoInfoFilter : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        VideoInfoFilter filter;
        QCOMPARE(filter.debug(), false);
        QCOMPARE(filter.firstFrameOnly(), true);
        QVERIFY(filter.frameInfo().isEmpty());
        QVERIFY(filter.surfaceFormatInfo().isEmpty());
        // The active flag comes from QAbstractVideoFilter, whose default is on; a new filter must
        // leave it so.
        QVERIFY(filter.isActive());
    }

    void publishing_data()
    {
        QTest::addColumn<bool>("firstFrameOnly");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("published");

        // The last column is the number of signals expected from one runnable, not from the whole
        // test.
        QTest::newRow("first frame only") << true << 3 << 1;
        QTest::newRow("every frame") << false << 3 << 3;
    }

    // Each runnable publishes its first frame; a new runnable publishes again.
    void publishing()
    {
        QFETCH(bool, firstFrameOnly);
        QFETCH(int, frames);
        QFETCH(int, published);

        VideoInfoFilter filter;
        filter.setFirstFrameOnly(firstFrameOnly);
        // Both spies live across the two runnables, so their counts add up: 1 then 2 with
        // firstFrameOnly, 3 then 6 without it.
        QSignalSpy frameInfo(&filter, &VideoInfoFilter::frameInfoChanged);
        QSignalSpy surfaceInfo(&filter, &VideoInfoFilter::surfaceFormatInfoChanged);
        for (int runnables = 1; runnables <= 2; ++runnables) {
            // The caller owns the runnable; it is destroyed at the end of each pass, before the
            // next one is created.
            std::unique_ptr<QVideoFilterRunnable> runnable(filter.createFilterRunnable());
            for (int i = 0; i < frames; ++i) {
                // Widths run 64, 65, 66 within a runnable, so the published width tells which
                // frame was reported last.
                QVideoFrame frame = imageFrame(QSize(64 + i, 48));
                // QVideoFrame equality compares the shared data and not the pixels, so this proves
                // that the very same frame comes back.
                QCOMPARE(runnable->run(&frame, formatOf(frame), {}), frame);
            }
            QCOMPARE(frameInfo.count(), runnables * published);
            QCOMPARE(surfaceInfo.count(), runnables * published);
        }
        // The second runnable starts at 64 again. With firstFrameOnly that frame is the last one
        // published; otherwise it is the third, 64 + 3 - 1 = 66.
        QCOMPARE(
            filter.frameInfo().value(QStringLiteral("width")).toInt(), firstFrameOnly ? 64 : 64 + frames - 1);
    }

    // Turning firstFrameOnly back on stops the publishing at once.
    void firstFrameOnlyAgain()
    {
        VideoInfoFilter filter;
        std::unique_ptr<QVideoFilterRunnable> runnable(filter.createFilterRunnable());
        QSignalSpy frameInfo(&filter, &VideoInfoFilter::frameInfoChanged);
        QVideoFrame frame = imageFrame();
        filter.setFirstFrameOnly(false);
        runnable->run(&frame, formatOf(frame), {});
        runnable->run(&frame, formatOf(frame), {});
        filter.setFirstFrameOnly(true);
        runnable->run(&frame, formatOf(frame), {});
        // The two frames run while the flag was off are published. The third is not, because this
        // runnable is already past its first frame when the flag returns.
        QCOMPARE(frameInfo.count(), 2);
    }

    // The seventeen facts of an unmapped frame made from an image, as Qt reports them.
    void frameInfo()
    {
        VideoInfoFilter filter;
        filter.updateFrame(imageFrame());
        // The map is compared as a whole, so an extra or missing key fails just like a wrong
        // value. The times of -1 are Qt's mark for a time that was not set, and the 0 bytes per
        // line and 0 planes follow from the frame not being mapped.
        const QVariantMap expected {
            { QStringLiteral("bytesPerLine"), 0 },
            { QStringLiteral("endTime"), qint64(-1) },
            { QStringLiteral("fieldType"), 0 },
            { QStringLiteral("fieldTypeString"), QStringLiteral("ProgressiveFrame") },
            { QStringLiteral("handle"), QVariant() },
            { QStringLiteral("handleType"), 0 },
            { QStringLiteral("handleTypeString"), QStringLiteral("NoHandle") },
            { QStringLiteral("height"), 48 },
            { QStringLiteral("isReadable"), false },
            { QStringLiteral("isWritable"), false },
            { QStringLiteral("metaData"), QVariantMap() },
            { QStringLiteral("pixelFormat"), 1 },
            { QStringLiteral("pixelFormatString"), QStringLiteral("Format_ARGB32") },
            { QStringLiteral("planeCount"), 0 },
            { QStringLiteral("size"), QSize(64, 48) },
            { QStringLiteral("startTime"), qint64(-1) },
            { QStringLiteral("width"), 64 },
        };
        QCOMPARE(filter.frameInfo(), expected);
    }

    // The frame's entries replace those of the last frame and keep any other key.
    void frameInfoUpdates()
    {
        VideoInfoFilter filter;
        QSignalSpy frameInfo(&filter, &VideoInfoFilter::frameInfoChanged);
        filter.updateFrame(imageFrame());
        // This frame differs from the first in handle, size and pixel format, and the setters
        // below change the times, field type and metadata, so a value left over from the first
        // frame would show.
        QVideoFrame texture = VideoTestFrames::handleFrame(
            QAbstractVideoBuffer::GLTextureHandle, 9u, QSize(8, 6), QVideoFrame::Format_BGR32);
        texture.setStartTime(1000);
        texture.setEndTime(2000);
        texture.setFieldType(QVideoFrame::TopField);
        texture.setMetaData(QStringLiteral("camera"), QStringLiteral("back"));
        filter.updateFrame(texture);
        QCOMPARE(frameInfo.count(), 2);
        const QVariantMap info = filter.frameInfo();
        // Still 17 entries after two frames: the second update overwrites the same keys and adds
        // none. The metadata stays nested under its single key, so "camera" does not raise the
        // count.
        QCOMPARE(info.size(), 17);
        QCOMPARE(info.value(QStringLiteral("handle")).toUInt(), 9u);
        QCOMPARE(
            info.value(QStringLiteral("handleTypeString")).toString(), QStringLiteral("GLTextureHandle"));
        QCOMPARE(info.value(QStringLiteral("pixelFormatString")).toString(), QStringLiteral("Format_BGR32"));
        QCOMPARE(info.value(QStringLiteral("startTime")).toLongLong(), 1000);
        QCOMPARE(info.value(QStringLiteral("endTime")).toLongLong(), 2000);
        QCOMPARE(info.value(QStringLiteral("fieldTypeString")).toString(), QStringLiteral("TopField"));
        QCOMPARE(info.value(QStringLiteral("metaData")).toMap(),
            QVariantMap({ { QStringLiteral("camera"), QStringLiteral("back") } }));
        QCOMPARE(info.value(QStringLiteral("size")).toSize(), QSize(8, 6));
    }

    // The format's property names plus "frameHeight", replacing the last map as a whole.
    void surfaceFormatInfo()
    {
        VideoInfoFilter filter;
        QVideoSurfaceFormat format(QSize(64, 48), QVideoFrame::Format_NV12);
        format.setScanLineDirection(QVideoSurfaceFormat::BottomToTop);
        format.setFrameRate(25);
        // A property Qt does not know is listed by propertyNames() too, so it has to reach the map
        // like the built-in ones.
        format.setProperty("custom", 7);
        filter.updateSurfaceFormat(format);
        // The repeated update must leave the same keys as a single one.
        filter.updateSurfaceFormat(format);
        QVariantMap info = filter.surfaceFormatInfo();
        QStringList names;
        for (const QByteArray &name : format.propertyNames())
            names << QString::fromLatin1(name);
        names << QStringLiteral("frameHeight");
        // QVariantMap returns its keys in sorted order, so the expected names need the same order
        // to compare equal.
        names.sort();
        QCOMPARE(info.keys(), names);
        QCOMPARE(info.value(QStringLiteral("frameHeight")).toInt(), 48);
        QCOMPARE(info.value(QStringLiteral("frameRate")).toDouble(), 25.0);
        QCOMPARE(info.value(QStringLiteral("custom")).toInt(), 7);
        QCOMPARE(info.value(QStringLiteral("scanLineDirection")).value<QVideoSurfaceFormat::Direction>(),
            QVideoSurfaceFormat::BottomToTop);

        filter.updateSurfaceFormat(QVideoSurfaceFormat(QSize(2, 2), QVideoFrame::Format_ARGB32));
        info = filter.surfaceFormatInfo();
        QVERIFY(!info.contains(QStringLiteral("custom")));
        // Without the custom property Qt lists 11 names for a format; "frameHeight" makes 12.
        QCOMPARE(info.size(), 12);
    }

    // The rows sit at the edges of each table: 32 is the last pixel format with a name and 33 the
    // first without. The fallbacks differ: an unlisted field type reads as "ProgressiveFrame",
    // while unlisted pixel formats and handle types get a text of their own.
    void names_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");

        QTest::newRow("pixel format 0") << "pixel" << 0 << QStringLiteral("Format_Invalid");
        QTest::newRow("pixel format 18") << "pixel" << 18 << QStringLiteral("Format_YUV420P");
        QTest::newRow("pixel format 32") << "pixel" << 32 << QStringLiteral("Format_AdobeDng");
        QTest::newRow("pixel format 33") << "pixel" << 33 << QStringLiteral("Unknown PixelFormat");
        QTest::newRow("user pixel format") << "pixel" << 1000 << QStringLiteral("Unknown PixelFormat");
        QTest::newRow("field 0") << "field" << 0 << QStringLiteral("ProgressiveFrame");
        QTest::newRow("field 2") << "field" << 2 << QStringLiteral("BottomField");
        QTest::newRow("field 3") << "field" << 3 << QStringLiteral("InterlacedFrame");
        QTest::newRow("field 9") << "field" << 9 << QStringLiteral("ProgressiveFrame");
        QTest::newRow("handle 4") << "handle" << 4 << QStringLiteral("QPixmapHandle");
        QTest::newRow("EGL image handle") << "handle" << 5 << QStringLiteral("Uknown HandleType");
        QTest::newRow("user handle") << "handle" << 1000 << QStringLiteral("Uknown HandleType");
    }

    void names()
    {
        QFETCH(QString, table);
        QFETCH(int, value);
        QFETCH(QString, name);
        // Any table name other than "pixel" and "field" ends up in the handle branch. Each
        // QCOMPARE expands to a single statement, which is why the branches work without braces.
        if (table == QLatin1String("pixel"))
            QCOMPARE(VideoInfoFilter::pixelFormatString(value), name);
        else if (table == QLatin1String("field"))
            QCOMPARE(VideoInfoFilter::fieldTypeString(value), name);
        else
            QCOMPARE(VideoInfoFilter::handleTypeString(value), name);
    }

    // debug logs every frame that reaches the runnable, published or not.
    void debugLogsEveryFrame()
    {
        VideoInfoFilter filter;
        filter.setDebug(true);
        std::unique_ptr<QVideoFilterRunnable> runnable(filter.createFilterRunnable());
        // The pattern is anchored at both ends and covers the function signature followed by the
        // pixel format name. The optional spaces before * and & allow for compilers that print
        // signatures differently.
        const QRegularExpression line(
            QStringLiteral("^virtual QVideoFrame VideoInfoFilterRunnable::run\\(QVideoFrame ?\\*, const "
                           "QVideoSurfaceFormat ?&, "
                           "QVideoFilterRunnable::RunFlags\\) Format_ARGB32$"));
        // Expected messages must be announced before they are logged, and each call accounts for
        // one message. The filter keeps its default firstFrameOnly, so three expectations for one
        // published frame show that logging does not depend on publishing; a message that never
        // comes fails the test.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtDebugMsg, line);
        QVideoFrame frame = imageFrame();
        for (int i = 0; i < 3; ++i)
            runnable->run(&frame, formatOf(frame), {});
    }

    // Qt Multimedia may keep a runnable after its filter is gone: frames then pass as they came.
    void runnableOutlivesFilter()
    {
        // Held by pointer so that the filter can be destroyed at a chosen point while its runnable
        // lives on.
        auto filter = std::make_unique<VideoInfoFilter>();
        std::unique_ptr<QVideoFilterRunnable> runnable(filter->createFilterRunnable());
        filter.reset();
        QVideoFrame frame = imageFrame();
        // The runnable must notice that its filter is gone and hand back the same frame without
        // touching it.
        QCOMPARE(runnable->run(&frame, formatOf(frame), {}), frame);
    }
};

QTEST_MAIN(TestVideoInfoFilter)
#include "tst_videoinfofilter.moc"
