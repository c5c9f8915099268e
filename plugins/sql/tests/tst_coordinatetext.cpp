/*
 * Tests reading and writing coordinates as text: degrees in three styles, geo URIs, and positions
 * in a numbered spatial reference. Expected results come from three sources: fixed rows, a slow
 * reference parser in this file that tries the pattern pairs one after another, and the GeoConvert
 * program, whose checks stand behind a skip macro. `write` puts the three degree writers behind
 * one call, so tables and comparisons can name a style as text. Output arguments start at values
 * that no correct result has, so an untouched argument shows.
 */
#include "Coordinate.h"
#include "CoordinateTestSupport.h"
#include "LogCapture.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// A NaN on either side makes the comparison false, so a missing number fails the check instead of
// slipping through.
bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// Without the key this gives a default coordinate, whose ordinates are NaN and so fail `near`.
QGeoCoordinate coordinateOf(const QVariantMap &result)
{
    return result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
}

// What a converter wrote for one ordinate: the text and the numbers in unit order.
struct Written
{
    QString text;
    // One number for `dd`, two for `ddm`, three for `dms`. They carry no sign: -33.8688 as
    // latitude gives 33, 52, 7.7, and the hemisphere tells the side.
    QList<double> numbers;
    QString hemisphere;
};

// Calls the writer that `format` names; a name other than `dd` and `ddm` is taken as `dms`.
Written write(const QString &format, double value, bool isLatitude, const QVariantMap &options)
{
    Written w;
    // Written numbers are not negative, so -1 marks one that the writer did not set.
    double degrees = -1, minutes = -1, seconds = -1;
    if (format == QLatin1String("dd")) {
        w.text = Coordinate::dd(value, options, isLatitude, degrees, w.hemisphere);
        w.numbers = { degrees };
    } else if (format == QLatin1String("ddm")) {
        w.text = Coordinate::ddm(value, options, isLatitude, degrees, minutes, w.hemisphere);
        w.numbers = { degrees, minutes };
    } else {
        w.text = Coordinate::dms(value, options, isLatitude, degrees, minutes, seconds, w.hemisphere);
        w.numbers = { degrees, minutes, seconds };
    }
    return w;
}

// The degree parser as written out: every pair of forms in order, each arrangement with its own
// expression, nothing skipped.
struct EveryPairTried
{
    bool matched = false;
    // The same -999 that the tests preset before calling `Coordinate::parse`, so a text without a
    // match, or without an altitude, compares equal without a special case.
    double latitude = -999;
    double longitude = -999;
    double altitude = -999;
    // The names of the latitude and longitude patterns with a blank between them, in the form the
    // parser logs, such as "±DD ±DD". Latitude comes first even if the text has longitude first.
    QString pair;
};

// Returns at the first match, so the loop order is part of the expected answer: latitude pattern,
// then longitude pattern, then arrangement. An ambiguous text gets its meaning from this order,
// and changing it changes what the real parser is held to.
EveryPairTried parseTryingEveryPair(const QString &text)
{
    // Kept across calls and keyed by the whole expression, because the same expressions are run on
    // hundreds of texts and compiling them again for each text would be slow.
    static QHash<QString, QRegularExpression> compiled;
    const QString start = QStringLiteral(R"x(^\s*)x");
    const QString separator = QStringLiteral(R"x((?:[,;_\|\s])\s*)x");
    const QString end = QStringLiteral(R"x(\s*$)x");
    // Two captures, the number and its unit. The unit may be empty, so a bare number matches as an
    // altitude as well.
    const QString altitude = QStringLiteral(R"x((?:((?:\+|-)?(?:\d+)(?:(?:\.\d*)?))\s*(FT|M?)))x");
    EveryPairTried tried;
    for (const LatitudeLongitudePattern &p : kLatitudeLongitudePatterns) {
        for (const LatitudeLongitudePattern &q : kLatitudeLongitudePatterns) {
            const QString latitude = QString::fromUtf8(p.latitudePattern);
            const QString longitude = QString::fromUtf8(q.longitudePattern);
            // Arrangements 0 to 3 are latitude first, longitude first, and the same two followed
            // by an altitude.
            for (int arrangement = 0; arrangement < 4; ++arrangement) {
                const bool longitudeFirst = arrangement % 2 == 1;
                const bool withAltitude = arrangement >= 2;
                // Without letters on both ordinates nothing in the text tells which comes first,
                // so longitude first is tried just for two patterns with hemispheres.
                if (longitudeFirst && !(p.hasHemisphere && q.hasHemisphere))
                    continue;
                const QString pattern = start
                    + (longitudeFirst ? longitude + separator + latitude : latitude + separator + longitude)
                    + (withAltitude ? separator + altitude : QString()) + end;
                auto found = compiled.find(pattern);
                if (found == compiled.end())
                    found = compiled.insert(
                        pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
                const QRegularExpressionMatch match = found->match(text);
                if (!match.hasMatch())
                    continue;
                const QStringList captured = match.capturedTexts();
                // Capture 0 is the whole match, so the first ordinate starts at 1 and the second
                // after the captures of the first. If the longitude leads with 3 captures, the
                // latitude starts at 4.
                const int second = (longitudeFirst ? q.captureCount : p.captureCount) + 1;
                tried.matched = true;
                tried.latitude = toOridinate(captured, longitudeFirst ? second : 1, p);
                tried.longitude = toOridinate(captured, longitudeFirst ? 1 : second, q);
                if (withAltitude)
                    tried.altitude = Coordinate::toAltitude(captured, p.captureCount + q.captureCount + 1);
                tried.pair = QString::fromUtf8(p.name) + QLatin1Char(' ') + QString::fromUtf8(q.name);
                return tried;
            }
        }
    }
    return tried;
}

} // namespace

