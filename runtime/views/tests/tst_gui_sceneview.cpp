#include "CameraImpl.h"
#include "LineOfSightImpl.h"
#include "PointImpl.h"
#include "QmlCamera.h"
#include "QmlLocationDisplay.h"
#include "QmlPoint.h"
#include "QmlScene.h"
#include "QmlSceneView.h"
#include "SpatialReferenceImpl.h"
#include "TestQml.h"

#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

bool sceneNearColour(QRgb colour, QRgb wanted, int tolerance = 40)
{
    return qAbs(qRed(colour) - qRed(wanted)) < tolerance && qAbs(qGreen(colour) - qGreen(wanted)) < tolerance
        && qAbs(qBlue(colour) - qBlue(wanted)) < tolerance;
}

std::unique_ptr<QmlPoint> scenePoint(double lon, double lat, double z = 0.0)
{
    return std::make_unique<QmlPoint>(
        std::make_shared<QGVImpl::PointImpl>(lon, lat, z, QGVImpl::SpatialReferenceImpl::wgs84()), nullptr);
}

} // namespace

// A scene view drawn in a real window: the globe, the sky, a marker and a line of sight where the camera puts
// them, the sun's light, and screen points that lead back to their places.
class tst_GuiSceneView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void globeMarkerAndLineOfSight();
    void atmosphereAndSunLight();
    void surfaceHeightsDrawn();

private:
    // The window's pixel at a place, once the view has drawn.
    QRgb pixelAt(double lon, double lat, double z = 0.0);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QmlSceneView *m_view = nullptr;
};

void tst_GuiSceneView::initTestCase()
{
    QGVImpl::LineOfSightImpl::setLineWidth(6.0f);
    m_engine = TestQml::newEngine();
    QString errors;
    m_window.reset(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
        "Window { width: 400; height: 300; visible: true; property alias view: view\n"
        "SceneView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
        "  atmosphereEffect: Enums.AtmosphereEffectNone\n"
        "  GraphicsOverlay { Graphic { geometry: Point { x: 10; y: 20; spatialReference: SpatialReference "
        "{ wkid: 4326 } }\n"
        "    symbol: SimpleMarkerSymbol { color: 'red'; size: 20; style: Enums.SimpleMarkerSymbolStyleCircle "
        "} } }\n"
        "  AnalysisOverlay { LocationLineOfSight {\n"
        "    observerLocation: Point { x: -8; y: 28; spatialReference: SpatialReference { wkid: 4326 } }\n"
        "    targetLocation: Point { x: -8; y: 12; spatialReference: SpatialReference { wkid: 4326 } } } }\n"
        "  Component.onCompleted: setViewpointCameraAndWait(cameraAbove)\n"
        "  property Camera cameraAbove: Camera { heading: 0; pitch: 0; roll: 0\n"
        "    location: Point { x: 10; y: 20; z: 20000000; spatialReference: SpatialReference { wkid: 4326 } "
        "} } } }",
        &errors)));
    QVERIFY2(m_window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_view = qobject_cast<QmlSceneView *>(m_window->property("view").value<QObject *>());
    QVERIFY(m_view);
}

void tst_GuiSceneView::cleanupTestCase()
{
    m_window.reset();
    QGVImpl::LineOfSightImpl::setLineWidth(1.0f);
}

QRgb tst_GuiSceneView::pixelAt(double lon, double lat, double z)
{
    const auto place = scenePoint(lon, lat, z);
    std::unique_ptr<QmlLocationToScreenResult> result(m_view->locationToScreen(place.get()));
    if (!result || result->visibility() != QmlEnums::SceneLocationVisibility::SceneLocationVisibilityVisible)
        return 0;
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const QImage grab = m_window->grabWindow();
    return grab.pixel(int(result->screenPoint().x() * ratio), int(result->screenPoint().y() * ratio));
}

void tst_GuiSceneView::globeMarkerAndLineOfSight()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_view->drawStatus(), QmlEnums::DrawStatus::DrawStatusCompleted, 10000);
    // The marker at the centre, the globe's ground beside it, space in the corners.
    QVERIFY(sceneNearColour(pixelAt(10, 20), qRgb(255, 0, 0)));
    QVERIFY(sceneNearColour(pixelAt(4, 26), qRgb(122, 150, 104)));
    QVERIFY(sceneNearColour(pixelAt(-8, 22), qRgb(0, 255, 0)));
    const QImage grab = m_window->grabWindow();
    QVERIFY(sceneNearColour(grab.pixel(3, 3), qRgb(0, 0, 0), 10));
    QVERIFY(sceneNearColour(grab.pixel(grab.width() - 3, grab.height() - 3), qRgb(0, 0, 0), 10));

    // The red pixels' centre leads back to the marker's place.
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            if (sceneNearColour(grab.pixel(x, y), qRgb(255, 0, 0), 30)) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    QVERIFY(count > 100);
    std::unique_ptr<QmlPoint> found(m_view->screenToBaseSurface(sumX / count / ratio, sumY / count / ratio));
    QVERIFY(found);
    QVERIFY2(qAbs(found->x() - 10) < 0.6 && qAbs(found->y() - 20) < 0.6,
        qPrintable(QStringLiteral("%1 %2").arg(found->x()).arg(found->y())));
}

