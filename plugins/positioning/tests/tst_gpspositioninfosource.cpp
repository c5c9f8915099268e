/*
 * Checks a position source from end to end: sentences written to a pseudo-terminal, or sent to a
 * UDP socket, pass through a real NmeaSource, and the tests compare the signals, state and last
 * position that result. Most tests build a feed, attach its NmeaSource, start updates or request
 * one, and then write. The feed's write runs the event loop until the sentences were accepted, so
 * what is emitted at once can be compared right after it, while timers need a waiting comparison.
 * A recorder sees only what is emitted after it was made, so where it is created decides what a
 * test counts.
 */
#include "GPSPositionInfoSourceInternal.h"
#include "LogCapture.h"
#include "PositioningTestSupport.h"
#include "UdpSocket.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

using PositioningTest::GpsDevice;
using PositioningTest::NmeaFeed;
using PositioningTest::sentence;

namespace {

// The RMC carries the date 15 June 2024, speed and course but no altitude; the GGA carries
// altitude and HDOP but no date. Their times are one second apart, 10:15:10 and 10:15:11, so a
// test can tell which of them a position came from.
const QByteArray kRmc = sentence("GPRMC,101510.00,A,4807.038,N,01131.000,E,10.0,84.4,150624,,");
const QByteArray kGga = sentence("GPGGA,101511.00,4807.040,N,01131.002,E,1,08,0.9,545.4,M,46.9,M,,");
// The field after the longitude's E is the fix quality: 0 here, where the GGA above has 1.
const QByteArray kGgaNoFix = sentence("GPGGA,101512.00,4807.040,N,01131.002,E,0,00,0.9,545.4,M,46.9,M,,");
const QByteArray kGsaNoFix = "$GPGSA,A,1,,,,,,,,,,,,,,,*1E";

// A fix at 48 degrees 7.0xx minutes north, xx in thousandths of a minute.
QByteArray gga(int second, int thousandths)
{
    // Both numbers are padded with zeros to keep the fixed width of the fields: second 11 and 42
    // thousandths give 101511.00 and 4807.042, which is 48 + 7.042 / 60 degrees.
    return sentence(QStringLiteral("GPGGA,1015%1.00,4807.%2,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")
                        .arg(second, 2, 10, QLatin1Char('0'))
                        .arg(thousandths, 3, 10, QLatin1Char('0'))
                        .toLatin1());
}

// The signals of a position source in the order they come, each with what it carried.
class Emissions
{
public:
    // The handlers hold a pointer to this object but are tied to the life of the source, so the
    // recorder has to exist for as long as the source can still emit.
    explicit Emissions(GPSPositionInfoSourceInternal *source)
    {
        // All three handlers append to the same list of names, and that is what makes the order
        // between different signals comparable.
        QObject::connect(source, &GPSPositionInfoSourceInternal::positionInfoUpdated, source,
            [this](const PositionInfo &info) {
                m_names.append(QStringLiteral("positionInfoUpdated"));
                m_infos.append(info);
            });
        QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source,
            [this](const QGeoPositionInfo &position) {
                m_names.append(QStringLiteral("positionUpdated"));
                m_positions.append(position);
            });
        QObject::connect(source, &QGeoPositionInfoSource::updateTimeout, source,
            [this]() { m_names.append(QStringLiteral("updateTimeout")); });
    }

    QStringList names() const { return m_names; }
    QList<QGeoPositionInfo> positions() const { return m_positions; }
    QList<PositionInfo> infos() const { return m_infos; }
    int count() const { return m_names.size(); }

private:
    QStringList m_names;
    QList<QGeoPositionInfo> m_positions;
    QList<PositionInfo> m_infos;
};

// Two fixes are expected as kOneFix twice over, that is four names with the pairs in sequence.
QStringList repeated(const QStringList &names, int times)
{
    QStringList result;
    for (int i = 0; i < times; ++i)
        result += names;
    return result;
}

// The extended signal comes first for a normal fix. A change of device gives the opposite order,
// which newDeviceInTheNmeaSource spells out itself.
const QStringList kOneFix = { "positionInfoUpdated", "positionUpdated" };

} // namespace