class tst_CoordinateText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void degreeParse_data();
    void degreeParse();
    void degreeParseLog();
    void degreeParseAsEveryPairTried_data();
    void degreeParseAsEveryPairTried();
    void degreeFormat_data();
    void degreeFormat();
    void degreeConverters();
    void precisionBounds();
    void dmsAgainstGeoConvert();
    void textsReadAsGeoConvertReadsThem();
    void geoUri_data();
    void geoUri();
    void srsParse_data();
    void srsParse();
    void srsConvert();
};

// Numbers are written and read with a point whatever the user's locale.
void tst_CoordinateText::init()
{
    // German writes a decimal comma and uses the point for grouping, so code that followed the
    // default locale would give "12,5" or misread "12.5". Qt Test runs this before each test
    // function and data row.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// `matches` is the answer expected of the overload with number arguments, `valid` that of the
// overload with a result map. They differ where a text has the right form but lies out of range.
void tst_CoordinateText::degreeParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("altitude");

    // NaN marks a text without altitude, since 0 would be a real altitude.
    const double none = NAN;
    QTest::newRow("decimal") << "12.5,45.3" << true << true << 12.5 << 45.3 << none;
    QTest::newRow("blanks around the comma") << "  12.5 , 45.3  " << true << true << 12.5 << 45.3 << none;
    QTest::newRow("letters first, lower case") << "s 33.9, e 151.2" << true << true << -33.9 << 151.2 << none;
    QTest::newRow("longitude first") << "45.3E 12.5N" << true << true << 12.5 << 45.3 << none;
    // 79 + 58.933 / 60 = 79.9822167, negative for west.
    QTest::newRow("minutes, longitude first")
        << "W 79 58.933, N 40 26.767" << true << true << 40.4461167 << -79.9822167 << none;
    QTest::newRow("prime and double prime")
        << QString::fromUtf8("40°26′46″N 79°58′56″W") << true << true << 40.4461111 << -79.9822222 << none;
    QTest::newRow("typographic quotes")
        << QString::fromUtf8("40°26’46”N, 79°58’56”W") << true << true << 40.4461111 << -79.9822222 << none;
    // Four numbers could also be 12°30' and 45°10'. The pair with seconds comes first, so the
    // latitude is 12 + 30/60 + 45/3600 = 12.5125 and the longitude 10.
    QTest::newRow("seconds before minutes") << "12 30 45 10" << true << true << 12.5125 << 10.0 << none;
    QTest::newRow("altitude") << "40.7 -74.0 100" << true << true << 40.7 << -74.0 << 100.0;
    QTest::newRow("altitude in feet")
        << "40.446 -79.982 300 ft" << true << true << 40.446 << -79.982 << 300 / 3.28084;
    // The sign has to be taken from the text: the degrees alone are zero, yet the whole ordinate
    // is -0.5.
    QTest::newRow("minus zero") << "-0 30 0, 10 0 0" << true << true << -0.5 << 10.0 << none;
    // 90 degrees 30 minutes is well formed and read as 90.5, but the overload with the map rejects
    // it.
    QTest::newRow("beyond 90") << "90 30 N, 10 E" << true << false << 90.5 << 10.0 << none;
    QTest::newRow("letter on the longitude") << "12.5, 45.3 W" << true << true << 12.5 << -45.3 << none;
    QTest::newRow("longitude first needs two letters")
        << "45.3 W, 12.5" << false << false << 0.0 << 0.0 << none;
    QTest::newRow("colons") << "12:30:45 N, 45:10:5 E" << true << true << 12.5125 << 45.1680556 << none;
    QTest::newRow("altitude in metres")
        << "40 26 46 N 79 58 56 W 120m" << true << true << 40.4461111 << -79.9822222 << 120.0;
    QTest::newRow("GeoConvert's form")
        << "40:26:46.0N 079:58:55.9W" << true << true << 40.4461111 << -79.9821944 << none;
    // U+017F equals `s` when case is ignored, so the expressions accept it and it must count as
    // south.
    QTest::newRow("long s as hemisphere")
        << QString::fromUtf8("33.9\u017F 151.2E") << true << true << -33.9 << 151.2 << none;
    QTest::newRow("empty") << "" << false << false << 0.0 << 0.0 << none;
    QTest::newRow("trailing word") << "12.5 45.3 abc" << false << false << 0.0 << 0.0 << none;
    QTest::newRow("exponent") << "1e1 45.3" << false << false << 0.0 << 0.0 << none;
    // A long run of one character can cost a backtracking expression a great deal of time; these
    // two rows must simply end without a match.
    QTest::newRow("long run of blanks")
        << QString(100000, QLatin1Char(' ')) << false << false << 0.0 << 0.0 << none;
    QTest::newRow("long run of digits")
        << QString(100000, QLatin1Char('7')) << false << false << 0.0 << 0.0 << none;
}

