/*
 * Drives a QML scene view through its C++ interface and checks what it reports back: declared
 * children, camera moves, conversions between pixels and ground points, viewpoints, analyses and
 * JSON documents. The tests build views, cameras and points from QML text in one shared engine,
 * and the helpers hand those objects to a list that is emptied after each test. Camera moves are
 * checked by reading the camera back, ground points by sending them to the screen or comparing
 * them with known coordinates. Asynchronous results arrive as signals, so the spies must exist
 * before the call and the event loop must run before they are read.
 */
#include "QmlAnalysisOverlay.h"
#include "QmlAnalysisOverlayListModel.h"
#include "QmlCamera.h"
#include "QmlCameraController.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLineOfSight.h"
#include "QmlLocationDisplay.h"
#include "QmlOrbitLocationCameraController.h"
#include "QmlPoint.h"
#include "QmlScene.h"
#include "QmlSceneView.h"
#include "QmlSpatialReference.h"
#include "QmlViewpointCenter.h"
#include "SceneImpl.h"
#include "SceneViewImpl.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using Visibility = QmlEnums::SceneLocationVisibility;

namespace {

// Coordinate system text written beside the height grid. It declares plain degrees on WGS 84, so
// the grid's corner of 10, 45 reads as longitude and latitude, and heightsOfTheSurface can expect
// wkid 4326.
const QByteArray sceneViewWgs84Prj
    = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
      "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

// Gives false when the file can't be opened or fewer bytes were written than given. An existing
// file is replaced, and the local QFile closes on return, so the content is on disk before a test
// reads it.
bool writeSceneViewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The scene view in a real engine on the offscreen platform: declared content, camera operations and the
// conversions between the screen and the scene, over the ellipsoid and over a raster's heights.
class tst_SceneView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void declaredContent();
    void revisions_data();
    void revisions();
    void settersEmitOnChange();
    void cameraOperations();
    void animatedCameraStopsOnANewOne();
    void screenRoundTrip_data();
    void screenRoundTrip();
    void hiddenLocations_data();
    void hiddenLocations();
    void screenToLocationCompletesLater();
    void heightsOfTheSurface();
    void orbitControllerPlacesTheCamera();
    void viewpointsWithoutScene();
    void viewpointOfTheBaseLooksDown();
    void viewpointCameraIsTaken();
    void analysesComputeOverTheSceneSurface();
    void navigationKeepsTheGroundUnderThePointer();
    void sceneJsonReplacesShownContent();

private:
    // A 400 x 300 view with the extra QML inside.
    QmlSceneView *makeView(const QString &inside = QString());
    // Builds the camera from QML text in WGS 84 degrees and metres. It stays owned by m_objects,
    // so the pointer may be passed straight into a call but not kept beyond the current test.
    QmlCamera *camera(double lon, double lat, double z, double heading, double pitch);
    QmlPoint *point(double lon, double lat, double z);

    // Holds the height grid for the whole run. Members are destroyed in reverse order, so the
    // directory goes last, after the engine and the objects that may read from it.
    QTemporaryDir m_dir;
    // One engine serves all tests. It is declared before m_objects so that it outlives the objects
    // created in it.
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns what makeView, camera and point create. A null from a failed creation is stored too,
    // which does no harm, as deleting null does nothing.
    std::vector<std::unique_ptr<QObject>> m_objects;
};