void tst_GuiSceneView::atmosphereAndSunLight()
{
    // Just beyond the globe's rim: black without an atmosphere, blue with one.
    std::unique_ptr<QmlPoint> centre(m_view->screenToBaseSurface(200, 150));
    QVERIFY(centre);
    int rim = 150;
    while (rim > 0) {
        std::unique_ptr<QmlPoint> ground(m_view->screenToBaseSurface(200, rim - 1));
        if (!ground)
            break;
        --rim;
    }
    QVERIFY(rim > 10);
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const QPoint sky(int(200 * ratio), int((rim - 6) * ratio));
    QVERIFY(sceneNearColour(m_window->grabWindow().pixel(sky), qRgb(0, 0, 0), 10));
    m_view->setAtmosphereEffect(QmlEnums::AtmosphereEffect::AtmosphereEffectHorizonOnly);
    const QRgb glow = m_window->grabWindow().pixel(sky);
    QVERIFY2(qBlue(glow) > qRed(glow) + 20, qPrintable(QString::number(glow, 16)));

    // Lit by the sun at noon over Greenwich, dark at midnight there.
    m_view->setSunLighting(QmlEnums::LightingMode::LightingModeLight);
    m_view->setSunTime(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC));
    const QRgb day = pixelAt(4, 26);
    m_view->setSunTime(QDateTime(QDate(2024, 3, 20), QTime(0, 0), Qt::UTC));
    const QRgb night = pixelAt(4, 26);
    QVERIFY2(qGray(day) > qGray(night) + 40,
        qPrintable(QStringLiteral("%1 %2").arg(qGray(day)).arg(qGray(night))));
    m_view->setSunLighting(QmlEnums::LightingMode::LightingModeNoLight);
    QVERIFY(sceneNearColour(pixelAt(4, 26), qRgb(122, 150, 104)));
}

void tst_GuiSceneView::surfaceHeightsDrawn()
{
    // A plateau 1000 m high over 10.00 to 10.04 E, 45.00 to 45.04 N, seen from 20 km straight above.
    QTemporaryDir dir;
    QFile grid(dir.filePath(QStringLiteral("plateau.asc")));
    QVERIFY(grid.open(QIODevice::WriteOnly));
    grid.write("ncols 4\nnrows 4\nxllcorner 10\nyllcorner 45\ncellsize 0.01\nNODATA_value -9999\n"
               "1000 1000 1000 1000\n1000 1000 1000 1000\n1000 1000 1000 1000\n1000 1000 1000 1000\n");
    grid.close();
    QFile prj(dir.filePath(QStringLiteral("plateau.prj")));
    QVERIFY(prj.open(QIODevice::WriteOnly));
    prj.write("GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
              "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]");
    prj.close();
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "Window { width: 400; height: 300; visible: true; property alias view: view\n"
                       "SceneView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
                       "  Scene { Surface { RasterElevationSource { fileUrls: ['%1'] } } } } }")
            .arg(QUrl::fromLocalFile(grid.fileName()).toString())
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<QmlSceneView *>(window->property("view").value<QObject *>());
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
    QmlCamera above(std::make_shared<QGVImpl::CameraImpl>(
                        scenePoint(10.02, 45.02, 20000)->rtPointImplSP(), 0.0, 0.0, 0.0),
        nullptr);
    view->setViewpointCameraAndWait(&above);
    const qreal ratio = window->effectiveDevicePixelRatio();
    auto shown = [&](double lon, double lat, double z) {
        const auto place = scenePoint(lon, lat, z);
        std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(place.get()));
        return result ? result->screenPoint() * ratio : QPointF(-1, -1);
    };
    // The plateau's top in the colour of its height, the plain ground beside it in the earth's.
    const QPointF top = shown(10.02, 45.02, 1000);
    const QPointF beside = shown(10.10, 45.02, 0);
    QVERIFY(QRectF(0, 0, window->width() * ratio, window->height() * ratio).contains(beside));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage grab = window->grabWindow();
            return sceneNearColour(grab.pixel(top.toPoint()), qRgb(137, 135, 95), 6)
                && sceneNearColour(grab.pixel(beside.toPoint()), qRgb(122, 150, 104), 6);
        },
        10000));
}

QTEST_MAIN(tst_GuiSceneView)
#include "tst_gui_sceneview.moc"