void tst_CoordinateText::degreeParse()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QFETCH(bool, valid);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, altitude);

    double lat = -999, lon = -999, alt = -999;
    QCOMPARE(Coordinate::parse(text, lat, lon, alt), matches);
    if (!matches) {
        // A text that does not match leaves the caller's variables as they were.
        QCOMPARE(lat, -999.0);
        QCOMPARE(alt, -999.0);
    } else {
        QVERIFY2(near(lat, latitude, 1e-7), qPrintable(QString::number(lat, 'f', 10)));
        QVERIFY2(near(lon, longitude, 1e-7), qPrintable(QString::number(lon, 'f', 10)));
        if (std::isnan(altitude))
            QCOMPARE(alt, -999.0);
        else
            QVERIFY(near(alt, altitude, 1e-9));
    }

    // The entry shows that a refused text changes nothing in the caller's map, also when the
    // numbers were read but are out of range.
    QVariantMap result { { QStringLiteral("kept"), 1 } };
    QCOMPARE(Coordinate::parse(text, result, {}), valid);
    if (!valid) {
        QCOMPARE(result, (QVariantMap { { QStringLiteral("kept"), 1 } }));
        return;
    }
    const QGeoCoordinate coordinate = coordinateOf(result);
    // The altitude decides the type; a text without one must not yield a 3D coordinate at height
    // 0.
    QCOMPARE(coordinate.type(),
        std::isnan(altitude) ? QGeoCoordinate::Coordinate2D : QGeoCoordinate::Coordinate3D);
    QVERIFY(near(coordinate.latitude(), latitude, 1e-7));
}

void tst_CoordinateText::degreeParseLog()
{
    LogCapture log;
    double lat = 0, lon = 0, alt = 0;
    QVERIFY(Coordinate::parse(QStringLiteral("12.5,45.3"), lat, lon, alt));
    // The comparison with the reference parser relies on this line to learn which pair was chosen.
    QVERIFY(log.contains(QStringLiteral(
        "static bool Coordinate::parse(const QString&, double&, double&, double&) Matched: ±DD ±DD")));
    log.clear();
    QVERIFY(!Coordinate::parse(QStringLiteral("nothing"), lat, lon, alt));
    QVERIFY(log.lines().isEmpty());
}