// Wraps the given text into a SceneView element and creates it. The text lands on a line of its
// own, so it may hold properties, handlers or child elements. Returns null after logging the QML
// errors when creation fails, which is why callers verify the pointer first.
QmlSceneView *tst_SceneView::makeView(const QString &inside)
{
    QString errors;
    // The atmosphere starts at None on purpose of the checks that follow: settersEmitOnChange sets
    // Realistic twice and expects one signal, which needs a different starting value.
    QObject *object = TestQml::create(*m_engine,
        QStringLiteral(
            "import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "SceneView { width: 400; height: 300; atmosphereEffect: Enums.AtmosphereEffectNone\n%1 }")
            .arg(inside)
            .toUtf8(),
        &errors);
    if (!object)
        qWarning().noquote() << errors;
    // Ownership is taken before the cast, so an object of another type is still deleted even
    // though the caller gets null.
    m_objects.emplace_back(object);
    return qobject_cast<QmlSceneView *>(object);
}

// Seventeen significant digits carry a double through text and back unchanged. With fewer, a
// coordinate could come back rounded and miss the 1e-9 degree tolerances of the camera checks.
QmlCamera *tst_SceneView::camera(double lon, double lat, double z, double heading, double pitch)
{
    QString errors;
    QObject *object = TestQml::create(*m_engine,
        QStringLiteral("import Qelvo.TerrikRuntime 100.4\n"
                       "Camera { location: Point { x: %1; y: %2; z: %3; spatialReference: SpatialReference "
                       "{ wkid: 4326 } } heading: %4; pitch: %5; roll: 0 }")
            .arg(lon, 0, 'g', 17)
            .arg(lat, 0, 'g', 17)
            .arg(z, 0, 'g', 17)
            .arg(heading, 0, 'g', 17)
            .arg(pitch, 0, 'g', 17)
            .toUtf8(),
        &errors);
    if (!object)
        qWarning().noquote() << errors;
    m_objects.emplace_back(object);
    return qobject_cast<QmlCamera *>(object);
}

// Same number formatting as camera, but without an error string, so a failed creation is not
// logged here and shows only as a null pointer in the test.
QmlPoint *tst_SceneView::point(double lon, double lat, double z)
{
    QObject *object = TestQml::create(*m_engine,
        QStringLiteral("import Qelvo.TerrikRuntime 100.4\n"
                       "Point { x: %1; y: %2; z: %3; spatialReference: SpatialReference { wkid: 4326 } }")
            .arg(lon, 0, 'g', 17)
            .arg(lat, 0, 'g', 17)
            .arg(z, 0, 'g', 17)
            .toUtf8());
    m_objects.emplace_back(object);
    return qobject_cast<QmlPoint *>(object);
}

// Runs once before the tests. If a check fails here, Qt Test skips the test functions, so they may
// rely on the engine and the grid being there.
void tst_SceneView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    // A plateau 1000 m high over 10.00 to 10.04 E, 45.00 to 45.04 N.
    QVERIFY(writeSceneViewFile(m_dir.filePath(QStringLiteral("plateau.asc")),
        "ncols 4\nnrows 4\nxllcorner 10\nyllcorner 45\ncellsize 0.01\nNODATA_value -9999\n"
        "1000 1000 1000 1000\n1000 1000 1000 1000\n1000 1000 1000 1000\n1000 1000 1000 1000\n"));
    // The projection file shares the grid's base name, plateau, which ties the two together.
    QVERIFY(writeSceneViewFile(m_dir.filePath(QStringLiteral("plateau.prj")), sceneViewWgs84Prj));
}

// Qt Test calls this after each test function and each data row, also after a failed one. The
// views go first, then the hooks are put back, so no view of one test lives into the next.
void tst_SceneView::cleanup()
{
    m_objects.clear();
    QGVImpl::TestHooks::reset();
}

void tst_SceneView::declaredContent()
{
    // The counter starts at -1, so reading 2 later proves both that the completion handler ran and
    // that the two overlays were already listed by then. An id can't be read from C++, so
    // properties carry the objects out; on the right-hand side the name resolves to the id before
    // the property.
    QmlSceneView *view = makeView(QStringLiteral(
        "property int overlaysAtCompletion: -1\n"
        "Component.onCompleted: overlaysAtCompletion = analysisOverlays.count\n"
        "Scene { id: declaredScene } AnalysisOverlay { id: first } AnalysisOverlay { id: second }\n"
        "Rectangle { objectName: 'child' }\nproperty var declaredScene: declaredScene\n"
        "property var first: first"));
    QVERIFY(view);
    QCOMPARE(view->objectType(), QStringLiteral("SceneView"));
    QCOMPARE(view->geoViewType(), QmlEnums::GeoViewType::GeoViewTypeSceneView);
    QCOMPARE(view->scene(), view->property("declaredScene").value<QObject *>());
    QmlAnalysisOverlayListModel *overlays = view->analysisOverlays();
    // Watches the model's signals while it is in scope and fails the test when they disagree with
    // the rows. It is attached before the later append, so that insertion is checked as well.
    QAbstractItemModelTester tester(overlays, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(view->property("overlaysAtCompletion").toInt(), 2);
    QCOMPARE(overlays->get(0), view->property("first").value<QObject *>());
    // A second read must give the same model, since QML bindings hold on to the first one.
    QCOMPARE(view->analysisOverlays(), overlays);
    // Checks the visual parent, not just the QObject parent: a Rectangle declared inside must be
    // drawn in the view.
    auto *child = view->findChild<QQuickItem *>(QStringLiteral("child"));
    QVERIFY(child);
    QCOMPARE(child->parentItem(), view);

    // Appended later, at once.
    QmlAnalysisOverlay later;
    // A list property is a set of function pointers that take the list itself as first argument,
    // hence the address passed along. Appending this way takes the path the QML engine uses for
    // declared children.
    QQmlListProperty<QObject> objects = view->objects();
    objects.append(&objects, &later);
    QCOMPARE(overlays->rowCount(), 3);
    QCOMPARE(overlays->get(2), &later);

    // A scene replaced after completion goes to the core at once.
    QmlScene replacement;
    // The spy starts after the declared scene was set, so the count of one belongs to the append
    // alone.
    QSignalSpy sceneSpy(view, &QmlSceneView::sceneChanged);
    objects.append(&objects, &replacement);
    QCOMPARE(view->scene(), &replacement);
    QCOMPARE(sceneSpy.count(), 1);
    // The replacement scene lives on the stack and the view lives until cleanup, so the view must
    // let go of it before this function returns.
    view->setScene(nullptr);
    QCOMPARE(view->scene(), nullptr);
}

// Each row declares one thing under an import version. The rejected declarations appear again
// under a later version where they are accepted, so a rejection is down to the version and not to
// a misspelt name.
void tst_SceneView::revisions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain view at 100.0") << "100.0"
                                         << "atmosphereEffect: Enums.AtmosphereEffectRealistic" << true;
    QTest::newRow("ambient light before 100.1") << "100.0"
                                                << "ambientLightColor: 'red'" << false;
    QTest::newRow("ambient light at 100.1") << "100.1"
                                            << "ambientLightColor: 'red'" << true;
    QTest::newRow("sun lighting at 100.1") << "100.1"
                                           << "sunLighting: Enums.LightingModeLight" << true;
    QTest::newRow("size signal before 100.4") << "100.2"
                                              << "onSceneWidthChanged: {}" << false;
    QTest::newRow("size signal at 100.4") << "100.4"
                                          << "onSceneWidthChanged: {}" << true;
}

