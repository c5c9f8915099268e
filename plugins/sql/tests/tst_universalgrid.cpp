/*
 * Checks the UniversalGrid functions, which turn latitude and longitude into UTM positions, or UPS
 * ones around the poles, and read written UTM text back. Fixed tables pin the zone, band and srid
 * rules at their borders, where off-by-one errors would show. Computed eastings and northings are
 * compared with the GeoConvert program, whose output line peerGrid() turns into a PeerGrid.
 * Results travel as QVariantMaps in which absence has meaning: a refused conversion gives an empty
 * map and a UPS result has no zone key.
 */
#include "CoordinateTestSupport.h"
#include "LogCapture.h"
#include "UniversalGrid.h"

#include <QGeoRectangle>
#include <QTest>

#include <cmath>

namespace {

// A variant that holds no rectangle gives a default one with invalid corners, so a missing
// boundingBox fails the corner checks that follow.
QGeoRectangle rectangleOf(const QVariant &value)
{
    return value.value<QGeoRectangle>();
}

// "17n 586311.832572 4477769.228206" or "n 2096454.163785 1452981.254498" (UPS).
struct PeerGrid
{
    // Stays -1 when the line could not be read; againstGeoConvert() tests for that before it
    // compares anything.
    int srid = -1;
    int zone = 0;
    // NaN makes each tolerance check false, so an unread line can never pass as a match.
    double easting = NAN;
    double northing = NAN;
};

PeerGrid peerGrid(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    PeerGrid grid;
    // Anything but three fields, an error message for instance, returns the defaults.
    if (parts.size() != 3)
        return grid;
    const QString zone = parts.at(0);
    const bool north = zone.endsWith(QLatin1Char('n'));
    // "17n" loses its letter and becomes 17. A UPS line has only the letter, and the empty rest
    // converts to 0, which marks UPS from here on.
    grid.zone = zone.chopped(1).toInt();
    // Zone 17 north becomes 32600 + 17 = 32617 and zone 56 south 32700 + 56 = 32756. Zone 0 takes
    // one of the two polar srids. The letter is a hemisphere here, not a band.
    grid.srid = grid.zone == 0 ? (north ? 32661 : 32761) : (north ? 32600 : 32700) + grid.zone;
    grid.easting = parts.at(1).toDouble();
    grid.northing = parts.at(2).toDouble();
    return grid;
}

} // namespace

class tst_UniversalGrid : public QObject
{
    Q_OBJECT

private slots:
    void zones_data();
    void zones();
    void bandsAndSrids();
    void againstGeoConvert_data();
    void againstGeoConvert();
    void randomPointsAgainstGeoConvert();
    void converters();
    void parseUTM_data();
    void parseUTM();
    void beyondTheGrid();
};

void tst_UniversalGrid::zones_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("zone");

    // The plain rule is floor((longitude + 180) / 6) + 1, which gives 31 for 5°E. Zone 32 is
    // widened westward to 3°E off Norway, so 5 falls in 32 while 2.9 stays in 31.
    QTest::newRow("Norway") << 60.0 << 5.0 << 32;
    QTest::newRow("west of Norway") << 60.0 << 2.9 << 31;
    // Around Svalbard zones 32, 34 and 36 are not used. By the plain rule 9°E would be 32; it
    // belongs to 33, which starts exactly there.
    QTest::newRow("Svalbard 31") << 75.0 << 8.9 << 31;
    QTest::newRow("Svalbard 33") << 75.0 << 9.0 << 33;
    QTest::newRow("Svalbard 37") << 75.0 << 41.9 << 37;
    QTest::newRow("east of Svalbard") << 75.0 << 42.0 << 38;
    // The plain rule would give 360 / 6 + 1 = 61 for 180°E. It has to stay in zone 60, while -180
    // opens zone 1.
    QTest::newRow("antimeridian") << 0.0 << 180.0 << 60;
    QTest::newRow("before the antimeridian") << 0.0 << 179.99 << 60;
    QTest::newRow("-180") << 0.0 << -180.0 << 1;
    // The sign of a zone carries the hemisphere: southern zones are negative, and the equator
    // itself counts as north.
    QTest::newRow("just south") << -0.0001 << 0.0 << -31;
    QTest::newRow("equator") << 0.0 << 0.0 << 31;
    QTest::newRow("polar cap keeps its UTM zone") << 89.0 << 0.0 << 31;
}