// The parser runs only the expressions that a text's numbers, letters and ends allow: the answer and
// the pair that gives it are those of trying every pair. Texts at the edges of those shortcuts, then
// written and damaged ones.
void tst_CoordinateText::degreeParseAsEveryPairTried_data()
{
    QTest::addColumn<QStringList>("texts");

    // A row carries a list, so that the generated texts can share one row while these have a tag
    // of their own.
    const auto row = [](const char *tag, const char *text) {
        QTest::newRow(tag) << QStringList { QString::fromUtf8(text) };
    };
    row("altitude after a letter", "40 26 46 N 79 58 56 W 120m");
    row("longitude first with feet", "W 79 58.933, N 40 26.767, 30 FT");
    row("letters first with altitude", "N 12.5 E 45.3 100 ft");
    // The last letter here is a unit mark and not a hemisphere, which a shortcut that looks at the
    // text's end must keep apart.
    row("degree mark D last", "12.5D 45.3d");
    row("minute mark M last", "12 30M 45 10m");
    row("long s last", "45.3E 12.5\u017F");
    row("trailing newline", "45.3E 12.5N\n");
    row("tabs", "\t12.5\t45.3\t");
    row("signs", "+12.5;-45.3");
    row("leading point", ".5 45");
    row("two points", "12.5. 45.3");
    // Seven is the fullest form: degrees, minutes and seconds twice, then an altitude.
    row("seven numbers", "1 2 3 4 5 6 7");
    row("limits", "90.0 180.000");
    row("letter on the latitude only", "12.5N 45.3");
    row("lower-case letters first", "e 45.3 n 12.5");
    row("longitude letter first, unsigned latitude", "E 45.3, 12.5");
    row("a mark where a letter could be", "12 30 45 10 M");
    row("no numbers", "N E");

    QStringList written;
    // Fixed seeds here and for the points give the same texts on each run, so a failure can be
    // repeated.
    QRandomGenerator random(2718);
    const QStringList joins { QStringLiteral(" "), QStringLiteral(", "), QStringLiteral(";"),
        QStringLiteral("_"), QStringLiteral("\t") };
    const QStringList damage { QStringLiteral(""), QStringLiteral("N"), QStringLiteral("s"),
        QStringLiteral("E"), QStringLiteral("w"), QStringLiteral("."), QStringLiteral("-"),
        QStringLiteral("7"), QStringLiteral(" "), QStringLiteral("D"), QStringLiteral("m") };
    for (const QGeoCoordinate &point : CoordinateTest::randomPoints(120, 3141)) {
        const QString format = QStringList { "dd", "ddm", "dms" }.at(int(random.bounded(3)));
        const QVariantMap options { { QStringLiteral("precision"), int(random.bounded(4)) } };
        const QString latitude = write(format, point.latitude(), true, options).text;
        const QString longitude = write(format, point.longitude(), false, options).text;
        const QString join = joins.at(int(random.bounded(joins.size())));
        QString text = random.bounded(2) ? latitude + join + longitude : longitude + join + latitude;
        // About one text in three gets an altitude from 0 to 1999, about half of them in feet.
        if (random.bounded(3) == 0)
            text += join + QString::number(random.bounded(2000)) + (random.bounded(2) ? "ft" : "");
        written << text;
        const int at = int(random.bounded(text.size()));
        // One character is replaced, or removed when the damage is empty. `replace` changes `text`
        // itself, so the intact copy has to be stored before. Damage may leave a readable text,
        // which is why no answer is stored: the reference decides.
        written << text.replace(at, 1, damage.at(int(random.bounded(damage.size()))));
    }
    QTest::newRow("written and damaged") << written;
}

void tst_CoordinateText::degreeParseAsEveryPairTried()
{
    QFETCH(QStringList, texts);
    for (const QString &text : qAsConst(texts)) {
        const EveryPairTried expected = parseTryingEveryPair(text);
        // Created after the reference has run and anew for each text, so a matching line can come
        // from this parse alone.
        LogCapture log;
        double latitude = -999, longitude = -999, altitude = -999;
        QVERIFY2(
            Coordinate::parse(text, latitude, longitude, altitude) == expected.matched, qPrintable(text));
        // Compared exactly, without tolerance: the reference uses the same conversion functions on
        // the captures, so the same pair gives the same doubles.
        QVERIFY2(
            latitude == expected.latitude && longitude == expected.longitude && altitude == expected.altitude,
            qPrintable(text));
        // Different pairs can give equal numbers, so the chosen pair is compared as well.
        if (expected.matched)
            QVERIFY2(log.contains(QStringLiteral("Matched: ") + expected.pair),
                qPrintable(text + QStringLiteral(": ") + expected.pair));
    }
}