void tst_SceneView::revisions()
{
    QFETCH(QString, version);
    QFETCH(QString, declaration);
    QFETCH(bool, accepted);
    QString errors;
    // The object is held here instead of in m_objects, as it is needed for this one comparison.
    // For the rows with accepted false, a null object is the expected result.
    std::unique_ptr<QObject> object(TestQml::create(*m_engine,
        QStringLiteral("import Qelvo.TerrikRuntime %1\nSceneView { %2 }").arg(version, declaration).toUtf8(),
        &errors));
    QVERIFY2(bool(object) == accepted, qPrintable(errors));
}

// Each property is set twice to the same value, and one signal must come: the first call is a
// change, the second is not.
void tst_SceneView::settersEmitOnChange()
{
    QmlSceneView *view = makeView();
    QVERIFY(view);
    QSignalSpy sunTimeSpy(view, &QmlSceneView::sunTimeChanged);
    QSignalSpy lightSpy(view, &QmlSceneView::ambientLightColorChanged);
    QSignalSpy atmosphereSpy(view, &QmlSceneView::atmosphereEffectChanged);
    QSignalSpy lightingSpy(view, &QmlSceneView::sunLightingChanged);
    const QDateTime noon(QDate(2024, 6, 21), QTime(12, 0), Qt::UTC);
    view->setSunTime(noon);
    // Built anew rather than passing noon again, so the setter has to compare by value to stay
    // silent.
    view->setSunTime(QDateTime(QDate(2024, 6, 21), QTime(12, 0), Qt::UTC));
    QCOMPARE(sunTimeSpy.count(), 1);
    QCOMPARE(view->sunTime(), noon);
    view->setAmbientLightColor(QColor(Qt::red));
    view->setAmbientLightColor(QColor(Qt::red));
    QCOMPARE(lightSpy.count(), 1);
    view->setAtmosphereEffect(QmlEnums::AtmosphereEffect::AtmosphereEffectRealistic);
    view->setAtmosphereEffect(QmlEnums::AtmosphereEffect::AtmosphereEffectRealistic);
    QCOMPARE(atmosphereSpy.count(), 1);
    view->setSunLighting(QmlEnums::LightingMode::LightingModeLightAndShadows);
    view->setSunLighting(QmlEnums::LightingMode::LightingModeLightAndShadows);
    QCOMPARE(lightingSpy.count(), 1);
    QCOMPARE(view->sunLighting(), QmlEnums::LightingMode::LightingModeLightAndShadows);

    // Each read wraps the one core controller anew.
    std::unique_ptr<QmlCameraController> a(view->cameraController());
    std::unique_ptr<QmlCameraController> b(view->cameraController());
    QVERIFY(a && b && a.get() != b.get());
    QCOMPARE(a->rtCameraControllerImplSP(), b->rtCameraControllerImplSP());
    QCOMPARE(view->sceneWidth(), 400);
    QCOMPARE(view->sceneHeight(), 300);
}

