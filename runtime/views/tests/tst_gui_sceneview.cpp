/*
 * Builds QML windows that hold a scene view, points a camera at a known place and judges the
 * drawing mostly by reading back single pixels. A test works out the expected picture from
 * geometry, turns a longitude, latitude and height into a screen point through locationToScreen,
 * scales it by the device pixel ratio and looks up the colour in a grabbed frame. Loading and
 * drawing go on in the event loop, so tests usually wait for one telling colour or status before
 * taking further probes. Two tests share the window made in initTestCase; the others build their
 * own from the shared engine.
 */
#include "CameraImpl.h"
#include "LineOfSightImpl.h"
#include "MbTilesFixture.h"
#include "PointImpl.h"
#include "QmlCamera.h"
#include "QmlIdentifyGraphicsOverlayResult.h"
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

#include <functional>
#include <memory>

namespace {

// An MBTiles file of one solid tile at zoom, row, column (rows from the top); empty on success.
QString sceneSolidTiles(const QString &path, int zoom, int row, int column, QRgb colour)
{
    // Minimum and maximum zoom are the same, so the file offers a single level. With zoom 1, row
    // 0, column 1 the other three tiles of that level are absent.
    return MbTilesFixture::write(path,
        { { QStringLiteral("name"), QStringLiteral("solid") },
            { QStringLiteral("format"), QStringLiteral("png") },
            { QStringLiteral("minzoom"), QString::number(zoom) },
            { QStringLiteral("maxzoom"), QString::number(zoom) } },
        { { zoom, row, column, MbTilesFixture::solidPng(colour, 256) } });
}

// An ASCII grid of a plateau 1000 m high over 10.00 to 10.04 E, 45.00 to 45.04 N, in WGS 84; its path.
QString scenePlateau(const QTemporaryDir &dir)
{
    // The two files share a base name because readers of ASCII grids look for the coordinate
    // system in the .prj beside the .asc.
    QFile grid(dir.filePath(QStringLiteral("plateau.asc")));
    QFile prj(dir.filePath(QStringLiteral("plateau.prj")));
    // An empty path reports failure to the caller, since QVERIFY cannot be used in a function that
    // returns a value.
    if (!grid.open(QIODevice::WriteOnly) || !prj.open(QIODevice::WriteOnly))
        return QString();
    // Four cells of 0.01 degrees from the lower left corner at 10 E, 45 N make the square of 0.04
    // degrees.
    grid.write("ncols 4\nnrows 4\nxllcorner 10\nyllcorner 45\ncellsize 0.01\nNODATA_value -9999\n"
               "1000 1000 1000 1000\n1000 1000 1000 1000\n1000 1000 1000 1000\n1000 1000 1000 1000\n");
    prj.write("GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
              "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]");
    // Both files close when they go out of scope here, which flushes them before the path reaches
    // a view. They last only as long as the caller's QTemporaryDir, so that must outlive the
    // window reading them.
    return grid.fileName();
}

// Compares channel by channel with a strict limit and ignores alpha. The tolerance decides what
// can be told apart: plain ground (122, 150, 104) and plateau (137, 135, 95) differ by 15, 15 and
// 9, so they match at the default 40 but not at 6 or 12.
bool sceneNearColour(QRgb colour, QRgb wanted, int tolerance = 40)
{
    return qAbs(qRed(colour) - qRed(wanted)) < tolerance && qAbs(qGreen(colour) - qGreen(wanted)) < tolerance
        && qAbs(qBlue(colour) - qBlue(wanted)) < tolerance;
}

// The point gets no QObject parent, so the returned unique_ptr is what deletes it.
std::unique_ptr<QmlPoint> scenePoint(double lon, double lat, double z = 0.0)
{
    return std::make_unique<QmlPoint>(
        std::make_shared<QGVImpl::PointImpl>(lon, lat, z, QGVImpl::SpatialReferenceImpl::wgs84()), nullptr);
}

// The window's scene view ("view") once its scene has loaded, seen from a camera at the place with the
// pitch; null if it does not load.
QmlSceneView *sceneViewLoaded(QQuickWindow &window, double lon, double lat, double z, double pitch)
{
    // Relies on the window's QML declaring a property named "view". The view stays owned by the
    // window, so the returned pointer must not be used after the window is gone.
    auto *view = qobject_cast<QmlSceneView *>(window.property("view").value<QObject *>());
    if (!view
        || !QTest::qWaitFor(
            [&] { return view->scene()->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded; }, 20000))
        return nullptr;
    // Heading and roll stay 0, which keeps north at the top of a view from above. Pitch 0 looks
    // straight down, 90 looks level.
    QmlCamera camera(
        std::make_shared<QGVImpl::CameraImpl>(scenePoint(lon, lat, z)->rtPointImplSP(), 0.0, pitch, 0.0),
        nullptr);
    view->setViewpointCameraAndWait(&camera);
    return view;
}

// The device pixel that shows a place, or (-1, -1).
QPointF scenePixel(QmlSceneView &view, const QQuickWindow &window, double lon, double lat, double z)
{
    const auto place = scenePoint(lon, lat, z);
    // Visibility is not asked for here, unlike in pixelAt: a place behind a hill still gives the
    // pixel where it would appear, and groundHidesTheSolidBehindIt needs that to see what covers
    // it.
    std::unique_ptr<QmlLocationToScreenResult> result(view.locationToScreen(place.get()));
    // Screen points count in device-independent pixels, grabbed images in device pixels: at a
    // ratio of 2, (100, 50) becomes (200, 100).
    return result ? result->screenPoint() * window.effectiveDevicePixelRatio() : QPointF(-1, -1);
}

} // namespace