void tst_CoordinateText::degreeFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isLatitude");
    QTest::addColumn<QVariant>("precision");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("numbers");

    // An invalid variant leaves the option out, which gives 6 decimals for `dd`, 3 for `ddm` and 1
    // for `dms`.
    const QVariant none;
    const auto row = [](const char *tag, const char *format, double value, bool isLatitude,
                         const QVariant &precision, const char *text, const QList<double> &numbers) {
        QTest::newRow(tag) << QString::fromLatin1(format) << value << isLatitude << precision
                           << QString::fromUtf8(text) << numbers;
    };
    row("dd", "dd", 12.3456789, true, none, "12.345679°N", { 12.345679 });
    row("ddm", "ddm", 12.3456789, true, none, "12°20.741'N", { 12, 20.741 });
    // 0.3456789 * 60 = 20.740734 minutes, and 0.740734 * 60 = 44.444 seconds, rounded to 44.4.
    row("dms", "dms", 12.3456789, true, none, "12°20'44.4\"N", { 12, 20, 44.4 });
    row("dd south", "dd", -33.8688, true, none, "33.868800°S", { 33.8688 });
    row("ddm south", "ddm", -33.8688, true, none, "33°52.128'S", { 33, 52.128 });
    row("dms south", "dms", -33.8688, true, none, "33°52'07.7\"S", { 33, 52, 7.7 });
    row("dms west", "dms", -33.8688, false, none, "33°52'07.7\"W", { 33, 52, 7.7 });
    // The minutes are 59.9999994 and round to 60.000, which must become a full degree and not
    // "10°60.000'".
    row("ddm carry", "ddm", 10.99999999, true, none, "11°00.000'N", { 11, 0 });
    // 59.99964 seconds round to 60.0, which makes minute 60, which in turn makes degree 11.
    row("dms two carries", "dms", 10.9999999, true, none, "11°00'00.0\"N", { 11, 0, 0 });
    row("dms to 180", "dms", 179.9999999, false, none, "180°00'00.0\"E", { 180, 0, 0 });
    // Exactly zero lies on neither side, so the text has no letter.
    row("dd zero", "dd", 0, true, none, "0.000000°", { 0 });
    row("ddm zero", "ddm", 0, false, none, "0°00.000'", { 0, 0 });
    row("dms zero", "dms", 0, true, none, "0°00'00.0\"", { 0, 0, 0 });
    // The number rounds to zero but the value is below it, so the letter stays, unlike in the rows
    // for exact zero.
    row("letter of the unrounded value", "dd", -0.0000001, true, none, "0.000000°S", { 0 });
    row("dd precision 0", "dd", 12.3456789, true, 0, "12°N", { 12 });
    row("ddm precision 0", "ddm", 12.3456789, true, 0, "12°21'N", { 12, 21 });
    row("dms precision 0", "dms", 12.3456789, true, 0, "12°20'44\"N", { 12, 20, 44 });
    row("dd precision 2", "dd", 12.3456789, true, 2, "12.35°N", { 12.35 });
    row("precision as text", "dd", 12.3456789, true, QStringLiteral("4"), "12.3457°N", { 12.3457 });
    // A negative precision acts as 0.
    row("negative precision", "dd", 12.3456789, true, -1, "12°N", { 12 });
    row("negative precision, dms", "dms", 12.3456789, true, -3, "12°20'44\"N", { 12, 20, 44 });
    row("dms precision 3", "dms", -0.5, false, 3, "0°30'00.000\"W", { 0, 30, 0 });
}

void tst_CoordinateText::degreeFormat()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(bool, isLatitude);
    QFETCH(QVariant, precision);
    QFETCH(QString, text);
    QFETCH(QList<double>, numbers);

    QVariantMap options;
    if (precision.isValid())
        options.insert(QStringLiteral("precision"), precision);
    const Written written = write(format, value, isLatitude, options);
    QCOMPARE(written.text, text);
    // Checked before the loop, which indexes both lists by the size of the expected one.
    QCOMPARE(written.numbers.size(), numbers.size());
    for (int i = 0; i < numbers.size(); ++i)
        QVERIFY2(near(written.numbers.at(i), numbers.at(i), 1e-9),
            qPrintable(QString::number(written.numbers.at(i))));
    QCOMPARE(written.hemisphere, Coordinate::hemi(value, {}, isLatitude));
}

// The coordinate's altitude of 40 has no place in these maps. An ordinate gives a text, a
// hemisphere and its numbers, which makes 6 keys for `dd`, 8 for `ddm` and 10 for `dms`. `QMap`
// returns its keys sorted, hence the alphabetical list.
void tst_CoordinateText::degreeConverters()
{
    const QGeoCoordinate coordinate(-33.8688, 151.2093, 40);
    const QVariantMap dms = Coordinate::convertDMS(coordinate, {});
    QCOMPARE(dms.keys(),
        (QStringList { "latitudeDegrees", "latitudeHemisphere", "latitudeMinutes", "latitudeSeconds",
            "latitudeText", "longitudeDegrees", "longitudeHemisphere", "longitudeMinutes", "longitudeSeconds",
            "longitudeText" }));
    QCOMPARE(dms.value(QStringLiteral("latitudeText")).toString(), QString::fromUtf8("33°52'07.7\"S"));
    QCOMPARE(dms.value(QStringLiteral("longitudeText")).toString(), QString::fromUtf8("151°12'33.5\"E"));
    QCOMPARE(dms.value(QStringLiteral("longitudeHemisphere")).toString(), QStringLiteral("E"));

    const QVariantMap dd = Coordinate::convertDD(coordinate, { { QStringLiteral("precision"), 2 } });
    QCOMPARE(dd.size(), 6);
    QCOMPARE(dd.value(QStringLiteral("longitudeText")).toString(), QString::fromUtf8("151.21°E"));
    // The number is rounded like the text and carries no sign, although the point lies in the
    // south.
    QCOMPARE(dd.value(QStringLiteral("latitudeDegrees")).toDouble(), 33.87);

    const QVariantMap ddm = Coordinate::convertDDM(coordinate, {});
    QCOMPARE(ddm.size(), 8);
    QCOMPARE(ddm.value(QStringLiteral("longitudeMinutes")).toDouble(), 12.558);
}