// Goes through the three ways to set a camera: at once with a queued signal, waiting without a
// signal, and animated with a signal at the end.
void tst_SceneView::cameraOperations()
{
    QmlSceneView *view = makeView();
    QVERIFY(view);
    QSignalSpy completed(view, &QmlSceneView::setViewpointCameraCompleted);
    QSignalSpy cameraChanged(view, &QmlSceneView::currentViewpointCameraChanged);

    // Null cameras: a failure at once for the asynchronous forms, nothing for the waiting one.
    QCOMPARE(view->setViewpointCamera(nullptr), QmlCancelable::invalidTaskId());
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);
    QCOMPARE(view->setViewpointCameraAndSeconds(nullptr, 1.0f), QmlCancelable::invalidTaskId());
    // Taking the entry out empties the spy again, so each later count starts from zero.
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);
    view->setViewpointCameraAndWait(nullptr);
    // Delivers queued signals now. Without this, a completion posted by the waiting form would
    // still sit in the queue and the zero below would prove nothing.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(completed.count(), 0);
    QCOMPARE(cameraChanged.count(), 0);

    // At once: the camera is there before the completion, which follows queued.
    const QString id = view->setViewpointCamera(camera(10, 20, 5000, 30, 60));
    QVERIFY(id != QmlCancelable::invalidTaskId());
    QVERIFY(cameraChanged.count() >= 1);
    QCOMPARE(completed.count(), 0);
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
    // Each read gives a new object the caller owns; the same holds for the location taken from it.
    std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
    QVERIFY(current);
    std::unique_ptr<QmlPoint> location(current->location());
    // A billionth of a degree is about 0.1 mm on the ground, so this allows rounding but no real
    // offset.
    QVERIFY(qAbs(location->x() - 10) < 1e-9 && qAbs(location->y() - 20) < 1e-9);
    QVERIFY(qAbs(location->z() - 5000) < 1e-6);
    QVERIFY(qAbs(current->heading() - 30) < 1e-9 && qAbs(current->pitch() - 60) < 1e-9);

    // The waiting form moves without a signal of its own.
    view->setViewpointCameraAndWait(camera(-20, -5, 8000, 0, 0));
    current.reset(view->currentViewpointCamera());
    location.reset(current->location());
    QVERIFY(qAbs(location->x() + 20) < 1e-9 && qAbs(location->y() + 5) < 1e-9);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(completed.count(), 0);

    // Animated: completes with true once the camera has arrived.
    view->setViewpointCameraAndSeconds(camera(5, 5, 3000, 90, 45), 0.2f);
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
    current.reset(view->currentViewpointCamera());
    location.reset(current->location());
    QVERIFY(qAbs(location->x() - 5) < 1e-9 && qAbs(current->heading() - 90) < 1e-9);
}

void tst_SceneView::animatedCameraStopsOnANewOne()
{
    QmlSceneView *view = makeView();
    QVERIFY(view);
    QSignalSpy completed(view, &QmlSceneView::setViewpointCameraCompleted);
    // Thirty seconds is far longer than the test needs, so the animation is certain to be under
    // way when the next move interrupts it.
    view->setViewpointCameraAndSeconds(camera(40, 10, 9000, 0, 30), 30.0f);
    // Lets the event loop run until the longitude has passed 0.001 on its way to 40, which shows
    // that the animation is moving the camera.
    QVERIFY(QTest::qWaitFor([&] {
        std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
        std::unique_ptr<QmlPoint> location(current->location());
        return location->x() > 0.001;
    }));
    // A new move stops the running one where it is, and cancelling a task ends it the same way.
    view->setViewpointCameraAndWait(camera(1, 1, 1000, 0, 0));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);
    const QString id = view->setViewpointCameraAndSeconds(camera(40, 10, 9000, 0, 30), 30.0f);
    // Cancelling also completes the task with false before returning, so no wait is needed.
    QVERIFY(view->cancelTask(id));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);
    std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
    std::unique_ptr<QmlPoint> location(current->location());
    // A cancelled move must not jump to its end at longitude 40.
    QVERIFY(location->x() < 40);
}

// Pixels of the 400 x 300 view, with y growing downwards: (30, 280) is near the camera, (380, 60)
// far away, where a small error in the ray moves the ground point most.
void tst_SceneView::screenRoundTrip_data()
{
    QTest::addColumn<QPointF>("screen");
    QTest::newRow("centre") << QPointF(200, 150);
    QTest::newRow("lower left") << QPointF(30, 280);
    QTest::newRow("upper right towards the horizon") << QPointF(380, 60);
}

// Sends a pixel to the ground and the ground point back to the screen, and expects the pixel it
// started from.
void tst_SceneView::screenRoundTrip()
{
    QFETCH(QPointF, screen);
    QmlSceneView *view = makeView();
    QVERIFY(view);
    view->setViewpointCameraAndWait(camera(10, 20, 50000, 30, 60));
    std::unique_ptr<QmlPoint> ground(view->screenToBaseSurface(screen.x(), screen.y()));
    QVERIFY(ground);
    // Without a scene there are no heights, so the ray must meet the ellipsoid itself at height
    // zero.
    QVERIFY(qAbs(ground->z()) < 1e-6);
    std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(ground.get()));
    QVERIFY(result);
    QCOMPARE(result->visibility(), Visibility::SceneLocationVisibilityVisible);
    // Allows a twentieth of a pixel, counted as the sum of the horizontal and vertical
    // differences.
    QVERIFY2((result->screenPoint() - screen).manhattanLength() < 0.05,
        qPrintable(QStringLiteral("%1 %2").arg(result->screenPoint().x()).arg(result->screenPoint().y())));

    // The screen centre looks along the line of sight: 60 degrees from straight down, towards 30 degrees.
    std::unique_ptr<QmlPoint> centre(view->screenToBaseSurface(200, 150));
    // Metres per degree near 20 degrees north: about 110700 along the meridian and about 104600
    // along the parallel, which is shorter by the cosine of the latitude.
    const double metresNorth = (centre->y() - 20) * 110700.0;
    const double metresEast = (centre->x() - 10) * 104600.0;
    // East comes first in atan2, so the angle counts clockwise from north like a heading.
    QVERIFY2(qAbs(std::atan2(metresEast, metresNorth) * 180 / M_PI - 30) < 0.5,
        qPrintable(QString::number(metresEast)));
    // On flat ground the distance is 50000 * tan(60°), about 86600 m. Over that distance the earth
    // falls away by about 590 m, which lengthens the reach by roughly 1000 m; the 1500 m tolerance
    // leaves room for it.
    QVERIFY(qAbs(std::hypot(metresEast, metresNorth) - 50000 * std::tan(60 * M_PI / 180)) < 1500);
}