void tst_UniversalGrid::zones()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, zone);
    QCOMPARE(UniversalGrid::utmZone(latitude, longitude), zone);
    // utmZone() names a UTM zone even at the poles, whereas zone() gives 0 there. The row at 89°N
    // thus expects 31 from the first and 0 from the second.
    QCOMPARE(UniversalGrid::zone(latitude, longitude), UniversalGrid::isPolar(latitude) ? 0 : zone);
}

void tst_UniversalGrid::bandsAndSrids()
{
    LogCapture log;
    // Bands are 8 degrees high and own their southern edge. X is the exception, running 12 degrees
    // from 72 to 84 with both ends included.
    QCOMPARE(UniversalGrid::utmBand(84), 'X');
    QCOMPARE(UniversalGrid::utmBand(72), 'X');
    QCOMPARE(UniversalGrid::utmBand(71.9999), 'W');
    QCOMPARE(UniversalGrid::utmBand(-80), 'C');
    QCOMPARE(UniversalGrid::utmBand(0), 'N');
    QCOMPARE(UniversalGrid::utmBand(-0.0001), 'M');
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(UniversalGrid::utmBand(84.0001), char(0));
    QVERIFY(log.contains(QStringLiteral("Invalid latitude:")));

    // Y and Z split the northern cap into west and east, A and B the southern one. Longitude 0
    // counts as east, and so does 180, while -180 is west.
    QCOMPARE(UniversalGrid::upsBand(85, 0), 'Z');
    QCOMPARE(UniversalGrid::upsBand(85, -0.5), 'Y');
    QCOMPARE(UniversalGrid::upsBand(-85, 180), 'B');
    QCOMPARE(UniversalGrid::upsBand(-85, -180), 'A');
    log.clear();
    // Latitude 84 still belongs to UTM band X, so there is no UPS letter for it: the result is a
    // null character and a log line.
    QCOMPARE(UniversalGrid::upsBand(84, 0), char(0));
    QVERIFY(log.contains(QStringLiteral("Invalid latitude: 84 longitude: 0")));

    // The central meridian is zone × 6 - 183, so 31 gives 3. The hemisphere sign makes no
    // difference.
    QCOMPARE(UniversalGrid::utmMeridian(31), 3.0);
    QCOMPARE(UniversalGrid::utmMeridian(-31), 3.0);
    log.clear();
    QCOMPARE(UniversalGrid::utmSrid(61), -1);
    QCOMPARE(UniversalGrid::utmSrid(0), -1);
    QCOMPARE(log.matching(QStringLiteral("Invalid zone:")).size(), 2);
    QCOMPARE(UniversalGrid::utmSrid(-56), 32756);
    // With a band letter the zone needs no sign: M is the last southern band, N the first northern
    // one.
    QCOMPARE(UniversalGrid::utmSrid(33, 'M'), 32733);
    QCOMPARE(UniversalGrid::utmSrid(33, 'N'), 32633);
    // Zone 0 selects UPS, and the band letter then picks the pole.
    QCOMPARE(UniversalGrid::srid(0, 'A'), 32761);
    QCOMPARE(UniversalGrid::srid(0, 'Y'), 32661);
    // Latitude -80 belongs to UTM, so it has no UPS srid.
    QCOMPARE(UniversalGrid::upsSrid(-80.0), -1);
    log.clear();
    // Letters must be upper case here. A small c is refused with a critical log line and 0, and 0
    // is also the true latitude of band N, so the value alone does not show the failure.
    QCOMPARE(UniversalGrid::utmBandLatitude('c'), 0.0);
    const QStringList invalid = log.matching(QStringLiteral("Invalid band:"));
    QCOMPARE(invalid.size(), 1);
    QVERIFY(invalid.first().startsWith(QStringLiteral("Terrik.Corvala.Sql.Coordinate|critical|")));
    // Q starts at 16°N, about 1769 km up the central meridian; the value is that northing taken
    // down to a whole 100 km.
    QCOMPARE(UniversalGrid::utmBandNorthing('Q'), 1700000.0);
    QCOMPARE(UniversalGrid::utmBandHeight('X'), 12.0);

    // Zone 33 is centred on 33 × 6 - 183 = 15, so its box runs from 12 to 18. The box ignores that
    // the zone is widened around Svalbard.
    const QGeoRectangle x = UniversalGrid::utmBoundingBox(33, 'X');
    QCOMPARE(x.topLeft(), QGeoCoordinate(84, 12));
    QCOMPARE(x.bottomRight(), QGeoCoordinate(72, 18));
    // False asks for the northern cap. Its radius is the distance from the pole to latitude 84,
    // where UTM ends.
    const QGeoCircle cap = UniversalGrid::upsBoundingCircle(false);
    QCOMPARE(cap.center(), QGeoCoordinate(90, 0));
    QVERIFY(std::abs(cap.radius() - QGeoCoordinate(90, 0).distanceTo(QGeoCoordinate(84, 0))) < 1e-6);
}

