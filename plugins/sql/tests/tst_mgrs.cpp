/*
 * Checks the conversion between coordinates and MGRS texts in both directions. The table-driven
 * tests feed fixed positions and texts to MGRS and compare letters, digits, precision and boxes
 * with worked values, while others take the GeoConvert program as the reference and allow tiny
 * differences. Data runs from a position through convert or toInfo to a text, and from a text
 * through parse to a result map whose inner "mgrs" map holds the grid values. Warnings count as
 * part of the behaviour, so several tests capture the log and look for messages as well as return
 * values.
 */
#include "CoordinateTestSupport.h"
#include "LogCapture.h"
#include "MGRS.h"
#include "UniversalGrid.h"

#include <QGeoRectangle>
#include <QTest>

#include <cmath>

namespace {

// Reads the position from the outer map that parse fills. If the key is absent the coordinate is
// invalid, with NaN for latitude and longitude, and near() then rejects it.
QGeoCoordinate coordinateOf(const QVariantMap &result)
{
    return result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
}

// Expects the map that holds the box directly: the return value of toInfo, or the inner "mgrs" map
// of a parse result, not the outer one.
QGeoRectangle boxOf(const QVariantMap &map)
{
    return map.value(QStringLiteral("boundingBox")).value<QGeoRectangle>();
}

// GeoConvert's zone argument for a UTM grid zone designator ("04Q" gives "4n").
QString peerZone(const QString &gridZoneDesignator)
{
    // The last character is the band and the rest is the zone number; toInt() drops the leading
    // zero. Bands from N upwards lie north of the equator. The designator must not be empty, and
    // polar ones have no number, so the caller leaves them out beforehand.
    const QChar band = gridZoneDesignator.back();
    return QString::number(gridZoneDesignator.chopped(1).toInt()) + (band >= QLatin1Char('N') ? "n" : "s");
}

// Turns a "latitude longitude" output line into a coordinate. An empty line or an error text of
// another word count gives an invalid coordinate, which makes the comparison that follows fail.
QGeoCoordinate peerCoordinate(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() == 2 ? QGeoCoordinate(parts.at(0).toDouble(), parts.at(1).toDouble())
                             : QGeoCoordinate();
}

// The bound is inclusive. A NaN on either side makes the comparison false, so a missing value
// fails a test and cannot slip through.
bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, and a slot named with the suffix
// _data supplies the rows for the slot without it. Renaming one of a pair therefore means renaming
// both.
class tst_MGRS : public QObject
{
    Q_OBJECT

private slots:
    void letters_data();
    void letters();
    void lettersOutsideTheZone();
    void squareOrigins();
    void polarSquares();
    void toStringForms();
    void toInfo_data();
    void toInfo();
    void cellBox();
    void againstGeoConvert_data();
    void againstGeoConvert();
    void randomPointsAgainstGeoConvert();
    void parse_data();
    void parse();
    void parsedBoxes();
};

void tst_MGRS::letters_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    QTest::addColumn<QString>("square");
    QTest::addColumn<int>("set");

    QTest::newRow("zone 4") << 4 << 612345.0 << 2367890.0 << "FJ" << 3;
    QTest::newRow("zone 33") << 33 << 500000.0 << 0.0 << "WA" << 2;
    QTest::newRow("zone 2") << 2 << 100000.0 << 0.0 << "JF" << 1;
    // Row 19 counted from F passes V, the last row letter, and comes round to E. Easting 850000
    // falls in the eighth and last column of the zone, Z.
    QTest::newRow("zone 6") << 6 << 850000.0 << 1950000.0 << "ZE" << 5;
    QTest::newRow("zone 7 as zone 1") << 7 << 250000.0 << 1234567.0 << "BN" << 0;
    QTest::newRow("zone 1") << 1 << 250000.0 << 1234567.0 << "BN" << 0;
    QTest::newRow("row cycle") << 33 << 500000.0 << 2000000.0 << "WA" << 2;
    // A negative zone stands for the southern hemisphere and uses the same letter set as its
    // positive twin. Row 73 is 13 in the cycle of 20, which leads from F to U.
    QTest::newRow("south zone -4") << -4 << 612345.0 << 7367890.0 << "FU" << 3;
    QTest::newRow("UPS zone 0 set") << 0 << 100000.0 << 0.0 << "SF" << 5;
}