// The expected visibility is kept as an int, a type that test data columns take without a
// registration of their own.
void tst_SceneView::hiddenLocations_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("z");
    QTest::addColumn<int>("visibility");
    // The camera at (0, 0), 1000 km up, looks straight down with north up.
    QTest::newRow("below the camera") << 0.0 << 0.0 << 0.0 << int(Visibility::SceneLocationVisibilityVisible);
    QTest::newRow("far side of the earth")
        << 180.0 << 0.0 << 0.0 << int(Visibility::SceneLocationVisibilityHiddenByEarth);
    // Twice the camera's height and so behind it, as the camera looks down. It must not be
    // projected onto the centre as if it lay in front.
    QTest::newRow("above the camera")
        << 0.0 << 0.0 << 2000000.0 << int(Visibility::SceneLocationVisibilityNotOnScreen);
    // Seen from 1000 km, the horizon lies about 30.2 degrees away: the arc cosine of 6378 / 7378.
    // A point at 30 degrees is just in front of it, so it is outside the view but not hidden by
    // the earth.
    QTest::newRow("beside the view") << 30.0 << 0.0 << 0.0
                                     << int(Visibility::SceneLocationVisibilityNotOnScreen);
}

void tst_SceneView::hiddenLocations()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, z);
    QFETCH(int, visibility);
    QmlSceneView *view = makeView();
    QVERIFY(view);
    view->setViewpointCameraAndWait(camera(0, 0, 1000000, 0, 0));
    std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(point(lon, lat, z)));
    QVERIFY(result);
    QCOMPARE(int(result->visibility()), visibility);
    // The position is compared only for the visible row. That point is straight below the camera
    // and must fall on the middle of 400 x 300.
    if (visibility == int(Visibility::SceneLocationVisibilityVisible))
        QVERIFY((result->screenPoint() - QPointF(200, 150)).manhattanLength() < 1e-6);
    QCOMPARE(view->locationToScreen(nullptr), nullptr);
}

// Unlike screenToBaseSurface, this conversion returns a task id and delivers its point by signal,
// or null when the ray meets nothing.
void tst_SceneView::screenToLocationCompletesLater()
{
    QmlSceneView *view = makeView();
    QVERIFY(view);
    // Looking at the horizon: the lower half sees the ground, the top row the sky.
    view->setViewpointCameraAndWait(camera(0, 0, 1000, 0, 90));
    QSignalSpy located(view, &QmlSceneView::screenToLocationCompleted);
    // Row 250 lies 100 pixels below the centre. From 1000 m the horizon is only about one degree
    // below the centre, so the ray hits ground north of the camera: latitude above zero, longitude
    // unchanged.
    const QString ground = view->screenToLocation(200, 250);
    QVERIFY(ground != QmlCancelable::invalidTaskId());
    QCOMPARE(located.count(), 0);
    QVERIFY(located.wait(5000));
    auto *point = located.takeFirst().at(0).value<QmlPoint *>();
    QVERIFY(point);
    QVERIFY(point->y() > 0 && qAbs(point->x()) < 1e-6);
    // Row 1 looks above the horizon. The task must still complete, with a null point, or a caller
    // waiting for it would hang.
    view->screenToLocation(200, 1);
    QVERIFY(located.wait(5000));
    QCOMPARE(located.takeFirst().at(0).value<QmlPoint *>(), nullptr);
    std::unique_ptr<QmlPoint> sky(view->screenToBaseSurface(200, 1));
    QCOMPARE(sky.get(), nullptr);
}

