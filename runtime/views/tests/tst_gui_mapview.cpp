/*
 * Runs a map view in a real 400 x 300 window and judges it by the colours in window grabs and by
 * where map points fall on the screen. The gesture and graphics tests open one shared local map
 * through openMap, each with its own extra QML; the export and web map tests build their own
 * files, engine and window. locationToScreen gives the spot to look at in DIPs, and the device
 * pixel ratio turns it into a pixel of the grab. Loading, drawing and gestures advance through the
 * event loop, so most results are polled with a time limit.
 */
#include "HttpTestServer.h"
#include "MapFixtures.h"
#include "MapViewImpl.h"
#include "PointImpl.h"
#include "QmlGraphic.h"
#include "QmlGraphicListModel.h"
#include "QmlGraphicsOverlay.h"
#include "QmlGraphicsOverlayListModel.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlMap.h"
#include "QmlMapExportImage.h"
#include "QmlMapView.h"
#include "QmlPoint.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QDir>
#include <QFileInfo>
#include <QLineF>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// In Web Mercator metres. At scale 50,000,000 a DIP covers about 13,229 m, so the land is some 302
// DIPs wide and leaves about 49 DIPs of background at each side of the window.
const QRectF land(-2000000, -2000000, 4000000, 4000000);
const QPointF place(600000, 400000);

bool nearColour(QRgb colour, QRgb wanted)
{
    // Alpha is ignored and each channel may be off by up to 39. Against red (255, 0, 0), (216, 39,
    // 39) matches and (215, 0, 0) does not.
    return qAbs(qRed(colour) - qRed(wanted)) < 40 && qAbs(qGreen(colour) - qGreen(wanted)) < 40
        && qAbs(qBlue(colour) - qBlue(wanted)) < 40;
}

} // namespace

// A document map drawn in a real window: its layers where the view's transform puts them, and an export
// that equals the window.
class tst_GuiMapView : public QObject
{
    Q_OBJECT

private slots:
    void documentMapDrawsAndExports();
    void webMapItemDraws();
    void magnifierShowsOnATouchHold_data();
    void magnifierShowsOnATouchHold();
    void magnifierPansAtTheEdge();
    void pinchZoomsAndTurns_data();
    void pinchZoomsAndTurns();
    void graphicsDrawByZIndexWithSelection();

private:
    // A 400 x 300 window whose map view shows the land and the place at scale 50,000,000 around (0, 0),
    // with the view's extra QML; the view loaded and drawn.
    std::unique_ptr<QQuickWindow> openMap(const QString &viewQml);

    // Lives as long as the test object, so the map written by the first openMap serves the later
    // ones too.
    QTemporaryDir m_dir;
    // Shared by the windows openMap makes. Each test destroys its window on return, before this
    // goes.
    std::unique_ptr<QQmlEngine> m_engine;
    // Points into the window openMap returned and is valid just as long as the caller keeps that
    // window.
    QmlMapView *m_view = nullptr;
};