void tst_MGRS::letters()
{
    QFETCH(int, zone);
    QFETCH(double, easting);
    QFETCH(double, northing);
    QFETCH(QString, square);
    QFETCH(int, set);

    QCOMPARE(MGRS::gridSet(zone), set);
    QCOMPARE(MGRS::gridSquareId(zone, easting, northing), square);
    // The inverse: the square's west edge and its south edge within the 2,000 km cycle.
    QCOMPARE(MGRS::gridSquareEasting(zone, square), std::floor(easting / 100000) * 100000);
    // For northing 2367890 this expects 300000, not 2300000: two letters cannot tell which 2,000
    // km cycle is meant. gridSquareOrigin settles that with the help of the band.
    QCOMPARE(MGRS::gridSquareNorthing(zone, square), std::fmod(std::floor(northing / 100000), 20) * 100000);
}

void tst_MGRS::lettersOutsideTheZone()
{
    LogCapture log;
    // Floored positions: below 100 km and below 0 the letters wrap instead of leaving the tables.
    QCOMPARE(MGRS::gridSquareId(4, 50000, 2367890), QStringLiteral("ZJ"));
    // Northing -50000 floors to row -1, one step before F, hence E. Truncating towards zero would
    // give row 0 and the letter F instead.
    QCOMPARE(MGRS::gridSquareId(4, 612345, -50000), QStringLiteral("FE"));
    QCOMPARE(MGRS::gridSquareId(4, -1e12, -1e12), MGRS::gridSquareId(4, -1e12, -1e12));
    // NaN and infinity have no meaningful square, but the result must still be two characters long
    // and must not log anything.
    QCOMPARE(MGRS::gridSquareId(4, NAN, INFINITY).size(), 2);
    QVERIFY(log.lines().isEmpty());

    // Row letters end at V, so W is refused with a warning of its own, and 0 is returned.
    QCOMPARE(MGRS::gridSquareNorthing(4, QStringLiteral("FW")), 0.0);
    QVERIFY(log.contains(QStringLiteral("Invalid grid:")));
    log.clear();
    for (const QString &square :
        { QStringLiteral("IA"), QStringLiteral("OA"), QStringLiteral("1A"), QString::fromUtf8("\u212AA") }) {
        QCOMPARE(MGRS::gridSquareEasting(4, square), 0.0);
    }
    QCOMPARE(log.matching(QStringLiteral("Invalid:")).size(), 4);
    log.clear();
    QCOMPARE(MGRS::gridSquareNorthing(4, QStringLiteral("FI")), 0.0);
    QCOMPARE(MGRS::gridSquareNorthing(4, QString::fromUtf8("F\u00c4")), 0.0);
    QCOMPARE(log.matching(QStringLiteral("Invalid:")).size(), 2);
}

// The results come back through reference parameters. They are reset between calls so that a value
// left over from the previous call cannot satisfy a comparison.
void tst_MGRS::squareOrigins()
{
    LogCapture log;
    int srid = 0, zone = 0;
    char band = 0;
    double easting = 0, northing = 0;
    // Row J gives 300000 within the cycle. Band Q starts at 16 degrees north, roughly 1,770 km
    // from the equator, so one cycle of 2,000,000 is added to reach 2300000. The srid is 32600
    // plus the zone.
    MGRS::gridSquareOrigin(QStringLiteral("4Q"), QStringLiteral("FJ"), srid, zone, band, easting, northing);
    QCOMPARE(zone, 4);
    QCOMPARE(band, 'Q');
    QCOMPARE(easting, 600000.0);
    QCOMPARE(northing, 2300000.0);
    QCOMPARE(srid, 32604);

    srid = zone = 0;
    band = 0;
    easting = northing = 0;
    // With no square given, the zone, the band and the srid are still filled in, and the origin
    // stays at 0. The lower-case band is returned in upper case.
    MGRS::gridSquareOrigin(QStringLiteral("4q"), QString(), srid, zone, band, easting, northing);
    QCOMPARE(band, 'Q');
    QCOMPARE(zone, 4);
    QCOMPARE(srid, 32604);
    QCOMPARE(easting, 0.0);
    QCOMPARE(northing, 0.0);
    QVERIFY(log.lines().isEmpty());

    srid = zone = 0;
    band = 0;
    // A polar designator has no zone number. The call warns and leaves srid and zone at 0, yet
    // still hands back the band.
    MGRS::gridSquareOrigin(QStringLiteral("Z"), QStringLiteral("AH"), srid, zone, band, easting, northing);
    QVERIFY(log.contains(QStringLiteral("Polar GZD")));
    QCOMPARE(srid, 0);
    QCOMPARE(zone, 0);
    QCOMPARE(band, 'Z');
}

