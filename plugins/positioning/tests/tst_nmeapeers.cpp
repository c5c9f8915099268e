#include "GPSPositionInfoSourceInternal.h"
#include "PositionSource.h"
#include "PositioningTestSupport.h"
#include "SatelliteInfoSource.h"
#include "SatelliteListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNmeaPositionInfoSource>
#include <QProcess>
#include <QTest>

#include <cmath>

using PositioningTest::dataFile;
using PositioningTest::NmeaFeed;

namespace {

// One epoch's fix as each reader reports it.
struct Fix
{
    double latitude = qQNaN();
    double longitude = qQNaN();
    double altitude = qQNaN();
    double speed = qQNaN();
    double course = qQNaN();
};

// One satellite in view.
struct Satellite
{
    int prn = 0;
    double elevation = 0;
    double azimuth = 0;
    int signal = 0;
    bool used = false;

    bool operator==(const Satellite &other) const
    {
        return prn == other.prn && elevation == other.elevation && azimuth == other.azimuth
            && signal == other.signal && used == other.used;
    }
};

// How QCOMPARE shows a satellite.
char *toString(const Satellite &s)
{
    return qstrdup(QStringLiteral("PRN %1 el %2 az %3 ss %4%5")
                       .arg(s.prn)
                       .arg(s.elevation)
                       .arg(s.azimuth)
                       .arg(s.signal)
                       .arg(s.used ? QStringLiteral(" used") : QString())
                       .toLatin1()
                       .constData());
}

Fix fixOf(const QGeoPositionInfo &info)
{
    Fix fix;
    fix.latitude = info.coordinate().latitude();
    fix.longitude = info.coordinate().longitude();
    fix.altitude = info.coordinate().altitude();
    if (info.hasAttribute(QGeoPositionInfo::GroundSpeed))
        fix.speed = info.attribute(QGeoPositionInfo::GroundSpeed);
    if (info.hasAttribute(QGeoPositionInfo::Direction))
        fix.course = info.attribute(QGeoPositionInfo::Direction);
    return fix;
}

// gpsdecode's reports of the log: the last TPV with a fix per time, and every SKY in order.
struct GpsdReports
{
    QMap<QDateTime, Fix> fixes;
    QList<QList<Satellite>> skies;
    QString error;
};

GpsdReports runGpsdecode(const QString &log)
{
    GpsdReports reports;
    QProcess process;
    process.setStandardInputFile(log);
    process.start(
        qEnvironmentVariable("GPSDECODE_PROGRAM", QStringLiteral("gpsdecode")), { QStringLiteral("-j") });
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        reports.error
            = QStringLiteral("gpsdecode failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return reports;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        const QString kind = report.value(QStringLiteral("class")).toString();
        if (kind == QLatin1String("TPV") && report.value(QStringLiteral("mode")).toInt() >= 2) {
            Fix fix;
            fix.latitude = report.value(QStringLiteral("lat")).toDouble();
            fix.longitude = report.value(QStringLiteral("lon")).toDouble();
            fix.altitude = report.value(QStringLiteral("altMSL")).toDouble(qQNaN());
            fix.speed = report.value(QStringLiteral("speed")).toDouble(qQNaN());
            fix.course = report.value(QStringLiteral("track")).toDouble(qQNaN());
            reports.fixes.insert(
                QDateTime::fromString(report.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs),
                fix);
        } else if (kind == QLatin1String("SKY")) {
            QList<Satellite> sky;
            const QJsonArray satellites = report.value(QStringLiteral("satellites")).toArray();
            for (const QJsonValue &value : satellites) {
                const QJsonObject s = value.toObject();
                sky.append({ s.value(QStringLiteral("PRN")).toInt(), s.value(QStringLiteral("el")).toDouble(),
                    s.value(QStringLiteral("az")).toDouble(), int(s.value(QStringLiteral("ss")).toDouble()),
                    s.value(QStringLiteral("used")).toBool() });
            }
            reports.skies.append(sky);
        }
    }
    return reports;
}

QList<Satellite> satellitesOf(const SatelliteListModel *model)
{
    QList<Satellite> result;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        result.append({ model->data(index, SatelliteListModel::IdentifierRole).toInt(),
            model->data(index, SatelliteListModel::ElevationRole).toDouble(),
            model->data(index, SatelliteListModel::AzimuthRole).toDouble(),
            model->data(index, SatelliteListModel::SignalStrengthRole).toInt(),
            model->data(index, SatelliteListModel::InUseRole).toBool() });
    }
    return result;
}

QList<int> identifiersOf(const SatelliteListModel *model)
{
    QList<int> result;
    for (int row = 0; row < model->rowCount(); ++row)
        result.append(model->data(model->index(row), SatelliteListModel::IdentifierRole).toInt());
    return result;
}

QString describe(const Fix &fix)
{
    return QStringLiteral("lat %1 lon %2 alt %3 speed %4 course %5")
        .arg(fix.latitude, 0, 'f', 9)
        .arg(fix.longitude, 0, 'f', 9)
        .arg(fix.altitude)
        .arg(fix.speed)
        .arg(fix.course);
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// gpsd rounds to nine decimals of a degree, three of a metre per second and four of a metre or degree.
bool sameFix(const Fix &ours, const Fix &theirs)
{
    return near(ours.latitude, theirs.latitude, 1e-8) && near(ours.longitude, theirs.longitude, 1e-8)
        && near(ours.altitude, theirs.altitude, 1e-4) && near(ours.speed, theirs.speed, 6e-4)
        && near(ours.course, theirs.course, 1e-4);
}

} // namespace