// Returns null when a step fails, and the caller owns the window otherwise. What is waited for
// here is loading, so tests that read pixels poll for their colours themselves.
std::unique_ptr<QQuickWindow> tst_GuiMapView::openMap(const QString &viewQml)
{
    // Cleared first, so that if no window can be created, no pointer into an earlier, destroyed
    // window is left behind.
    m_view = nullptr;
    const QString document = m_dir.filePath(QStringLiteral("map.json"));
    // The land and the place are the same for all callers, so the files are written once. The
    // document comes last, after the GeoPackage has been found to exist, so its presence means
    // that both are there.
    if (!QFileInfo::exists(document)) {
        const QString geoPackage
            = MapFixtures::writeGeoPackage(m_dir.filePath(QStringLiteral("data.gpkg")), land, { place });
        if (!QFileInfo::exists(geoPackage)
            || !MapFixtures::writeFile(document,
                MapFixtures::mapDocument(QStringLiteral("data.gpkg"),
                    QStringLiteral(
                        ", \"initialViewpoint\": {\"viewpointType\": 0, \"targetGeometry\": {\"type\": "
                        "\"point\", \"x\": 0, \"y\": 0, \"spatialReference\": {\"wkid\": 3857}}, "
                        "\"targetScale\": 50000000}"))))
            return nullptr;
    }
    if (!m_engine)
        m_engine = TestQml::newEngine();
    QString errors;
    // The extra QML goes inside the MapView after a semicolon, so it may be properties, child
    // objects or nothing. One arg call fills in both strings in a single pass, which leaves any
    // per cent sign in them alone.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "Window { width: 400; height: 300; visible: true; property alias view: view\n"
                       "MapView { id: view; anchors.fill: parent; attributionTextVisible: false; %1\n"
                       "Map { initUrl: '%2' } } }")
            .arg(viewQml, QUrl::fromLocalFile(document).toString())
            .toUtf8(),
        &errors)));
    if (!window) {
        qWarning() << errors;
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    m_view = qobject_cast<QmlMapView *>(window->property("view").value<QObject *>());
    QmlMap *map = m_view ? m_view->map() : nullptr;
    if (!map
        || !QTest::qWaitFor(
            [&] {
                // && holds back the look at the first layer until the map itself has loaded and
                // its layers have been read from the document.
                return map->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded
                    && map->operationalLayers()->get(0)->loadStatus()
                    == QmlEnums::LoadStatus::LoadStatusLoaded;
            },
            10000))
        return nullptr;
    return window;
}

