/*
 * Drives a QML PositionSource through the kinds of value its nmeaSource takes here: an NmeaSource
 * object, a socket URL, a file or resource name, null and a plain number. Most tests create the
 * source from a QML snippet, let the event loop turn `active` on, feed it sentences or a committed
 * log, and compare signal counts with the properties read back. Platform plugins are switched off
 * once before the first test, so a source that falls back to the platform default ends up invalid.
 * The Android test hooks are shared state and are reset before each test.
 */
#include "AndroidTestHooks.h"
#include "GPSPositionInfoSourceInternal.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "PositionSource.h"
#include "PositioningTestSupport.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using PositioningTest::createQml;
using PositioningTest::dataFile;
using PositioningTest::GpsDevice;
using PositioningTest::sentence;

namespace {

// Latitude is degrees and minutes run together: 4807.040 is 48 + 7.040 / 60, about 48.11733. Time
// and place match kRmc, so both sentences describe one fix.
const QByteArray kGga = sentence("GPGGA,101511.00,4807.040,N,01131.002,E,1,08,0.9,545.4,M,46.9,M,,");
// Carries what the GGA lacks: the date 150624 and the ground speed of 10.0 knots.
const QByteArray kRmc = sentence("GPRMC,101511.00,A,4807.040,N,01131.002,E,10.0,84.4,150624,,");

// The first fix of data/epochs.nmea.
const QGeoCoordinate kFirstEpoch(48.0 + 7.038 / 60.0, 11.0 + 30.996 / 60.0);

// The receiver with a PositionSource as the root's `positionSource`.
class QmlReceiver : public PositioningTest::QmlReceiver
{
public:
    // The snippet follows a property declaration in the root object, so it has to be one complete
    // QML object. It can refer to the receiver's `nmea`, as several tests do.
    explicit QmlReceiver(const QByteArray &positionSource)
        : PositioningTest::QmlReceiver("property PositionSource positionSource: " + positionSource)
    { }
    // The name has to match the property declared in the constructor's snippet.
    PositionSource *source() { return object<PositionSource>("positionSource"); }
};

// A QML PositionSource alone.
struct QmlSource
{
    // Declared before `object` because members are destroyed in reverse order: the QML object has
    // to go while its engine still exists.
    std::unique_ptr<QQmlEngine> engine = TestQml::newEngine();
    std::unique_ptr<QObject> object;
    QString errors;

