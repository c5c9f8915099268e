/*
 * Checks cameras and orbit controllers built from QML text. Two tests compare positions with the
 * CartConvert program and are skipped where it isn't installed; the others compare with a
 * separately built core camera, with fixed error texts or with the values set. The helpers make()
 * and create() print the QML errors and give null when nothing could be made. Wrappers that a
 * getter hands out are freed by the test, mostly through a unique_ptr. orbitMoves() controls when
 * task completions arrive by way of TestHooks and resets the hooks at its end.
 */
#include "CameraControllerImpl.h"
#include "CameraImpl.h"
#include "OrbitLocationCameraControllerImpl.h"
#include "PointImpl.h"
#include "QmlCamera.h"
#include "QmlCameraController.h"
#include "QmlError.h"
#include "QmlOrbitGeoElementCameraController.h"
#include "QmlOrbitLocationCameraController.h"
#include "QmlPoint.h"
#include "TestHooks.h"
#include "TestPaths.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <memory>

// Camera placement against GeographicLib's CartConvert, which turns east-north-up offsets from an origin
// into latitude, longitude and height.
class tst_Camera : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void orbitMoves();
    void orbitTargetsAndRefusals();
    void orbitLocationStartsFromInitialCamera();

private:
    QmlCamera *make(QQmlEngine &engine, const QByteArray &body);
};

// Puts the body into a Camera of the 100.4 import. The new object has no parent, so the caller
// owns it and must free it before the engine. Null if the QML fails.
QmlCamera *tst_Camera::make(QQmlEngine &engine, const QByteArray &body)
{
    QQmlComponent component(&engine);
    component.setData("import Qelvo.TerrikRuntime 100.4\nCamera { " + body + " }", QUrl());
    auto *camera = qobject_cast<QmlCamera *>(component.create());
    if (!camera)
        qWarning() << component.errors();
    return camera;
}

void tst_Camera::placement_data()
{
    QTest::addColumn<QByteArray>("camera");
    QTest::addColumn<QString>("move");
    // The program's arguments, except for the last entry: placement() takes that one off and
    // writes it to the program's input as east, north and up offsets.
    QTest::addColumn<QStringList>("cartConvert");

    // Heading 0 looks north and pitch 60 looks down from the south, so at a distance of 1000 the
    // camera stands at north -1000 * sin 60 = -866.025 and up 1000 * cos 60 = 500 from the point.
    QTest::newRow("look-at point, pitch 60")
        << QByteArray("Point { x: 10; y: 50; z: 0 } distance: 1000; heading: 0; pitch: 60; roll: 0")
        << QString() << QStringList { "-r", "-l", "50", "10", "0", "0 -866.0254037844386 500" };
    // Pitch 90 is level and heading 90 is east, so moving 500 forward is the plain offset 500 0 0
    // from the camera's own position, with no change of height in the local frame.
    QTest::newRow("forward at the horizon, east")
        << QByteArray("Point { x: 10; y: 50; z: 1000 } heading: 90; pitch: 90; roll: 0")
        << QStringLiteral("forward") << QStringList { "-r", "-l", "50", "10", "1000", "500 0 0" };
}