// A scene view drawn in a real window: the globe, the sky, a marker and a line of sight where the camera puts
// them, the sun's light, and screen points that lead back to their places.
class tst_GuiSceneView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the test slots in the order declared here; a slot ending in _data fills the
    // table for the slot it is named after.
    void initTestCase();
    void cleanupTestCase();
    void globeMarkerAndLineOfSight();
    void atmosphereAndSunLight();
    void surfaceHeightsDrawn();
    void sceneSymbolShapes_data();
    void sceneSymbolShapes();
    void sceneSymbolAnchors_data();
    void sceneSymbolAnchors();
    void modelDrawnAsItsBox();
    void distanceRangesPickTheSymbol();
    void identifyMeetsTheDrawnSymbol_data();
    void identifyMeetsTheDrawnSymbol();
    void layersDrapedOverTheGlobe();
    void groundHidesTheSolidBehindIt();
    void solidsCastShadows();

private:
    // A window whose scene view looks north, level, from 1.66 km south of the point 1000 m above 30 E 0 N,
    // where one graphic shows the symbol.
    std::unique_ptr<QQuickWindow> symbolWindow(const QString &symbol);
    // The pixel at metres east of and above that point.
    static QRgb symbolPixel(QQuickWindow &window, double east, double up);

    // The window's pixel at a place, once the view has drawn.
    QRgb pixelAt(double lon, double lat, double z = 0.0);

    // Declared before the window so that it is destroyed after it, as QML objects must not outlive
    // their engine.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Borrowed from the object tree of m_window; it dangles once cleanupTestCase has reset the
    // window.
    QmlSceneView *m_view = nullptr;
};

// Sets the camera 20,000 km above 10 E, 20 N looking straight down, so the marker at that place
// falls in the middle of the window and the globe's disc has space around it.
void tst_GuiSceneView::initTestCase()
{
    // The width is static state, not a property of one line, so cleanupTestCase sets it to 1
    // again. A broad line gives the single-pixel probe in globeMarkerAndLineOfSight something to
    // land on.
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
    // The window goes while its engine still exists.
    m_window.reset();
    QGVImpl::LineOfSightImpl::setLineWidth(1.0f);
}

QRgb tst_GuiSceneView::pixelAt(double lon, double lat, double z)
{
    const auto place = scenePoint(lon, lat, z);
    std::unique_ptr<QmlLocationToScreenResult> result(m_view->locationToScreen(place.get()));
    // Only a place in plain view counts. One that is hidden or off screen gives 0, which cannot
    // pass for the ground, marker or line colours the tests look for.
    if (!result || result->visibility() != QmlEnums::SceneLocationVisibility::SceneLocationVisibilityVisible)
        return 0;
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Grabbing renders a frame with the view's present properties, which is why
    // atmosphereAndSunLight can move the sun and probe at once.
    const QImage grab = m_window->grabWindow();
    return grab.pixel(int(result->screenPoint().x() * ratio), int(result->screenPoint().y() * ratio));
}

void tst_GuiSceneView::globeMarkerAndLineOfSight()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_view->drawStatus(), QmlEnums::DrawStatus::DrawStatusCompleted, 10000);
    // The marker at the centre, the globe's ground beside it, space in the corners.
    QVERIFY(sceneNearColour(pixelAt(10, 20), qRgb(255, 0, 0)));
    // Six degrees west and north of the marker, clear of its symbol but still well inside the
    // globe's disc.
    QVERIFY(sceneNearColour(pixelAt(4, 26), qRgb(122, 150, 104)));
    // On the meridian of 8 W, between the observer at 28 N and the target at 12 N.
    QVERIFY(sceneNearColour(pixelAt(-8, 22), qRgb(0, 255, 0)));
    const QImage grab = m_window->grabWindow();
    QVERIFY(sceneNearColour(grab.pixel(3, 3), qRgb(0, 0, 0), 10));
    QVERIFY(sceneNearColour(grab.pixel(grab.width() - 3, grab.height() - 3), qRgb(0, 0, 0), 10));

    // The red pixels' centre leads back to the marker's place.
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Averages the centres of the red pixels, hence the half added to both coordinates; without it
    // the mean would lie half a pixel too far up and left.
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
    // Shows that the marker was found and keeps the division below from meeting zero. A filled
    // circle 20 pixels across covers about 314.
    QVERIFY(count > 100);
    // The mean is in device pixels while the view takes its own units, so the ratio is divided out
    // again.
    std::unique_ptr<QmlPoint> found(m_view->screenToBaseSurface(sumX / count / ratio, sumY / count / ratio));
    QVERIFY(found);
    QVERIFY2(qAbs(found->x() - 10) < 0.6 && qAbs(found->y() - 20) < 0.6,
        qPrintable(QStringLiteral("%1 %2").arg(found->x()).arg(found->y())));
}

