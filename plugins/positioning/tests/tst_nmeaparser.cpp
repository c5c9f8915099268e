/*
 * Feeds NMEA sentences to an NmeaParser and checks the position, extended fix and satellite lists
 * that come back. A sentence is split by deliveredFields(), handed to the parser with setFields()
 * and then read by posInfoFromNmea(). Two kinds of state are kept apart: a Parse carries position
 * and extended fix from one sentence to the next, while the parser itself remembers altitude,
 * speed, course, receiver estimates and satellites. Tests that use one parser for several
 * sentences therefore depend on the order of the calls, and resetParser() clears that memory
 * between steps.
 */
#include "NmeaParser.h"
#include "PositioningTestSupport.h"

#include <QTest>

#include <cmath>

using PositioningTest::deliveredFields;
using PositioningTest::sentence;

namespace {

// Stands for "no value" in the expectations: basic() returns it for an absent attribute, and
// near() accepts it only against another NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const QByteArray kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
// 22.4 knots are 22.4 * 0.514444 = 11.523556 m/s. The W after 003.1 makes the magnetic variation
// negative.
const QByteArray kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

// What one parse gave.
struct Parse
{
    // The return value of posInfoFromNmea(). It also stays false when the sentence yields no
    // fields and the parser is not called.
    bool recognised = false;
    bool hasFix = false;
    QGeoPositionInfo info;
    PositionInfo extended;
    // Both lists start empty for each parse, so they show what that one call reported and nothing
    // left over from an earlier sentence.
    QList<QGeoSatelliteInfo> inUse;
    QList<QGeoSatelliteInfo> inView;
};

// Feeds the sentence, as the NmeaSource delivers its fields, to the parser; the position and the
// extended fix start from the previous parse's, as the position source does.
Parse parse(NmeaParser &parser, const QByteArray &text, const Parse &previous = Parse())
{
    // An empty list means the text was refused before parsing. The parser is then left untouched,
    // and the result keeps the previous position and extended fix without a fix flag.
    const QList<QByteArray> fields = deliveredFields(text);
    Parse result;
    result.info = previous.info;
    result.extended = previous.extended;
    if (fields.isEmpty()) {
        qWarning() << "rejected by NmeaSource:" << text;
        return result;
    }
    parser.setFields(fields);
    parser.setSentence(text.constData(), text.size());
    // The position and extended fix are passed in already filled, so the parser adds to or
    // overwrites what earlier sentences set. Starting both from empty would hide how sentences of
    // one fix combine.
    result.recognised = parser.posInfoFromNmea(
        &result.info, &result.extended, &result.inUse, &result.inView, &result.hasFix, 0);
    return result;
}

// Position and extended fix build up over the list, but recognised, hasFix and the satellite lists
// are those of the last sentence. An empty list gives a default Parse.
Parse parseAll(NmeaParser &parser, const QList<QByteArray> &texts)
{
    Parse result;
    for (const QByteArray &text : texts)
        result = parse(parser, text, result);
    return result;
}

// Checks for the attribute first, so that a missing one can be told from a real value and compared
// with kNaN.
double basic(const Parse &p, QGeoPositionInfo::Attribute attribute)
{
    return p.info.hasAttribute(attribute) ? p.info.attribute(attribute) : kNaN;
}

// A number never matches a missing value: if actual is NaN and expected is not, the difference is
// NaN and the comparison is false. The default tolerance allows expectations rounded to six
// decimals.
bool near(double actual, double expected, double tolerance = 1e-6)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::fabs(actual - expected) <= tolerance;
}

// Keeps the order of the list, so comparisons with the result check the order of the satellites as
// well as their numbers.
QList<int> identifiers(const QList<QGeoSatelliteInfo> &satellites)
{
    QList<int> result;
    for (const QGeoSatelliteInfo &satellite : satellites)
        result.append(satellite.satelliteIdentifier());
    return result;
}