void tst_Camera::placement()
{
    QFETCH(QByteArray, camera);
    QFETCH(QString, move);
    QFETCH(QStringList, cartConvert);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("CartConvert"));
    if (program.isEmpty())
        QSKIP("CartConvert (geographiclib-tools) is not installed");

    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    // Declared after the engine and so destroyed before it.
    std::unique_ptr<QmlCamera> declared(make(engine, camera));
    QVERIFY(declared);
    QmlCamera *placed = declared.get();
    if (move == QLatin1String("forward"))
        placed = declared->moveForward(500);
    QVERIFY(placed);
    const QmlPoint *location = placed->location();
    QVERIFY(location);

    QProcess peer;
    // Taken off before start(), or the offsets would go onto the command line as well.
    const QString input = cartConvert.takeLast();
    peer.start(program, cartConvert);
    QVERIFY(peer.waitForStarted());
    peer.write(input.toLatin1() + '\n');
    // The end of the input lets the program finish; without it the wait below would run into its
    // timeout.
    peer.closeWriteChannel();
    QVERIFY(peer.waitForFinished());
    // The output is latitude, longitude, height. That is why y is compared with the first number
    // and x with the second.
    const QStringList expected = QString::fromLatin1(peer.readAllStandardOutput()).simplified().split(' ');
    QCOMPARE(expected.size(), 3);

    // 1e-7 degrees of latitude is about a centimetre on the ground; the height is held to a
    // millimetre.
    QVERIFY(std::abs(location->y() - expected[0].toDouble()) < 1e-7);
    QVERIFY(std::abs(location->x() - expected[1].toDouble()) < 1e-7);
    QVERIFY(std::abs(location->z() - expected[2].toDouble()) < 1e-3);
    // Without a move, placed is the object that declared already owns, and deleting it here would
    // free it twice.
    if (placed != declared.get())
        delete placed;
    delete location;
}

namespace {

// Like make(), but for any root object. The minor version of the import can be chosen, so a test
// can check what an older import leaves out. The caller owns the result.
QObject *create(QQmlEngine &engine, const QByteArray &source, int minor = 4)
{
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100." + QByteArray::number(minor) + "\n" + source,
        QUrl());
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errors();
    return object;
}

} // namespace