void tst_UniversalGrid::againstGeoConvert_data()
{
    CoordinateTest::addGridPoints();
}

void tst_UniversalGrid::againstGeoConvert()
{
    SKIP_WITHOUT_GEOCONVERT();
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, zone);
    QFETCH(QString, band);

    const QGeoCoordinate coordinate(latitude, longitude);
    const QVariantMap ours = UniversalGrid::convert(coordinate, {});
    QVERIFY(!ours.isEmpty());

    // -u asks for UTM/UPS output and -p 6 for six decimals of a metre, well below the 1 mm
    // tolerance used further down.
    QStringList arguments { QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("6") };
    // A row that names a zone makes GeoConvert use it instead of picking its own.
    if (!zone.isEmpty())
        arguments << QStringLiteral("-z") << zone;
    const PeerGrid peer
        = peerGrid(CoordinateTest::geoConvertOne(arguments, CoordinateTest::latLon(coordinate)));
    QVERIFY(peer.srid > 0);

    QCOMPARE(ours.value(QStringLiteral("type")).toString(), peer.zone == 0 ? "UPS" : "UTM");
    QCOMPARE(ours.value(QStringLiteral("srid")).toInt(), peer.srid);
    QCOMPARE(ours.value(QStringLiteral("zone")).toInt(), peer.zone);
    // A missing zone key reads as 0, just like a stored 0, so the comparison above cannot tell
    // them apart. UPS results must not have the key at all.
    QCOMPARE(ours.contains(QStringLiteral("zone")), peer.zone != 0);
    QVERIFY2(std::abs(ours.value(QStringLiteral("easting")).toDouble() - peer.easting) < 1e-3,
        qPrintable(QString::number(ours.value(QStringLiteral("easting")).toDouble(), 'f', 6)));
    QVERIFY2(std::abs(ours.value(QStringLiteral("northing")).toDouble() - peer.northing) < 1e-3,
        qPrintable(QString::number(ours.value(QStringLiteral("northing")).toDouble(), 'f', 6)));

    // GeoConvert's band is the letter that ends its grid zone designator.
    if (band.isEmpty()) {
        const QString mgrs = CoordinateTest::geoConvertOne(
            { QStringLiteral("-m"), QStringLiteral("-p"), QStringLiteral("0") },
            CoordinateTest::latLon(coordinate));
        // A UTM reference starts with two zone digits, so its band is at index 2, as in 32U. A
        // polar reference starts with the band letter itself.
        band = mgrs.at(peer.zone == 0 ? 0 : 2);
    }
    QCOMPARE(ours.value(QStringLiteral("band")).toString(), band);
}