// Uses the plateau to check that conversions and visibility follow the raster's heights and not
// the bare ellipsoid.
void tst_SceneView::heightsOfTheSurface()
{
    QmlSceneView *view
        = makeView(QStringLiteral("Scene { Surface { RasterElevationSource { fileUrls: ['%1'] } } }")
                       .arg(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("plateau.asc"))).toString()));
    QVERIFY(view);
    QmlScene *scene = view->scene();
    QVERIFY(scene);
    // Loading runs through the event loop, so the status is polled for up to 20 seconds. The
    // heights can be asked for only after this.
    QTRY_COMPARE_WITH_TIMEOUT(scene->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
    std::unique_ptr<QmlSpatialReference> sr(view->spatialReference());
    QVERIFY(sr);
    QCOMPARE(sr->wkid(), 4326);

    // From above, the centre meets the plateau's top.
    view->setViewpointCameraAndWait(camera(10.02, 45.02, 20000, 0, 0));
    std::unique_ptr<QmlPoint> top(view->screenToBaseSurface(200, 150));
    QVERIFY(top);
    QVERIFY2(qAbs(top->z() - 1000) < 1.0, qPrintable(QString::number(top->z(), 'f', 3)));
    QVERIFY(qAbs(top->x() - 10.02) < 1e-6 && qAbs(top->y() - 45.02) < 1e-6);
    // A point lying on the surface must not count as hidden by that same surface.
    std::unique_ptr<QmlLocationToScreenResult> onTop(view->locationToScreen(top.get()));
    QVERIFY(onTop);
    QCOMPARE(onTop->visibility(), Visibility::SceneLocationVisibilityVisible);
    QVERIFY(std::isfinite(view->currentViewScale()));

    // From low in the west, looking east: behind the plateau and inside it.
    view->setViewpointCameraAndWait(camera(9.98, 45.02, 100, 90, 90));
    // Longitude 10.06 is beyond the eastern edge at 10.04, so the plateau stands between the
    // camera and the point.
    std::unique_ptr<QmlLocationToScreenResult> result(view->locationToScreen(point(10.06, 45.02, 0)));
    QVERIFY(result);
    QCOMPARE(result->visibility(), Visibility::SceneLocationVisibilityHiddenByElevation);
    // At 500 m inside the plateau the point is 500 m under the ground, which is reported
    // differently from a point behind a hill.
    result.reset(view->locationToScreen(point(10.02, 45.02, 500)));
    QVERIFY(result);
    QCOMPARE(result->visibility(), Visibility::SceneLocationVisibilityHiddenByBaseSurface);
    // The ray at the horizon meets the plateau's western face.
    std::unique_ptr<QmlPoint> face(view->screenToBaseSurface(200, 150));
    QVERIFY(face);
    QVERIFY2(qAbs(face->x() - 10.0) < 0.002, qPrintable(QString::number(face->x(), 'f', 6)));
    // The level ray runs at about 100 m, yet the point returned has the height of the plateau: it
    // is placed on the surface and does not keep the height of the ray.
    QVERIFY(qAbs(face->z() - 1000) < 1.0);
}

// Checks who controls the camera: an orbit controller places it from target and distance, refuses
// direct camera moves, and hands it back when it is removed.
void tst_SceneView::orbitControllerPlacesTheCamera()
{
    QmlSceneView *view = makeView(QStringLiteral(
        "property var orbit: OrbitLocationCameraController { cameraDistance: 2000; cameraPitchOffset: 0\n"
        "  targetLocation: Point { x: 7; y: 46; spatialReference: SpatialReference { wkid: 4326 } } }"));
    QVERIFY(view);
    auto *orbit = qobject_cast<QmlCameraController *>(view->property("orbit").value<QObject *>());
    QVERIFY(orbit);
    QSignalSpy controllerSpy(view, &QmlSceneView::cameraControllerChanged);
    view->setCameraController(orbit);
    QCOMPARE(controllerSpy.count(), 1);
    // Setting the same controller again does emit, unlike the value setters in
    // settersEmitOnChange.
    view->setCameraController(orbit);
    QCOMPARE(controllerSpy.count(), 2);
    std::unique_ptr<QmlCameraController> read(view->cameraController());
    QCOMPARE(read->rtCameraControllerImplSP(), orbit->rtCameraControllerImplSP());
    // Straight above the target, 2000 m up; the target shows at the centre.
    std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
    std::unique_ptr<QmlPoint> location(current->location());
    QVERIFY(qAbs(location->x() - 7) < 1e-6 && qAbs(location->y() - 46) < 1e-6);
    // The target has no height of its own and the pitch offset is zero, so the camera's height
    // equals the distance of 2000 m.
    QVERIFY(qAbs(location->z() - 2000) < 0.01);
    std::unique_ptr<QmlPoint> centre(view->screenToBaseSurface(200, 150));
    QVERIFY(qAbs(centre->x() - 7) < 1e-6 && qAbs(centre->y() - 46) < 1e-6);

    // The controller owns the camera: a camera operation fails, the wheel changes the distance.
    QSignalSpy completed(view, &QmlSceneView::setViewpointCameraCompleted);
    view->setViewpointCamera(camera(0, 0, 1000, 0, 0));
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);
    // A zoom factor of 2 halves the distance, from 2000 to 1000 m.
    view->rtSceneViewImpl()->zoomAt(QPointF(200, 150), 2.0);
    current.reset(view->currentViewpointCamera());
    location.reset(current->location());
    QVERIFY2(qAbs(location->z() - 1000) < 0.01, qPrintable(QString::number(location->z())));
    // Unless the distance is not the user's to change.
    orbit->setProperty("cameraDistanceInteractive", false);
    view->rtSceneViewImpl()->zoomAt(QPointF(200, 150), 2.0);
    current.reset(view->currentViewpointCamera());
    location.reset(current->location());
    QVERIFY(qAbs(location->z() - 1000) < 0.01);

    // Null goes back to the globe controller.
    view->setCameraController(nullptr);
    read.reset(view->cameraController());
    QCOMPARE(read->cameraControllerType(), QmlEnums::CameraControllerType::CameraControllerTypeGlobe);
    // The same move that failed under the orbit controller must succeed now, which shows that the
    // camera is free again.
    view->setViewpointCamera(camera(0, 0, 1000, 0, 0));
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
}