void tst_Camera::orbitMoves()
{
    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    std::unique_ptr<QObject> object(create(engine,
        "OrbitGeoElementCameraController { maxCameraDistance: 5000\n"
        "  Graphic { geometry: Point { x: 10; y: 50; z: 100 } } }"));
    auto *controller = qobject_cast<QmlOrbitGeoElementCameraController *>(object.get());
    QVERIFY(controller);
    QCOMPARE(controller->cameraControllerType(),
        QmlEnums::CameraControllerType::CameraControllerTypeOrbitGeoElement);
    QSignalSpy distanceChanged(controller, &QmlOrbitGeoElementCameraController::cameraDistanceChanged);
    QSignalSpy maxChanged(controller, &QmlOrbitGeoElementCameraController::maxCameraDistanceChanged);
    // The QML has already set 5000, so the same value again must not signal.
    controller->setMaxCameraDistance(5000);
    QCOMPARE(maxChanged.count(), 0);
    // The limit clamps; the change is the core's to announce.
    controller->setCameraDistance(9000);
    // Counted without waiting: the signal has to arrive before setCameraDistance() returns.
    QCOMPARE(distanceChanged.count(), 1);
    QCOMPARE(controller->cameraDistance(), 5000.0);

    // With completions held, the move can reach its final values while its status still says in
    // progress. The checks between here and the release depend on that.
    QGVImpl::TestHooks::holdCompletions();
    const QString first = controller->moveCamera(-1000, 30, 10, 0.1f);
    QVERIFY(first != QmlCancelable::invalidTaskId());
    QCOMPARE(controller->moveCameraStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    QSignalSpy errorChanged(controller, &QmlObject::errorChanged);
    // A second move is refused, not queued: the caller gets the invalid id and a single error, and
    // the first move goes on.
    QCOMPARE(controller->moveCamera(1, 1, 1, 0), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(errorChanged.count(), 1);
    QCOMPARE(std::unique_ptr<QmlError>(controller->error())->message(),
        QStringLiteral(
            "There is a moveCamera operation currently in progress.Please try again after the current "
            "operation completes."));
    // The offsets run beside the move.
    const QString offsets = controller->setTargetOffsets(0, 0, 50, 0);
    QVERIFY(offsets != QmlCancelable::invalidTaskId());
    // The delta counts from the clamped distance: 5000 - 1000 = 4000. Had the limit not applied,
    // it would end at 8000.
    QTRY_COMPARE_WITH_TIMEOUT(controller->cameraDistance(), 4000.0, 20000);
    QCOMPARE(controller->cameraHeadingOffset(), 30.0);
    // The values are there, but the status has to wait for the held completion.
    QCOMPARE(controller->moveCameraStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    QGVImpl::TestHooks::releaseCompletions();
    QTRY_COMPARE_WITH_TIMEOUT(
        controller->moveCameraStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        controller->setTargetOffsetsStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 20000);
    QCOMPARE(controller->targetOffsetZ(), 50.0);

    // The camera looks at the element's point moved by the offsets, from the distance.
    const auto camera = controller->rtCameraControllerImplSP()->camera();
    QVERIFY(camera);
    // The same view worked out by hand: the height is the element's 100 plus the offset 50, the
    // distance is 4000, the heading 30, and the pitch 55 is the move's 10 on top of a start at 45.
    const auto expected = std::make_shared<QGVImpl::CameraImpl>(
        std::make_shared<QGVImpl::PointImpl>(10.0, 50.0, 150.0, nullptr), 4000.0, 30.0, 55.0, 0.0);
    const auto at = camera->location();
    const auto want = expected->location();
    QVERIFY(std::abs(at->x() - want->x()) < 1e-9 && std::abs(at->y() - want->y()) < 1e-9);
    QVERIFY(std::abs(at->z() - want->z()) < 1e-6);

    // A cancelled move returns to ready with its signal; an unknown id changes nothing.
    const QString long_ = controller->moveCamera(100, 0, 0, 30.0f);
    // Set up after the move has begun, so the change to in progress isn't counted and the 1 below
    // stands for the return to ready alone. The long duration keeps the move running until it is
    // cancelled.
    QSignalSpy statusChanged(controller, &QmlOrbitGeoElementCameraController::moveCameraStatusChanged);
    QVERIFY(!controller->cancelTask(QStringLiteral("{11111111-1111-1111-1111-111111111111}")));
    QVERIFY(controller->cancelTask(long_));
    QCOMPARE(controller->moveCameraStatus(), QmlEnums::TaskStatus::TaskStatusReady);
    QCOMPARE(statusChanged.count(), 1);

    // A watcher that watches nothing: errored at once.
    QGVImpl::TestHooks::returnInvalidWatcherNext();
    QCOMPARE(controller->moveCamera(1, 0, 0, 0), QmlCancelable::invalidTaskId());
    QCOMPARE(controller->moveCameraStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
    // The hooks are static, so what is set here would reach the tests that follow.
    QGVImpl::TestHooks::reset();
}

void tst_Camera::orbitTargetsAndRefusals()
{
    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    std::unique_ptr<QObject> root(create(engine,
        "QtObject { property var c: OrbitGeoElementCameraController { Graphic {} }\n"
        "  property var other: Graphic {}\n  property var map: Map {}\n"
        "  property var l: OrbitLocationCameraController { Point { x: 1; y: 2 } } }"));
    QVERIFY(root);
    auto *controller = root->property("c").value<QmlOrbitGeoElementCameraController *>();
    // The Graphic declared inside the controller is already its target, so even a proper element
    // is refused now.
    controller->setTargetGeoElement(root->property("other").value<QmlObject *>());
    QCOMPARE(std::unique_ptr<QmlError>(controller->error())->message(),
        QStringLiteral("targetGeoElement may not be changed after it's been set."));
    // A controller made in C++ has no target yet. The Map is therefore refused for its type and
    // not because a target was set before. The parent frees the controller.
    auto *fresh = new QmlOrbitGeoElementCameraController(root.get());
    fresh->setTargetGeoElement(root->property("map").value<QmlObject *>());
    QCOMPARE(std::unique_ptr<QmlError>(fresh->error())->message(),
        QStringLiteral("targetGeoElement is not a GeoElement."));
    // The refused object must not have been kept as the target.
    QVERIFY(!std::unique_ptr<QmlObject>(fresh->targetGeoElement()));

    auto *location = root->property("l").value<QmlOrbitLocationCameraController *>();
    std::unique_ptr<QmlPoint> target(location->targetLocation());
    QCOMPARE(target->y(), 2.0);
    // Its coordinates differ from the declared target's, so a replacement that slipped through
    // would show as y 6 instead of 2.
    std::unique_ptr<QObject> second(create(engine, "Point { x: 5; y: 6 }"));
    QSignalSpy targetChanged(location, &QmlOrbitLocationCameraController::targetLocationChanged);
    location->setTargetLocation(qobject_cast<QmlPoint *>(second.get()));
    QCOMPARE(targetChanged.count(), 0);
    QCOMPARE(std::unique_ptr<QmlError>(location->error())->message(),
        QStringLiteral("targetLocation may not be changed after it's been set."));
    QCOMPARE(std::unique_ptr<QmlPoint>(location->targetLocation())->y(), 2.0);

    // The factory makes a new wrapper on every call; an unknown kind gives null.
    const auto core = location->rtCameraControllerImplSP();
    std::unique_ptr<QmlCameraController> a(QmlCameraControllerFactory::create(core));
    std::unique_ptr<QmlCameraController> b(QmlCameraControllerFactory::create(core));
    QVERIFY(a && b && a.get() != b.get());
    QVERIFY(!QmlCameraControllerFactory::create(nullptr));

    // Below 100.3 there is no initialCameraLocation to declare.
    std::unique_ptr<QObject> old(
        create(engine, "OrbitLocationCameraController { initialCameraLocation: Point {} }", 2));
    // The import of minor version 2 makes the property unknown, and an unknown property fails the
    // whole component.
    QVERIFY(!old);
    std::unique_ptr<QObject> base(create(engine, "CameraController {}"));
    QVERIFY(!base);
}

void tst_Camera::orbitLocationStartsFromInitialCamera()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("CartConvert"));
    if (program.isEmpty())
        QSKIP("CartConvert (geographiclib-tools) is not installed");
    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    std::unique_ptr<QObject> object(create(engine,
        "OrbitLocationCameraController { targetLocation: Point { x: 10; y: 50; z: 0 }\n"
        "  initialCameraLocation: Point { x: 10.01; y: 49.99; z: 800 } }"));
    auto *controller = qobject_cast<QmlOrbitLocationCameraController *>(object.get());
    QVERIFY(controller);
    // The camera placed from the derived distance and angles stands at the initial camera location.
    QProcess peer;
    // Without -r the program works the other way round than in placement(): it reads latitude,
    // longitude and height and prints east, north and up as seen from the target.
    peer.start(
        program, { QStringLiteral("-l"), QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("0") });
    QVERIFY(peer.waitForStarted());
    // Latitude goes first here, whereas the QML points have longitude as x.
    peer.write("49.99 10.01 800\n");
    peer.closeWriteChannel();
    QVERIFY(peer.waitForFinished());
    const QStringList enu = QString::fromLatin1(peer.readAllStandardOutput()).simplified().split(' ');
    QCOMPARE(enu.size(), 3);
    // The length of the offset is the straight line from target to camera: roughly 717 east, -1112
    // north and 800 up give about 1546.
    const double distance = std::sqrt(enu[0].toDouble() * enu[0].toDouble()
        + enu[1].toDouble() * enu[1].toDouble() + enu[2].toDouble() * enu[2].toDouble());
    QVERIFY(std::abs(controller->cameraDistance() - distance) < 1e-3);
    const auto camera = controller->rtCameraControllerImplSP()->camera();
    // Going back from distance and angles to a position checks the heading and pitch too, which
    // the distance alone would not show.
    const auto at = camera->location();
    QVERIFY(std::abs(at->x() - 10.01) < 1e-9);
    QVERIFY(std::abs(at->y() - 49.99) < 1e-9);
    QVERIFY(std::abs(at->z() - 800) < 1e-4);
}

QTEST_MAIN(tst_Camera)
#include "tst_camera.moc"