// In the polar grid the pole itself lies at 2000000, 2000000. The southern table is wider than the
// northern one: it still has a letter at easting 3199999, while the northern one ends below
// 2700000.
void tst_MGRS::polarSquares()
{
    LogCapture log;
    QCOMPARE(MGRS::polarGridSquareId(true, 2000000, 2000000), QStringLiteral("AN"));
    QCOMPARE(MGRS::polarGridSquareId(false, 2000000, 2000000), QStringLiteral("AH"));
    // This corner is inside the southern table but has no square, which gives two blanks and no
    // warning. Outside the table the result is an empty string with a warning.
    QCOMPARE(MGRS::polarGridSquareId(true, 800000, 800000), QStringLiteral("  "));
    QCOMPARE(MGRS::polarGridSquareId(true, 3199999, 2000000), QStringLiteral("RN"));
    QCOMPARE(MGRS::polarGridSquareId(false, 2699999, 2000000), QStringLiteral("JH"));
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(MGRS::polarGridSquareId(true, 700000, 2000000), QString());
    // The logged numbers are table indexes counted from 800 km: 700000 gives 7 - 8 = -1 and
    // 2000000 gives 20 - 8 = 12.
    QVERIFY(log.contains(QStringLiteral("South out of range x: -1 y: 12")));
    QCOMPARE(MGRS::polarGridSquareId(false, 2000000, 2700000), QString());
    // NaN has to be caught as out of range before it is turned into an index.
    QCOMPARE(MGRS::polarGridSquareId(false, NAN, 2000000), QString());
    QCOMPARE(log.matching(QStringLiteral("North out of range x:")).size(), 2);

    // Zone 0 selects the polar path, and the band then picks the pole: Z uses the northern letters
    // and B the southern ones. The designator is the band alone, with no digits in front.
    const QVariantMap z = MGRS::toInfo(0, 'Z', 2000000, 2000000, {});
    QCOMPARE(z.value(QStringLiteral("gridZoneDesignator")).toString(), QStringLiteral("Z"));
    QCOMPARE(z.value(QStringLiteral("text")).toString(), QStringLiteral("ZAH0000000000"));
    QCOMPARE(MGRS::toInfo(0, 'B', 2000000, 2000000, {}).value(QStringLiteral("text")).toString(),
        QStringLiteral("BAN0000000000"));
}

void tst_MGRS::toStringForms()
{
    QCOMPARE(MGRS::toString(QStringLiteral("4Q"), QStringLiteral("FJ"), 12345, 67890, false, 5),
        QStringLiteral("4QFJ1234567890"));
    QCOMPARE(MGRS::toString(QStringLiteral("4Q"), QStringLiteral("FJ"), 12345, 67890, true, 5),
        QStringLiteral("4Q FJ 12345 67890"));
    // The numbers are padded with zeros to the digit count, so 5 and 67 become 005 and 067.
    // Without the padding the text could not be split into equal halves again.
    QCOMPARE(MGRS::toString(QStringLiteral("4Q"), QStringLiteral("FJ"), 5, 67, false, 3),
        QStringLiteral("4QFJ005067"));
    QCOMPARE(
        MGRS::toString(QStringLiteral("4Q"), QStringLiteral("FJ"), 5, 67, false, 0), QStringLiteral("4QFJ"));
    // Without a square the digits have nothing to refer to, so they are dropped together with the
    // blanks.
    QCOMPARE(MGRS::toString(QStringLiteral("4Q"), QString(), 12345, 67890, true, 5), QStringLiteral("4Q"));
}