class TestNmeaPeers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PositioningTest::withoutPlatformPlugins(); }

    // A log of epochs with damaged lines, read by gpsdecode, by Qt's NMEA source and through an
    // NmeaSource by ours: the same fixes at the same times, and the same satellites.
    void epochsAgreeWithThePeers()
    {
        const QString log = dataFile("epochs.nmea");
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        int valid = 0;
        for (const QByteArray &line : bytes.split('\n')) {
            if (!PositioningTest::deliveredFields(line).isEmpty())
                ++valid;
        }

        const GpsdReports gpsd = runGpsdecode(log);
        QVERIFY2(gpsd.error.isEmpty(), qPrintable(gpsd.error));
        QVERIFY(gpsd.fixes.size() >= 3);

        // Qt's NMEA source in real time over an in-memory line.
        PositioningTest::FifoDevice line;
        QNmeaPositionInfoSource qt(QNmeaPositionInfoSource::RealTimeMode);
        qt.setDevice(&line);
        QMap<QDateTime, Fix> qtFixes;
        connect(&qt, &QGeoPositionInfoSource::positionUpdated, this,
            [&qtFixes](const QGeoPositionInfo &info) { qtFixes.insert(info.timestamp(), fixOf(info)); });
        qt.startUpdates();
        line.append(bytes);

        // Ours: a PositionSource and a SatelliteInfoSource on one NmeaSource.
        NmeaFeed feed;
        QVERIFY(feed.isReady());
        PositionSource positions;
        positions.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        positions.start();
        QVERIFY(positions.isActive());
        SatelliteInfoSource satellites;
        satellites.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        satellites.start();
        QMap<QDateTime, Fix> ourFixes;
        connect(positions.nmeaFedSource(), &QGeoPositionInfoSource::positionUpdated, this, [&]() {
            const Position *p = positions.position();
            Fix fix;
            fix.latitude = p->coordinate().latitude();
            fix.longitude = p->coordinate().longitude();
            fix.altitude = p->coordinate().altitude();
            fix.speed = p->speed();
            fix.course = p->direction();
            ourFixes.insert(p->timestamp(), fix);
        });
        QList<QList<Satellite>> ourSkies;
        QList<QList<int>> ourInUse;
        connect(feed.nmea(), &NmeaSource::receivedNmeaData, this, [&]() {
            if (feed.nmea()->receivedFields().value(0).toByteArray() != "$GPRMC")
                return;
            ourSkies.append(satellitesOf(satellites.satellitesInView()));
            ourInUse.append(identifiersOf(satellites.satellitesInUse()));
        });
        QVERIFY(feed.terminal()->write(bytes));
        QTRY_COMPARE(feed.acceptedCount(), valid);
        // Qt reads the line as its events come.
        QTRY_VERIFY(qtFixes.contains(gpsd.fixes.lastKey()));

        // Every fix of gpsd, at the same time, in ours and in Qt's.
        for (auto it = gpsd.fixes.constBegin(); it != gpsd.fixes.constEnd(); ++it) {
            const QDateTime time = it.key();
            QVERIFY2(ourFixes.contains(time), qPrintable(time.toString(Qt::ISODate)));
            QVERIFY2(sameFix(ourFixes.value(time), it.value()),
                qPrintable(
                    describe(ourFixes.value(time)) + QStringLiteral(" / gpsd ") + describe(it.value())));
            QVERIFY2(qtFixes.contains(time), qPrintable(time.toString(Qt::ISODate)));
            QVERIFY2(sameFix(qtFixes.value(time), it.value()),
                qPrintable(
                    describe(qtFixes.value(time)) + QStringLiteral(" / Qt / gpsd ") + describe(it.value())));
        }
        // The no-fix epoch gives no position, as in gpsd (Qt's source reports one all the same), and the
        // damaged lines none either.
        const QDateTime noFix(QDate(2024, 6, 15), QTime(10, 15, 13), Qt::UTC);
        QVERIFY(!gpsd.fixes.contains(noFix));
        QVERIFY(!ourFixes.contains(noFix));
        for (const Fix &fix : qAsConst(ourFixes))
            QVERIFY(fix.altitude < 600);
        // The first GGA comes before any date; then every epoch with a fix, the first one included.
        const QList<QDateTime> times = ourFixes.keys();
        QCOMPARE(times.size(), 6);
        QVERIFY(!times.first().date().isValid());
        QCOMPARE(times.at(1), QDateTime(QDate(2024, 6, 15), QTime(10, 15, 10), Qt::UTC));
        QVERIFY(sameFix(ourFixes.value(times.at(1)), qtFixes.value(times.at(1))));

        // Satellites, epoch by epoch (one SKY each). The first epoch's GSA comes before any GSV, so
        // its satellites in use can be named only from the second epoch on.
        QCOMPARE(gpsd.skies.size(), ourSkies.size());
        for (int epoch = 1; epoch < ourSkies.size(); ++epoch) {
            QCOMPARE(ourSkies.at(epoch), gpsd.skies.at(epoch));
            QList<int> used;
            for (const Satellite &s : gpsd.skies.at(epoch)) {
                if (s.used)
                    used.append(s.prn);
            }
            QCOMPARE(ourInUse.at(epoch), used);
        }
    }
};

QTEST_MAIN(TestNmeaPeers)
#include "tst_nmeapeers.moc"