// Finds the globe's rim by asking the view for ground, so the test does not depend on a fixed
// pixel row. Lighting is switched off again at the end, but the atmosphere stays on: a later test
// using m_view would start from that state.
void tst_GuiSceneView::atmosphereAndSunLight()
{
    // Just beyond the globe's rim: black without an atmosphere, blue with one.
    std::unique_ptr<QmlPoint> centre(m_view->screenToBaseSurface(200, 150));
    QVERIFY(centre);
    // Climbs from the middle row of the 300 pixel high window while the row above still meets
    // ground. If row 40 is the last to do so, rim ends at 40 and the sky is probed at row 34.
    int rim = 150;
    while (rim > 0) {
        std::unique_ptr<QmlPoint> ground(m_view->screenToBaseSurface(200, rim - 1));
        if (!ground)
            break;
        --rim;
    }
    // A rim of 11 or more keeps the probe six rows higher inside the image.
    QVERIFY(rim > 10);
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const QPoint sky(int(200 * ratio), int((rim - 6) * ratio));
    QVERIFY(sceneNearColour(m_window->grabWindow().pixel(sky), qRgb(0, 0, 0), 10));
    m_view->setAtmosphereEffect(QmlEnums::AtmosphereEffect::AtmosphereEffectHorizonOnly);
    const QRgb glow = m_window->grabWindow().pixel(sky);
    QVERIFY2(qBlue(glow) > qRed(glow) + 20, qPrintable(QString::number(glow, 16)));

    // Lit by the sun at noon over Greenwich, dark at midnight there.
    m_view->setSunLighting(QmlEnums::LightingMode::LightingModeLight);
    // At the March equinox the sun stands close to the equator, so at noon UTC it is high over 4
    // E, 26 N and at midnight on the far side of the globe.
    m_view->setSunTime(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC));
    const QRgb day = pixelAt(4, 26);
    m_view->setSunTime(QDateTime(QDate(2024, 3, 20), QTime(0, 0), Qt::UTC));
    const QRgb night = pixelAt(4, 26);
    QVERIFY2(qGray(day) > qGray(night) + 40,
        qPrintable(QStringLiteral("%1 %2").arg(qGray(day)).arg(qGray(night))));
    m_view->setSunLighting(QmlEnums::LightingMode::LightingModeNoLight);
    // Without light the ground must be back at the flat colour it had before.
    QVERIFY(sceneNearColour(pixelAt(4, 26), qRgb(122, 150, 104)));
}

void tst_GuiSceneView::surfaceHeightsDrawn()
{
    // A plateau 1000 m high over 10.00 to 10.04 E, 45.00 to 45.04 N, seen from 20 km straight above.
    QTemporaryDir dir;
    // Serves only to check the path and pass it on. After a failed write the path is empty, no
    // such file exists, and the next line ends the test.
    QFile grid(scenePlateau(dir));
    QVERIFY(grid.exists());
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
    QmlSceneView *view = sceneViewLoaded(*window, 10.02, 45.02, 20000, 0.0);
    QVERIFY(view);
    const qreal ratio = window->effectiveDevicePixelRatio();
    auto shown = [&](double lon, double lat, double z) { return scenePixel(*view, *window, lon, lat, z); };
    // The plateau's top in the colour of its height, the plain ground beside it in the earth's.
    const QPointF top = shown(10.02, 45.02, 1000);
    // At 45 N, 0.08 degrees of longitude are about 6.3 km, well past the plateau's edge at 10.04
    // E.
    const QPointF beside = shown(10.10, 45.02, 0);
    // QImage::pixel is undefined outside the image, so the position is settled before the wait
    // starts to read it.
    QVERIFY(QRectF(0, 0, window->width() * ratio, window->height() * ratio).contains(beside));
    // Both colours must hold in the same frame. Frames drawn before the elevation has been read
    // may show plain ground at both places, so the test polls.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage grab = window->grabWindow();
            return sceneNearColour(grab.pixel(top.toPoint()), qRgb(137, 135, 95), 6)
                && sceneNearColour(grab.pixel(beside.toPoint()), qRgb(122, 150, 104), 6);
        },
        10000));
}