// The rows share one position, easting 612345.7 and northing 2367890.2 in zone 4, and differ in
// the precision asked for. Within square FJ that leaves 12345.7 and 67890.2 to be written as
// digits.
void tst_MGRS::toInfo_data()
{
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gridEasting");
    QTest::addColumn<double>("precision");
    QTest::addColumn<bool>("logged");

    const QString precision = QStringLiteral("precision");
    QTest::newRow("default") << QVariantMap() << "04QFJ1234567890"
                             << "12345" << 1.0 << false;
    // Digits are cut off, not rounded: 12345.7 / 10 gives 1234 and 67890.2 / 10 gives 6789.
    // Rounding could name a neighbouring cell that does not contain the point.
    QTest::newRow("10 m, spaces") << QVariantMap { { precision, 10 }, { QStringLiteral("spaces"), true } }
                                  << "04Q FJ 1234 6789"
                                  << "1234" << 10.0 << false;
    QTest::newRow("100 km") << QVariantMap { { precision, 100000 } } << "04QFJ"
                            << "" << 100000.0 << false;
    // Anything as coarse as a square or coarser is written without digits, but the precision asked
    // for is still reported.
    QTest::newRow("1000 km") << QVariantMap { { precision, 1000000 } } << "04QFJ"
                             << "" << 1000000.0 << false;
    // Counted in whole micrometres: 612345.7 / 0.1 in doubles would lose the last digit.
    QTest::newRow("0.1 m") << QVariantMap { { precision, 0.1 } } << "04QFJ123457678902"
                           << "123457" << 0.1 << false;
    QTest::newRow("0.01 m") << QVariantMap { { precision, 0.01 } } << "04QFJ12345706789020"
                            << "1234570" << 0.01 << false;
    // The precision may also arrive as a numeric string. Nine digits per axis is the finest form
    // in this table; the next power of ten is refused.
    QTest::newRow("0.0001 m") << QVariantMap { { precision, "0.0001" } } << "04QFJ123457000678902000"
                              << "123457000" << 0.0001 << false;
    // From here on the precision is unusable. Those rows expect a warning and the output for 1 m,
    // the same as with no option.
    QTest::newRow("not a power of ten") << QVariantMap { { precision, 5 } } << "04QFJ1234567890"
                                        << "12345" << 1.0 << true;
    QTest::newRow("too fine") << QVariantMap { { precision, 0.00001 } } << "04QFJ1234567890"
                              << "12345" << 1.0 << true;
    QTest::newRow("zero") << QVariantMap { { precision, 0 } } << "04QFJ1234567890"
                          << "12345" << 1.0 << true;
    QTest::newRow("negative") << QVariantMap { { precision, -10 } } << "04QFJ1234567890"
                              << "12345" << 1.0 << true;
    QTest::newRow("text") << QVariantMap { { precision, "metre" } } << "04QFJ1234567890"
                          << "12345" << 1.0 << true;
}

void tst_MGRS::toInfo()
{
    QFETCH(QVariantMap, options);
    QFETCH(QString, text);
    QFETCH(QString, gridEasting);
    QFETCH(double, precision);
    QFETCH(bool, logged);

    LogCapture log;
    const QVariantMap info = MGRS::toInfo(4, 'Q', 612345.7, 2367890.2, options);
    QCOMPARE(info.value(QStringLiteral("text")).toString(), text);
    QCOMPARE(info.value(QStringLiteral("gridZoneDesignator")).toString(), QStringLiteral("04Q"));
    QCOMPARE(info.value(QStringLiteral("gridSquareId")).toString(), QStringLiteral("FJ"));
    QCOMPARE(info.value(QStringLiteral("gridEasting")).toString(), gridEasting);
    // Both numbers must have the same number of digits, since a reader finds the border between
    // them by halving the run.
    QCOMPARE(info.value(QStringLiteral("gridNorthing")).toString().size(), gridEasting.size());
    // This is the precision in effect, which is 1 after a refused option and not the value passed
    // in.
    QCOMPARE(info.value(QStringLiteral("precision")).toDouble(), precision);
    QCOMPARE(log.contains(QStringLiteral("Invalid precision:")), logged);
    const QVariantMap grid = info.value(QStringLiteral("universalGrid")).toMap();
    QCOMPARE(grid.value(QStringLiteral("type")).toString(), QStringLiteral("UTM"));
    QCOMPARE(grid.value(QStringLiteral("srid")).toInt(), 32604);
    QVERIFY(boxOf(info).isValid());
}

