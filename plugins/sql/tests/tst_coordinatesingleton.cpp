/*
 * Tests the coordinate object that QML sees: its format lists, conversion to a named format,
 * parsing with an ordered list of parsers, and its identity across engines. The tests but the last
 * build their own object in C++ and inspect the returned map, where present and absent keys matter
 * as much as values. Where the log is checked, the capture is created before the object, because
 * lines from construction would otherwise be missed or mixed in. The last test goes through QML
 * engines instead.
 */
#include "CoordinateSingleton.h"
#include "LogCapture.h"
#include "SqlTestSupport.h"

#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QPointer>
#include <QTest>

namespace {

// The expected default list, compared with its order, both as the property and as the options that
// `parse` reports when it is given no formats or an empty list.
const QStringList kParseFormats { "mgrs", "utm", "srs", "geographic", "geouri" };

// Takes a variant so that tests can pass a string list, a variant list or one plain string under
// the same key.
QVariantMap formats(const QVariant &list)
{
    return { { QStringLiteral("formats"), list } };
}

} // namespace

class tst_CoordinateSingleton : public QObject
{
    Q_OBJECT

private slots:
    void formatLists();
    void convertEveryFormat_data();
    void convertEveryFormat();
    void convertRefusals();
    void parseDefaults_data();
    void parseDefaults();
    void parseFormatList();
    void parseKeepsWhatAFailedParserWrote();
    void parserOptions();
    void everyEngineGetsTheSameLiveObject();
};

void tst_CoordinateSingleton::formatLists()
{
    LogCapture log;
    const CoordinateSingleton coordinate;
    QCOMPARE(coordinate.property("availableConvertFormats").toStringList(),
        (QStringList { "universalGrid", "utm", "ups", "mgrs", "dd", "ddm", "dms", "srs" }));
    QCOMPARE(coordinate.property("availableParseFormats").toStringList(), kParseFormats);
    // The exact comparison allows just these two lines for the construction and both property
    // reads together.
    QCOMPARE(log.lines(),
        (QStringList {
            R"(Terrik.Corvala.Sql.Coordinate|info|Convert formats: ("universalGrid", "utm", "ups", "mgrs", "dd", "ddm", "dms", "srs"))",
            R"(Terrik.Corvala.Sql.Coordinate|info|Parse formats: ("mgrs", "utm", "srs", "geographic", "geouri"))" }));
}

// A row names one key inside the format's own nested map and its value for 33.9 S, 151.2 E. UPS
// has no row, since it covers the polar regions and could not write this point.
void tst_CoordinateSingleton::convertEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("universalGrid") << "universalGrid"
                                   << "type" << QVariant("UTM");
    // (151.2 + 180) / 6 = 55.2, so the point lies in the 56th zone.
    QTest::newRow("utm") << "utm"
                         << "zone" << QVariant(56);
    QTest::newRow("mgrs") << "mgrs"
                          << "text" << QVariant("56HLH3356847473");
    QTest::newRow("dd") << "dd"
                        << "latitudeText" << QVariant(QString::fromUtf8("33.900000°S"));
    QTest::newRow("ddm") << "ddm"
                         << "longitudeText" << QVariant(QString::fromUtf8("151°12.000'E"));
    // 0.9 degrees are exactly 54 minutes, which leaves no seconds even after floating-point
    // rounding.
    QTest::newRow("dms") << "dms"
                         << "latitudeSeconds" << QVariant(0.0);
    QTest::newRow("srs") << "srs"
                         << "srid" << QVariant(32756);
}

void tst_CoordinateSingleton::convertEveryFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    const CoordinateSingleton coordinate;
    // One map serves all rows: `srid` is needed by `srs`, while `unread` shows that options come
    // back whole, with entries that the converter has no use for.
    const QVariantMap options { { QStringLiteral("srid"), 32756 }, { QStringLiteral("unread"), true } };
    const QVariantMap result = coordinate.convert(QGeoCoordinate(-33.9, 151.2), format, options);
    QCOMPARE(
        result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>(), QGeoCoordinate(-33.9, 151.2));
    QCOMPARE(result.value(QStringLiteral("coordinateValid")).toBool(), true);
    QCOMPARE(result.value(QStringLiteral("format")).toString(), format);
    QCOMPARE(result.value(QStringLiteral("options")).toMap(), options);
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), true);
    QCOMPARE(result.value(format).toMap().value(key), value);
    // The five common keys checked above and the format's own map; anything more would be a
    // leftover in the result.
    QCOMPARE(result.size(), 6);
}