// Returns null on failure, after a warning if the QML did not build, because the Qt Test macros
// return without a value; callers check the result with QVERIFY. The symbol's text takes the place
// of %1, so a caller fills in its own placeholders first.
std::unique_ptr<QQuickWindow> tst_GuiSceneView::symbolWindow(const QString &symbol)
{
    // The camera shares the point's height of 1000 m and looks level, which puts the point in the
    // middle of the picture. It stands 0.015 degrees south, and at 110574 m a degree that is the
    // 1.66 km.
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "Window { width: 400; height: 300; visible: true; property alias view: view\n"
            "SceneView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
            "  atmosphereEffect: Enums.AtmosphereEffectNone\n"
            "  GraphicsOverlay { sceneProperties: LayerSceneProperties { surfacePlacement: "
            "Enums.SurfacePlacementAbsolute }\n"
            "    Graphic { geometry: Point { x: 30; y: 0; z: 1000; spatialReference: SpatialReference "
            "{ wkid: 4326 } }\n"
            "      symbol: %1 } }\n"
            "  Component.onCompleted: setViewpointCameraAndWait(side)\n"
            "  property Camera side: Camera { heading: 0; pitch: 90; roll: 0\n"
            "    location: Point { x: 30; y: -0.015; z: 1000; spatialReference: SpatialReference { "
            "wkid: 4326 } } } } }")
            .arg(symbol)
            .toUtf8(),
        &errors)));
    if (!window)
        qWarning("%s", qPrintable(errors));
    else if (!QTest::qWaitForWindowExposed(window.get()))
        window.reset();
    return window;
}

QRgb tst_GuiSceneView::symbolPixel(QQuickWindow &window, double east, double up)
{
    auto *view = qobject_cast<QmlSceneView *>(window.property("view").value<QObject *>());
    // A degree of longitude on the equator is 111319.49 m, so 150 m east becomes about 0.00135
    // degrees. The conversion holds only because the point lies on the equator.
    const auto place = scenePoint(30 + east / 111319.49, 0, 1000 + up);
    std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(place.get()));
    // A hidden place is accepted, since the middle of a solid lies behind the solid's own face;
    // only a place off screen is turned away.
    if (!result
        || result->visibility() == QmlEnums::SceneLocationVisibility::SceneLocationVisibilityNotOnScreen)
        return 0;
    const qreal ratio = window.effectiveDevicePixelRatio();
    return window.grabWindow().pixel(
        int(result->screenPoint().x() * ratio), int(result->screenPoint().y() * ratio));
}

void tst_GuiSceneView::sceneSymbolShapes_data()
{
    // A 400 m shape centred on the point, probed in its middle and beside its top and bottom.
    QTest::addColumn<QString>("style");
    // The two flags say whether the shape covers the points 150 m east of its centre line, 180 m
    // above and 180 m below the centre.
    QTest::addColumn<bool>("nearTop");
    QTest::addColumn<bool>("nearBottom");
    QTest::newRow("cube") << "Cube" << true << true;
    QTest::newRow("cylinder") << "Cylinder" << true << true;
    // The probes lie sqrt(150² + 180²), about 234 m, from the centre, outside the radius of 200 m.
    QTest::newRow("sphere") << "Sphere" << false << false;
    // The outline narrows evenly to its tips, so a point is inside while its two offsets add up to
    // at most 200; here they make 330.
    QTest::newRow("diamond") << "Diamond" << false << false;
    // Twenty metres below the tip the cone reaches 10 m to either side, twenty metres above the
    // base 190 m, so only the lower probe at 150 m hits.
    QTest::newRow("cone") << "Cone" << false << true;
    QTest::newRow("tetrahedron") << "Tetrahedron" << false << true;
}

void tst_GuiSceneView::sceneSymbolShapes()
{
    QFETCH(QString, style);
    QFETCH(bool, nearTop);
    QFETCH(bool, nearBottom);
    const auto window = symbolWindow(QStringLiteral(
        "SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyle%1; color: 'blue'\n"
        "width: 400; depth: 400; height: 400; anchorPosition: Enums.SceneSymbolAnchorPositionCenter }")
                                         .arg(style));
    QVERIFY(window);
    // Thresholds instead of one exact colour let a shaded face still count as blue.
    auto blue = [](QRgb c) { return qBlue(c) > 120 && qRed(c) < 60 && qGreen(c) < 60; };
    // Waiting for the centre shows that the symbol has been drawn. Without it the probes below
    // that expect no blue would pass on an empty scene.
    QVERIFY(QTest::qWaitFor([&] { return blue(symbolPixel(*window, 0, 0)); }, 10000));
    QCOMPARE(blue(symbolPixel(*window, 150, 180)), nearTop);
    QCOMPARE(blue(symbolPixel(*window, 150, -180)), nearBottom);
    // The cube's near face is 200 m closer to the camera than the point, so its edge at 200 m
    // appears at about 200 * 1659 / 1459 = 227 m in the probes' plane. At 280 m the probe clears
    // even that.
    QVERIFY(!blue(symbolPixel(*window, 0, 280)));
    QVERIFY(!blue(symbolPixel(*window, 280, 0)));
}

void tst_GuiSceneView::sceneSymbolAnchors_data()
{
    // Where a 400 m cube's centre lies above the point its anchor holds.
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<double>("middle");
    // The anchor holds the cube's foot on the point, so the middle lies half the height of 400 m
    // above it.
    QTest::newRow("bottom") << "Bottom" << 200.0;
    QTest::newRow("top") << "Top" << -200.0;
    QTest::newRow("center") << "Center" << 0.0;
    // For this cube the origin is its centre. The model in modelDrawnAsItsBox has its origin at
    // its foot instead, so the same anchor places it differently.
    QTest::newRow("origin") << "Origin" << 0.0;
}