void tst_MGRS::cellBox()
{
    SKIP_WITHOUT_GEOCONVERT();
    // The 10 m cell holding the point runs from 612340 to 612350 and from 2367890 to 2367900. Its
    // top left corner thus pairs the low easting with the high northing, which is the order of the
    // two reference lines below.
    const QGeoRectangle box = MGRS::boundingBox(32604, 612345.7, 2367890.2, 10);
    const QStringList corners = CoordinateTest::geoConvert(
        { QStringLiteral("-p"), QStringLiteral("9") }, { "04n 612340 2367900", "04n 612350 2367890" });
    const QGeoCoordinate topLeft = peerCoordinate(corners.value(0));
    const QGeoCoordinate bottomRight = peerCoordinate(corners.value(1));
    QVERIFY(near(box.topLeft().latitude(), topLeft.latitude(), 1e-9));
    QVERIFY(near(box.topLeft().longitude(), topLeft.longitude(), 1e-9));
    QVERIFY(near(box.bottomRight().latitude(), bottomRight.latitude(), 1e-9));
    QVERIFY(near(box.bottomRight().longitude(), bottomRight.longitude(), 1e-9));
}

void tst_MGRS::againstGeoConvert_data()
{
    CoordinateTest::addGridPoints();
}

// Texts at 1 m, 0.1 m and 100 m equal GeoConvert's; each UTM text reads back as GeoConvert's corner.
void tst_MGRS::againstGeoConvert()
{
    SKIP_WITHOUT_GEOCONVERT();
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, zone);
    QFETCH(QString, band);

    const QGeoCoordinate coordinate(latitude, longitude);
    const QString point = CoordinateTest::latLon(coordinate);
    // GeoConvert takes its precision as a power of ten relative to 1 m, so 0.1 m is "1" and 100 m
    // is "-2". The two columns have to be kept in step.
    const struct
    {
        double precision;
        const char *peerPrecision;
    } precisions[] = { { 1, "0" }, { 0.1, "1" }, { 100, "-2" } };
    for (const auto &p : precisions) {
        QStringList arguments { QStringLiteral("-m"), QStringLiteral("-p"), QLatin1String(p.peerPrecision) };
        // An empty zone column leaves the choice of zone to GeoConvert; otherwise the reference is
        // forced into the zone given by the row.
        if (!zone.isEmpty())
            arguments << QStringLiteral("-z") << zone;
        const QString expected = CoordinateTest::geoConvertOne(arguments, point);
        const QVariantMap ours = MGRS::convert(coordinate, { { QStringLiteral("precision"), p.precision } });
        QString text = ours.value(QStringLiteral("text")).toString();
        // At a pole with a negative longitude our band goes by the longitude, GeoConvert's by the easting.
        if (band == QLatin1String("A") || band == QLatin1String("Y")) {
            QCOMPARE(text.left(1), band);
            text.replace(0, 1, expected.left(1));
        }
        QCOMPARE(text, expected);
    }

    const QVariantMap converted = MGRS::convert(coordinate, { { QStringLiteral("precision"), 0.1 } });
    const QString gridZoneDesignator = converted.value(QStringLiteral("gridZoneDesignator")).toString();
    for (const QString &prefix : { QString(), QStringLiteral("USNG ") }) {
        const QString text = converted.value(QStringLiteral("text")).toString();
        QVariantMap result;
        const bool polar = gridZoneDesignator.size() == 1;
        // A designator of one character is polar, and parse must turn such texts down. The loop
        // then goes on, as there is no result to compare.
        QCOMPARE(MGRS::parse(prefix + text, result, {}), !polar);
        if (polar)
            continue;
        const QVariantMap mgrs = result.value(QStringLiteral("mgrs")).toMap();
        QCOMPARE(mgrs.value(QStringLiteral("text")).toString(), text);

        // The south-west corner of the cell, in the reference's own zone.
        const QStringList corner = CoordinateTest::geoConvertOne(
            { QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("6"),
                QStringLiteral("-z"), peerZone(gridZoneDesignator) },
            text)
                                       .split(QLatin1Char(' '));
        const QVariantMap grid = mgrs.value(QStringLiteral("universalGrid")).toMap();
        // The tolerance is in metres here, whereas the checks on latitude and longitude below use
        // degrees.
        QVERIFY(near(grid.value(QStringLiteral("easting")).toDouble(), corner.value(1).toDouble(), 1e-7));
        QVERIFY(near(grid.value(QStringLiteral("northing")).toDouble(), corner.value(2).toDouble(), 1e-7));

        // With -n GeoConvert returns the south-west corner of the cell and not its centre, which
        // matches the position parse reports for a text with digits.
        const QGeoCoordinate expected = peerCoordinate(CoordinateTest::geoConvertOne(
            { QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("9") }, text));
        QVERIFY(near(coordinateOf(result).latitude(), expected.latitude(), 1e-8));
        QVERIFY(near(coordinateOf(result).longitude(), expected.longitude(), 1e-8));
    }
}