void tst_CoordinateText::precisionBounds()
{
    // 15 decimals at most: no "nan" from 10^400, no megabytes of zeros.
    for (const QVariant &precision : { QVariant(400), QVariant(5000000), QVariant(15) }) {
        const QVariantMap options { { QStringLiteral("precision"), precision } };
        for (const QString &format : { QStringLiteral("dd"), QStringLiteral("ddm"), QStringLiteral("dms") }) {
            const Written written = write(format, 12.3456789, true, options);
            QVERIFY2(!written.text.contains(QStringLiteral("nan")), qPrintable(written.text));
            // The decimals belong to the last unit, so the last point is the one to count from.
            // For `dd`, "12.345678900000000°N" has 20 characters with the point at 2: 20 - 2 - 1 -
            // 2 = 15.
            const int point = written.text.lastIndexOf(QLatin1Char('.'));
            // The decimals, then the mark and the letter.
            QCOMPARE(written.text.size() - point - 1 - 2, 15);
            double lat = 0, lon = 0, alt = 0;
            // The added longitude completes the pair that the parser needs.
            QVERIFY(Coordinate::parse(written.text + QStringLiteral(" 10E"), lat, lon, alt));
            QVERIFY(near(lat, 12.3456789, 1e-12));
        }
    }
}

// Degrees, minutes and seconds by value against GeoConvert -: -p 0 (seconds to 0.1).
void tst_CoordinateText::dmsAgainstGeoConvert()
{
    SKIP_WITHOUT_GEOCONVERT();
    QVector<QGeoCoordinate> points = CoordinateTest::randomPoints(1000, 1776);
    // Random points rarely hit the edges, so these add carries up to a full degree and a longitude
    // that rounds to zero from the west.
    points << QGeoCoordinate(10.9999999, 179.9999999) << QGeoCoordinate(-33.8688, -151.2093)
           << QGeoCoordinate(89.99999999, -0.00000001);
    QStringList lines;
    for (const QGeoCoordinate &point : qAsConst(points))
        lines << CoordinateTest::latLon(point);
    const QStringList peer = CoordinateTest::geoConvert(
        { QStringLiteral("-:"), QStringLiteral("-p"), QStringLiteral("0") }, lines);
    // Lines are paired with points by index, so the counts must agree first.
    QCOMPARE(peer.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        // "40:26:46.0N 079:58:55.9W"
        const QStringList ordinates = peer.at(i).split(QLatin1Char(' '));
        for (int o = 0; o < 2; ++o) {
            QString expected = ordinates.value(o);
            const QString hemisphere = expected.right(1);
            // "40:26:46.0N" loses its letter and splits into 40, 26 and 46.0. The parts are
            // compared as numbers because the peer pads with zeros, as in 079.
            const QStringList parts = expected.chopped(1).split(QLatin1Char(':'));
            const double value = o == 0 ? points.at(i).latitude() : points.at(i).longitude();
            const Written ours = write(QStringLiteral("dms"), value, o == 0, {});
            // Degrees and minutes must be equal, so a carry made on one side alone fails the test;
            // the tolerance covers the decimal seconds.
            QVERIFY2(ours.numbers.at(0) == parts.value(0).toDouble()
                    && ours.numbers.at(1) == parts.value(1).toDouble()
                    && near(ours.numbers.at(2), parts.value(2).toDouble(), 1e-9),
                qPrintable(
                    lines.at(i) + QStringLiteral(": ") + ours.text + QStringLiteral(" vs ") + expected));
            QCOMPARE(ours.hemisphere, hemisphere);
        }
    }
}