void tst_GuiMapView::documentMapDrawsAndExports()
{
    QTemporaryDir dir;
    const QString geoPackage
        = MapFixtures::writeGeoPackage(dir.filePath(QStringLiteral("data.gpkg")), land, { place });
    QVERIFY2(QFileInfo::exists(geoPackage), qPrintable(geoPackage));
    const QString document = dir.filePath(QStringLiteral("map.json"));
    QVERIFY(MapFixtures::writeFile(document,
        MapFixtures::mapDocument(QStringLiteral("data.gpkg"),
            QStringLiteral(
                ", \"initialViewpoint\": {\"viewpointType\": 0, \"targetGeometry\": {\"type\": \"point\", "
                "\"x\": 0, \"y\": 0, \"spatialReference\": {\"wkid\": 3857}}, \"targetScale\": 50000000}"))));

    // Declared before the window, so it is destroyed after it: the QML objects must not outlive
    // their engine.
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*engine,
        QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "Window { width: 400; height: 300; visible: true; property alias view: view\n"
                       "MapView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
                       "Map { initUrl: '%1' } } }")
            .arg(QUrl::fromLocalFile(document).toString())
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<QmlMapView *>(window->property("view").value<QObject *>());
    QVERIFY(view);
    QmlMap *map = view->map();
    QTRY_COMPARE_WITH_TIMEOUT(map->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QmlLayer *places = map->operationalLayers()->get(0);
    QTRY_COMPARE_WITH_TIMEOUT(places->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);

    QmlPoint point(std::make_shared<QGVImpl::PointImpl>(place.x(), place.y(), nullptr), nullptr);
    const QPointF at = view->locationToScreen(&point);
    // On the land but well away from the place: this point shows near (87, 226), the place near
    // (245, 120).
    QmlPoint inLand(std::make_shared<QGVImpl::PointImpl>(-1500000.0, -1000000.0, nullptr), nullptr);
    const QPointF blueAt = view->locationToScreen(&inLand);
    const qreal ratio = window->effectiveDevicePixelRatio();
    QImage grab;
    // The layers need not appear in the same frame, so the wait ends when one grab has both the
    // red marker and the blue land.
    QVERIFY(QTest::qWaitFor(
        [&] {
            grab = window->grabWindow();
            return nearColour(grab.pixel(int(at.x() * ratio), int(at.y() * ratio)), qRgb(255, 0, 0))
                && nearColour(grab.pixel(int(blueAt.x() * ratio), int(blueAt.y() * ratio)), qRgb(0, 0, 255));
        },
        10000));
    // The two spots can have the right colours before drawing is done. The picture kept for the
    // comparison is therefore grabbed again once the status is Completed.
    QTRY_COMPARE_WITH_TIMEOUT(view->drawStatus(), QmlEnums::DrawStatus::DrawStatusCompleted, 10000);
    grab = window->grabWindow();

    // The export is the same picture.
    QSignalSpy urlChanged(view, &QmlGeoView::exportImageUrlChanged);
    const QString exported = dir.filePath(QStringLiteral("export.png"));
    // The call gives back a task id, and the change of exportImageUrl tells that the file can be
    // read. The spy exists before the call so that it is connected in time.
    QVERIFY(view->exportImage(QUrl::fromLocalFile(exported)) != QmlCancelable::invalidTaskId());
    QVERIFY(urlChanged.wait(10000));
    QCOMPARE(view->exportImageUrl(), QUrl::fromLocalFile(exported));
    const QString grabbed = dir.filePath(QStringLiteral("grab.png"));
    // RGB32 carries no alpha, so the saved grab is opaque and the comparison is about colour.
    QVERIFY(grab.convertToFormat(QImage::Format_RGB32).save(grabbed));
    // Equal sizes mean that the export is in device pixels, like the grab, at whatever ratio the
    // screen has.
    QCOMPARE(QImage(exported).size(), grab.size());
    QProcess compare;
    // ImageMagick's compare with the AE metric counts the pixels that differ by more than the 15%
    // fuzz, which forgives small differences in blending. The null: output throws the difference
    // image away.
    compare.start(QStringLiteral("compare"),
        { QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"), QStringLiteral("15%"),
            exported, grabbed, QStringLiteral("null:") });
    QVERIFY(compare.waitForFinished(30000));
    // compare prints the count to standard error. Its exit code is also nonzero when the images
    // merely differ, so it cannot serve as the verdict here.
    const double differing = QString::fromLatin1(compare.readAllStandardError()).trimmed().toDouble();
    // Less than 1% of the pixels may differ: at ratio 1 that is fewer than 1,200 of 120,000.
    QVERIFY2(differing < 0.01 * grab.width() * grab.height(), qPrintable(QString::number(differing)));
}