// Passes the points to GeoConvert as one batch and matches the answers by position. Both size
// checks come before the indexing, because one missing line would shift every later comparison or
// run past the end.
void tst_MGRS::randomPointsAgainstGeoConvert()
{
    SKIP_WITHOUT_GEOCONVERT();
    const QVector<QGeoCoordinate> points = CoordinateTest::randomPoints(2000, 2023);
    QStringList lines;
    for (const QGeoCoordinate &point : points)
        lines << CoordinateTest::latLon(point);
    const QStringList expected = CoordinateTest::geoConvert(
        { QStringLiteral("-m"), QStringLiteral("-p"), QStringLiteral("0") }, lines);
    QCOMPARE(expected.size(), points.size());

    QStringList utmTexts;
    QVector<QGeoCoordinate> corners;
    for (int i = 0; i < points.size(); ++i) {
        const QString text = MGRS::convert(points.at(i), {}).value(QStringLiteral("text")).toString();
        // A pole-side point with a negative longitude never lands exactly on the easting of the pole.
        QVERIFY2(text == expected.at(i), qPrintable(lines.at(i) + QLatin1Char(' ') + text));
        QVariantMap result;
        // Texts that parse accepts are collected together with their corners. Both lists must grow
        // in the same step, as index i later ties a text, our corner and the reference line
        // together.
        if (MGRS::parse(text, result, {})) {
            utmTexts << text;
            corners << coordinateOf(result);
        }
    }
    const QStringList peer = CoordinateTest::geoConvert(
        { QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("9") }, utmTexts);
    QCOMPARE(peer.size(), utmTexts.size());
    for (int i = 0; i < utmTexts.size(); ++i) {
        const QGeoCoordinate coordinate = peerCoordinate(peer.at(i));
        QVERIFY2(near(corners.at(i).latitude(), coordinate.latitude(), 1e-8), qPrintable(utmTexts.at(i)));
        QVERIFY2(near(corners.at(i).longitude(), coordinate.longitude(), 1e-8), qPrintable(utmTexts.at(i)));
    }
}