void tst_GuiSceneView::sceneSymbolAnchors()
{
    QFETCH(QString, anchor);
    QFETCH(double, middle);
    const auto window = symbolWindow(QStringLiteral(
        "SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: 'red'\n"
        "width: 400; depth: 400; height: 400; anchorPosition: Enums.SceneSymbolAnchorPosition%1 }")
                                         .arg(anchor));
    QVERIFY(window);
    auto red = [](QRgb c) { return qRed(c) > 120 && qBlue(c) < 60 && qGreen(c) < 60; };
    QVERIFY(QTest::qWaitFor([&] { return red(symbolPixel(*window, 0, middle)); }, 10000));
    // 170 m stays inside the half height of 200 m, and 300 m lies outside it even with
    // perspective: anchored at the bottom, the top edge 400 m up appears at about 455 m, while the
    // probe is at 500 m.
    QVERIFY(red(symbolPixel(*window, 0, middle + 170)));
    QVERIFY(red(symbolPixel(*window, 0, middle - 170)));
    QVERIFY(!red(symbolPixel(*window, 0, middle + 300)));
    QVERIFY(!red(symbolPixel(*window, 0, middle - 300)));
}

void tst_GuiSceneView::modelDrawnAsItsBox()
{
    // A model 2 x 2 x 2 units standing on its origin (y up), scaled to 200 m: the view loads it and draws
    // its box on the point.
    QTemporaryDir dir;
    QFile obj(dir.filePath(QStringLiteral("box.obj")));
    QVERIFY(obj.open(QIODevice::WriteOnly));
    // x runs from -1 to 1 and y from 0 to 2, which at scale 100 gives 100 m to either side and 0
    // to 200 m above the origin. Only two opposite faces are listed, but the eight vertices span
    // the whole box.
    obj.write("v -1 0 -1\nv 1 0 -1\nv 1 2 -1\nv -1 2 -1\nv -1 0 1\nv 1 0 1\nv 1 2 1\nv -1 2 1\n"
              "f 1 2 3 4\nf 5 6 7 8\n");
    // The QFile lives until the end of the test, so without closing it here the text could still
    // sit in its buffer when the view loads the model.
    obj.close();
    const auto window
        = symbolWindow(QStringLiteral("ModelSceneSymbol { url: '%1'; scale: 100; color: 'yellow'\n"
                                      "  anchorPosition: Enums.SceneSymbolAnchorPositionOrigin }")
                           .arg(QUrl::fromLocalFile(obj.fileName()).toString()));
    QVERIFY(window);
    auto yellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 60; };
    QVERIFY(QTest::qWaitFor([&] { return yellow(symbolPixel(*window, 0, 100)); }, 10000));
    // Near the upper corner, inside the 100 m half width and the 200 m height; a box centred on
    // the point would end 100 m up.
    QVERIFY(yellow(symbolPixel(*window, 80, 180)));
    // The outside probes leave room for perspective: the near face's top edge appears at about 213
    // m and its sides at about 106 m, short of 240 and 130.
    QVERIFY(!yellow(symbolPixel(*window, 0, -40)));
    QVERIFY(!yellow(symbolPixel(*window, 0, 240)));
    QVERIFY(!yellow(symbolPixel(*window, 130, 100)));
}

