#include "GLTestTextures.h"
#include "MotionFilter.h"
#include "MotionFilterRunnable.h"
#include "TestPaths.h"
#include "VideoTestFrames.h"

#include <QAbstractVideoSurface>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QVideoSurfaceFormat>

#include <memory>

// Feeds frames to a VideoOutput the way a camera does: through the surface it hands over.
class FrameSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QAbstractVideoSurface *videoSurface READ videoSurface WRITE setVideoSurface)

public:
    QAbstractVideoSurface *videoSurface() const { return m_surface; }
    void setVideoSurface(QAbstractVideoSurface *surface) { m_surface = surface; }

    bool present(const QVideoFrame &frame)
    {
        if (!m_surface)
            return false;
        const QVideoSurfaceFormat format(frame.size(), frame.pixelFormat(), frame.handleType());
        if (!m_surface->isActive() || m_surface->surfaceFormat() != format) {
            m_surface->stop();
            if (!m_surface->start(format))
                return false;
        }
        return m_surface->present(frame);
    }

private:
    QPointer<QAbstractVideoSurface> m_surface;
};

namespace {

QImage greyImage(int level, const QSize &size = QSize(64, 48))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(level, level, level));
    return image;
}

} // namespace

class TestGuiVideoFilters : public QObject
{
    Q_OBJECT

private slots:
    // A texture frame is sampled through a read-back; the framebuffer bound before is bound again and
    // none is left behind.
    void textureReadBack()
    {
        GLTestContext gl;
        QVERIFY(gl.isCurrent());
        MotionFilter filter;
        filter.setInterval(0);
        std::unique_ptr<MotionFilterRunnable> runnable(
            static_cast<MotionFilterRunnable *>(filter.createFilterRunnable()));
        QSignalSpy triggered(&filter, &MotionFilter::triggered);
        const GLuint own = gl.framebuffer(QSize(16, 16));
        QVideoFrame dark = VideoTestFrames::handleFrame(
            QAbstractVideoBuffer::GLTextureHandle, gl.texture(greyImage(20)), QSize(64, 48));
        QVideoFrame light = VideoTestFrames::handleFrame(
            QAbstractVideoBuffer::GLTextureHandle, gl.texture(greyImage(220)), QSize(64, 48));
        const QVideoSurfaceFormat format(
            QSize(64, 48), QVideoFrame::Format_ARGB32, QAbstractVideoBuffer::GLTextureHandle);

        QCOMPARE(runnable->analyze(light, 1, 1), QVariantList { 220.0 });
        QCOMPARE(runnable->run(&dark, format, {}), dark);
        QCOMPARE(runnable->run(&dark, format, {}), dark);
        QCOMPARE(triggered.count(), 0);
        runnable->run(&light, format, {});
        QCOMPARE(triggered.count(), 1);
        QVERIFY(!filter.info().contains(QStringLiteral("imagePixelFormat")));
        QCOMPARE(gl.boundFramebuffer(), GLint(own));

        for (int i = 0; i < 300; ++i)
            runnable->run(i % 2 ? &light : &dark, format, {});
        QCOMPARE(triggered.count(), 301);
        QCOMPARE(gl.framebufferCount(), 1);
        QCOMPARE(gl.boundFramebuffer(), GLint(own));
    }

    // A real VideoOutput runs both filters for the frames its source presents, as a camera's. Texture
    // frames are left to the test above: Qt Multimedia 5.15.8's VideoOutput itself crashes drawing one
    // (its texture video node locks through an uninitialised pointer, filters or not).
    void videoOutput()
    {
        const QVideoFrame dark(greyImage(30));
        const QVideoFrame light(greyImage(230));

        FrameSource source;
        QQuickView view;
        // Once a module's plugin is loaded, the qmldir in its resources would hide the on-disk module
        // whose plugin can be loaded: search the resources last.
        QStringList paths = view.engine()->importPathList();
        if (paths.removeAll(QStringLiteral("qrc:/qt-project.org/imports")) > 0) {
            paths.append(QStringLiteral("qrc:/qt-project.org/imports"));
            view.engine()->setImportPathList(paths);
        }
        view.rootContext()->setContextProperty(QStringLiteral("frameSource"), &source);
        view.setSource(QUrl::fromLocalFile(TestPaths::testData() + QStringLiteral("/videooutput.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(source.videoSurface());
        // The module's own copies of the filter classes live in the plugin: reach them by their properties.
        QObject *info = view.rootObject()->findChild<QObject *>(QStringLiteral("info"));
        QVERIFY(info);

        // The scene counts the signals as they reach the GUI thread, queued from the render thread.
        QVERIFY(source.present(dark));
        QTRY_COMPARE_WITH_TIMEOUT(view.rootObject()->property("frameInfoCount").toInt(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            view.rootObject()->property("motionInfo").toMap().contains(QStringLiteral("frame")), 10000);
        const QVariantMap frameInfo = info->property("frameInfo").toMap();
        QCOMPARE(frameInfo.value(QStringLiteral("handleTypeString")).toString(), QStringLiteral("NoHandle"));
        QCOMPARE(frameInfo.value(QStringLiteral("size")).toSize(), QSize(64, 48));
        QCOMPARE(
            info->property("surfaceFormatInfo").toMap().value(QStringLiteral("frameHeight")).toInt(), 48);

        // Frames keep coming, alternating, until the motion filter reports a change.
        int presented = 0;
        QTRY_VERIFY_WITH_TIMEOUT((source.present(++presented % 2 ? light : dark),
                                     view.rootObject()->property("triggers").toInt() > 0),
            10000);
        QCOMPARE(view.rootObject()->property("frameInfoCount").toInt(), 1);
    }
};

QTEST_MAIN(TestGuiVideoFilters)
#include "tst_gui_videofilters.moc"