// The rewritten column holds the text rebuilt from the parsed values: upper case, no prefix and no
// separators, but with the zone written as it came in, so 04Q and 4Q stay distinct. Refused texts
// carry empty values that parse() does not look at.
void tst_MGRS::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("gridZoneDesignator");
    QTest::addColumn<double>("precision");
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    QTest::addColumn<QString>("rewritten");

    // Four digits per axis mean steps of 10 m: 600000 + 1234 * 10 = 612340 and 2300000 + 6789 * 10
    // = 2367890.
    QTest::newRow("prefix, blanks, lower case")
        << " mgrs: 04q fj 1234 6789 " << true << "04Q" << 10.0 << 612340.0 << 2367890.0 << "04QFJ12346789";
    QTest::newRow("5 digits") << "4QFJ1234567890" << true << "4Q" << 1.0 << 612345.0 << 2367890.0
                              << "4QFJ1234567890";
    QTest::newRow("underscores") << "4Q_FJ_12345_67890" << true << "4Q" << 1.0 << 612345.0 << 2367890.0
                                 << "4QFJ1234567890";
    QTest::newRow("MGRS: prefix") << "MGRS:4QFJ 1234567890" << true << "4Q" << 1.0 << 612345.0 << 2367890.0
                                  << "4QFJ1234567890";
    QTest::newRow("8 digits") << "4QFJ1234567867890123" << true << "4Q" << 0.001 << 612345.678 << 2367890.123
                              << "4QFJ1234567867890123";
    QTest::newRow("1 digit") << "4QFJ12" << true << "4Q" << 10000.0 << 610000.0 << 2320000.0 << "4QFJ12";
    // A two-digit zone makes the count of digits even.
    QTest::newRow("two-digit zone, 8 digits") << "04QFJ1234567867890123" << true << "04Q" << 0.001
                                              << 612345.678 << 2367890.123 << "04QFJ1234567867890123";
    QTest::newRow("two-digit zone, 1 digit")
        << "04QFJ12" << true << "04Q" << 10000.0 << 610000.0 << 2320000.0 << "04QFJ12";
    QTest::newRow("two-digit zone alone") << "33S" << true << "33S" << 100000.0 << 0.0 << 0.0 << "33S";
    QTest::newRow("100 km square") << "USNG 4QFJ" << true << "4Q" << 100000.0 << 600000.0 << 2300000.0
                                   << "4QFJ";
    QTest::newRow("zone and band") << "4Q" << true << "4Q" << 100000.0 << 0.0 << 0.0 << "4Q";
    // U+017F has S as its upper case and is accepted, unlike the Kelvin sign below. In zone 33 V
    // is the fourth column, 400000, and C the third row, 200000, which band S lifts by two cycles
    // to 4200000.
    QTest::newRow("long s reads as S")
        << QString::fromUtf8("33\u017FVC") << true << "33S" << 100000.0 << 400000.0 << 4200000.0 << "33SVC";
    QTest::newRow("Kelvin sign") << QString::fromUtf8("2Q\u212AJ1234567890") << false << "" << 0.0 << 0.0
                                 << 0.0 << "";
    QTest::newRow("K") << "2QKJ1234567890" << true << "2Q" << 1.0 << 212345.0 << 2367890.0
                       << "2QKJ1234567890";
    QTest::newRow("Kelvin band") << QString::fromUtf8("2\u212AKJ") << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("long run of blanks first")
        << QString(200000, ' ') + "4QFJ12" << true << "4Q" << 10000.0 << 610000.0 << 2320000.0 << "4QFJ12";
    // An odd number of digits cannot be halved between easting and northing. The next row breaks
    // the same rule with groups of five and four.
    QTest::newRow("nine digits") << "4QFJ123456789" << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("unequal groups") << "4QFJ12345 6789" << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("letter I") << "4QIJ1234567890" << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("polar") << "ZAH1234567890" << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("trailing letter") << "4QFJ1234567890X" << false << "" << 0.0 << 0.0 << 0.0 << "";
    // Zone numbers run from 1 to 60, so the values on either side of the range are refused.
    QTest::newRow("zone 0") << "0QFJ" << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("zone 61") << "61QFJ" << false << "" << 0.0 << 0.0 << 0.0 << "";
    // Nine digits per axis are too many for parse, although toInfo writes that many at 0.0001 m.
    // Eight digits, the row at 0.001 m above, are accepted.
    QTest::newRow("18 digits") << "4QFJ123456789123456789" << false << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("empty") << "" << false << "" << 0.0 << 0.0 << 0.0 << "";
}

