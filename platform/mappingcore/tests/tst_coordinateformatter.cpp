/*
 * Runs the shared coordinate formatter against the GeoConvert command line tool, against texts
 * worked out by hand and against texts it has to refuse. Qt Test feeds the rows of each _data slot
 * to the slot of the same name; the rows carry enum modes as plain ints. The peer test hands a
 * point to a child process, compares the texts field by field and then reads its own text back. A
 * refusal shows as a null point or an empty text together with one errorOccurred signal, so the
 * tests that count errors first put a spy on the shared formatter.
 */
#include "AngularUnitImpl.h"
#include "CoordinateFormatterImpl.h"
#include "ErrorImpl.h"
#include "GeodeticDistanceResultImpl.h"
#include "GeometryEngineImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::GarsConversionMode;
using Qelvo::TerrikRuntime::LatitudeLongitudeFormat;
using Qelvo::TerrikRuntime::MgrsConversionMode;
using Qelvo::TerrikRuntime::UtmConversionMode;

namespace {

// GeoConvert's answer for one "lat lon" line.
QString geoConvert(const QStringList &arguments, double latitude, double longitude)
{
    QProcess process;
    process.start(QStringLiteral("GeoConvert"), arguments);
    // A tool that does not start gives a null text. The caller then fails at its comparison rather
    // than crashing: splitting an empty text gives one part, not the three fields checked for.
    if (!process.waitForStarted(10000))
        return QString();
    // 17 significant digits carry a double through text unchanged, so the tool works on the same
    // binary value as the formatter.
    process.write(QStringLiteral("%1 %2\n").arg(latitude, 0, 'g', 17).arg(longitude, 0, 'g', 17).toLatin1());
    // The tool reads lines until its input ends. Without this it would keep waiting, and the next
    // call would use up its 30 seconds.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

// Takes longitude first, as x, while geoConvert takes latitude first; swapped arguments compile
// without a word.
std::shared_ptr<PointImpl> formatterWgs84(double longitude, double latitude)
{
    return std::make_shared<PointImpl>(longitude, latitude, SpatialReferenceImpl::wgs84());
}

} // namespace

class tst_CoordinateFormatter : public QObject
{
    Q_OBJECT

private:
    CoordinateFormatterImpl *cf() { return CoordinateFormatterImpl::instance(); }

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/GeoConvert")))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
    }