void tst_UniversalGrid::randomPointsAgainstGeoConvert()
{
    SKIP_WITHOUT_GEOCONVERT();
    const QVector<QGeoCoordinate> points = CoordinateTest::randomPoints(2000, 23);
    QStringList lines;
    for (const QGeoCoordinate &point : points)
        lines << CoordinateTest::latLon(point);
    // All points go through a single run of the program, one per line, so answer i belongs to
    // point i. The size check below guards that pairing and the at(i) calls.
    const QStringList peer = CoordinateTest::geoConvert(
        { QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("6") }, lines);
    QCOMPARE(peer.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        const QVariantMap ours = UniversalGrid::convert(points.at(i), {});
        const PeerGrid grid = peerGrid(peer.at(i));
        QCOMPARE(ours.value(QStringLiteral("srid")).toInt(), grid.srid);
        QVERIFY2(std::abs(ours.value(QStringLiteral("easting")).toDouble() - grid.easting) < 1e-3,
            qPrintable(lines.at(i)));
        QVERIFY2(std::abs(ours.value(QStringLiteral("northing")).toDouble() - grid.northing) < 1e-3,
            qPrintable(lines.at(i)));
    }
}

void tst_UniversalGrid::converters()
{
    LogCapture log;
    const QVariantMap sydney = UniversalGrid::convertUTM(QGeoCoordinate(-33.9, 151.2), {});
    QCOMPARE(sydney.value(QStringLiteral("zone")).toInt(), 56);
    QCOMPARE(sydney.value(QStringLiteral("srid")).toInt(), 32756);
    QCOMPARE(sydney.value(QStringLiteral("band")).toString(), QStringLiteral("H"));
    // Only convert(), which chooses between the two systems, adds a type; convertUTM() does not.
    QVERIFY(!sydney.contains(QStringLiteral("type")));
    QGeoRectangle box = rectangleOf(sydney.value(QStringLiteral("boundingBox")));
    // Zone 56 is centred on 153°E, so its box runs from 150 to 156. The box covers the zone's
    // whole southern half, not just band H.
    QCOMPARE(box.topLeft(), QGeoCoordinate(0, 150));
    QCOMPARE(box.bottomRight(), QGeoCoordinate(-80, 156));

    // The standard zone's box, which does not hold the Norway exception.
    const QVariantMap norway = UniversalGrid::convertUTM(QGeoCoordinate(60, 5), {});
    QCOMPARE(norway.value(QStringLiteral("zone")).toInt(), 32);
    // Zone 32 is centred on 9°E, which gives 6 to 12. The point at 5°E is in the zone but outside
    // its box.
    box = rectangleOf(norway.value(QStringLiteral("boundingBox")));
    QCOMPARE(box.topLeft(), QGeoCoordinate(84, 6));
    QCOMPARE(box.bottomRight(), QGeoCoordinate(0, 12));

    const QVariantMap north = UniversalGrid::convert(QGeoCoordinate(85, 10), {});
    QCOMPARE(north.value(QStringLiteral("type")).toString(), QStringLiteral("UPS"));
    QCOMPARE(north.value(QStringLiteral("srid")).toInt(), 32661);
    QCOMPARE(north.value(QStringLiteral("band")).toString(), QStringLiteral("Z"));
    QVERIFY(!north.contains(QStringLiteral("zone")));
    box = rectangleOf(north.value(QStringLiteral("boundingBox")));
    // The polar box takes in all longitudes, since UPS has no zones to divide the cap.
    QCOMPARE(box.topLeft(), QGeoCoordinate(90, -180));
    QCOMPARE(box.bottomRight(), QGeoCoordinate(84, 180));
    QVERIFY(log.lines().isEmpty());

    // Both limits belong to UTM. convertUPS() refuses them with a log line, and convert() must
    // pick UTM for them.
    for (const double latitude : { 84.0, -80.0 }) {
        log.clear();
        const QGeoCoordinate coordinate(latitude, 10);
        QVERIFY(UniversalGrid::convertUPS(coordinate, {}).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Out of UPS range:")));
        const QVariantMap grid = UniversalGrid::convert(coordinate, {});
        QCOMPARE(grid.value(QStringLiteral("type")).toString(), QStringLiteral("UTM"));
        QCOMPARE(grid.value(QStringLiteral("band")).toString(), latitude > 0 ? "X" : "C");
    }
    log.clear();
    // convertUTM() does not fall back to UPS below -80. It returns an empty map, and the same
    // point works through convertUPS().
    QVERIFY(UniversalGrid::convertUTM(QGeoCoordinate(-80.5, 10), {}).isEmpty());
    QVERIFY(log.contains(QStringLiteral("Out of UTM range:")));
    QVERIFY(!UniversalGrid::convertUPS(QGeoCoordinate(-80.5, 10), {}).isEmpty());
    QVERIFY(UniversalGrid::convert(QGeoCoordinate(), {}).isEmpty());
}

void tst_UniversalGrid::parseUTM_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("srid");
    QTest::addColumn<QString>("band");
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    // The same position as GeoConvert reads it; empty where it reads differently.
    QTest::addColumn<QString>("peer");

    // The "utm:" prefix and the unit letters are optional, and a small band letter comes back as a
    // capital.
    QTest::newRow("prefix and units") << "utm:32u 500000mE 5400000mN" << true << 32632 << "U" << 500000.0
                                      << 5400000.0 << "32n 500000 5400000";
    QTest::newRow("commas") << "32U,500000,5400000" << true << 32632 << "U" << 500000.0 << 5400000.0
                            << "32n 500000 5400000";
    QTest::newRow("leading zero, decimals")
        << "UTM 07N 500000.5 0" << true << 32607 << "N" << 500000.5 << 0.0 << "7n 500000.5 0";
    // A letter after the zone is a band. S spans 32°N to 40°N, so 33S is in the north, though it
    // looks like "zone 33 south".
    QTest::newRow("band S is north") << "33S 500000 4000000" << true << 32633 << "S" << 500000.0 << 4000000.0
                                     << "33n 500000 4000000";
    // A letter before the zone is a hemisphere, and the band is then worked out from the position.
    // Southern northings count up to 10000000 at the equator, so 4000000 lies about 6000 km south
    // of it, near 54°S in band F.
    QTest::newRow("hemisphere S") << "S33 500000 4000000" << true << 32733 << "F" << 500000.0 << 4000000.0
                                  << "33s 500000 4000000";
    QTest::newRow("hemisphere +") << " +33|500000_4000000 " << true << 32633 << "S" << 500000.0 << 4000000.0
                                  << "33n 500000 4000000";
    QTest::newRow("southern band") << "56h 333568.941012 6247473.336844" << true << 32756 << "H"
                                   << 333568.941012 << 6247473.336844 << "56s 333568.941012 6247473.336844";
    QTest::newRow("mixed blanks") << " \t 32U \n 500000 mE\r\n 5400000  " << true << 32632 << "U" << 500000.0
                                  << 5400000.0 << "32n 500000 5400000";
    // Long runs of blanks read in linear time.
    QTest::newRow("long runs of blanks")
        << QString(100000, ' ') + "32U 500000" + QString(100000, ' ') + "5400000" << true << 32632 << "U"
        << 500000.0 << 5400000.0 << "32n 500000 5400000";
    // A failing match is the costly case: a pattern that retries each split of the blanks would
    // take quadratic time here.
    QTest::newRow("long run of blanks, then a word")
        << "32U 500000" + QString(200000, ' ') + "x" << false << 0 << "" << 0.0 << 0.0 << "";
    QTest::newRow("no separator after the band")
        << "32U500000 5400000" << false << 0 << "" << 0.0 << 0.0 << "";
    QTest::newRow("zone 61") << "61U 500000 5400000" << false << 0 << "" << 0.0 << 0.0 << "";
    QTest::newRow("band I") << "32I 500000 5400000" << false << 0 << "" << 0.0 << 0.0 << "";
    // Numbers are plain digits with an optional fraction. Signs and exponents are refused,
    // although a general number parser would read 5e5 as 500000.
    QTest::newRow("signed northing") << "32U 500000 -5400000" << false << 0 << "" << 0.0 << 0.0 << "";
    QTest::newRow("exponent") << "32U 5e5 5400000" << false << 0 << "" << 0.0 << 0.0 << "";
    // The Kelvin sign folds to the letter k in Unicode case-insensitive matching, so it could slip
    // through as band K. It must be refused.
    QTest::newRow("Kelvin sign band")
        << QString::fromUtf8("32\u212A 500000 5400000") << false << 0 << "" << 0.0 << 0.0 << "";
    QTest::newRow("empty") << "" << false << 0 << "" << 0.0 << 0.0 << "";
}