void tst_SceneView::viewpointsWithoutScene()
{
    // No scene, no spatial reference: no current viewpoint and no scale.
    QmlSceneView *view = makeView();
    QVERIFY(view);
    // No scale is reported as NaN and not as zero, so callers have to test for it. Ground
    // conversions work all the same, over the ellipsoid.
    QVERIFY(std::isnan(view->currentViewScale()));
    QCOMPARE(view->currentViewpointCenter(), nullptr);
    QVERIFY(view->screenToBaseSurface(200, 150));
}

// A centre and a scale say nothing of a camera. The view has to pick one: straight above the
// centre, at the height that gives the scale.
void tst_SceneView::viewpointOfTheBaseLooksDown()
{
    QmlSceneView *view = makeView(QStringLiteral(
        "Scene {}\nproperty var target: ViewpointCenter { targetScale: 50000\n"
        "  center: Point { x: 10; y: 45; spatialReference: SpatialReference { wkid: 4326 } } }"));
    QVERIFY(view);
    // The viewpoint is set after the scene has loaded, so its scale can be checked right after
    // completion.
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
    QSignalSpy completed(view, &QmlGeoView::setViewpointCompleted);
    view->setViewpoint(qobject_cast<QmlViewpoint *>(view->property("target").value<QObject *>()));
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
    // Straight down at the centre, from the distance that shows that scale.
    QVERIFY2(
        qAbs(view->currentViewScale() - 50000) < 1e-3, qPrintable(QString::number(view->currentViewScale())));
    std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
    std::unique_ptr<QmlPoint> location(current->location());
    QVERIFY(qAbs(location->x() - 10) < 1e-6 && qAbs(location->y() - 45) < 1e-6);
    QVERIFY(qAbs(current->pitch()) < 1e-9 && location->z() > 1000);
    // Reading the viewpoint back must give the centre that was set, so the conversion from
    // viewpoint to camera and its inverse agree.
    std::unique_ptr<QmlViewpointCenter> center(view->currentViewpointCenter());
    QVERIFY(center);
    std::unique_ptr<QmlPoint> centerPoint(center->center());
    QVERIFY(qAbs(centerPoint->x() - 10) < 1e-6 && qAbs(centerPoint->y() - 45) < 1e-6);
}

// The viewpoint holds both a centre at 10, 45 and a camera at 11, 44. The places differ so that
// the result shows which one was used: the camera wins, over centre and scale.
void tst_SceneView::viewpointCameraIsTaken()
{
    QmlSceneView *view = makeView(
        QStringLiteral("Scene {}\nproperty var target: ViewpointCenter { targetScale: 50000\n"
                       "  Point { x: 10; y: 45; spatialReference: SpatialReference { wkid: 4326 } }\n"
                       "  Camera { heading: 120; pitch: 70; roll: 0\n"
                       "    location: Point { x: 11; y: 44; z: 3000; spatialReference: SpatialReference { "
                       "wkid: 4326 } } } }"));
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
    QSignalSpy completed(view, &QmlGeoView::setViewpointCompleted);
    auto *target = qobject_cast<QmlViewpoint *>(view->property("target").value<QObject *>());
    view->setViewpointAndSeconds(target, 0.2f);
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
    std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
    std::unique_ptr<QmlPoint> location(current->location());
    QVERIFY(qAbs(location->x() - 11) < 1e-9 && qAbs(location->y() - 44) < 1e-9);
    QVERIFY(qAbs(current->heading() - 120) < 1e-9 && qAbs(current->pitch() - 70) < 1e-9);
}

// Observer and target stand at 10 m on either side, at 9.98 and 10.06, with 1000 m of plateau from
// 10.00 to 10.04 between them. Over a bare ellipsoid nothing would stand in the way.
void tst_SceneView::analysesComputeOverTheSceneSurface()
{
    // A line of sight across the plateau, 10 m above the ground on either side.
    QmlSceneView *view
        = makeView(QStringLiteral("Scene { Surface { RasterElevationSource { fileUrls: ['%1'] } } }\n"
                                  "AnalysisOverlay { LocationLineOfSight { id: sight\n"
                                  "  observerLocation: Point { x: 9.98; y: 45.02; z: 10; spatialReference: "
                                  "SpatialReference { wkid: 4326 } }\n"
                                  "  targetLocation: Point { x: 10.06; y: 45.02; z: 10; spatialReference: "
                                  "SpatialReference { wkid: 4326 } } } }\n"
                                  "property var sight: sight")
                       .arg(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("plateau.asc"))).toString()));
    QVERIFY(view);
    auto *sight = qobject_cast<QmlLineOfSight *>(view->property("sight").value<QObject *>());
    QVERIFY(sight);
    // The result depends on loaded heights and is computed later, so it is polled until it turns
    // to obstructed.
    QTRY_COMPARE_WITH_TIMEOUT(sight->targetVisibility(),
        QmlEnums::LineOfSightTargetVisibility::LineOfSightTargetVisibilityObstructed, 20000);
}