// Three refusals that callers can tell apart: an unknown format logs a critical line and adds no
// map, an invalid coordinate is turned away silently, and a converter that fails leaves an empty
// map under its name.
void tst_CoordinateSingleton::convertRefusals()
{
    LogCapture log;
    const CoordinateSingleton coordinate;
    // Drops what construction logged, so that the checks below see the lines of `convert` alone.
    log.clear();
    // Format names are case-sensitive: `utm` is known, `UTM` is not.
    for (const QString &format : { QStringLiteral("usng"), QStringLiteral("UTM") }) {
        const QVariantMap result = coordinate.convert(QGeoCoordinate(10, 10), format);
        QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), false);
        QCOMPARE(result.value(QStringLiteral("coordinateValid")).toBool(), true);
        QVERIFY(!result.contains(format));
        // The log is not cleared between the two names, so the quoted name is part of the search
        // and keeps the count at one for both.
        const QStringList lines = log.matching(QStringLiteral("No coordinate converter: \"%1\"").arg(format));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("Terrik.Corvala.Sql.Coordinate|critical|")));
    }

    log.clear();
    QVariantMap result = coordinate.convert(QGeoCoordinate(), QStringLiteral("utm"));
    QCOMPARE(result.value(QStringLiteral("coordinateValid")).toBool(), false);
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), false);
    QVERIFY(!result.contains(QStringLiteral("utm")));
    QVERIFY(result.contains(QStringLiteral("coordinate")));
    QVERIFY(log.lines().isEmpty());

    // A converter that cannot write the coordinate: its empty map is kept.
    result = coordinate.convert(QGeoCoordinate(84, 10), QStringLiteral("ups"));
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), false);
    QCOMPARE(result.value(QStringLiteral("ups")).toMap(), QVariantMap());
    QVERIFY(log.contains(QStringLiteral("Out of UPS range:")));
    // No options are given, so `srs` has no `srid` to convert to and the format is invalid
    // although the coordinate is fine.
    result = coordinate.convert(QGeoCoordinate(10, 10), QStringLiteral("srs"));
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), false);
}

// A row pairs a text with the parser that must claim it from the default list; an empty format
// means that none does.
void tst_CoordinateSingleton::parseDefaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");

    QTest::newRow("mgrs") << "4QFJ1234567890"
                          << "mgrs";
    // The USNG prefix is read by the `mgrs` parser and reported under that name. Without digits
    // the text names a whole grid square.
    QTest::newRow("usng") << "USNG 4QFJ"
                          << "mgrs";
    QTest::newRow("utm") << "56H 333568.941012 6247473.336844"
                         << "utm";
    QTest::newRow("srs") << "SRID:4326 151.2 -33.9"
                         << "srs";
    QTest::newRow("geographic") << "33.9S 151.2E"
                                << "geographic";
    QTest::newRow("geouri") << "geo:-33.9,151.2;u=10"
                            << "geouri";
    QTest::newRow("nothing") << "Sydney"
                             << "";
}

void tst_CoordinateSingleton::parseDefaults()
{
    QFETCH(QString, text);
    QFETCH(QString, format);

    LogCapture log;
    const CoordinateSingleton coordinate;
    const QVariantMap result = coordinate.parse(text);
    QCOMPARE(result.value(QStringLiteral("text")).toString(), text);
    QCOMPARE(result.value(QStringLiteral("options")).toMap(), formats(kParseFormats));
    // When no parser takes the text, `format` and `coordinate` are absent, not merely empty, and
    // both flags are false.
    QCOMPARE(result.contains(QStringLiteral("format")), !format.isEmpty());
    QCOMPARE(result.value(QStringLiteral("format")).toString(), format);
    QCOMPARE(result.value(QStringLiteral("coordinateValid")).toBool(), !format.isEmpty());
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), !format.isEmpty());
    QCOMPARE(result.contains(QStringLiteral("coordinate")), !format.isEmpty());
    // A text that no parser can read is an ordinary outcome, so even "Sydney" must not log a
    // critical line.
    QVERIFY(log.matching(QStringLiteral("|critical|")).isEmpty());
}

void tst_CoordinateSingleton::parseFormatList()
{
    LogCapture log;
    const CoordinateSingleton coordinate;
    // The default parsers would read this text as degrees, but `geographic` is not in the list, so
    // nothing may match. `dms` is the name of a converter, not of a parser.
    QVariantMap result = coordinate.parse(QStringLiteral("12.5 45.3"),
        formats(QStringList { QStringLiteral("utm"), QStringLiteral("utm"), QStringLiteral("dms") }));
    QCOMPARE(log.matching(QStringLiteral("No coordinate parser:")).size(), 1);
    QVERIFY(log.contains(QStringLiteral("No coordinate parser: \"dms\"")));
    // The reported list is the one after cleaning: the second `utm` is gone, while the unknown
    // `dms` stays although it was logged.
    QCOMPARE(result.value(QStringLiteral("options")).toMap(),
        formats(QStringList { QStringLiteral("utm"), QStringLiteral("dms") }));
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), false);

    // One name as a plain string: that parser alone.
    result = coordinate.parse(QStringLiteral("12.5 45.3"), formats(QStringLiteral("geouri")));
    QCOMPARE(result.value(QStringLiteral("coordinateValid")).toBool(), false);
    // The plain string comes back as a list of one, so readers of `options` meet the same type
    // either way.
    QCOMPARE(
        result.value(QStringLiteral("options")).toMap(), formats(QStringList { QStringLiteral("geouri") }));
    result = coordinate.parse(QStringLiteral("geo:12.5,45.3"), formats(QStringLiteral("geouri")));
    QCOMPARE(result.value(QStringLiteral("format")).toString(), QStringLiteral("geouri"));

    // The order is the caller's.
    result = coordinate.parse(QStringLiteral("SRID:4326 10 20"),
        formats(QVariantList { QStringLiteral("geographic"), QStringLiteral("srs") }));
    // `geographic` is asked first but cannot read the keyword, so the text falls through to `srs`.
    QCOMPARE(result.value(QStringLiteral("format")).toString(), QStringLiteral("srs"));
    // An empty list counts as no list: the defaults are used and reported.
    result = coordinate.parse(QStringLiteral("SRID:4326 10 20"), formats(QVariantList()));
    QCOMPARE(result.value(QStringLiteral("options")).toMap(), formats(kParseFormats));
}