// Our texts and GeoConvert's read by us and by GeoConvert give the same coordinates.
void tst_CoordinateText::textsReadAsGeoConvertReadsThem()
{
    SKIP_WITHOUT_GEOCONVERT();
    const QVector<QGeoCoordinate> points = CoordinateTest::randomPoints(300, 1848);
    QStringList lines;
    for (const QGeoCoordinate &point : points)
        lines << CoordinateTest::latLon(point);
    const QStringList colonForm = CoordinateTest::geoConvert(
        { QStringLiteral("-:"), QStringLiteral("-p"), QStringLiteral("2") }, lines);
    QCOMPARE(colonForm.size(), points.size());

    // Four texts for a point, our three styles and the peer's colon form, so 300 points give 1200
    // lines.
    QStringList texts;
    for (int i = 0; i < points.size(); ++i) {
        for (const char *format : { "dd", "ddm", "dms" }) {
            const QString f = QLatin1String(format);
            texts << write(f, points.at(i).latitude(), true, {}).text + QLatin1Char(' ')
                    + write(f, points.at(i).longitude(), false, {}).text;
        }
        texts << colonForm.at(i);
    }
    const QStringList peer = CoordinateTest::geoConvert({ QStringLiteral("-p"), QStringLiteral("9") }, texts);
    QCOMPARE(peer.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const QStringList expected = peer.at(i).split(QLatin1Char(' '));
        double lat = 0, lon = 0, alt = 0;
        QVERIFY2(Coordinate::parse(texts.at(i), lat, lon, alt), qPrintable(texts.at(i)));
        // Both sides read the same text, so the rounding done when it was written does not count.
        // A comparison with the original point could not hold to 1e-8, as `ddm` keeps just three
        // decimals of a minute.
        QVERIFY2(
            near(lat, expected.value(0).toDouble(), 1e-8) && near(lon, expected.value(1).toDouble(), 1e-8),
            qPrintable(texts.at(i) + QStringLiteral(" vs ") + peer.at(i)));
    }
}

void tst_CoordinateText::geoUri_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << "geo:37.786971,-122.399677" << true;
    QTest::newRow("capitals and uncertainty") << "GEO:37.786971,-122.399677;u=35" << true;
    // Accepted, but the third number is dropped: the test expects a 2D coordinate for this row
    // too.
    QTest::newRow("third number") << "geo:37.786971,-122.399677,15" << true;
    QTest::newRow("blank before") << " geo:37.786971,-122.399677" << true;
    // A blank before the scheme is allowed, one inside the pair is not.
    QTest::newRow("blank after the comma") << "geo:37.78, -122.39" << false;
    QTest::newRow("no colon") << "geo37.78,-122.39" << false;
    QTest::newRow("out of range") << "geo:91,0" << false;
    QTest::newRow("no scheme") << "37.78,-122.39" << false;
}

void tst_CoordinateText::geoUri()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QVariantMap result;
    QCOMPARE(Coordinate::parseGeoUri(text, result, {}), valid);
    if (!valid) {
        // The map was empty before the call, so a refused text must not have written to it.
        QVERIFY(result.isEmpty());
        return;
    }
    QCOMPARE(result.keys(), QStringList { QStringLiteral("coordinate") });
    const QGeoCoordinate coordinate = coordinateOf(result);
    QCOMPARE(coordinate.type(), QGeoCoordinate::Coordinate2D);
    QVERIFY(near(coordinate.latitude(), 37.786971, 1e-12));
    QVERIFY(near(coordinate.longitude(), -122.399677, 1e-12));
}

// Ordinates are in x, y order, so longitude or easting comes first, the reverse of the degree
// texts. A row with an empty `logged` makes no demand on the log.
void tst_CoordinateText::srsParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("logged");

    const double none = NAN;
    QTest::newRow("geographic") << "SRID:4326 151.2093 -33.8688" << true << -33.8688 << 151.2093 << none
                                << "";
    // 100 ft are 30.48 m; both `z` and the coordinate's altitude are expected in metres.
    QTest::newRow("wkid with feet") << "wkid=4326,151.2093,-33.8688,100 ft" << true << -33.8688 << 151.2093
                                    << 100 / 3.28084 << "";
    QTest::newRow("UTM 56 south") << "SRID:32756 333568.941012 6247473.336844" << true << -33.9 << 151.2
                                  << none << "";
    QTest::newRow("web mercator") << "SRID:3857 16832000,-4000000" << true << -33.78523 << 151.20443 << none
                                  << "";
    QTest::newRow("no keyword") << "4326 151.2 -33.8" << false << 0.0 << 0.0 << none << "";
    QTest::newRow("three-digit id") << "SRID:432 1 2" << false << 0.0 << 0.0 << none << "";
    QTest::newRow("unknown id") << "SRID:999999 1 2" << false << 0.0 << 0.0 << none
                                << "Invalid spatial reference:";
    QTest::newRow("out of range") << "SRID:4326 200 0" << false << 0.0 << 0.0 << none << "";
}