    // The members are initialised before this body runs, so the engine and the error string are
    // ready for createQml().
    explicit QmlSource(const QByteArray &body) { object = createQml(*engine, body, &errors); }
    // Null when creation failed or the root is of another type, so tests check it first and print
    // `errors`.
    PositionSource *source() { return qobject_cast<PositionSource *>(object.get()); }
};

// Makes a QML string literal without escaping anything, so the text must hold no quote or
// backslash.
QByteArray quoted(const QString &text)
{
    return '"' + text.toUtf8() + '"';
}

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase(), init() and the _data slots,
// which it calls by name. A failed check returns from its slot at once, so later lines cannot be
// relied on for cleaning up.
class TestPositionSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Comes before any PositionSource is created, since the tests count on the platform
        // default being absent.
        PositioningTest::withoutPlatformPlugins();
        PositioningTest::initTestData();
        // Registers the enum with the meta-object system, so that spies and queued connections can
        // store a signal argument of this type.
        qRegisterMetaType<QGeoPositionInfoSource::Error>();
    }

    // Without the reset, the permission denied in storagePermissionRefused() would still be denied
    // in the tests that run after it.
    void init() { PalloraAndroid::TestHooks::reset(); }

    // Without platform plugins there is no platform source: nothing is valid, nothing starts.
    void noPlatformSource()
    {
        QVERIFY(QGeoPositionInfoSource::availableSources().isEmpty());
        QmlSource qml("PositionSource { active: true }");
        QVERIFY2(qml.source(), qPrintable(qml.errors));
        QVERIFY(!qml.source()->isValid());
        QCOMPARE(qml.source()->name(), QString());
        qml.source()->setName(QStringLiteral("nothing-of-that-name"));
        QVERIFY(!qml.source()->isValid());
        QSignalSpy active(qml.source(), &PositionSource::activeChanged);
        qml.source()->update();
        qml.source()->start();
        // Activation asked for in QML takes effect one event-loop turn later, so posted events are
        // delivered here to show that none was waiting.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(active.count(), 0);
        QVERIFY(!qml.source()->isActive());

        // Without a source the stored settings are what reads back.
        QSignalSpy interval(qml.source(), &PositionSource::updateIntervalChanged);
        qml.source()->setUpdateInterval(2000);
        // The repeated value must stay silent: one change in all, not two.
        qml.source()->setUpdateInterval(2000);
        QCOMPARE(qml.source()->updateInterval(), 2000);
        QCOMPARE(interval.count(), 1);
        qml.source()->setPreferredPositioningMethods(PositionSource::SatellitePositioningMethods);
        QCOMPARE(qml.source()->preferredPositioningMethods(), PositionSource::SatellitePositioningMethods);
        QCOMPARE(qml.source()->supportedPositioningMethods(), PositionSource::NoPositioningMethods);
    }

    // An NmeaSource object: active turns true one event-loop turn later; each fix gives one
    // positionChanged, with the extended values already in place.
    void nmeaSourceObject()
    {
        QmlReceiver qml("PositionSource { nmeaSource: nmea; active: true; updateInterval: 0 }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        PositionSource *source = qml.source();
        QVERIFY(source->isValid());
        // The event loop has not run yet, so the spy created next cannot miss the change to
        // active.
        QVERIFY(!source->isActive());
        QSignalSpy active(source, &PositionSource::activeChanged);
        QTRY_VERIFY(source->isActive());
        QCOMPARE(active.count(), 1);
        QVERIFY(qml.device()->isConnected());
        QCOMPARE(source->name(), QString());
        QCOMPARE(source->supportedPositioningMethods(), PositionSource::SatellitePositioningMethods);

        QSignalSpy changed(source, &PositionSource::positionChanged);
        QSignalSpy timeouts(source, &PositionSource::updateTimeout);
        QVERIFY(qml.write({ kGga, kRmc }));
        QCOMPARE(changed.count(), 2);
        // The GGA carries the hdop of 0.9 and the quality 1. The RMC written after it has neither,
        // so both values must outlive a later sentence of the same fix.
        QCOMPARE(qml.evaluate(QStringLiteral("positionSource.position.hdop === 0.9")), QVariant(true));
        QCOMPARE(qml.evaluate(QStringLiteral("positionSource.position.fixType")), QVariant(1));
        // Knots become metres per second: 10.0 * 1.852 gives 18.52 km/h, and dividing by 3.6 gives
        // about 5.14.
        QCOMPARE(source->position()->speed(), 10.0 * 1.852 / 3.6);
        QCOMPARE(source->position()->timestamp(), QDateTime(QDate(2024, 6, 15), QTime(10, 15, 11), Qt::UTC));

        // A single update on the NMEA-fed source cannot be served: active does not stay set.
        source->stop();
        QVERIFY(!source->isActive());
        active.clear();
        source->update();
        // Two changes inside one call: active goes on for the request and off again when it fails,
        // with no time-out reported.
        QCOMPARE(active.count(), 2);
        QVERIFY(!source->isActive());
        QCOMPARE(timeouts.count(), 0);

        // Null takes the platform default, here none.
        QSignalSpy nmeaChanged(source, &PositionSource::nmeaSourceChanged);
        source->setNmeaSource(QVariant());
        QCOMPARE(nmeaChanged.count(), 1);
        QVERIFY(!source->isValid());
        QVERIFY(source->nmeaSource().isNull());
    }

    // start() keeps active false when the NMEA-fed source cannot run.
    void nmeaSourceThatCannotRun()
    {
        QmlReceiver qml("PositionSource {}");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        PositionSource *source = qml.source();
        // Set from C++ and not bound in QML, so deleting the NmeaSource below re-evaluates no
        // binding and the NMEA-fed source stays in place with nothing to read.
        // boundNmeaSourceGoesAway() covers the bound case.
        source->setNmeaSource(QVariant::fromValue<QObject *>(qml.nmea()));
        QVERIFY(source->isValid());
        QSignalSpy errors(source, &PositionSource::sourceErrorChanged);
        QSignalSpy active(source, &PositionSource::activeChanged);
        delete qml.nmea();
        LogCapture log;
        source->start();
        QVERIFY(log.contains(QStringLiteral("No source specified.")));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(source->sourceError(), PositionSource::UnknownSourceError);
        // Not even a brief on and off, unlike update() in nmeaSourceObject().
        QCOMPARE(active.count(), 0);
        QVERIFY(!source->isActive());
    }

    // Bound to an NmeaSource that goes away, the source falls back to the platform's (here none).
    void boundNmeaSourceGoesAway()
    {
        QmlReceiver qml("PositionSource { nmeaSource: nmea; active: true }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        PositionSource *source = qml.source();
        QTRY_VERIFY(source->isActive());
        // The binding hands over null as soon as the object goes, so the checks below need no
        // event-loop turn.
        delete qml.nmea();
        QVERIFY(!source->isValid());
        QVERIFY(source->nmeaSource().isNull());
        QCOMPARE(source->name(), QString());
    }

    // A socket URL: the source becomes valid only once the connection stands, then active, and it
    // reports the peer's close as an error. A local server plays the receiver.
    void socketUrl()
    {
        QTcpServer server;
        // No port is given, so the system picks a free one, and the URL is built from what
        // serverPort() returns.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QByteArray url = "socket://127.0.0.1:" + QByteArray::number(server.serverPort());
        QmlSource qml(
            "PositionSource { nmeaSource: " + quoted(QString::fromLatin1(url)) + "; active: true }");
        QVERIFY2(qml.source(), qPrintable(qml.errors));
        PositionSource *source = qml.source();
        // The connection is made asynchronously. The validity spy is therefore in place before the
        // event loop can report it.
        QVERIFY(!source->isValid());
        QSignalSpy validity(source, &PositionSource::validityChanged);
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(source->isValid());
        QCOMPARE(validity.count(), 1);
        QTRY_VERIFY(source->isActive());

        // Every fix as it comes: on a busy machine the next sentence's fix can follow before a look.
        QList<double> latitudes;
        QObject listening; // goes before the list does
        connect(source, &PositionSource::positionChanged, &listening, [source, &latitudes] {
            if (source->position()->isLatitudeValid())
                latitudes.append(source->position()->coordinate().latitude());
        });
        // The last sentence is one second later and at another place, 7.050 minutes. Comparing the
        // first recorded latitude with 7.040 minutes holds however many fixes have come in by
        // then.
        peer->write(kRmc + "\r\n" + kGga + "\r\n"
            + sentence("GPRMC,101512.00,A,4807.050,N,01131.010,E,10.0,84.4,150624,,") + "\r\n");
        QTRY_VERIFY(!latitudes.isEmpty());
        QTRY_COMPARE(latitudes.first(), 48.0 + 7.040 / 60.0);

        // The same endpoint again keeps the connection and says nothing.
        QSignalSpy nmeaChanged(source, &PositionSource::nmeaSourceChanged);
        source->setNmeaSource(QString::fromLatin1(url));
        QCOMPARE(nmeaChanged.count(), 0);
        QVERIFY(source->isValid());

        // The peer closes: ClosedError.
        QSignalSpy errors(source, &PositionSource::sourceErrorChanged);
        peer->close();
        QVERIFY(errors.wait(10000));
        QCOMPARE(source->sourceError(), PositionSource::ClosedError);
    }

    // Listening and closing again yields a port that was free a moment ago and now has no
    // listener, so connecting to it is refused.
    void socketRefused()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        server.close();
        // Capturing starts before the source exists, so the warning cannot be logged too early to
        // be seen.
        LogCapture log;
        QmlSource qml(
            "PositionSource { nmeaSource: \"socket://127.0.0.1:" + QByteArray::number(port) + "\" }");
        QVERIFY2(qml.source(), qPrintable(qml.errors));
        QSignalSpy errors(qml.source(), &PositionSource::sourceErrorChanged);
        QVERIFY(errors.wait(10000));
        QCOMPARE(qml.source()->sourceError(), PositionSource::SocketError);
        // The number is pinned as well as the name: renumbering the enum fails here.
        QCOMPARE(int(qml.source()->sourceError()), 100);
        QVERIFY(log.contains(
            QStringLiteral("Connection failed! QAbstractSocket::SocketError ConnectionRefusedError")));
        QVERIFY(!qml.source()->isValid());
    }

    // An NmeaSource object replaces a socket still connecting: a late connection adds no source.
    void nmeaSourceObjectAfterASocket()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QmlReceiver qml("PositionSource { nmeaSource: \"socket://127.0.0.1:"
            + QByteArray::number(server.serverPort()) + "\" }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        PositionSource *source = qml.source();
        // Replaces the socket before the event loop has run, so the source has not yet heard
        // whether the connection succeeded.
        source->setNmeaSource(QVariant::fromValue<QObject *>(qml.nmea()));
        QVERIFY(source->nmeaFedSource());

        // The abandoned connection, if it got through, ends from our side.
        if (server.waitForNewConnection(2000)) {
            QTcpSocket *peer = server.nextPendingConnection();
            QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        }
        // Delivers whatever the socket still had queued, so that a late connection would show up
        // as a stream source in the next check.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!source->streamSource());
        QCOMPARE(source->name(), QString());
        QVERIFY(source->nmeaFedSource());
    }

    // A committed log is replayed by its timestamps, from a file, a file URL or the resources.
    void nmeaFile_data()
    {
        // nmeaFile() runs once for each row. All four name the same log, so one expected position
        // serves them all.
        QTest::addColumn<QString>("value");
        QTest::newRow("path") << dataFile("epochs.nmea");
        QTest::newRow("file URL") << QUrl::fromLocalFile(dataFile("epochs.nmea")).toString();
        QTest::newRow("qrc:/// URL") << QStringLiteral("qrc:///data/epochs.nmea");
        QTest::newRow("qrc:/ URL") << QStringLiteral("qrc:/data/epochs.nmea");
    }

    // Each spelling has to lead to the same first fix, and setting the same spelling again must
    // not restart the replay.
    void nmeaFile()
    {
        QFETCH(QString, value);
        QmlSource qml("PositionSource { nmeaSource: " + quoted(value) + "; active: true }");
        QVERIFY2(qml.source(), qPrintable(qml.errors));
        PositionSource *source = qml.source();
        QVERIFY(source->isValid());
        QCOMPARE(source->supportedPositioningMethods(), PositionSource::SatellitePositioningMethods);
        QTRY_VERIFY(source->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(source->position()->isLatitudeValid(), 10000);
        // QCOMPARE compares doubles with a small tolerance. The expected latitude is 48 + 7.038 /
        // 60, about 48.1173.
        QCOMPARE(source->position()->coordinate().latitude(), kFirstEpoch.latitude());
        QCOMPARE(source->position()->coordinate().longitude(), kFirstEpoch.longitude());

        // The same file again changes nothing.
        QSignalSpy nmeaChanged(source, &PositionSource::nmeaSourceChanged);
        QSignalSpy validity(source, &PositionSource::validityChanged);
        source->setNmeaSource(value);
        QCOMPARE(nmeaChanged.count(), 0);
        QCOMPARE(validity.count(), 0);
        QVERIFY(source->isActive());
    }

    // A file without NMEA is read without a fix or a crash.
    void fileWithoutNmea()
    {
        LogCapture log;
        QmlSource qml("PositionSource { nmeaSource: " + quoted(dataFile("noise.nmea")) + "; active: true }");
        QVERIFY2(qml.source(), qPrintable(qml.errors));
        PositionSource *source = qml.source();
        // The file exists, and that is enough to be valid: its content does not count here.
        QVERIFY(source->isValid());
        QSignalSpy changed(source, &PositionSource::positionChanged);
        // Qt's reader says when it has found nothing to replay.
        QTRY_VERIFY(log.contains(QStringLiteral("cannot find NMEA sentence with valid date & time")));
        // Flushes queued events first, so that a count of zero also covers a fix that was still on
        // its way.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!source->position()->isLatitudeValid());
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("warning");
        QTest::newRow("absolute path") << QStringLiteral("/no/such/track.nmea")
                                       << QStringLiteral("Nmea file not found:no/such/track.nmea");
        QTest::newRow("file URL") << QStringLiteral("file:///no/such/track.nmea")
                                  << QStringLiteral("Nmea file not found:no/such/track.nmea");
        QTest::newRow("qrc:/// URL") << QStringLiteral("qrc:///no/such/track.nmea")
                                     << QStringLiteral("Nmea file not found:no/such/track.nmea");
        QTest::newRow("relative path")
            << QStringLiteral("track.nmea") << QStringLiteral("Nmea file not found:track.nmea");
    }

    // Not found: the warning with the path as looked up, no source, not active. A name that misses
    // on disk and in the resources is never taken relative to the working folder instead.
    void missingFile()
    {
        QFETCH(QString, value);
        QFETCH(QString, warning);
        QTemporaryDir workingFolder;
        const QString previous = QDir::currentPath();
        QDir().mkpath(workingFolder.filePath(QStringLiteral("no/such")));
        // A decoy: a readable log at no/such/track.nmea below the working folder. The three rows
        // with that path would find it, and fail the test, if the stripped path were opened
        // relative to that folder.
        QFile::copy(dataFile("epochs.nmea"), workingFolder.filePath(QStringLiteral("no/such/track.nmea")));
        QVERIFY(QDir::setCurrent(workingFolder.path()));

        LogCapture log;
        QmlReceiver qml("PositionSource { nmeaSource: nmea; active: true }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        PositionSource *source = qml.source();
        // The source has to be active beforehand, so that losing it shows as exactly one
        // activeChanged.
        QTRY_VERIFY(source->isActive());
        QSignalSpy active(source, &PositionSource::activeChanged);
        source->setNmeaSource(value);
        // Put back before the checks that follow, because a failed check would leave the process
        // in a folder that is about to be deleted.
        QDir::setCurrent(previous);
        QVERIFY2(log.contains(warning), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!source->isValid());
        QVERIFY(!source->isActive());
        QCOMPARE(active.count(), 1);
        QCOMPARE(source->nmeaSource().toString(), value);
    }

    // Android: a refused storage permission is said, and reading is tried all the same.
    void storagePermissionRefused()
    {
        // Set before the QML is created, since the nmeaSource setter runs during creation and asks
        // for the permission there.
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::READ_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        LogCapture log;
        QmlSource qml("PositionSource { nmeaSource: " + quoted(dataFile("epochs.nmea")) + " }");
        QVERIFY2(qml.source(), qPrintable(qml.errors));
        // The expected text begins with the setter's full signature, so renaming it or changing
        // its parameter type fails this check.
        QVERIFY(log.contains(QStringLiteral(
            "void PositionSource::setNmeaSource(const QVariant&)PermissionUtility::READ_EXTERNAL_STORAGE "
            "false")));
        QVERIFY(qml.source()->isValid());

        // Resources need no permission.
        log.clear();
        qml.source()->setNmeaSource(QStringLiteral("qrc:///data/epochs.nmea"));
        QVERIFY(!log.contains(QStringLiteral("READ_EXTERNAL_STORAGE")));
    }

    // Values that are neither objects nor URLs choose no source but are kept.
    void otherValues()
    {
        QmlReceiver qml("PositionSource { nmeaSource: nmea }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        PositionSource *source = qml.source();
        QSignalSpy nmeaChanged(source, &PositionSource::nmeaSourceChanged);
        // Starts from a valid NmeaSource, so that turning invalid is a visible effect of the
        // number.
        source->setNmeaSource(42);
        QCOMPARE(nmeaChanged.count(), 1);
        QVERIFY(!source->isValid());
        QCOMPARE(source->nmeaSource(), QVariant(42));
    }

    // With the plugins off, the singleton's list must be readable from QML and empty. Checking the
    // object first tells a QML error from an empty list.
    void positioningSingletonWithoutPlugins()
    {
        auto engine = TestQml::newEngine();
        auto object
            = createQml(*engine, "QtObject { property var sources: Positioning.availablePositionSources }");
        QVERIFY(object);
        QCOMPARE(object->property("sources").toStringList(), QStringList());
    }
};

// Supplies main(), so these tests form a program of their own. The include below brings in moc's
// code, needed because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestPositionSource)
#include "tst_positionsource.moc"