void tst_UniversalGrid::parseUTM()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, srid);
    QFETCH(QString, band);
    QFETCH(double, easting);
    QFETCH(double, northing);
    QFETCH(QString, peer);

    QVariantMap result;
    QCOMPARE(UniversalGrid::parseUTM(text, result, {}), valid);
    if (!valid) {
        // Text that does not parse leaves the map untouched. A false return does not always mean
        // an empty map, though; see beyondTheGrid().
        QVERIFY(result.isEmpty());
        return;
    }
    const QVariantMap utm = result.value(QStringLiteral("utm")).toMap();
    QCOMPARE(utm.value(QStringLiteral("srid")).toInt(), srid);
    QCOMPARE(utm.value(QStringLiteral("band")).toString(), band);
    QCOMPARE(utm.value(QStringLiteral("easting")).toDouble(), easting);
    QCOMPARE(utm.value(QStringLiteral("northing")).toDouble(), northing);
    QVERIFY(!utm.contains(QStringLiteral("type")));

    // The parsed values are checked on each machine; only the coordinate needs GeoConvert to
    // compare with.
    if (CoordinateTest::geoConvertProgram().isEmpty())
        return;
    const QStringList expected
        = CoordinateTest::geoConvertOne({ QStringLiteral("-p"), QStringLiteral("9") }, peer)
              .split(QLatin1Char(' '));
    const QGeoCoordinate coordinate = result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
    // 1e-8 degrees of latitude is about 1 mm on the ground.
    QVERIFY(std::abs(coordinate.latitude() - expected.value(0).toDouble()) < 1e-8);
    QVERIFY(std::abs(coordinate.longitude() - expected.value(1).toDouble()) < 1e-8);
}

void tst_UniversalGrid::beyondTheGrid()
{
    // Band X's zone 33 with a northing beyond 84°N: written, but not a UTM position.
    QVariantMap result;
    // Returns false but still fills the map, so callers must go by the return value and not by
    // whether the map is empty.
    QVERIFY(!UniversalGrid::parseUTM(QStringLiteral("33X 500000 9400000"), result, {}));
    const QGeoCoordinate coordinate = result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
    // Northing 9400000 divided by the 0.9996 scale is about 9403.8 km from the equator, some 598
    // km short of the pole, which puts it near 84.64°N.
    QVERIFY(coordinate.latitude() > 84.6 && coordinate.latitude() < 84.7);
    QCOMPARE(result.value(QStringLiteral("utm")).toMap().value(QStringLiteral("srid")).toInt(), 32633);
}

// No window system is needed, so the test runs with a plain QCoreApplication.
QTEST_GUILESS_MAIN(tst_UniversalGrid)
#include "tst_universalgrid.moc"