class TestGpsPositionInfoSource : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record an argument only if its type is registered, and the tests without a
    // source read the Error value back from a spy.
    void initTestCase() { qRegisterMetaType<QGeoPositionInfoSource::Error>(); }

    // At interval 0 every GGA and RMC with a fix goes out at once, the extended fix first; a GGA
    // carries the date of the RMC before it.
    void fixesAtOnce()
    {
        NmeaFeed feed;
        QVERIFY(feed.isReady());
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        Emissions emissions(&source);
        source.startUpdates();
        QVERIFY(source.isRunning());
        QCOMPARE(source.supportedPositioningMethods(), QGeoPositionInfoSource::SatellitePositioningMethods);

        QVERIFY(feed.write({ kRmc, kGga }));
        QCOMPARE(emissions.names(), repeated(kOneFix, 2));
        const QGeoPositionInfo fromGga = emissions.positions().last();
        // The day comes from the RMC's 150624 and the time from the GGA's 101511.00, so this fails
        // if the date is not carried over.
        QCOMPARE(fromGga.timestamp(), QDateTime(QDate(2024, 6, 15), QTime(10, 15, 11), Qt::UTC));
        QCOMPARE(fromGga.coordinate().altitude(), 545.4);
        // Speed and course of the RMC stay with the fix.
        QCOMPARE(fromGga.attribute(QGeoPositionInfo::Direction), 84.4);
        QCOMPARE(emissions.infos().last().attribute(PositionInfo::HDOP), 0.9);
        QCOMPARE(source.lastKnownPosition(), fromGga);
    }

    // Sentences that report no fix update nothing that goes out.
    void noFixEmitsNothing_data()
    {
        QTest::addColumn<QList<QByteArray>>("sentences");
        // Every row is written after one good GGA, so there is a valid last position that the
        // sentences could wrongly replace.
        QTest::newRow("GSA mode 1 after a fix") << QList<QByteArray> { kGsaNoFix };
        QTest::newRow("GGA quality 0") << QList<QByteArray> { kGgaNoFix };
        QTest::newRow("RMC void") << QList<QByteArray> { sentence(
            "GPRMC,101513.00,V,4807.038,N,01131.000,E,,,150624,,") };
        QTest::newRow("VTG and ZDA") << QList<QByteArray> { sentence("GPVTG,054.7,T,,M,005.5,N,010.2,K"),
            sentence("GPZDA,101514.00,15,06,2024,00,00") };
        QTest::newRow("GST") << QList<QByteArray> { sentence(
            "GPGST,101515.0,0.006,0.023,0.020,273.6,3.0,4.0,12.0") };
        // The feed counts these as accepted too, so they do get past the NmeaSource and it is the
        // position source that has to ignore them.
        QTest::newRow("unknown kinds")
            << QList<QByteArray> { sentence("GPXYZ,1,2"), sentence("GPTXT,01,01,02,hi") };
    }

    void noFixEmitsNothing()
    {
        QFETCH(QList<QByteArray>, sentences);
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.startUpdates();
        Emissions emissions(&source);
        QVERIFY(feed.writeLine(kGga));
        // One fix makes two signals; the same count after the sentences of the row means that they
        // added none.
        QCOMPARE(emissions.count(), 2);
        const QGeoPositionInfo last = source.lastKnownPosition();

        QVERIFY(feed.write(sentences));
        QCOMPARE(emissions.count(), 2);
        // The last position is compared as well, because a sentence could change it without any
        // signal.
        QCOMPARE(source.lastKnownPosition(), last);
    }

    // A GST's errors are remembered and go out with the next fix.
    void accuracyOfAGstGoesWithTheNextFix()
    {
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.startUpdates();
        Emissions emissions(&source);
        // The GST gives no position of its own, so two sentences lead to a single one.
        QVERIFY(feed.write({ sentence("GPGST,101510.0,0.006,0.023,0.020,273.6,3.0,4.0,12.0"), kGga }));
        QCOMPARE(emissions.positions().size(), 1);
        // The last three GST fields are the errors in latitude, longitude and altitude: 3.0 and
        // 4.0 combine to sqrt(9 + 16) = 5.0 horizontally, and 12.0 is taken as it is vertically.
        QCOMPARE(emissions.positions().first().attribute(QGeoPositionInfo::HorizontalAccuracy), 5.0);
        QCOMPARE(emissions.positions().first().attribute(QGeoPositionInfo::VerticalAccuracy), 12.0);
        QCOMPARE(
            emissions.infos().first().attribute(PositionInfo::AccuracyTypeKey), double(PositionInfo::RMS));
    }

    // Running periodically, the fixes of one interval give one emission, of the last fix, at the tick.
    void oneEmissionPerInterval()
    {
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.setUpdateInterval(1000);
        Emissions emissions(&source);
        source.startUpdates();
        QVERIFY(feed.write({ gga(11, 40), gga(11, 41), gga(11, 42) }));
        // Nothing may be out yet, which holds only while the three writes finish within the
        // interval of 1000 ms.
        QCOMPARE(emissions.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(emissions.count(), 2, 5000);
        QCOMPARE(emissions.names(), kOneFix);
        // The fixes differ only in the thousandths 40, 41 and 42, so the latitude shows that the
        // last one was kept.
        QCOMPARE(emissions.positions().first().coordinate().latitude(), 48.0 + 7.042 / 60.0);
    }

    void updateIntervals_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("stored");
        // Anything but 0 is raised to the minimum of 100, negative values included. Zero stays as
        // it is, since it stands for emitting each fix at once.
        QTest::newRow("below the minimum") << 50 << 100;
        QTest::newRow("negative") << -5 << 100;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("above the minimum") << 250 << 250;
    }

    void updateIntervals()
    {
        QFETCH(int, requested);
        QFETCH(int, stored);
        GPSPositionInfoSourceInternal source(nullptr);
        source.setUpdateInterval(requested);
        QCOMPARE(source.updateInterval(), stored);
        QCOMPARE(source.minimumUpdateInterval(), 100);
    }

    void shortRequestsTimeOutAtOnce_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::newRow("0") << 0;
        // One below the minimum interval of 100, the largest request that is still refused.
        QTest::newRow("99") << 99;
        QTest::newRow("negative") << -1;
    }

    void shortRequestsTimeOutAtOnce()
    {
        QFETCH(int, timeout);
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        QSignalSpy timeouts(&source, &QGeoPositionInfoSource::updateTimeout);
        source.requestUpdate(timeout);
        // No event loop runs between the request and this check, so the timeout has to be emitted
        // from within requestUpdate.
        QCOMPARE(timeouts.count(), 1);
        QVERIFY(!source.isActive());
        // The refusal comes before the device is touched: not even a write of an unchanged value
        // was counted.
        QCOMPARE(feed.device()->connectWrites(), 0);
    }

    // A request connects the device, and its first fix goes out even while updates are stopped.
    void requestConnectsTheDevice()
    {
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        QSignalSpy activity(&source, &GPSPositionInfoSourceInternal::activityChanged);
        Emissions emissions(&source);
        QVERIFY(!feed.device()->isConnected());
        source.requestUpdate(5000);
        QVERIFY(feed.device()->isConnected());
        QCOMPARE(feed.device()->connectWrites(), 1);
        QVERIFY(source.isActive());
        // One change when the request begins and, further down, a second when its fix ends it.
        QCOMPARE(activity.count(), 1);

        // The first GGA has no fix and must leave the request open; the second one completes it.
        QVERIFY(feed.write({ kGgaNoFix, kGga }));
        QCOMPARE(emissions.names(), kOneFix);
        QVERIFY(!source.isActive());
        QCOMPARE(activity.count(), 2);

        // Afterwards fixes still reach the last position, with nothing emitted.
        QVERIFY(feed.writeLine(kRmc));
        QCOMPARE(emissions.count(), 2);
        // The RMC's 10:15:10 replaces the GGA's 10:15:11, so the last position follows the order
        // of arrival and not the time in the sentence.
        QCOMPARE(source.lastKnownPosition().timestamp().time(), QTime(10, 15, 10));
    }

    void requestWithoutAFixTimesOut()
    {
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        Emissions emissions(&source);
        QSignalSpy activity(&source, &GPSPositionInfoSourceInternal::activityChanged);
        source.requestUpdate(150);
        // A second request while one is pending joins it: one timeout comes for both, and activity
        // changes only twice, on and off.
        source.requestUpdate(150);
        QVERIFY(feed.writeLine(kGgaNoFix));
        QTRY_COMPARE(emissions.names(), QStringList({ "updateTimeout" }));
        QVERIFY(!source.isActive());
        QCOMPARE(activity.count(), 2);
    }

    // Starting twice still hands every sentence to the parser once.
    void startingTwice()
    {
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.startUpdates();
        source.startUpdates();
        source.requestUpdate(5000);
        Emissions emissions(&source);
        QVERIFY(feed.write({ kRmc, kGga }));
        // Four signals for two sentences: neither the second start nor the pending request makes a
        // fix go out again.
        QCOMPARE(emissions.names(), repeated(kOneFix, 2));
        // Three calls lead to two writes of the property, a number that only the device's own
        // counter shows, since its value changes just once.
        QCOMPARE(feed.device()->connectWrites(), 2);

        source.stopUpdates();
        QVERIFY(!source.isRunning());
        // The first fix already served the request, so nothing is left that would let this one out
        // after the stop.
        QVERIFY(feed.writeLine(kGga));
        QCOMPARE(emissions.count(), 4);
    }

    // A new device in the NmeaSource: one invalid position, one empty extended fix, and nothing of
    // the previous receiver left.
    void newDeviceInTheNmeaSource()
    {
        NmeaFeed feed;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.startUpdates();
        // Leaves a date and a horizontal accuracy of 5.0 behind, the two things that the new
        // receiver must not inherit.
        QVERIFY(feed.write({ sentence("GPGST,101510.0,0.006,0.023,0.020,273.6,3.0,4.0,12.0"), kRmc }));
        Emissions emissions(&source);

        PseudoTerminal otherTerminal;
        GpsDevice other(otherTerminal);
        // Only the device inside the NmeaSource changes; the position source keeps the same
        // NmeaSource and has to notice the change by itself.
        feed.nmea()->setSource(QVariant::fromValue<QObject *>(&other));
        QCOMPARE(emissions.names(), QStringList({ "positionUpdated", "positionInfoUpdated" }));
        QVERIFY(!emissions.positions().first().isValid());
        QVERIFY(!emissions.infos().first().isValid());
        QVERIFY(!source.lastKnownPosition().isValid());
        QCOMPARE(source.error(), QGeoPositionInfoSource::NoError);

        // The GGA gets neither the old date nor the old receiver's accuracy.
        QSignalSpy accepted(feed.nmea(), &NmeaSource::receivedNmeaData);
        QVERIFY(otherTerminal.write(kGga + "\r\n"));
        QTRY_COMPARE(emissions.positions().size(), 2);
        const QGeoPositionInfo fix = emissions.positions().last();
        QVERIFY(!fix.timestamp().date().isValid());
        // With no GST from the new receiver the accuracy is derived from the HDOP, 0.9 * 4.7 =
        // 4.23, where a leftover GST would give 5.0.
        QCOMPARE(fix.attribute(QGeoPositionInfo::HorizontalAccuracy), 0.9 * 4.7);
    }

    void noNmeaSource()
    {
        LogCapture log;
        GPSPositionInfoSourceInternal source(nullptr);
        // The name error is both a getter and a signal, so the overload has to be picked by its
        // argument.
        QSignalSpy errors(
            &source, QOverload<QGeoPositionInfoSource::Error>::of(&QGeoPositionInfoSource::error));
        source.startUpdates();
        QVERIFY(log.contains(QStringLiteral("No source specified.")));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<QGeoPositionInfoSource::Error>(),
            QGeoPositionInfoSource::UnknownSourceError);
        QCOMPARE(source.error(), QGeoPositionInfoSource::UnknownSourceError);
        QVERIFY(!source.isRunning());
        QCOMPARE(source.supportedPositioningMethods(), QGeoPositionInfoSource::NoPositioningMethods);

        // Requests and stops without a source do nothing.
        QSignalSpy timeouts(&source, &QGeoPositionInfoSource::updateTimeout);
        source.requestUpdate(5000);
        source.stopUpdates();
        QCOMPARE(timeouts.count(), 0);
    }

    // Once the NmeaSource is gone the source behaves as having none.
    void nmeaSourceDestroyed()
    {
        // Held by pointer so that the NmeaSource and its device can be destroyed in the middle of
        // the test while the position source lives on.
        auto feed = std::make_unique<NmeaFeed>();
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed->nmea()));
        source.setUpdateInterval(200);
        source.startUpdates();
        QSignalSpy activity(&source, &GPSPositionInfoSourceInternal::activityChanged);
        feed.reset();
        QVERIFY(!source.isRunning());
        // The source reports the loss by itself, before any further call is made on it.
        QCOMPARE(activity.count(), 1);

        LogCapture log;
        QSignalSpy errors(
            &source, QOverload<QGeoPositionInfoSource::Error>::of(&QGeoPositionInfoSource::error));
        source.startUpdates();
        QVERIFY(log.contains(QStringLiteral("No source specified.")));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(source.error(), QGeoPositionInfoSource::UnknownSourceError);
        // Changing the interval and requesting an update must both cope with the source being
        // gone, and the request must not leave it active.
        source.setUpdateInterval(300);
        source.requestUpdate(1000);
        QVERIFY(!source.isActive());
    }

    // A device that refuses to be connected, or an NmeaSource without `source`: nothing runs.
    void notConnected_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("connected refuses true") << true;
        QTest::newRow("no source property") << false;
    }

    void notConnected()
    {
        QFETCH(bool, locked);
        PositioningTest::LockedGpsDevice device;
        NmeaSource nmea;
        QObject plain;
        // The plain object stands for an NmeaSource without a `source` property; the locked case
        // replaces it with a real one whose device has a read-only `connected` that stays false.
        QObject *nmeaSource = &plain;
        if (locked) {
            nmea.setSource(QVariant::fromValue<QObject *>(&device));
            nmeaSource = &nmea;
        }
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue(nmeaSource));
        LogCapture log;
        QSignalSpy timeouts(&source, &QGeoPositionInfoSource::updateTimeout);
        source.startUpdates();
        QVERIFY(!source.isRunning());
        // Checked before the request below, so the single message belongs to startUpdates.
        QCOMPARE(log.matching(QStringLiteral(
                                  "Failed to connect to source. Set Device's connected property to true or "
                                  "call connectToHost on the socket."))
                     .size(),
            1);
        // A failed connection is only logged; unlike a missing NmeaSource it sets no error.
        QCOMPARE(source.error(), QGeoPositionInfoSource::NoError);

        source.requestUpdate(500);
        // Read right after the call, with no event loop in between: the object without `source`
        // times out at once, while the locked device has given no timeout by then.
        QCOMPARE(timeouts.count(), locked ? 0 : 1);
        QVERIFY(!source.isActive());
    }

    // A socket is taken as it is: it has no `connected` to write.
    void udpSocketAsSource()
    {
        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        NmeaSource nmea;
        nmea.setSource(QVariant::fromValue<QObject *>(&socket));
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(&nmea));
        source.startUpdates();
        QVERIFY(source.isRunning());
        Emissions emissions(&source);

        QUdpSocket sender;
        // Both sentences travel in one datagram and have to be split at the line ends, giving two
        // fixes and so four signals. The port is read back from the bound socket, so the test does
        // not depend on a fixed one.
        sender.writeDatagram(kRmc + "\n" + kGga + "\n", QHostAddress::LocalHost, socket.localPort());
        QTRY_COMPARE(emissions.count(), 4);
        QCOMPARE(emissions.positions().last().coordinate().altitude(), 545.4);
    }

    // Replacing the NmeaSource while running moves the feed to the new one.
    void replacingTheNmeaSource()
    {
        NmeaFeed first;
        NmeaFeed second;
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(first.nmea()));
        source.startUpdates();
        // An empty value is ignored and does not detach: the first NmeaSource stays in place, as
        // the next line checks.
        source.setNmeaSource(QVariant());
        QCOMPARE(source.nmeaSource(), first.nmea());
        source.setNmeaSource(QVariant::fromValue<QObject *>(second.nmea()));
        // Still running with no second startUpdates, so the replacement itself has to connect the
        // new feed.
        QVERIFY(source.isRunning());
        Emissions emissions(&source);
        // The old feed still accepts the sentence in its own NmeaSource, so the write succeeds,
        // but the position source must not hear of it.
        QVERIFY(first.writeLine(kGga));
        QVERIFY(second.writeLine(kRmc));
        QCOMPARE(emissions.count(), 2);
        // 10:15:10 is the RMC of the second feed; the GGA written to the first would show
        // 10:15:11.
        QCOMPARE(emissions.positions().first().timestamp().time(), QTime(10, 15, 10));

        // The old one's device changes no longer reach it.
        PseudoTerminal terminal;
        GpsDevice other(terminal);
        first.nmea()->setSource(QVariant::fromValue<QObject *>(&other));
        // A change of device in an attached NmeaSource would add two signals, an invalid position
        // and an empty extended fix.
        QCOMPARE(emissions.count(), 2);
    }
};

// Runs the tests with an event loop but without a GUI; the socket notifiers and timers depend on
// that loop.
QTEST_GUILESS_MAIN(TestGpsPositionInfoSource)
#include "tst_gpspositioninfosource.moc"