// A map of a portal's web map item draws its feature service layer, where the viewpoint the app set on
// completion (before the map loaded) puts it.
void tst_GuiMapView::webMapItemDraws()
{
    QTemporaryDir portal;
    // Makes the parent folders first, since names such as items/parcels.json lie in folders that a
    // new temporary directory does not have.
    const auto write = [&portal](const QString &name, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(portal.filePath(name)).absolutePath());
        return MapFixtures::writeFile(portal.filePath(name), bytes);
    };
    QVERIFY(write(QStringLiteral("self.json"), "{}"));
    HttpTestServer server(QString(), QString(), portal.path(),
        TestPaths::sourceDir() + QStringLiteral("/runtime/data/tests/data/featureservice.json"));
    QVERIFY(server.start());
    QVERIFY(write(
        QStringLiteral("items/parcels.json"), R"({"id": "parcels", "title": "Parcels", "type": "Web Map"})"));
    // The parcels are triangles of a degree about (0, 0), filled red.
    QVERIFY(write(QStringLiteral("data/parcels"),
        QStringLiteral(R"({"version": "1", "spatialReference": {"wkid": 3857}, "operationalLayers": [
            {"layerType": "FeatureLayer", "name": "parcels", "url": "%1", "renderer": {"type": "simple",
             "symbol": {"type": "simpleFillSymbol", "color": "#ffff0000", "style": 6}}}]})")
            .arg(server.url(QStringLiteral("/FeatureServer/0")).toString())
            .toUtf8()));
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*engine,
        QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "Window { width: 400; height: 300; visible: true; property alias view: view\n"
                       "property var start: ViewpointCenter { center: Point { x: 0.5; y: 0.4;"
                       " spatialReference: SpatialReference { wkid: 4326 } } targetScale: 4000000 }\n"
                       "MapView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
                       "Map { item: PortalItem { portal: Portal { url: '%1' } itemId: 'parcels' } }\n"
                       "Component.onCompleted: setViewpoint(start) } }")
            .arg(server.url(QStringLiteral("/portal")).toString())
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<QmlMapView *>(window->property("view").value<QObject *>());
    QVERIFY(view);
    // Allows twice the time of the local maps, because the item and its data come over HTTP.
    QTRY_COMPARE_WITH_TIMEOUT(view->map()->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
    const auto wgs84 = std::make_shared<QGVImpl::SpatialReferenceImpl>(4326);
    // The two points mirror each other across the diagonal of the square from (0, 0) to (1, 1).
    // Filling the whole square would cover both, so red at one and not at the other shows the
    // outline of a real triangle.
    QmlPoint inside(std::make_shared<QGVImpl::PointImpl>(0.7, 0.2, wgs84), nullptr);
    QmlPoint outside(std::make_shared<QGVImpl::PointImpl>(0.2, 0.7, wgs84), nullptr);
    const qreal ratio = window->effectiveDevicePixelRatio();
    // The viewpoint set before loading holds: the centre is where it asked.
    QmlPoint centre(std::make_shared<QGVImpl::PointImpl>(0.5, 0.4, wgs84), nullptr);
    // (200, 150) is the middle of the window. At 4,000,000 a DIP covers about 1,058 m, so 2 DIPs
    // allow an error of roughly 0.02 degrees.
    QTRY_VERIFY_WITH_TIMEOUT(QLineF(view->locationToScreen(&centre), QPointF(200, 150)).length() < 2, 10000);
    QImage grab;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // A degree is about 105 DIPs at this scale, so this point lies some 21 DIPs right of
            // and below the centre, and the outside one some 32 left of and above it.
            const QPointF in = view->locationToScreen(&inside) * ratio;
            const QPointF out = view->locationToScreen(&outside) * ratio;
            grab = window->grabWindow();
            return nearColour(grab.pixel(in.toPoint()), qRgb(255, 0, 0))
                && !nearColour(grab.pixel(out.toPoint()), qRgb(255, 0, 0));
        },
        20000));
}

void tst_GuiMapView::magnifierShowsOnATouchHold_data()
{
    QTest::addColumn<QString>("viewQml");
    QTest::addColumn<bool>("touch");
    QTest::addColumn<bool>("shown");
    QTest::newRow("finger") << QStringLiteral("magnifierEnabled: true") << true << true;
    QTest::newRow("magnifier off") << QString() << true << false;
    // Accepting the event is how an app claims the hold for itself, and then no lens may appear
    // although it is enabled.
    QTest::newRow("hold taken by the app")
        << QStringLiteral("magnifierEnabled: true; onMousePressedAndHeld: mouse.accepted = true") << true
        << false;
    // A mouse hold emits the same signal but must not bring up the lens, which is for fingers.
    QTest::newRow("mouse") << QStringLiteral("magnifierEnabled: true") << false << false;
}