void tst_MGRS::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, gridZoneDesignator);
    QFETCH(double, precision);
    QFETCH(double, easting);
    QFETCH(double, northing);
    QFETCH(QString, rewritten);

    QVariantMap result;
    QCOMPARE(MGRS::parse(text, result, {}), valid);
    if (!valid) {
        // A refused text must leave the caller's map untouched, with no half-filled entries.
        QVERIFY(result.isEmpty());
        return;
    }
    const QVariantMap mgrs = result.value(QStringLiteral("mgrs")).toMap();
    QCOMPARE(mgrs.value(QStringLiteral("gridZoneDesignator")).toString(), gridZoneDesignator);
    QCOMPARE(mgrs.value(QStringLiteral("precision")).toDouble(), precision);
    QCOMPARE(mgrs.value(QStringLiteral("text")).toString(), rewritten);
    const QVariantMap grid = mgrs.value(QStringLiteral("universalGrid")).toMap();
    QCOMPARE(grid.value(QStringLiteral("type")).toString(), QStringLiteral("UTM"));
    QCOMPARE(grid.value(QStringLiteral("easting")).toDouble(), easting);
    QCOMPARE(grid.value(QStringLiteral("northing")).toDouble(), northing);

    QVariantMap spaced;
    // The option may change nothing but the blanks: once they are removed, the text has to equal
    // the one rebuilt without it.
    QVERIFY(MGRS::parse(text, spaced, { { QStringLiteral("spaces"), true } }));
    QCOMPARE(
        spaced.value(QStringLiteral("mgrs")).toMap().value(QStringLiteral("text")).toString().remove(' '),
        rewritten);
}

void tst_MGRS::parsedBoxes()
{
    QVariantMap result;
    QVERIFY(MGRS::parse(QStringLiteral("4Q"), result, {}));
    // For a designator alone the position is the middle of its area. Zone 4 spans -162 to -156 and
    // band Q spans 16 to 24, which gives 20, -159.
    QCOMPARE(coordinateOf(result), QGeoCoordinate(20, -159));
    QGeoRectangle box = boxOf(result.value(QStringLiteral("mgrs")).toMap());
    QCOMPARE(box.topLeft(), QGeoCoordinate(24, -162));
    QCOMPARE(box.bottomRight(), QGeoCoordinate(16, -156));

    // A square inside its zone keeps its own size.
    result.clear();
    QVERIFY(MGRS::parse(QStringLiteral("USNG 4QFJ"), result, {}));
    box = boxOf(result.value(QStringLiteral("mgrs")).toMap());
    // Near 21 degrees north, 100 km is about 0.96 degrees of longitude and 0.9 degrees of
    // latitude, hence the two different ranges.
    QVERIFY(box.width() > 0.9 && box.width() < 1.0);
    QVERIFY(box.height() > 0.85 && box.height() < 0.95);

    // A square straddling the zone's west edge is cut at it.
    result.clear();
    // Zone 31 begins at the 0 degree meridian, which lies near easting 166000 at the equator.
    // Column A begins at 100000, so its western part belongs to the neighbouring zone.
    QVERIFY(MGRS::parse(QStringLiteral("31NAA"), result, {}));
    box = boxOf(result.value(QStringLiteral("mgrs")).toMap());
    QCOMPARE(box.topLeft().longitude(), 0.0);
    QVERIFY(near(box.bottomLeft().latitude(), 0, 1e-9));

    result.clear();
    QVERIFY(MGRS::parse(QStringLiteral("4QFJ1234567890"), result, {}));
    box = boxOf(result.value(QStringLiteral("mgrs")).toMap());
    QVERIFY(near(box.bottomLeft().latitude(), coordinateOf(result).latitude(), 1e-6));
    // One metre is about 9e-6 degrees of latitude, so these limits accept a cell of 1 m and reject
    // one of 10 m.
    QVERIFY(box.height() > 8e-6 && box.height() < 1e-5);
}

// No window system is needed, so the test runs with a plain core application. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_MGRS)
#include "tst_mgrs.moc"