void tst_SceneView::navigationKeepsTheGroundUnderThePointer()
{
    QmlSceneView *view = makeView();
    QVERIFY(view);
    view->setViewpointCameraAndWait(camera(10, 20, 50000, 0, 45));
    QGVImpl::SceneViewImpl *impl = view->rtSceneViewImpl();

    // The wheel zooms toward the point under the pointer, which stays there.
    const QPointF pointer(120, 200);
    std::unique_ptr<QmlPoint> before(view->screenToBaseSurface(pointer.x(), pointer.y()));
    impl->zoomAt(pointer, 2.0);
    std::unique_ptr<QmlPoint> after(view->screenToBaseSurface(pointer.x(), pointer.y()));
    QVERIFY(before && after);
    QVERIFY2(qAbs(before->x() - after->x()) < 1e-6 && qAbs(before->y() - after->y()) < 1e-6,
        qPrintable(QStringLiteral("%1 %2").arg(after->x() - before->x()).arg(after->y() - before->y())));
    std::unique_ptr<QmlCamera> current(view->currentViewpointCamera());
    std::unique_ptr<QmlPoint> location(current->location());
    // Zooming by 2 should bring 50000 m down to about half; 30000 leaves a margin and still proves
    // that the camera moved.
    QVERIFY(location->z() < 30000);

    // A drag brings the ground that lay behind the drag to the centre.
    std::unique_ptr<QmlPoint> behind(view->screenToBaseSurface(200 - 40, 150 - 25));
    impl->panBy(QPointF(40, 25));
    std::unique_ptr<QmlPoint> centre(view->screenToBaseSurface(200, 150));
    QVERIFY(behind && centre);
    // Looser than the zoom check: 1e-3 degrees is about 110 m, small against a camera height of
    // many kilometres.
    QVERIFY2(qAbs(behind->x() - centre->x()) < 1e-3 && qAbs(behind->y() - centre->y()) < 1e-3,
        qPrintable(QStringLiteral("%1 %2").arg(centre->x() - behind->x()).arg(centre->y() - behind->y())));
}

// Supplies main with an application object and runs the private slots. It needs only the class
// declaration, so a test may be defined after it.
QTEST_MAIN(tst_SceneView)
void tst_SceneView::sceneJsonReplacesShownContent()
{
    QmlSceneView *view = makeView(QStringLiteral("Scene { TerrikTiledLayer { name: 'declared' } }"));
    QVERIFY(view && view->scene());
    QmlScene *scene = view->scene();
    // Kept from before the documents are set, to prove below that the same model is refilled and
    // not replaced, as bound QML views would lose a new one.
    QmlLayerListModel *layers = scene->operationalLayers();
    QCOMPARE(layers->rowCount(), 1);
    // Builds a document with one feature layer per name. Only names and order are compared, so the
    // tests need no data behind the geopackage path.
    const auto documentOf = [](const QStringList &names) {
        QJsonArray entries;
        for (const QString &name : names) {
            entries.append(QJsonObject { { QStringLiteral("layerType"), QStringLiteral("FeatureLayer") },
                { QStringLiteral("name"), name },
                { QStringLiteral("geoPackage"), QStringLiteral("none.gpkg") },
                { QStringLiteral("table"), QStringLiteral("places") } });
        }
        return QJsonObject { { QStringLiteral("operationalLayers"), entries } };
    };
    // Each document replaces what the scene and its view held, in the model read before.
    for (const QStringList &names : { QStringList { QStringLiteral("one") },
             QStringList { QStringLiteral("two"), QStringLiteral("three") } }) {
        scene->setJson(documentOf(names));
        QCOMPARE(scene->operationalLayers(), layers);
        QStringList shown;
        for (int i = 0; i < layers->rowCount(); ++i)
            shown << layers->get(i)->name();
        QCOMPARE(shown, names);
        // setJson gives the scene a new core object, so the view has to be handed that one;
        // otherwise it would go on showing the old content while its scene property looked right.
        QCOMPARE(view->rtSceneViewImplSP()->scene(), scene->rtSceneImplSP());
        QCOMPARE(view->scene(), scene);
    }
    // A scene the view no longer shows is no longer followed.
    const auto shown = scene->rtSceneImplSP();
    QmlScene other;
    view->setScene(&other);
    scene->setJson(documentOf({ QStringLiteral("four") }));
    QCOMPARE(view->rtSceneViewImplSP()->scene(), other.rtSceneImplSP());
    QVERIFY(scene->rtSceneImplSP() != shown);
    // The other scene is a local variable and the view outlives it, so it is taken out first.
    view->setScene(nullptr);
}

#include "tst_sceneview.moc"