void tst_GuiSceneView::distanceRangesPickTheSymbol()
{
    // Red within 1500 m, green to 5000 m, nothing to 20 km, yellow beyond (a maximum of 0 has no end).
    const auto window = symbolWindow(QStringLiteral(
        "DistanceCompositeSceneSymbol {\n"
        "  DistanceSymbolRange { minDistance: 0; maxDistance: 1500\n"
        "    SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: 'red'\n"
        "      width: 400; depth: 400; height: 400; anchorPosition: Enums.SceneSymbolAnchorPositionCenter } "
        "}\n"
        "  DistanceSymbolRange { minDistance: 1500; maxDistance: 5000\n"
        "    SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: 'lime'\n"
        "      width: 400; depth: 400; height: 400; anchorPosition: Enums.SceneSymbolAnchorPositionCenter } "
        "}\n"
        "  DistanceSymbolRange { minDistance: 20000; maxDistance: 0\n"
        "    SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: 'yellow'\n"
        "      width: 2000; depth: 2000; height: 2000; anchorPosition: Enums.SceneSymbolAnchorPositionCenter "
        "} } }"));
    QVERIFY(window);
    auto *view = qobject_cast<QmlSceneView *>(window->property("view").value<QObject *>());
    const auto isRed = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 60; };
    const auto isGreen = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 60; };
    const auto isNeither = [&](QRgb c) { return !isRed(c) && !isGreen(c); };
    const auto isYellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 60; };
    // Moves the camera, then waits for a frame that shows the expected colour (or gives up).
    auto from = [&](double metresSouth, const std::function<bool(QRgb)> &expected) {
        // A degree of latitude at the equator is 110574 m, so 3000 m south is about 0.027 degrees.
        // The camera keeps the point's height, which makes the distance to the symbol practically
        // the metres asked for.
        QmlCamera camera(std::make_shared<QGVImpl::CameraImpl>(
                             scenePoint(30, -metresSouth / 110574.0, 1000)->rtPointImplSP(), 0.0, 90.0, 0.0),
            nullptr);
        view->setViewpointCameraAndWait(&camera);
        // The outcome of the wait is dropped on purpose: the colour read afterwards is returned,
        // and the caller judges it and can print it on failure.
        static_cast<void>(QTest::qWaitFor([&] { return expected(symbolPixel(*window, 0, 0)); }, 10000));
        return symbolPixel(*window, 0, 0);
    };
    // symbolWindow starts the camera 1.66 km away, inside the green range, so red can appear only
    // after this move.
    const QRgb near = from(1100, isRed);
    QVERIFY2(isRed(near), qPrintable(QString::number(near, 16)));
    const QRgb mid = from(3000, isGreen);
    QVERIFY2(isGreen(mid), qPrintable(QString::number(mid, 16)));
    // 8000 m falls in the gap between the second range, ending at 5000, and the third, starting at
    // 20000.
    const QRgb far = from(8000, isNeither);
    QVERIFY2(isNeither(far), qPrintable(QString::number(far, 16)));
    // The far cube is 2000 m wide so that it still spans nearly four degrees from 30 km; one of
    // 400 m would span less than one.
    const QRgb farther = from(30000, isYellow);
    QVERIFY2(isYellow(farther), qPrintable(QString::number(farther, 16)));
}

void tst_GuiSceneView::identifyMeetsTheDrawnSymbol_data()
{
    // A 400 m cube standing on the point, seen from the side: where it is drawn, not where the ground is.
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("up");
    QTest::addColumn<int>("found");
    QTest::newRow("its face above the point") << 0.0 << 300.0 << 1;
    QTest::newRow("its foot") << 0.0 << 20.0 << 1;
    // The near face's top edge appears at about 455 m, so 600 m is clear of the cube. In the same
    // way 320 m in the next row is clear of its side at about 227 m.
    QTest::newRow("the sky above it") << 0.0 << 600.0 << 0;
    QTest::newRow("beside it") << 320.0 << 200.0 << 0;
}

