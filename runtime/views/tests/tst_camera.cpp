#include "QmlCamera.h"
#include "QmlPoint.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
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

private:
    QmlCamera *make(QQmlEngine &engine, const QByteArray &body);
};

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
    QTest::addColumn<QStringList>("cartConvert");

    QTest::newRow("look-at point, pitch 60")
        << QByteArray("Point { x: 10; y: 50; z: 0 } distance: 1000; heading: 0; pitch: 60; roll: 0")
        << QString() << QStringList { "-r", "-l", "50", "10", "0", "0 -866.0254037844386 500" };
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
    engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
    std::unique_ptr<QmlCamera> declared(make(engine, camera));
    QVERIFY(declared);
    QmlCamera *placed = declared.get();
    if (move == QLatin1String("forward"))
        placed = declared->moveForward(500);
    QVERIFY(placed);
    const QmlPoint *location = placed->location();
    QVERIFY(location);

    QProcess peer;
    const QString input = cartConvert.takeLast();
    peer.start(program, cartConvert);
    QVERIFY(peer.waitForStarted());
    peer.write(input.toLatin1() + '\n');
    peer.closeWriteChannel();
    QVERIFY(peer.waitForFinished());
    const QStringList expected = QString::fromLatin1(peer.readAllStandardOutput()).simplified().split(' ');
    QCOMPARE(expected.size(), 3);

    QVERIFY(std::abs(location->y() - expected[0].toDouble()) < 1e-7);
    QVERIFY(std::abs(location->x() - expected[1].toDouble()) < 1e-7);
    QVERIFY(std::abs(location->z() - expected[2].toDouble()) < 1e-3);
    if (placed != declared.get())
        delete placed;
    delete location;
}

QTEST_MAIN(tst_Camera)
#include "tst_camera.moc"