void tst_GuiMapView::magnifierShowsOnATouchHold()
{
    QFETCH(QString, viewQml);
    QFETCH(bool, touch);
    QFETCH(bool, shown);
    auto window = openMap(viewQml);
    QVERIFY(window && m_view);
    QmlPoint point(std::make_shared<QGVImpl::PointImpl>(place.x(), place.y(), nullptr), nullptr);
    const QPointF marker = m_view->locationToScreen(&point);
    // The finger 10 DIPs right of the red marker; the lens goes 80 DIPs below it (above, the top would cut
    // it), so the marker shows 20 DIPs left of the lens's centre, over the blue land.
    const QPoint finger = (marker + QPointF(10, 0)).toPoint();
    const QPointF lens = QPointF(finger) + QPointF(0, 80);
    // The lens magnifies twice, so the marker's offset from the finger doubles. With the marker at
    // (245.4, 119.8) and the finger rounded to (255, 120), the lens is centred on (255, 200) and
    // shows the marker near (236, 200).
    const QPointF markerInLens = lens + 2.0 * (marker - QPointF(finger));
    const qreal ratio = window->effectiveDevicePixelRatio();
    // Takes a position in DIPs and reads the matching device pixel of the grab.
    const auto colourAt = [&](const QImage &image, const QPointF &at) {
        return image.pixel(int(at.x() * ratio), int(at.y() * ratio));
    };
    QImage grab;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Both layers drawn: the features of each are read on their own.
            grab = window->grabWindow();
            // The spot has to be blue before the press, otherwise red found there later would not
            // prove that the lens drew it.
            return nearColour(colourAt(grab, marker), qRgb(255, 0, 0))
                && nearColour(colourAt(grab, markerInLens), qRgb(0, 0, 255));
        },
        10000));

    QSignalSpy held(m_view, &QmlGeoView::mousePressedAndHeld);
    QTouchDevice *device = QTest::createTouchDevice();
    if (touch)
        QTest::touchEvent(window.get(), device).press(0, finger, window.get());
    else
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, finger);
    // wait keeps the event loop running until the hold is recognised. Rows that expect no lens
    // wait for it too, so the check that follows does not simply come too early.
    QVERIFY(held.wait(10000));
    QCOMPARE(m_view->rtMapViewImpl()->isMagnifierShown(), shown);
    if (shown) {
        // The marker twice as large in the lens, the lens's edge dark.
        QVERIFY(QTest::qWaitFor(
            [&] {
                grab = window->grabWindow();
                // The 14-DIP marker reaches 7 DIPs from its centre, or 14 when doubled. So 12 DIPs
                // to the left is red in the lens, but would be past the edge at normal size. The
                // last spot is on the rim, 60 DIPs below the lens centre.
                return nearColour(colourAt(grab, markerInLens), qRgb(255, 0, 0))
                    && nearColour(colourAt(grab, markerInLens + QPointF(-12, 0)), qRgb(255, 0, 0))
                    && nearColour(colourAt(grab, lens + QPointF(0, 60)), qRgb(0x32, 0x32, 0x32));
            },
            10000));
        // Moving the finger moves the lens's point, not the map.
        const QPointF centre = m_view->locationToScreen(&point);
        QTest::touchEvent(window.get(), device).move(0, finger + QPoint(30, 0), window.get());
        QTRY_COMPARE_WITH_TIMEOUT(
            m_view->rtMapViewImpl()->magnifierPoint(), QPointF(finger + QPoint(30, 0)), 10000);
        QCOMPARE(m_view->locationToScreen(&point), centre);
    }
    if (touch)
        QTest::touchEvent(window.get(), device).release(0, finger + QPoint(30, 0), window.get());
    else
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, finger);
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->rtMapViewImpl()->isMagnifierShown(), 10000);
    // Blue at the same spot again shows that the lens has left the picture, not just that the
    // state says so.
    QVERIFY(QTest::qWaitFor(
        [&] {
            grab = window->grabWindow();
            return nearColour(colourAt(grab, markerInLens), qRgb(0, 0, 255));
        },
        10000));
}