// A GPS GSV message of a cycle, carrying the given satellite numbers (elevation, azimuth and signal
// made from the number).
QByteArray gsv(
    int count, int number, int inView, const QList<int> &satellites, const QByteArray &talker = "GP")
{
    QByteArray body = talker + "GSV," + QByteArray::number(count) + ',' + QByteArray::number(number) + ','
        + QByteArray::number(inView);
    // Satellite 2 becomes ",2,12,6,22": elevation 2 + 10, azimuth 2 * 3, signal 2 + 20. The
    // numbers are not padded with zeros. Nothing limits the list to four satellites or matches it
    // to inView, which lets tests build inconsistent messages.
    for (const int prn : satellites)
        body += QStringLiteral(",%1,%2,%3,%4").arg(prn).arg(prn + 10).arg(prn * 3).arg(prn + 20).toLatin1();
    return sentence(body);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Where a slot has a partner ending
// in _data, that one runs first and the test is repeated for each of its rows. Tests create their
// own parser, so no memory passes from one test or row to the next.
class TestNmeaParser : public QObject
{
    Q_OBJECT

private slots:
    // The values one sentence gives, read as the NmeaSource delivers its fields.
    void singleSentence_data()
    {
        // The keys of "expected" are coordinate parts, date or time, basic attributes, or
        // enumerator names of PositionInfo::ExtendedAttribute. A row lists just the values it
        // cares about; others go unchecked, so a value that must be absent has to be listed with
        // kNaN.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("hasFix");
        QTest::addColumn<QVariantMap>("expected");

        QTest::newRow("GGA with a GPS fix")
            << kGga << true
            << QVariantMap { { "FixTypeKey", 1 }, { "HDOP", 0.9 }, { "HorizontalAccuracy", 4.23 },
                   { "AccuracyTypeKey", 1 }, { "SatellitesInUse", 8 }, { "altitude", 545.4 },
                   { "GeoidSeparation", 46.9 }, { "latitude", 48.1173 }, { "longitude", 11.516667 },
                   { "time", QTime(12, 35, 19) } };
        // The position is still taken from a sentence without a fix, while the altitude, geoid
        // separation and derived accuracy are held back.
        QTest::newRow("GGA with quality 0: no fix, no altitude")
            << sentence("GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,") << false
            << QVariantMap { { "FixTypeKey", 0 }, { "altitude", kNaN }, { "GeoidSeparation", kNaN },
                   { "HorizontalAccuracy", kNaN }, { "latitude", 48.1173 } };
        // S and W negate: 49 + 16.45 / 60 gives -49.274167 and 123 + 11.12 / 60 gives -123.185333.
        // The accuracy is 1.5 * 4.7 = 7.05, and the station "0120" is read as decimal 120.
        QTest::newRow("GGA southern and western hemispheres")
            << sentence("GPGGA,123519,4916.45,S,12311.12,W,2,05,1.5,10.0,M,-3.0,M,4.5,0120") << true
            << QVariantMap { { "FixTypeKey", 2 }, { "latitude", -49.274167 }, { "longitude", -123.185333 },
                   { "HorizontalAccuracy", 7.05 }, { "DifferentialAge", 4.5 }, { "ReferenceStationId", 120 },
                   { "GeoidSeparation", -3.0 } };
        // One bad half discards the whole coordinate, so the valid longitude is absent too. The
        // rest of the sentence still counts: the HDOP is kept and the fix flag follows the quality
        // field.
        QTest::newRow("GGA latitude 91 is rejected")
            << sentence("GPGGA,123519,9100.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") << true
            << QVariantMap { { "latitude", kNaN }, { "longitude", kNaN }, { "HDOP", 0.9 } };
        QTest::newRow("GGA hemisphere X is rejected")
            << sentence("GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") << true
            << QVariantMap { { "latitude", kNaN }, { "longitude", kNaN } };
        QTest::newRow("GGA with non-numeric fields")
            << sentence("GPGGA,12a519,48O7.038,N,01131.000,E,x,y,z,inf,M,nan,M,,") << false
            << QVariantMap { { "FixTypeKey", 0 }, { "SatellitesInUse", 0 }, { "HDOP", kNaN },
                   { "altitude", kNaN }, { "GeoidSeparation", kNaN }, { "latitude", kNaN } };
        // An empty quality leaves the fix type absent, unlike the unreadable "x" of the row above,
        // which gives 0.
        QTest::newRow("GGA with empty fields") << sentence(
            "GPGGA,,,,,,,,,,,,,,") << false << QVariantMap { { "FixTypeKey", kNaN }, { "latitude", kNaN } };
        // Two-digit years count from 2000, so 230394 is 23 March 2094 and not 1994.
        QTest::newRow("RMC") << kRmc << true
                             << QVariantMap { { "GroundSpeed", 11.523556 }, { "Direction", 84.4 },
                                    { "MagneticVariation", -3.1 }, { "date", QDate(2094, 3, 23) },
                                    { "time", QTime(12, 35, 19) }, { "latitude", 48.1173 } };
        QTest::newRow("RMC void") << sentence("GPRMC,123519,V,4807.038,N,01131.000,E,,,230394,,") << false
                                  << QVariantMap { { "GroundSpeed", kNaN }, { "MagneticVariation", kNaN } };
        QTest::newRow("RMC of 10 knots")
            << sentence("GPRMC,010203,A,4807.038,N,01131.000,E,10,,010100,,") << true
            << QVariantMap { { "GroundSpeed", 5.144444 }, { "Direction", kNaN },
                   { "date", QDate(2000, 1, 1) } };
        QTest::newRow("RMC of 29 February 2000")
            << sentence("GPRMC,010203,A,4807.038,N,01131.000,E,10,,290200,,") << true
            << QVariantMap { { "date", QDate(2000, 2, 29) }, { "time", QTime(1, 2, 3) } };
        // The invalid date does not cost the time. The row expects a null QDate next to 01:02:03.
        QTest::newRow("RMC of 30 February: no date")
            << sentence("GPRMC,010203,A,4807.038,N,01131.000,E,10,,300200,,") << true
            << QVariantMap { { "date", QDate() }, { "time", QTime(1, 2, 3) } };
        // The speed comes from the km/h field: 36.0 / 3.6 = 10 m/s. The 5.5 knots in the same
        // sentence would give about 2.83. A VTG brings no position and reports no fix.
        QTest::newRow("VTG of 36 km/h") << sentence("GPVTG,054.7,T,034.4,M,005.5,N,36.0,K") << false
                                        << QVariantMap { { "GroundSpeed", 10.0 }, { "Direction", 54.7 } };
        QTest::newRow("GLL") << sentence("GPGLL,4916.45,N,12311.12,W,225444.25,A") << true
                             << QVariantMap { { "latitude", 49.274167 }, { "longitude", -123.185333 },
                                    { "time", QTime(22, 54, 44, 250) } };
        // As with a GGA of quality 0, the coordinate is filled in although the status V means no
        // fix.
        QTest::newRow("GLL void") << sentence("GPGLL,4916.45,N,12311.12,W,225444,V") << false
                                  << QVariantMap { { "latitude", 49.274167 } };
        QTest::newRow("ZDA") << sentence("GPZDA,201530.00,04,07,2002,00,00") << false
                             << QVariantMap { { "date", QDate(2002, 7, 4) }, { "time", QTime(20, 15, 30) } };
        // Nothing is listed as expected, so this row checks that the sentence is recognised and
        // reports no fix.
        QTest::newRow("GSA mode 1 is no fix")
            << QByteArray("$GPGSA,A,1,,,,,,,,,,,,,,,*1E") << false << QVariantMap {};
        QTest::newRow("GSA mode 3") << QByteArray("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39") << true
                                    << QVariantMap { { "PDOP", 2.5 }, { "HDOP", 1.3 }, { "VDOP", 2.1 } };
        QTest::newRow("GSA mode 2") << sentence("GPGSA,M,2,04,,,,,,,,,,,,3.0,2.0,2.2") << true
                                    << QVariantMap { { "PDOP", 3.0 } };
        // The errors are combined as root sums of squares: the horizontal accuracy from 3 and 4 is
        // 5, the EPE from 3, 4 and 12 is 13. The vertical accuracy is the altitude error itself.
        QTest::newRow("GST") << sentence("GPGST,172814.0,0.006,0.023,0.020,273.6,3.0,4.0,12.0") << false
                             << QVariantMap { { "LatitudeError", 3.0 }, { "LongitudeError", 4.0 },
                                    { "AltitudeError", 12.0 }, { "HorizontalAccuracy", 5.0 },
                                    { "VerticalAccuracy", 12.0 }, { "EPE", 13.0 }, { "AccuracyTypeKey", 0 } };
        // The three estimates are taken as they stand, without combining. AccuracyTypeKey tells
        // the sources apart: -1 here, 0 after a GST and 1 for the DOP-derived accuracy of a GGA.
        QTest::newRow("PGRME") << sentence("PGRME,15.0,M,45.0,M,25.0,M") << false
                               << QVariantMap { { "HorizontalAccuracy", 15.0 }, { "VerticalAccuracy", 45.0 },
                                      { "EPE", 25.0 }, { "AccuracyTypeKey", -1 } };
    }

    void singleSentence()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, hasFix);
        QFETCH(QVariantMap, expected);

        NmeaParser parser;
        const Parse p = parse(parser, text);
        QVERIFY(p.recognised);
        QCOMPARE(p.hasFix, hasFix);

        // An absent latitude, longitude or altitude reads as NaN from QGeoCoordinate, so these
        // need no presence check before near().
        const QGeoCoordinate coordinate = p.info.coordinate();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const QString key = it.key();
            double actual = kNaN;
            if (key == QLatin1String("latitude")) {
                actual = coordinate.latitude();
            } else if (key == QLatin1String("longitude")) {
                actual = coordinate.longitude();
            } else if (key == QLatin1String("altitude")) {
                actual = coordinate.altitude();
            } else if (key == QLatin1String("date")) {
                QCOMPARE(p.info.timestamp().date(), it.value().toDate());
                continue;
            } else if (key == QLatin1String("time")) {
                QCOMPARE(p.info.timestamp().time(), it.value().toTime());
                QCOMPARE(p.info.timestamp().timeSpec(), Qt::UTC);
                continue;
            } else {
                // Looked up before the extended enumerators, so a name in this table is read from
                // the basic position. A new basic attribute used as a key has to be added here.
                static const QHash<QString, QGeoPositionInfo::Attribute> basicKeys = {
                    { QStringLiteral("Direction"), QGeoPositionInfo::Direction },
                    { QStringLiteral("GroundSpeed"), QGeoPositionInfo::GroundSpeed },
                    { QStringLiteral("MagneticVariation"), QGeoPositionInfo::MagneticVariation },
                    { QStringLiteral("HorizontalAccuracy"), QGeoPositionInfo::HorizontalAccuracy },
                    { QStringLiteral("VerticalAccuracy"), QGeoPositionInfo::VerticalAccuracy },
                };
                const QMetaEnum extendedKeys = QMetaEnum::fromType<PositionInfo::ExtendedAttribute>();
                if (basicKeys.contains(key)) {
                    actual = basic(p, basicKeys.value(key));
                } else {
                    bool isExtended = false;
                    // The names are resolved through the meta-object, so a misspelt key or a
                    // renamed enumerator fails the test instead of being read as some other
                    // attribute.
                    const int extendedKey = extendedKeys.keyToValue(qPrintable(key), &isExtended);
                    QVERIFY2(isExtended, qPrintable(key));
                    actual = p.extended.attribute(PositionInfo::ExtendedAttribute(extendedKey));
                }
            }
            QVERIFY2(near(actual, it.value().toDouble()),
                qPrintable(
                    QStringLiteral("%1: %2 instead of %3").arg(key).arg(actual).arg(it.value().toDouble())));
        }
    }

    void sentenceKinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("recognised");

        QTest::newRow("unknown kind") << sentence("GPXYZ,1,2,3") << false;
        QTest::newRow("Garmin PGRME") << sentence("PGRME,15.0,M,45.0,M,25.0,M") << true;
        QTest::newRow("other talker GGA")
            << sentence("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,") << true;
        // "GPGG" is one letter short of a talker plus a three-letter kind, and must not be taken
        // for a GGA.
        QTest::newRow("short address") << sentence("GPGG,1,2") << false;
        // Of the Garmin sentences in this table PGRME is recognised and PGRMZ is not, so the match
        // needs the whole address and not just its beginning.
        QTest::newRow("proprietary other") << sentence("PGRMZ,246,f,3") << false;
    }

    void sentenceKinds()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, recognised);
        NmeaParser parser;
        QCOMPARE(parse(parser, text).recognised, recognised);

        QGeoPositionInfo info;
        // Without fields there is nothing to recognise, even though this parser has just handled a
        // sentence.
        parser.setFields({});
        QVERIFY(!parser.posInfoFromNmea(&info, nullptr, nullptr, nullptr, nullptr));
        // The position is the one output that is required: without it even a recognised sentence
        // returns false. The call above shows that the other pointers may be null.
        parser.setFields(deliveredFields(text));
        QVERIFY(!parser.posInfoFromNmea(nullptr, nullptr, nullptr, nullptr, nullptr));
    }

    void timeFractions_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("none") << QByteArray("123519") << QTime(12, 35, 19);
        // A fraction is scaled by its number of digits: ".5" is 500 ms, not 5 ms, and ".25" is 250
        // ms. Of ".1234" the milliseconds are 123.
        QTest::newRow("one digit") << QByteArray("123519.5") << QTime(12, 35, 19, 500);
        QTest::newRow("two digits") << QByteArray("123519.25") << QTime(12, 35, 19, 250);
        QTest::newRow("four digits") << QByteArray("123519.1234") << QTime(12, 35, 19, 123);
        // An unreadable fraction is dropped and the whole seconds are kept; the time is not
        // rejected.
        QTest::newRow("not a fraction") << QByteArray("123519.x") << QTime(12, 35, 19);
    }

    void timeFractions()
    {
        QFETCH(QByteArray, field);
        QFETCH(QTime, expected);
        QTime time;
        QVERIFY(NmeaParser::nmeaTime(field, &time));
        QCOMPARE(time, expected);

        NmeaParser parser;
        // The same field is sent through a full GGA, so that the sentence path and the static
        // function are held to the same result.
        const Parse p
            = parse(parser, sentence("GPGGA," + field + ",4807.038,N,01131.000,E,1,08,0.9,1,M,1,M,,"));
        QCOMPARE(p.info.timestamp().time(), expected);
    }

    void invalidTimes()
    {
        // A known start value shows that failed calls leave the output alone. "+12351" and "
        // 12351" have the right length, and split into pairs they would convert to 01:23:51, since
        // toInt() accepts a sign or leading space; the characters themselves have to be digits.
        QTime time(1, 2, 3);
        for (const QByteArray &field : { QByteArray("256000"), QByteArray("126000"), QByteArray("1235"),
                 QByteArray("+12351"), QByteArray(" 12351"), QByteArray("ab"), QByteArray() })
            QVERIFY2(!NmeaParser::nmeaTime(field, &time), field.constData());
        QCOMPARE(time, QTime(1, 2, 3));
    }

    void latitudeAndLongitude()
    {
        double lat = 0;
        double lon = 0;
        QVERIFY(NmeaParser::nmeaLatLong("4916.45", 'N', "12311.12", 'W', &lat, &lon));
        QVERIFY(near(lat, 49.274167) && near(lon, -123.185333));
        // The limits themselves are valid: exactly 90 degrees and exactly 180 degrees pass.
        QVERIFY(NmeaParser::nmeaLatLong("9000.00", 'S', "18000.00", 'E', &lat, &lon));
        QCOMPARE(lat, -90.0);
        QCOMPARE(lon, 180.0);
        // Marker values for the calls below. Each has one bad part, and neither output may change,
        // not even the one whose own field is valid.
        lat = lon = 7;
        QVERIFY(!NmeaParser::nmeaLatLong("9100.00", 'N', "01131.000", 'E', &lat, &lon));
        QVERIFY(!NmeaParser::nmeaLatLong("4807.038", 'N', "18100.00", 'E', &lat, &lon));
        QVERIFY(!NmeaParser::nmeaLatLong("4807.038", 'X', "01131.000", 'E', &lat, &lon));
        // N is a hemisphere letter, but not one for a longitude.
        QVERIFY(!NmeaParser::nmeaLatLong("4807.038", 'N', "01131.000", 'N', &lat, &lon));
        QVERIFY(!NmeaParser::nmeaLatLong("nan", 'N', "01131.000", 'E', &lat, &lon));
        QVERIFY(!NmeaParser::nmeaLatLong("", 'N', "01131.000", 'E', &lat, &lon));
        QCOMPARE(lat, 7.0);
        QCOMPARE(lon, 7.0);
    }

    void talkers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("talker");
        // The talker is the two letters after the dollar sign; the sentence kind does not matter,
        // as the GSA row shows. The enum travels as int, which QVariant can hold without
        // registration.
        QTest::newRow("GPS") << "$GPGSV" << int(SatelliteInfoSource::Gps);
        QTest::newRow("GLONASS") << "$GLGSV" << int(SatelliteInfoSource::Glonass);
        QTest::newRow("mixed") << "$GNGSA" << int(SatelliteInfoSource::Mixed);
        QTest::newRow("Galileo") << "$GAGSV" << int(SatelliteInfoSource::Galileo);
        // Two different talker codes lead to the same constellation.
        QTest::newRow("BeiDou GB") << "$GBGSV" << int(SatelliteInfoSource::Beidou);
        QTest::newRow("BeiDou BD") << "$BDGSV" << int(SatelliteInfoSource::Beidou);
        QTest::newRow("QZSS") << "$QZGSV" << int(SatelliteInfoSource::Qzss);
        QTest::newRow("unknown") << "$XXGSV" << int(SatelliteInfoSource::Unknown);
        QTest::newRow("too short") << "$G" << int(SatelliteInfoSource::Unknown);
    }

    void talkers()
    {
        QFETCH(QString, address);
        QFETCH(int, talker);
        QCOMPARE(int(NmeaParser::talkerTypeFromMessage(address)), talker);
    }

    // GGA, GLL and RMC positions share what other sentences of the fix carried.
    void rememberedValues()
    {
        NmeaParser parser;
        Parse p = parseAll(parser,
            { kRmc, sentence("GPGGA,123520,4807.040,N,01131.000,E,1,08,0.9,61.7,M,46.9,M,,"),
                sentence("GPGLL,4807.050,N,01131.010,E,123521,A") });
        // The GLL has neither altitude, speed nor course. The altitude is the 61.7 of the GGA,
        // speed and course are those of the RMC.
        QVERIFY(near(p.info.coordinate().altitude(), 61.7));
        QVERIFY(near(basic(p, QGeoPositionInfo::GroundSpeed), 11.523556));
        QVERIFY(near(basic(p, QGeoPositionInfo::Direction), 84.4));

        // An unreadable speed or course forgets the remembered one.
        p = parseAll(
            parser, { sentence("GPVTG,,T,,M,,N,abc,K"), sentence("GPGLL,4807.050,N,01131.010,E,123522,A") });
        // This run started from an empty Parse, so a speed in the GLL result could come only from
        // the parser's memory. The "abc" of the VTG has to have cleared the earlier 11.523556.
        QVERIFY(near(basic(p, QGeoPositionInfo::GroundSpeed), kNaN));

        // After a reset the next GLL, again with an empty Parse, must show neither the altitude
        // 61.7 nor the course 84.4.
        parser.resetParser();
        p = parse(parser, sentence("GPGLL,4807.050,N,01131.010,E,123523,A"));
        QVERIFY(near(p.info.coordinate().altitude(), kNaN));
        QVERIFY(near(basic(p, QGeoPositionInfo::Direction), kNaN));
    }

    // From the first GST or PGRME on, the receiver's own estimates replace the DOP-derived accuracies.
    void receiverAccuracies_data()
    {
        QTest::addColumn<QByteArray>("estimate");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<double>("epe");
        // Without a receiver estimate the DOPs are multiplied by 4.7: 4.23 from the HDOP of the
        // GGA, 9.87 from VDOP 2.1 and 11.75 from PDOP 2.5 of the GSA.
        QTest::newRow("none") << QByteArray() << 0.9 * 4.7 << 2.1 * 4.7 << 2.5 * 4.7;
        QTest::newRow("GST") << sentence("GPGST,123519.0,0.006,0.023,0.020,273.6,3.0,4.0,12.0") << 5.0 << 12.0
                             << 13.0;
        // A missing altitude error leaves vertical accuracy and EPE absent. They do not fall back
        // to the DOP-derived 9.87 and 11.75.
        QTest::newRow("GST without altitude error")
            << sentence("GPGST,123519.0,0.006,0.023,0.020,273.6,3.0,4.0,") << 5.0 << kNaN << kNaN;
        QTest::newRow("PGRME") << sentence("PGRME,15.0,M,45.0,M,25.0,M") << 15.0 << 45.0 << 25.0;
    }

    void receiverAccuracies()
    {
        QFETCH(QByteArray, estimate);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);
        QFETCH(double, epe);

        NmeaParser parser;
        QList<QByteArray> texts;
        if (!estimate.isEmpty())
            texts.append(estimate);
        // The GGA comes after the estimate on purpose: its HDOP would give 4.23, which must not
        // replace the 5.0 or 15.0 of the receiver.
        texts.append(kGga);
        Parse p = parseAll(parser, texts);
        QVERIFY(near(basic(p, QGeoPositionInfo::HorizontalAccuracy), horizontal));

        p = parse(parser, "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39", p);
        // Without an estimate the newer HDOP wins, 1.3 * 4.7 = 6.11. With one, the horizontal
        // accuracy stays as it was.
        QVERIFY(near(
            basic(p, QGeoPositionInfo::HorizontalAccuracy), estimate.isEmpty() ? 1.3 * 4.7 : horizontal));
        QVERIFY(near(basic(p, QGeoPositionInfo::VerticalAccuracy), vertical));
        QVERIFY(near(p.extended.attribute(PositionInfo::EPE), epe));
        // The DOP values themselves are still updated in all rows; an estimate blocks just the
        // accuracies derived from them.
        QCOMPARE(p.extended.attribute(PositionInfo::HDOP), 1.3);
    }

    // DOPs say something about accuracy only for the fix types that use satellites this way.
    void dopAccuracyByFixType_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("derived");
        QTest::newRow("GPS") << 1 << true;
        QTest::newRow("DGPS") << 2 << true;
        QTest::newRow("PPS") << 3 << false;
        QTest::newRow("RTK fixed") << 4 << true;
        QTest::newRow("RTK float") << 5 << true;
        QTest::newRow("estimated") << 6 << false;
    }

    void dopAccuracyByFixType()
    {
        QFETCH(int, quality);
        QFETCH(bool, derived);
        NmeaParser parser;
        const Parse p = parse(parser,
            sentence("GPGGA,123519,4807.038,N,01131.000,E," + QByteArray::number(quality)
                + ",08,2.0,545.4,M,46.9,M,,"));
        // Where nothing may be derived, the accuracy type has to be absent as well, so the two
        // attributes appear together or not at all.
        QCOMPARE(p.info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy), derived);
        QCOMPARE(p.extended.hasAttribute(PositionInfo::AccuracyTypeKey), derived);
    }

    void satellitesInViewCycle()
    {
        NmeaParser parser;
        // Ten satellites make a cycle of three messages with 4, 4 and 2. The list is delivered
        // with the last message; until then inView stays empty, so that half a cycle is not shown
        // as the whole sky.
        const QList<int> all = { 2, 5, 7, 9, 12, 15, 18, 21, 24, 30 };
        Parse p = parse(parser, gsv(3, 1, 10, all.mid(0, 4)));
        QVERIFY(p.inView.isEmpty());
        p = parse(parser, gsv(3, 2, 10, all.mid(4, 4)), p);
        QVERIFY(p.inView.isEmpty());
        // In the middle of a cycle the parser reports that it is inside a satellite block.
        QVERIFY(parser.isSatelliteBlock());
        // The last message carries the two that are left; a third group there is not stored.
        p = parse(parser, gsv(3, 3, 10, { 24, 30, 31 }), p);
        // The two earlier messages account for 2 * 4 = 8 of the 10 announced, which leaves room
        // for 24 and 30. Satellite 31 is beyond the count and ignored.
        QCOMPARE(identifiers(p.inView), all);
        // This reference points into p and is valid until p is assigned again below.
        const QGeoSatelliteInfo &first = p.inView.first();
        QCOMPARE(first.attribute(QGeoSatelliteInfo::Elevation), 12.0);
        QCOMPARE(first.attribute(QGeoSatelliteInfo::Azimuth), 6.0);
        QCOMPARE(first.signalStrength(), 22);

        // A shorter cycle of the same talker replaces the constellation; other talkers stay.
        p = parse(parser, gsv(1, 1, 2, { 70, 71 }, "GL"), p);
        // Satellites are grouped by talker and not by arrival: the GL group stands first although
        // the GP cycle was complete before it.
        QCOMPARE(identifiers(p.inView), QList<int>({ 70, 71 }) + all);
        // The three new satellites replace all ten of the old GP cycle, while 70 and 71 stay.
        p = parse(parser, gsv(1, 1, 3, { 4, 6, 8 }), p);
        QCOMPARE(identifiers(p.inView), QList<int>({ 70, 71, 4, 6, 8 }));
    }

    void damagedSatellitesInView_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("inView");
        QTest::newRow("announces more than it carries") << gsv(1, 1, 12, { 3, 4 }) << QList<int> { 3, 4 };
        // Four groups numbered empty, "xx", -5 and 09. The first three are skipped one by one, and
        // reading goes on to the last.
        QTest::newRow("empty and unreadable numbers")
            << sentence("GPGSV,1,1,04,,10,20,30,xx,10,20,30,-5,1,2,3,09,,,") << QList<int> { 9 };
        QTest::newRow("no count") << sentence("GPGSV,1,1,,01,10,20,30") << QList<int> {};
        // The count is the largest int. The satellites stored are limited by the fields that are
        // there, so one group gives one satellite.
        QTest::newRow("huge count") << sentence("GPGSV,1,1,2147483647,01,10,20,30") << QList<int> { 1 };
        // The last message of such a cycle would carry a negative number of satellites.
        QTest::newRow("huge message number")
            << sentence("GPGSV,2147483647,2147483647,99,01,10,20,30") << QList<int> {};
    }

    void damagedSatellitesInView()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, inView);
        NmeaParser parser;
        const Parse p = parse(parser, text);
        QVERIFY(p.recognised);
        QCOMPARE(identifiers(p.inView), inView);
        // Picks the row whose surviving satellite 09 has empty fields after its number.
        if (!inView.isEmpty() && inView.last() == 9) {
            // Absent elevation, azimuth and signal read as 0.
            QCOMPARE(p.inView.last().attribute(QGeoSatelliteInfo::Elevation), 0.0);
            QCOMPARE(p.inView.last().signalStrength(), 0);
        }
    }

    // The satellites in use are those a GSA names among those a GSV has reported; each fix (GGA)
    // starts afresh.
    void satellitesInUse()
    {
        NmeaParser parser;
        // No GSV has come yet, so the parser knows no satellites that the GSA could mark.
        Parse p = parse(parser, sentence("GPGSA,A,3,04,05,09,,,,,,,,,,2.0,1.0,1.5"));
        QVERIFY(p.inUse.isEmpty());
        p = parseAll(parser, { gsv(2, 1, 6, { 4, 5, 9, 12 }), gsv(2, 2, 6, { 24, 25 }) });
        QCOMPARE(p.inView.size(), 6);
        // 33 was not in the GSV cycle and is left out of the result.
        p = parse(parser, sentence("GPGSA,A,3,04,05,09,33,,,,,,,,,2.0,1.0,1.5"));
        QCOMPARE(identifiers(p.inUse), QList<int>({ 4, 5, 9 }));

        // Clears the marks on 4, 5 and 9 but keeps the satellites themselves; otherwise the next
        // GSA could not find 12 and 24.
        parse(parser, kGga);
        p = parse(parser, sentence("GPGSA,A,3,12,24,,,,,,,,,,,2.0,1.0,1.5"));
        QCOMPARE(identifiers(p.inUse), QList<int>({ 12, 24 }));

        // A new GSV cycle forgets the marks too: satellites dropped from the fix do not linger.
        parse(parser, gsv(1, 1, 3, { 4, 5, 12 }));
        // 12 was marked by the previous GSA and is still in view in the new cycle. It would show
        // up here beside 5 if the marks had survived.
        p = parse(parser, sentence("GPGSA,A,3,05,,,,,,,,,,,,2.0,1.0,1.5"));
        QCOMPARE(identifiers(p.inUse), QList<int>({ 5 }));

        p = parse(parser, "$GPGSA,A,1,,,,,,,,,,,,,,,*1E");
        QVERIFY(!p.hasFix);

        // The reset drops the satellites too, so the same GSA that just gave 5 now finds nothing.
        parser.resetParser();
        p = parse(parser, sentence("GPGSA,A,3,05,,,,,,,,,,,,2.0,1.0,1.5"));
        QVERIFY(p.inUse.isEmpty());
    }

    // GSV counts the satellites into an extended fix that already holds something.
    void satellitesVisible()
    {
        NmeaParser parser;
        Parse p = parse(parser, gsv(1, 1, 2, { 3, 4 }));
        // The extended fix passed in was empty, and a GSV alone does not start one.
        QVERIFY(!p.extended.hasAttribute(PositionInfo::SatellitesVisible));
        p = parse(parser, kGga);
        // Hands on the extended fix filled by the GGA, which is what lets the count of 3 be
        // stored.
        p = parse(parser, gsv(1, 1, 3, { 3, 4, 5 }), p);
        QCOMPARE(p.extended.attribute(PositionInfo::SatellitesVisible), 3.0);
    }

    void fuzzedSentencesNeverCrash()
    {
        // Every prefix of real sentences, as a receiver cut off mid-line would leave them.
        NmeaParser parser;
        // The GSV is the third message of a cycle whose first two never arrive.
        const QList<QByteArray> texts = { kGga, kRmc, "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39",
            gsv(3, 3, 10, { 24, 30 }), sentence("GPZDA,201530.00,04,07,2002,00,00"),
            sentence("GPGST,172814.0,0.006,0.023,0.020,273.6,3.0,4.0,12.0"),
            sentence("PGRME,15.0,M,45.0,M,25.0,M"), sentence("GPGLL,4916.45,N,12311.12,W,225444,A"),
            sentence("GPVTG,054.7,T,034.4,M,005.5,N,36.0,K") };
        for (const QByteArray &text : texts) {
            QList<QByteArray> fields = deliveredFields(text);
            // Shortens the sentence by whole fields from the end down to the address alone. There
            // is nothing to compare; the test passes if the calls return.
            while (!fields.isEmpty()) {
                parser.setFields(fields);
                QGeoPositionInfo info;
                PositionInfo extended;
                QList<QGeoSatelliteInfo> inUse;
                QList<QGeoSatelliteInfo> inView;
                bool hasFix = false;
                parser.posInfoFromNmea(&info, &extended, &inUse, &inView, &hasFix);
                // The same fields again with the optional outputs null, since a null check missing
                // on some path would show only there.
                parser.posInfoFromNmea(&info, nullptr, nullptr, nullptr, nullptr);
                fields.removeLast();
            }
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNmeaParser)
#include "tst_nmeaparser.moc"