    void mgrsAndUtmAgainstGeoConvert_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // Mode 0 leaves the zone at the 180th meridian to the formatter, 1 puts it in zone 01 and
        // 2 in zone 60. For the last two, zoneOption forces the same zone on GeoConvert.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("zoneOption");
        QTest::newRow("washington") << 38.89 << -77.04 << 0 << QString();
        QTest::newRow("near 84 north") << 83.99 << 20.5 << 0 << QString();
        QTest::newRow("80 south") << -80.0 << 30.25 << 0 << QString();
        QTest::newRow("180 automatic") << -80.0 << 180.0 << 0 << QString();
        QTest::newRow("-180 automatic") << 10.0 << -180.0 << 0 << QString();
        QTest::newRow("180 in zone 60") << -80.0 << 180.0 << 2 << QStringLiteral("60");
        QTest::newRow("180 in zone 01") << 45.0 << 180.0 << 1 << QStringLiteral("1");
        QTest::newRow("near the north pole") << 89.5 << 10.0 << 0 << QString();
        QTest::newRow("near the south pole") << -88.0 << -120.0 << 0 << QString();
        // By the plain 6 degree grid, 4.5 E falls in zone floor(184.5 / 6) + 1 = 31. Band V, from
        // 56 to 64 N, widens zone 32 westwards to 3 E, so the right answer is 32.
        QTest::newRow("norway exception") << 60.5 << 4.5 << 0 << QString();
    }

    void mgrsAndUtmAgainstGeoConvert()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, mode);
        QFETCH(QString, zoneOption);
        // Precision 0 means one metre, which in MGRS is five digits an axis: the 5 passed to
        // toMgrs below. GeoConvert writes its MGRS text without spaces, hence the false there.
        QStringList mgrsArguments { QStringLiteral("-m"), QStringLiteral("-p"), QStringLiteral("0") };
        if (!zoneOption.isEmpty())
            mgrsArguments << QStringLiteral("-z") << zoneOption;
        const QString expected = geoConvert(mgrsArguments, latitude, longitude);
        const auto point = formatterWgs84(longitude, latitude);
        QCOMPARE(cf()->toMgrs(point, static_cast<MgrsConversionMode>(mode), 5, false), expected);

        // UTM: GeoConvert -u prints "18n 323072 4306548" (or "n easting northing" near a pole).
        const QStringList utm = geoConvert(
            { QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("0") }, latitude, longitude)
                                    .split(QLatin1Char(' '));
        QCOMPARE(utm.size(), 3);
        const QString ours
            = cf()->toUtm(point, UtmConversionMode::UtmConversionModeNorthSouthIndicators, true);
        const QStringList parts = ours.split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 3);
        QString zone = utm.at(0).toUpper();
        // A one-digit zone such as "1N" is padded to "01N". "18N" has three characters and a polar
        // "N" has one, so both stay as they are.
        if (zone.size() == 2)
            zone.prepend(QLatin1Char('0'));
        QCOMPARE(parts.at(0), zone);
        QCOMPARE(parts.at(1), utm.at(1));
        QCOMPARE(parts.at(2), utm.at(2));

        // Read back: within a metre of the point.
        const auto back
            = cf()->fromMgrs(cf()->toMgrs(point, MgrsConversionMode::MgrsConversionModeAutomatic, 5, true),
                nullptr, MgrsConversionMode::MgrsConversionModeAutomatic);
        QVERIFY(back);
        const auto distance = GeometryEngineImpl::instance()->distanceGeodetic(point, back,
            std::make_shared<LinearUnitImpl>(9001), std::make_shared<AngularUnitImpl>(9102),
            Qelvo::TerrikRuntime::GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(distance);
        // Five digits name a square of 1 m. Its centre is at most half a diagonal, about 0.71 m,
        // from a point inside it.
        QVERIFY(distance->distance() < 1);
        const auto fromUtm = cf()->fromUtm(
            cf()->toUtm(point, UtmConversionMode::UtmConversionModeLatitudeBandIndicators, false), nullptr,
            UtmConversionMode::UtmConversionModeLatitudeBandIndicators);
        QVERIFY(fromUtm);
        // Only the latitude is compared, so 180 may come back as -180. The tolerance of 1e-4
        // degrees is about 11 m on the ground.
        QVERIFY(qAbs(fromUtm->y() - latitude) < 1e-4);
    }

    void texts()
    {
        const auto washington = formatterWgs84(-77.04, 38.89);
        QCOMPARE(cf()->toGars(washington), QStringLiteral("206LT26"));
        QCOMPARE(cf()->toMgrs(formatterWgs84(15.0, 49.15), MgrsConversionMode::MgrsConversionModeAutomatic, 5,
                         true)
                     .count(QLatin1Char(' ')),
            3);
        QCOMPARE(cf()->toUtm(washington, UtmConversionMode::UtmConversionModeLatitudeBandIndicators, true),
            QStringLiteral("18S 323072 4306548"));
        // 0.89 degrees is 53.4 minutes, and 0.4 minutes is 24 seconds. Longitude degrees are
        // padded to three digits, minutes to two.
        QCOMPARE(cf()->toLatitudeLongitude(
                     washington, LatitudeLongitudeFormat::LatitudeLongitudeFormatDegreesMinutesSeconds, 1),
            QStringLiteral("38 53 24.0N 077 02 24.0W"));
        QCOMPARE(cf()->toLatitudeLongitude(
                     washington, LatitudeLongitudeFormat::LatitudeLongitudeFormatDegreesDecimalMinutes, 3),
            QStringLiteral("38 53.400N 077 02.400W"));
        QCOMPARE(cf()->toLatitudeLongitude(
                     washington, LatitudeLongitudeFormat::LatitudeLongitudeFormatDecimalDegrees, 2),
            QStringLiteral("38.89N 077.04W"));
        // GARS reads back at the cell's corner or its centre (5 minutes a side).
        const auto corner = cf()->fromGars(
            QStringLiteral("206LT26"), nullptr, GarsConversionMode::GarsConversionModeLowerLeft);
        const auto centre = cf()->fromGars(
            QStringLiteral("206LT26"), nullptr, GarsConversionMode::GarsConversionModeCenter);
        QVERIFY(corner && centre);
        QVERIFY(qAbs(centre->x() - corner->x() - 2.5 / 60) < 1e-12);
        // The corner is at -77.5 + 25/60 = -77.0833 and 38.5 + 20/60 = 38.8333, south-west of the
        // point.
        QVERIFY(corner->x() <= -77.04 && corner->y() <= 38.89);
        // Points of another reference are taken to WGS 84 first, and read back into the one asked for.
        const auto mercator
            = GeometryEngineImpl::instance()->project(washington, SpatialReferenceImpl::webMercator());
        QCOMPARE(cf()->toGars(std::static_pointer_cast<PointImpl>(mercator)), QStringLiteral("206LT26"));
        const auto inMercator = cf()->fromLatitudeLongitude(
            QStringLiteral("38 53 24.0N 077 02 24.0W"), SpatialReferenceImpl::webMercator());
        QVERIFY(inMercator);
        QVERIFY(qAbs(inMercator->x() - std::static_pointer_cast<PointImpl>(mercator)->x()) < 1e-3);
    }

    void unreadableTexts_data()
    {
        // The kind picks the reader in unreadableTexts: 0 MGRS, 1 UTM, 2 GARS, 3 latitude and
        // longitude, anything else GEOREF.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("mgrs garbage") << 0 << QStringLiteral("garbage");
        QTest::newRow("mgrs empty") << 0 << QString();
        QTest::newRow("utm band out of range") << 1 << QStringLiteral("18A 323072 4306548");
        QTest::newRow("utm words") << 1 << QStringLiteral("north of here");
        QTest::newRow("gars short") << 2 << QStringLiteral("20");
        QTest::newRow("latitude over 90") << 3 << QStringLiteral("95 00N 010 00E");
        // Sixty minutes must be refused, not carried over into 11 degrees.
        QTest::newRow("minutes of 60") << 3 << QStringLiteral("10 60N 010 00E");
        QTest::newRow("georef letters") << 4 << QStringLiteral("!!!!");
        QTest::newRow("gars invalid marker") << 2 << QStringLiteral("INV");
        QTest::newRow("georef invalid marker") << 4 << QStringLiteral("INVALID");
    }

    void unreadableTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The formatter outlives the rows, but a new spy for each row starts its count at zero.
        QSignalSpy errors(cf(), &ObjectImpl::errorOccurred);
        std::shared_ptr<PointImpl> point;
        switch (kind) {
        case 0:
            point = cf()->fromMgrs(text, nullptr, MgrsConversionMode::MgrsConversionModeAutomatic);
            break;
        case 1:
            point = cf()->fromUtm(text, nullptr, UtmConversionMode::UtmConversionModeLatitudeBandIndicators);
            break;
        case 2:
            point = cf()->fromGars(text, nullptr, GarsConversionMode::GarsConversionModeCenter);
            break;
        case 3:
            point = cf()->fromLatitudeLongitude(text, nullptr);
            break;
        default:
            point = cf()->fromGeoRef(text, nullptr);
        }
        QVERIFY(!point);
        QCOMPARE(errors.size(), 1);
    }

    void oldLettering_data()
    {
        // Easting and northing from PROJ's own UTM on the datum's ellipsoid
        // (echo "lon lat" | proj +proj=utm +zone=Z +ellps=E), lettered by hand: columns by zone mod 3
        // (A-H, J-R, S-Z from 1 at 100 km), rows ABCDEFGHJKLMNPQRSTUV from the northing's 100 km, odd zones
        // starting at L and even ones at R, the digits truncated.
        QTest::addColumn<int>("wkid");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<int>("mode");
        // The first row by these rules: 14 mod 3 is 2, so the columns are J-R and 600 km is the
        // sixth, P. The northing's 42 hundreds of km leave 2 after taking off 40, and two rows on
        // from R is T. The rest, 75607 and 07496, are the digits.
        QTest::addColumn<QString>("text");
        // clrk66 zone 14: 675607.76 4207496.74 (the WGS 84 grid reads 14SPH7560307702).
        QTest::newRow("NAD27, Clarke 1866")
            << 4267 << -97.0 << 38.0 << 3 << QStringLiteral("14S PT 75607 07496");
        // bessel zone 32: 571657.71 5538542.48 (WGS 84: 32UNA7166639109).
        QTest::newRow("DHDN, Bessel 1841")
            << 4314 << 10.0 << 50.0 << 3 << QStringLiteral("32U NL 71657 38542");
        // clrk66 zone 60: 705935.93 5765070.29; zone 1: 294064.07 the same.
        QTest::newRow("180th meridian in zone 60")
            << 4267 << 180.0 << 52.0 << 4 << QStringLiteral("60U YN 05935 65070");
        // The meridian lies 3 degrees from the central meridians of both zones, so the two
        // eastings mirror each other about 500 km: 705935.93 + 294064.07 = 1000000.
        QTest::newRow("180th meridian in zone 01")
            << 4267 << 180.0 << 52.0 << 3 << QStringLiteral("01U BH 94064 65070");
    }

    void oldLettering()
    {
        QFETCH(int, wkid);
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(int, mode);
        QFETCH(QString, text);
        const auto reference = std::make_shared<SpatialReferenceImpl>(wkid);
        const auto point = std::make_shared<PointImpl>(lon, lat, reference);
        const auto oldMode = static_cast<MgrsConversionMode>(mode);
        QCOMPARE(cf()->toMgrs(point, oldMode, 5, true), text);
        // Built from the full text: "14S PT 75607 07496" gives "14SPT", then "75" from position 7
        // and "07" from position 13. Digits are cut, not rounded, or 75607 would become 76.
        QCOMPARE(cf()->toMgrs(point, oldMode, 2, false),
            QString(text).remove(QLatin1Char(' ')).left(5) + text.mid(7, 2) + text.mid(13, 2));
        // Read back on the same datum: the centre of the 1 m square, within a metre of the point.
        const auto back = cf()->fromMgrs(text, reference, oldMode);
        QVERIFY(back);
        QVERIFY(SpatialReferenceImpl::equal(back->spatialReference(), reference));
        // The remainder folds a jump across the 180th meridian: 180 against -180 differs by 360,
        // which becomes 0. A degree is taken as 111320 m, shortened by cos(lat) for longitude.
        QVERIFY(qAbs(std::remainder(back->x() - lon, 360.0)) * 111320 * std::cos(lat * M_PI / 180) < 1.0);
        QVERIFY(qAbs(back->y() - lat) * 111320 < 1.0);
    }

    void oldLetteringLimits()
    {
        QSignalSpy errors(cf(), &ObjectImpl::errorOccurred);
        // No old lettering at the poles; a text of the polar grid does not read.
        QCOMPARE(cf()->toMgrs(
                     formatterWgs84(0, 85), MgrsConversionMode::MgrsConversionModeOld180InZone01, 5, false),
            QString());
        QCOMPARE(errors.size(), 1);
        QVERIFY(!cf()->fromMgrs(QStringLiteral("ZGC 12345 67890"), nullptr,
            MgrsConversionMode::MgrsConversionModeOld180InZone01));
        QVERIFY(!cf()->fromMgrs(
            QStringLiteral("garbage"), nullptr, MgrsConversionMode::MgrsConversionModeOld180InZone60));
        // The spy is not cleared in between: one error from the pole and two from the texts that
        // do not read.
        QCOMPARE(errors.size(), 3);
        // The same text on two lettering schemes: rows ten letters apart.
        const auto wgs84 = formatterWgs84(-97, 38);
        QCOMPARE(cf()->toMgrs(wgs84, MgrsConversionMode::MgrsConversionModeNew180InZone01, 0, false),
            QStringLiteral("14SPH"));
        QCOMPARE(cf()->toMgrs(wgs84, MgrsConversionMode::MgrsConversionModeOld180InZone01, 0, false),
            QStringLiteral("14SPT"));
    }
};

QTEST_GUILESS_MAIN(tst_CoordinateFormatter)
#include "tst_coordinateformatter.moc"