void tst_GuiMapView::magnifierPansAtTheEdge()
{
    auto window = openMap(QStringLiteral("magnifierEnabled: true"));
    QVERIFY(window && m_view);
    QmlPoint point(std::make_shared<QGVImpl::PointImpl>(place.x(), place.y(), nullptr), nullptr);
    const QPointF before = m_view->locationToScreen(&point);
    QSignalSpy held(m_view, &QmlGeoView::mousePressedAndHeld);
    QTouchDevice *device = QTest::createTouchDevice();
    // Near the right edge: the map moves left, bringing in what lies east.
    QTest::touchEvent(window.get(), device).press(0, QPoint(395, 150), window.get());
    QVERIFY(held.wait(10000));
    // The finger rests 5 DIPs from the edge and the map keeps moving meanwhile, so the test waits
    // for more than 20 DIPs of travel. The vertical position must not change, as the finger is far
    // from the top and bottom.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->locationToScreen(&point).x() < before.x() - 20, 10000);
    QCOMPARE(m_view->locationToScreen(&point).y(), before.y());
    // Away from the edge it stops; lifting the finger hides the lens.
    QTest::touchEvent(window.get(), device).move(0, QPoint(200, 150), window.get());
    QTRY_COMPARE_WITH_TIMEOUT(m_view->rtMapViewImpl()->magnifierPoint(), QPointF(200, 150), 10000);
    // Taken once the lens point has followed the finger to the middle. Comparing it again after
    // the release shows that the map neither drifted on nor jumped.
    const QPointF stopped = m_view->locationToScreen(&point);
    QTest::touchEvent(window.get(), device).release(0, QPoint(200, 150), window.get());
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->rtMapViewImpl()->isMagnifierShown(), 10000);
    QCOMPARE(m_view->locationToScreen(&point), stopped);
}

void tst_GuiMapView::pinchZoomsAndTurns_data()
{
    QTest::addColumn<QString>("viewQml");
    QTest::addColumn<double>("scaleFactor");
    QTest::addColumn<bool>("turns");
    // Twice the distance between the fingers halves the scale number, here from 50,000,000 to
    // 25,000,000. The fingers turn in this row too, but the map must not, as rotation by pinching
    // is not switched on.
    QTest::newRow("zoom") << QString() << 0.5 << false;
    QTest::newRow("zoom and rotation") << QStringLiteral("rotationByPinchingEnabled: true") << 0.5 << true;
    QTest::newRow("neither") << QStringLiteral("zoomByPinchingEnabled: false") << 1.0 << false;
}

void tst_GuiMapView::pinchZoomsAndTurns()
{
    QFETCH(QString, viewQml);
    QFETCH(double, scaleFactor);
    QFETCH(bool, turns);
    auto window = openMap(viewQml);
    QVERIFY(window && m_view);
    // Read before the gesture, because the outcome is checked as a ratio to it.
    const double scale = m_view->mapScale();
    QTouchDevice *device = QTest::createTouchDevice();
    // Two fingers 100 DIPs apart about the centre spread to 200 and turn a quarter.
    QTest::touchEvent(window.get(), device)
        .press(0, QPoint(150, 150), window.get())
        .press(1, QPoint(250, 150), window.get());
    for (int step = 1; step <= 10; ++step) {
        // Half the distance between the fingers, going from 55 at the first step to 100 at the
        // last while the angle goes from 9 to 90 degrees. At step 5 it is 75 at 45 degrees, an
        // offset of about (53, -53), which puts finger 1 at (253, 97).
        const double half = 50 + 5 * step;
        const double angle = M_PI / 2 * step / 10;
        // The sine is negated because y grows downwards on the screen; this makes the turn
        // counter-clockwise to the eye.
        const QPointF offset(half * std::cos(angle), -half * std::sin(angle));
        // Both moves are chained on one sequence, so they are delivered together as one touch
        // event with two points, with the fingers opposite each other about the centre.
        QTest::touchEvent(window.get(), device)
            .move(0, (QPointF(200, 150) - offset).toPoint(), window.get())
            .move(1, (QPointF(200, 150) + offset).toPoint(), window.get());
    }
    QTest::touchEvent(window.get(), device)
        .release(0, QPoint(200, 50), window.get())
        .release(1, QPoint(200, 250), window.get());
    // The margin of 0.02 covers the rounding of finger positions to whole DIPs: a factor from 0.48
    // to 0.52 passes for 0.5.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(m_view->mapScale() / scale - scaleFactor) < 0.02, 10000);
    // Counter-clockwise on the screen is the map's positive rotation.
    QCOMPARE(qAbs(m_view->mapRotation() - 90) < 2, turns);
    // Without turning, the rotation must be exactly 0, so even a slight drift fails.
    QCOMPARE(m_view->mapRotation() == 0, !turns);
    QVERIFY(!m_view->rtMapViewImpl()->isMagnifierShown());
}