void tst_GuiSceneView::identifyMeetsTheDrawnSymbol()
{
    QFETCH(double, east);
    QFETCH(double, up);
    QFETCH(int, found);
    const auto window = symbolWindow(QStringLiteral(
        "SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: 'red'\n"
        "width: 400; depth: 400; height: 400; anchorPosition: Enums.SceneSymbolAnchorPositionBottom }"));
    QVERIFY(window);
    auto *view = qobject_cast<QmlSceneView *>(window->property("view").value<QObject *>());
    const auto place = scenePoint(30 + east / 111319.49, 0, 1000 + up);
    std::unique_ptr<QmlLocationToScreenResult> shown(view->locationToScreen(place.get()));
    QVERIFY(shown);
    // A place inside the cube may count as hidden by the cube's own face, so only being off screen
    // is refused.
    QVERIFY(shown->visibility() != QmlEnums::SceneLocationVisibility::SceneLocationVisibilityNotOnScreen);
    // The screen point goes in unscaled, as locationToScreen gave it; the pixel ratio matters only
    // for grabbed images.
    view->identifyGraphicsOverlays(shown->screenPoint().x(), shown->screenPoint().y(), 2, false);
    QTRY_COMPARE_WITH_TIMEOUT(
        view->identifyGraphicsOverlaysStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    // The list properties are kept in named variables because their count and at functions take
    // the address of the property itself.
    auto results = view->identifyGraphicsOverlaysResults();
    int graphics = 0;
    // The window holds one graphic, so the sum over the results is 0 or 1.
    for (int i = 0; i < results.count(&results); ++i) {
        auto list = results.at(&results, i)->graphics();
        graphics += list.count(&list);
    }
    QCOMPARE(graphics, found);
}

QTEST_MAIN(tst_GuiSceneView)
void tst_GuiSceneView::layersDrapedOverTheGlobe()
{
    // A basemap of one purple world tile; a layer added later whose only tile is the north-east quarter
    // of the world (zoom 1, row 0, column 1), in orange.
    QTemporaryDir dir;
    // The directory is declared before the window and so is removed after it, which keeps the tile
    // files in place while layers read them.
    const QString basemap = dir.filePath(QStringLiteral("basemap.mbtiles"));
    const QString quarter = dir.filePath(QStringLiteral("quarter.mbtiles"));
    QString failure = sceneSolidTiles(basemap, 0, 0, 0, qRgb(160, 40, 200));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Zoom 1 halves the world both ways: column 1 runs from 0 to 180 E, and row 0 from the equator
    // northwards.
    failure = sceneSolidTiles(quarter, 1, 0, 1, qRgb(250, 150, 20));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "Window { width: 400; height: 300; visible: true; property alias view: view\n"
            "function addLayer(path) { view.scene.operationalLayers.append(Qt.createQmlObject(\n"
            "  'import Qelvo.TerrikRuntime 100.4; TerrikTiledLayer { TileCache { path: \"' + path\n"
            "  + '\" } }', view.scene)) }\n"
            "SceneView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
            "  atmosphereEffect: Enums.AtmosphereEffectNone\n"
            "  Scene { Basemap { TerrikTiledLayer { TileCache { path: '%1' } } } }\n"
            "  Component.onCompleted: setViewpointCameraAndWait(above)\n"
            "  property Camera above: Camera { heading: 0; pitch: 0; roll: 0\n"
            "    location: Point { x: 10; y: 20; z: 20000000; spatialReference: SpatialReference "
            "{ wkid: 4326 } } } } }")
            .arg(basemap)
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<QmlSceneView *>(window->property("view").value<QObject *>());
    QVERIFY(view);
    const qreal ratio = window->effectiveDevicePixelRatio();
    // Does for this window what pixelAt does for the shared one, with the same 0 for a place not
    // in plain view.
    auto pixel = [&](double lon, double lat) -> QRgb {
        const auto place = scenePoint(lon, lat);
        std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(place.get()));
        if (!result
            || result->visibility() != QmlEnums::SceneLocationVisibility::SceneLocationVisibilityVisible)
            return 0;
        const QPointF at = result->screenPoint() * ratio;
        return window->grabWindow().pixel(int(at.x()), int(at.y()));
    };
    // The basemap's colour on the ground wherever the globe shows, space around it.
    QVERIFY(QTest::qWaitFor([&] { return sceneNearColour(pixel(10, 20), qRgb(160, 40, 200), 12); }, 10000));
    // These two lie in the south-east and north-west quarters; with 10 E, 20 N in the north-east,
    // three quarters of the world show the single tile.
    QVERIFY(sceneNearColour(pixel(40, -10), qRgb(160, 40, 200), 12));
    QVERIFY(sceneNearColour(pixel(-25, 50), qRgb(160, 40, 200), 12));
    QVERIFY(sceneNearColour(window->grabWindow().pixel(3, 3), qRgb(0, 0, 0), 10));

    // The new layer shows once its tile is read: in its quarter only, the right way up.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "addLayer", Q_ARG(QVariant, quarter)));
    QVERIFY(QTest::qWaitFor([&] { return sceneNearColour(pixel(20, 35), qRgb(250, 150, 20), 12); }, 10000));
    QVERIFY(sceneNearColour(pixel(40, 10), qRgb(250, 150, 20), 12));
    // Were the rows counted from the bottom, the tile would land south of the equator and turn
    // this place orange. The probe at 10 W does the same for the columns.
    QVERIFY(sceneNearColour(pixel(20, -10), qRgb(160, 40, 200), 12));
    QVERIFY(sceneNearColour(pixel(-10, 35), qRgb(160, 40, 200), 12));
}

void tst_GuiSceneView::groundHidesTheSolidBehindIt()
{
    // Seen level from 1500 m, 5.5 km south of the plateau: a red tower 3000 m high standing 1.7 km north
    // of it shows above the plateau, and its lower part is hidden behind the plateau's top; so is a marker
    // beside it at the same height, while one higher up shows.
    QTemporaryDir dir;
    const QString grid = scenePlateau(dir);
    QVERIFY(!grid.isEmpty());
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "Window { width: 400; height: 300; visible: true; property alias view: view\n"
            "SceneView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
            "  Scene { Surface { RasterElevationSource { fileUrls: ['%1'] } } }\n"
            "  GraphicsOverlay { sceneProperties: LayerSceneProperties { surfacePlacement: "
            "Enums.SurfacePlacementAbsolute }\n"
            "    Graphic { geometry: Point { x: 10.02; y: 45.06; z: 0; spatialReference: SpatialReference "
            "{ wkid: 4326 } }\n"
            "      symbol: SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: "
            "'red'\n"
            "        width: 1000; depth: 1000; height: 3000; anchorPosition: "
            "Enums.SceneSymbolAnchorPositionBottom "
            "} }\n"
            "    Graphic { geometry: Point { x: 10.032; y: 45.0556; z: 700; spatialReference: "
            "SpatialReference "
            "{ wkid: 4326 } }\n"
            "      symbol: SimpleMarkerSymbol { color: 'blue'; size: 12 } }\n"
            "    Graphic { geometry: Point { x: 10.032; y: 45.0556; z: 2500; spatialReference: "
            "SpatialReference "
            "{ wkid: 4326 } }\n"
            "      symbol: SimpleMarkerSymbol { color: 'blue'; size: 12 } } } } }")
            .arg(QUrl::fromLocalFile(grid).toString())
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QmlSceneView *view = sceneViewLoaded(*window, 10.02, 44.95, 1500, 90.0);
    QVERIFY(view);
    const qreal ratio = window->effectiveDevicePixelRatio();
    // 45.0556 N is at the tower's south face: its centre at 45.06 less 500 m, or about 0.0045
    // degrees.
    auto shown
        = [&](double z, double lon = 10.02) { return scenePixel(*view, *window, lon, 45.0556, z).toPoint(); };
    // The plateau's north edge is 10 km from the camera and 500 m lower, so a sight line grazing
    // it comes down to about 910 m at the tower, 11.7 km away. 2500 m therefore shows and 700 m
    // does not: the line aimed at 700 m meets the plateau's top near 45.016 N.
    const QPoint top = shown(2500);
    const QPoint foot = shown(700);
    // 0.012 degrees of longitude are about 950 m here, past the tower's half width of 500 m, so
    // the markers are not drawn against the tower.
    const QPoint markerAbove = shown(2500, 10.032);
    const QPoint markerBehind = shown(700, 10.032);
    const QRect all(0, 0, int(window->width() * ratio), int(window->height() * ratio));
    QVERIFY(
        all.contains(top) && all.contains(foot) && all.contains(markerAbove) && all.contains(markerBehind));
    // The two hidden places must show the plateau's own colour, which also rules out the plain
    // ground's at this tolerance. One frame has to satisfy the four conditions together.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage grab = window->grabWindow();
            return sceneNearColour(grab.pixel(top), qRgb(255, 0, 0), 110)
                && sceneNearColour(grab.pixel(foot), qRgb(137, 135, 95), 12)
                && sceneNearColour(grab.pixel(markerAbove), qRgb(0, 0, 255), 12)
                && sceneNearColour(grab.pixel(markerBehind), qRgb(137, 135, 95), 12);
        },
        10000));
}