void tst_CoordinateText::srsParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, z);
    QFETCH(QString, logged);

    LogCapture log;
    QVariantMap result;
    QCOMPARE(Coordinate::parseSRS(text, result, {}), valid);
    if (!logged.isEmpty()) {
        const QStringList lines = log.matching(logged);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("Terrik.Corvala.Sql.Coordinate|warning|")));
    }
    if (!valid) {
        QVERIFY(result.isEmpty());
        return;
    }
    const QGeoCoordinate coordinate = coordinateOf(result);
    // The expected Web Mercator degrees are given to five decimals, hence the wider tolerance for
    // that row.
    QVERIFY2(near(coordinate.latitude(), latitude, text.contains("3857") ? 1e-4 : 1e-8),
        qPrintable(QString::number(coordinate.latitude(), 'f', 10)));
    QVERIFY(near(coordinate.longitude(), longitude, text.contains("3857") ? 1e-4 : 1e-8));
    const QVariantMap srs = result.value(QStringLiteral("srs")).toMap();
    // "SRID:" and "wkid=" are both five characters long, so the id runs from there to the first
    // blank or comma: "wkid=4326,151.2093" gives 4326.
    QCOMPARE(srs.value(QStringLiteral("srid")).toInt(),
        text.mid(5).section(QRegularExpression("[ ,]"), 0, 0).toInt());
    // Without a height the key is absent, so 0 is not mistaken for a missing value.
    QCOMPARE(srs.contains(QStringLiteral("z")), !std::isnan(z));
    if (!std::isnan(z)) {
        QVERIFY(near(srs.value(QStringLiteral("z")).toDouble(), z, 1e-9));
        QVERIFY(near(coordinate.altitude(), z, 1e-9));
    }
}

void tst_CoordinateText::srsConvert()
{
    LogCapture log;
    const QGeoCoordinate sydney(-33.8688, 151.2093);
    QVariantMap geographic = Coordinate::convertSRS(sydney, { { QStringLiteral("srid"), 4326 } });
    QVERIFY(near(geographic.value(QStringLiteral("x")).toDouble(), 151.2093, 1e-12));
    QVERIFY(near(geographic.value(QStringLiteral("y")).toDouble(), -33.8688, 1e-12));
    QVERIFY(!geographic.contains(QStringLiteral("z")));
    // The id may also be text, and the altitude of a 3D coordinate passes through as `z`.
    QCOMPARE(Coordinate::convertSRS(QGeoCoordinate(1, 2, 3), { { QStringLiteral("srid"), "4326" } })
                 .value(QStringLiteral("z"))
                 .toDouble(),
        3.0);
    // A missing or zero id gives an empty map without a log line; an unknown id gives an empty map
    // and a warning. The check for an empty log therefore has to come before the call with 999999.
    QVERIFY(Coordinate::convertSRS(sydney, {}).isEmpty());
    QVERIFY(Coordinate::convertSRS(sydney, { { QStringLiteral("srid"), 0 } }).isEmpty());
    QVERIFY(log.lines().isEmpty());
    QVERIFY(Coordinate::convertSRS(sydney, { { QStringLiteral("srid"), 999999 } }).isEmpty());
    QVERIFY(log.contains(QStringLiteral("Invalid spatial reference: 999999")));

    // Placed here so that the checks above run even where the test is cut short.
    SKIP_WITHOUT_GEOCONVERT();
    const QVariantMap utm
        = Coordinate::convertSRS(QGeoCoordinate(-33.9, 151.2), { { QStringLiteral("srid"), 32756 } });
    // The zone is forced to 56 south to match reference 32756. The output splits into zone,
    // easting and northing, so the numbers are items 1 and 2, compared to a millimetre.
    const QStringList peer
        = CoordinateTest::geoConvertOne({ QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("6"),
                                            QStringLiteral("-z"), QStringLiteral("56s") },
            QStringLiteral("-33.9 151.2"))
              .split(QLatin1Char(' '));
    QVERIFY(near(utm.value(QStringLiteral("x")).toDouble(), peer.value(1).toDouble(), 1e-3));
    QVERIFY(near(utm.value(QStringLiteral("y")).toDouble(), peer.value(2).toDouble(), 1e-3));
}

QTEST_GUILESS_MAIN(tst_CoordinateText)
#include "tst_coordinatetext.moc"