// The northing of 9400000 lies north of 84 degrees, where UTM ends. The parser has then already
// written its map and coordinate, and both stay in the result. Callers must therefore go by
// `coordinateValid`, not by the presence of `coordinate`.
void tst_CoordinateSingleton::parseKeepsWhatAFailedParserWrote()
{
    const CoordinateSingleton coordinate;
    const QVariantMap result = coordinate.parse(
        QStringLiteral("33X 500000 9400000"), formats(QStringList { QStringLiteral("utm") }));
    QCOMPARE(result.value(QStringLiteral("coordinateValid")).toBool(), false);
    QCOMPARE(result.value(QStringLiteral("formatValid")).toBool(), false);
    QVERIFY(!result.contains(QStringLiteral("format")));
    QVERIFY(result.contains(QStringLiteral("utm")));
    const QGeoCoordinate written = result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
    // Rounded to thousandths of a degree: 84.644 becomes 84644.
    QCOMPARE(qRound(written.latitude() * 1000), 84644);
}

void tst_CoordinateSingleton::parserOptions()
{
    const CoordinateSingleton coordinate;
    // A parser reads the map under its own name; anything else there is an empty map.
    QVariantMap options = formats(QStringList { QStringLiteral("mgrs") });
    options.insert(QStringLiteral("mgrs"), QVariantMap { { QStringLiteral("spaces"), true } });
    QVariantMap result = coordinate.parse(QStringLiteral("4QFJ1234567890"), options);
    // With `spaces` on, the text is split into zone with band, square, easting and northing.
    QCOMPARE(result.value(QStringLiteral("mgrs")).toMap().value(QStringLiteral("text")).toString(),
        QStringLiteral("4Q FJ 12345 67890"));
    QCOMPARE(result.value(QStringLiteral("options")).toMap(), options);

    // A string in place of the map must not be taken for the option of that name, so the text
    // comes back without blanks.
    options.insert(QStringLiteral("mgrs"), QStringLiteral("spaces"));
    result = coordinate.parse(QStringLiteral("4QFJ1234567890"), options);
    QCOMPARE(result.value(QStringLiteral("mgrs")).toMap().value(QStringLiteral("text")).toString(),
        QStringLiteral("4QFJ1234567890"));

    // These options hold no `utm` entry: the parser still runs, and the reported options do not
    // gain one.
    result = coordinate.parse(
        QStringLiteral("32U 500000 5400000"), formats(QStringList { QStringLiteral("utm") }));
    QVERIFY(!result.value(QStringLiteral("options")).toMap().contains(QStringLiteral("utm")));
    QCOMPARE(result.value(QStringLiteral("format")).toString(), QStringLiteral("utm"));
}

// Each engine gets the one instance; the first engine going away does not take it along.
void tst_CoordinateSingleton::everyEngineGetsTheSameLiveObject()
{
    // The property exposes the object's address for comparison, and `zone` shows that the object
    // still works when called from script.
    const QByteArray body = R"qml(
import QtPositioning 5.15
QtObject {
    property QtObject singleton: Coordinate
    function zone() { return Coordinate.convert(QtPositioning.coordinate(-33.9, 151.2), "utm").utm.zone }
})qml";
    // Becomes null by itself if the object is deleted, which lets the check after the block detect
    // it without touching freed memory.
    QPointer<QObject> first;
    {
        // The holder is declared after the engine, so it is destroyed first when the block ends.
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, body);
        QVERIFY(holder);
        first = holder->property("singleton").value<QObject *>();
        QVERIFY(first);
        QCOMPARE(SqlTest::call(holder.get(), "zone").toInt(), 56);
    }
    QVERIFY(first);
    auto engine = SqlTest::newEngine();
    auto holder = SqlTest::create(*engine, body);
    QVERIFY(holder);
    QCOMPARE(holder->property("singleton").value<QObject *>(), first.data());
    QCOMPARE(SqlTest::call(holder.get(), "zone").toInt(), 56);
    // With C++ ownership the script engine's garbage collector leaves the object alone.
    QCOMPARE(QQmlEngine::objectOwnership(first), QQmlEngine::CppOwnership);
}

QTEST_MAIN(tst_CoordinateSingleton)
#include "tst_coordinatesingleton.moc"
