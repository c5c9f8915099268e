#include "BarcodeFilter.h"
#include "BarcodeFilterRunnable.h"
#include "BarcodeImages.h"
#include "GLTestTextures.h"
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

QImage codeFrame(const QByteArray &text)
{
    return BarcodeImages::centred(BarcodeImages::qrencode(text, 5, 2), QSize(640, 480));
}

// Once a module's plugin is loaded, the qmldir in its resources is visible to later engines and, searched
// first, would hide the on-disk module whose plugin can be loaded: search the resources last.
void searchResourceImportsLast(QQmlEngine *engine)
{
    const QString resourceImports = QStringLiteral("qrc:/qt-project.org/imports");
    QStringList paths = engine->importPathList();
    if (paths.removeAll(resourceImports) > 0) {
        paths.append(resourceImports);
        engine->setImportPathList(paths);
    }
}

QVideoFrame textureFrame(GLuint texture, const QSize &size)
{
    return VideoTestFrames::handleFrame(QAbstractVideoBuffer::GLTextureHandle, texture, size);
}

} // namespace

class TestGuiBarcodeFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<BarcodeDecoder::BarcodeType>("BarcodeDecoder::BarcodeType"); }

    // A texture frame is read back upright; the framebuffer bound before is bound again, and no
    // framebuffer object is left behind however many frames come.
    void textureReadBack()
    {
        GLTestContext gl;
        QVERIFY(gl.isCurrent());
        BarcodeFilter filter;
        filter.setInfo({ { QStringLiteral("threshold"), 1 } });
        std::unique_ptr<BarcodeFilterRunnable> runnable(
            static_cast<BarcodeFilterRunnable *>(filter.createFilterRunnable()));
        qint64 now = 1700000000000;
        runnable->setClock([&now] { return now; });
        QSignalSpy decoded(&filter, &BarcodeFilter::decoded);

        const GLuint own = gl.framebuffer(QSize(16, 16));
        QCOMPARE(gl.framebufferCount(), 1);
        QVideoFrame frame = textureFrame(gl.texture(codeFrame("TEXTURE")), QSize(640, 480));
        const QVideoSurfaceFormat format(frame.size(), frame.pixelFormat(), frame.handleType());
        QCOMPARE(runnable->run(&frame, format, {}), frame);
        QCOMPARE(decoded.count(), 1);
        QCOMPARE(decoded.first().at(0).toString(), QStringLiteral("TEXTURE"));
        QCOMPARE(
            filter.info().value(QStringLiteral("scanMode")).toString(), QStringLiteral("GLTextureHandle"));
        QCOMPARE(filter.info().value(QStringLiteral("flip")).toInt(), 0);
        QCOMPARE(filter.info().value(QStringLiteral("imagePixelFormat")).toString(),
            QStringLiteral("Format_ARGB32"));
        QCOMPARE(gl.boundFramebuffer(), GLint(own));

        for (int i = 0; i < 300; ++i, now += 1000)
            runnable->run(&frame, format, {});
        QCOMPARE(gl.framebufferCount(), 1);
        QCOMPARE(gl.boundFramebuffer(), GLint(own));
        gl.gl()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        runnable->run(&frame, format, {});
        QCOMPARE(gl.boundFramebuffer(), 0);
    }

    // An overlay on a texture frame comes back as an ARGB32 frame with its colours in place.
    void textureOverlay()
    {
        GLTestContext gl;
        QVERIFY(gl.isCurrent());
        BarcodeFilter filter;
        filter.setInfo({ { QStringLiteral("showClipRect"), true } });
        std::unique_ptr<QVideoFilterRunnable> runnable(filter.createFilterRunnable());
        QImage red(64, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVideoFrame frame = textureFrame(gl.texture(red), red.size());
        const QVideoFrame output
            = runnable->run(&frame, QVideoSurfaceFormat(frame.size(), frame.pixelFormat()), {});
        QCOMPARE(output.pixelFormat(), QVideoFrame::Format_ARGB32);
        const QImage shown = output.image();
        QCOMPARE(shown.pixel(32, 24), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(0, 0), qRgb(42, 42, 42));
    }

    void videoOutput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scanMode");

        QTest::newRow("mapped ARGB32")
            << QStringLiteral("argb32") << QStringLiteral("qt_imageFromVideoFrame");
        QTest::newRow("mapped YUV420P")
            << QStringLiteral("yuv420p") << QStringLiteral("qt_imageFromVideoFrame");
    }

    // A real VideoOutput runs the filter for the frames its source presents, as a camera's. Texture
    // frames are left to the tests above: Qt Multimedia 5.15.8's VideoOutput itself crashes drawing
    // one (its texture video node locks through an uninitialised pointer, filters or not).
    void videoOutput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, scanMode);

        const QImage code = codeFrame(kind.toUtf8());
        QVideoFrame frame;
        if (kind == QLatin1String("yuv420p"))
            frame = VideoTestFrames::yuvFrame(code, QVideoFrame::Format_YUV420P);
        else
            frame = QVideoFrame(code);

        FrameSource source;
        QQuickView view;
        searchResourceImportsLast(view.engine());
        view.rootContext()->setContextProperty(QStringLiteral("frameSource"), &source);
        view.setSource(QUrl::fromLocalFile(TestPaths::testData() + QStringLiteral("/videooutput.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(source.videoSurface());
        // The module's own copy of the filter class lives in the plugin: reach it by its properties.
        QObject *filter = view.rootObject()->findChild<QObject *>(QStringLiteral("filter"));
        QVERIFY(filter);

        // The scene records decoded() as it reaches the GUI thread, queued from the render thread.
        QVERIFY(source.present(frame));
        QTRY_COMPARE_WITH_TIMEOUT(view.rootObject()->property("barcodes").toStringList(),
            QStringList { kind + QStringLiteral(" 12 QR_CODE 4") }, 10000);
        const QVariantMap info = filter->property("info").toMap();
        QCOMPARE(info.value(QStringLiteral("scanMode")).toString(), scanMode);
        QCOMPARE(info.value(QStringLiteral("handleType")).toInt(), int(frame.handleType()));
        view.setSource(QUrl());
    }

    void cleanupTestCase() { m_view.reset(); }

private:
    std::unique_ptr<QQuickView> m_view;
};

QTEST_MAIN(TestGuiBarcodeFilter)
#include "tst_gui_barcodefilter.moc"