void tst_GuiMapView::graphicsDrawByZIndexWithSelection()
{
    // Outside the land, on the background grid; the blue one is declared first but drawn above.
    const auto window = openMap(QStringLiteral(
        "SelectionProperties { color: '#00ff00' }\n"
        "GraphicsOverlay { Graphic { objectName: 'blue'; zIndex: 2; visible: false\n"
        "  SimpleMarkerSymbol { style: Enums.SimpleMarkerSymbolStyleSquare; color: 'blue'; size: 20 }\n"
        "  Point { x: -2300000; y: 500000; SpatialReference { wkid: 3857 } } }\n"
        " Graphic { objectName: 'red'\n"
        "  SimpleMarkerSymbol { style: Enums.SimpleMarkerSymbolStyleSquare; color: 'red'; size: 20 }\n"
        "  Point { x: -2300000; y: 500000; SpatialReference { wkid: 3857 } } } }"));
    QVERIFY(window);
    QmlGraphicsOverlay *overlay = m_view->graphicsOverlays()->get(0);
    QVERIFY(overlay);
    // The objectName values in the QML above are there for these lookups.
    auto *red = overlay->findChild<QmlGraphic *>(QStringLiteral("red"));
    auto *blue = overlay->findChild<QmlGraphic *>(QStringLiteral("blue"));
    QVERIFY(red && blue);

    QmlPoint point(std::make_shared<QGVImpl::PointImpl>(-2300000.0, 500000.0, nullptr), nullptr);
    const QPointF at = m_view->locationToScreen(&point);
    const qreal ratio = window->effectiveDevicePixelRatio();
    // Inside the 3-DIP halo ring, just outside the 20-DIP square.
    const QPointF ring = at + QPointF(11.5, 0);
    // Grabs the window anew on each call, so two reads may come from different frames.
    const auto colourAt = [&](const QPointF &where) {
        return window->grabWindow().pixel(int(where.x() * ratio), int(where.y() * ratio));
    };
    const auto showsAt = [&](const QPointF &where, QRgb colour) {
        return QTest::qWaitFor([&] { return nearColour(colourAt(where), colour); }, 10000);
    };
    QVERIFY(showsAt(at, qRgb(255, 0, 0)));
    // Checked before selecting, so that green found here later has to come from the selection.
    QVERIFY(!nearColour(colourAt(ring), qRgb(0, 255, 0)));

    // Red is declared later and would cover blue if declaration order decided; the zIndex of 2 is
    // what brings blue to the top.
    blue->setVisible(true);
    QVERIFY(showsAt(at, qRgb(0, 0, 255)));
    // Blue is hidden again so that the red square, selected next, can be seen at its centre.
    blue->setVisible(false);
    QVERIFY(showsAt(at, qRgb(255, 0, 0)));

    red->setSelected(true);
    QVERIFY(showsAt(ring, qRgb(0, 255, 0)));
    // The selection draws around the symbol and leaves its own colour as it was.
    QVERIFY(nearColour(colourAt(at), qRgb(255, 0, 0)));
}
QTEST_MAIN(tst_GuiMapView)
#include "tst_gui_mapview.moc"