void tst_GuiSceneView::solidsCastShadows()
{
    // A tower 2000 m high at 10 E 45 N with the sun over 10 E on the equator (45 degrees up, in the south):
    // with shadows the ground 1.5 km north of it darkens, the ground south of it does not.
    QString errors;
    // The sun moves 15 degrees an hour, so it stands over 10 E forty minutes before noon UTC, at
    // 11:20. JavaScript counts months from 0, which makes month 2 March.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "Window { width: 400; height: 300; visible: true; property alias view: view\n"
            "SceneView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
            "  sunLighting: Enums.LightingModeLight; sunTime: new Date(Date.UTC(2024, 2, 20, 11, 20))\n"
            "  GraphicsOverlay { sceneProperties: LayerSceneProperties { surfacePlacement: "
            "Enums.SurfacePlacementAbsolute }\n"
            "    Graphic { geometry: Point { x: 10; y: 45; z: 0; spatialReference: SpatialReference "
            "{ wkid: 4326 } }\n"
            "      symbol: SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: "
            "'red'\n"
            "        width: 1000; depth: 1000; height: 2000; anchorPosition: "
            "Enums.SceneSymbolAnchorPositionBottom "
            "} } }\n"
            "  Component.onCompleted: setViewpointCameraAndWait(above)\n"
            "  property Camera above: Camera { heading: 0; pitch: 0; roll: 0\n"
            "    location: Point { x: 10; y: 45.005; z: 15000; spatialReference: SpatialReference "
            "{ wkid: 4326 } } } } }")
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<QmlSceneView *>(window->property("view").value<QObject *>());
    const qreal ratio = window->effectiveDevicePixelRatio();
    // Gives the north probe at index 0 and the south one at index 1, both from one grab.
    auto pixels = [&] {
        QVector<QRgb> found;
        const QImage grab = window->grabWindow();
        // With the sun 45 degrees up, the 2000 m tower throws a shadow 2000 m long from its north
        // face, covering 500 to 2500 m north of its centre. The probe at 1500 m, about 0.0135
        // degrees, is in the middle of it.
        for (double lat : { 45.0 + 1500 / 111132.0, 45.0 - 1500 / 111132.0 }) {
            const auto place = scenePoint(10, lat);
            std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(place.get()));
            found << (result ? grab.pixel((result->screenPoint() * ratio).toPoint()) : 0);
        }
        return found;
    };
    // The colours under light alone are the yardstick for the darkening, so they have to come from
    // a finished drawing.
    QTRY_COMPARE_WITH_TIMEOUT(view->drawStatus(), QmlEnums::DrawStatus::DrawStatusCompleted, 10000);
    const QVector<QRgb> lit = pixels();
    view->setSunLighting(QmlEnums::LightingMode::LightingModeLightAndShadows);
    // Filled inside the wait and read after it, so the south probe belongs to the frame in which
    // the north one was found dark.
    QVector<QRgb> shaded;
    QVERIFY(QTest::qWaitFor(
        [&] {
            shaded = pixels();
            return qGray(shaded[0]) + 20 < qGray(lit[0]);
        },
        10000));
    // The sunny side must keep its colour to within 3 per channel, which tells a shadow from a
    // scene that has become darker as a whole.
    QVERIFY2(sceneNearColour(shaded[1], lit[1], 4),
        qPrintable(QStringLiteral("%1 %2").arg(shaded[1], 0, 16).arg(lit[1], 0, 16)));
}

#include "tst_gui_sceneview.moc"
