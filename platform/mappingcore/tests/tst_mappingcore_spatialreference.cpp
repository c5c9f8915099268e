/*
 * Checks spatial references and units of measure against known values and against PROJ's own
 * command-line tools. References are built from an ID, a pair of IDs, well-known text or JSON, and
 * are then asked for their kind, unit, base system, equality and convergence angle. Bad input does
 * not throw: a reference built from it answers with -1, null, an empty text or NaN, while reading
 * bad JSON gives no object at all. Tests that need projinfo, proj or cs2cs are skipped when the
 * tool is missing. The unit tests at the end compare each factor with the base unit of its kind.
 */
#include "AngularUnitImpl.h"
#include "AreaUnitImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "UnitImpl.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <thread>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::UnitType;

namespace {

const double pi = 3.14159265358979323846;

// JSON written with single quotes, which keeps the tables readable (and moc, which misreads raw strings,
// out of trouble).
QString J(const char *json)
{
    // Every single quote is replaced, so a value in the JSON can't contain an apostrophe.
    return QString::fromLatin1(json).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// The PROJ command-line tools answer for PROJ's own view of a system; a test row that needs one is
// skipped when it is not installed.
QString peer(const QString &program)
{
    // findExecutable searches the PATH and gives an empty string when it finds nothing, which is
    // what the tests check before they skip.
    return QStandardPaths::findExecutable(program);
}

// Runs a tool to its end and returns what it printed. The result is empty if the tool could not be
// started. Trimming removes the final line break, which would otherwise spoil the exact comparison
// with wkText().
QString runPeer(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(peer(program), arguments);
    if (!process.waitForStarted())
        return QString();
    process.write(input);
    // proj and cs2cs read points until their input ends, so without closing the channel they would
    // keep waiting and the call below would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// "Convergence : 2d17'56.43" [ 2.29900844 ]" in what `proj -V` reports for a longitude and latitude.
double convergenceOfProj(const QString &projection, double lon, double lat)
{
    // proj takes longitude before latitude. The projection is split at spaces so that each
    // +parameter becomes an argument of its own.
    const QString report
        = runPeer(QStringLiteral("proj"), QStringList { QStringLiteral("-V") } + projection.split(' '),
            QStringLiteral("%1 %2\n").arg(lon).arg(lat).toLatin1());
    // Captures the decimal degrees in the square brackets, 2.29900844 in the example above, and
    // skips the form in degrees, minutes and seconds. If the line is absent the result is NaN,
    // which the caller has to check.
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("Convergence\\s*:.*\\[\\s*(-?[0-9.]+)\\s*\\]")).match(report);
    return match.hasMatch() ? match.captured(1).toDouble() : qQNaN();
}

} // namespace

class TestMappingCoreSpatialReference : public QObject
{
    Q_OBJECT

private slots:
    void byWkid_data()
    {
        QTest::addColumn<int>("wkid");
        QTest::addColumn<bool>("geographic");
        QTest::addColumn<bool>("projected");
        QTest::addColumn<bool>("pannable");
        // In the two ID columns -1 stands for "none", because a table cell can't hold a missing
        // unit or base system.
        QTest::addColumn<int>("unitId");
        QTest::addColumn<int>("baseWkid");

        QTest::newRow("WGS 84") << 4326 << true << false << true << 9102 << 4326;
        QTest::newRow("Web Mercator") << 3857 << false << true << true << 9001 << 4326;
        // The alternative ID is kept as it was given and not turned into 3857, but it leads to the
        // same kind, unit and base system.
        QTest::newRow("Web Mercator, ESRI ID") << 102100 << false << true << true << 9001 << 4326;
        QTest::newRow("World Equidistant Cylindrical") << 4087 << false << true << true << 9001 << 4326;
        // A projected system is not pannable just by being projected: this zone is not, while the
        // two world-wide projections above are.
        QTest::newRow("UTM zone 32N") << 32632 << false << true << false << 9001 << 4326;
        // The base system comes from the projection's own definition, so it is 4277 here and not
        // always WGS 84.
        QTest::newRow("British National Grid") << 27700 << false << true << false << 9001 << 4277;
        // A geocentric system is known to PROJ and has a unit, but it is neither geographic nor
        // projected and has no base system.
        QTest::newRow("geocentric") << 4978 << false << false << false << 9001 << -1;
        QTest::newRow("unknown") << 999999 << false << false << false << -1 << -1;
    }

    void byWkid()
    {
        QFETCH(int, wkid);
        QFETCH(bool, geographic);
        QFETCH(bool, projected);
        QFETCH(bool, pannable);
        QFETCH(int, unitId);
        QFETCH(int, baseWkid);

        const SpatialReferenceImpl sr(wkid);
        // An unknown ID still counts as content: the reference is not empty and keeps its number,
        // even if nothing else can be said about it.
        QCOMPARE(sr.isEmpty(), false);
        QCOMPARE(sr.wkid(), wkid);
        QCOMPARE(sr.verticalWkid(), -1);
        QCOMPARE(sr.isGeographic(), geographic);
        QCOMPARE(sr.isProjected(), projected);
        QCOMPARE(sr.isPannable(), pannable);
        const auto unit = sr.unit();
        QCOMPARE(unit ? unit->unitId() : -1, unitId);
        const auto base = sr.baseGeographic();
        QCOMPARE(base ? base->wkid() : -1, baseWkid);
        if (base)
            QVERIFY(base->isGeographic());
        // Among these rows only the unknown ID has no unit, and it is also the only one without a
        // text.
        QCOMPARE(sr.wkText().isEmpty(), unitId == -1);
        QCOMPARE(QJsonDocument::fromJson(sr.toJson().toUtf8()).object().value("wkid").toInt(), wkid);
    }

    // The text of an ID is PROJ's WKT2 (2019), as projinfo writes it.
    void wkTextOfAnIdIsProjs_data()
    {
        QTest::addColumn<int>("wkid");
        QTest::newRow("4326") << 4326;
        QTest::newRow("3857") << 3857;
        QTest::newRow("32632") << 32632;
    }

    void wkTextOfAnIdIsProjs()
    {
        QFETCH(int, wkid);
        if (peer(QStringLiteral("projinfo")).isEmpty())
            QSKIP("projinfo (Debian package proj-bin) is not installed");
        // The text from wkText() has no line breaks, so projinfo is told to write a single line,
        // and -q leaves out everything but the definition.
        const QString expected = runPeer(QStringLiteral("projinfo"),
            { QStringLiteral("EPSG:%1").arg(wkid), "-o", "WKT2_2019", "--single-line", "-q" });
        QCOMPARE(SpatialReferenceImpl(wkid).wkText(), expected);
    }

    // Text from projinfo names its system by its identifiers, or, without any, by PROJ's full match.
    void fromWellKnownText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("wkid");
        QTest::addColumn<bool>("projected");
        QTest::newRow("WKT1 GDAL, projected") << "WKT1_GDAL" << 32632 << true;
        QTest::newRow("WKT2 2019, geographic") << "WKT2_2019" << 4326 << false;
        // This format carries no ID, so 4326 has to be found by comparing the definition itself
        // with the database.
        QTest::newRow("WKT1 ESRI, no identifiers") << "WKT1_ESRI" << 4326 << false;
    }

    void fromWellKnownText()
    {
        QFETCH(QString, format);
        QFETCH(int, wkid);
        QFETCH(bool, projected);
        if (peer(QStringLiteral("projinfo")).isEmpty())
            QSKIP("projinfo (Debian package proj-bin) is not installed");
        const QString text = runPeer(QStringLiteral("projinfo"),
            { QStringLiteral("EPSG:%1").arg(wkid), "-o", format, "--single-line", "-q" });
        // A failed run gives an empty string, which would otherwise go on into the checks as if it
        // were a definition.
        QVERIFY(!text.isEmpty());
        const auto sr = std::make_shared<SpatialReferenceImpl>(text);
        // The text is returned exactly as given, even in an older format, and not rewritten as
        // WKT2.
        QCOMPARE(sr->wkText(), text);
        QCOMPARE(sr->wkid(), wkid);
        QCOMPARE(sr->isProjected(), projected);
        QCOMPARE(sr->unit()->unitId(), projected ? 9001 : 9102);
        // The texts of the two references may differ in format, yet they describe the same system
        // and so have to be equal.
        QVERIFY(*sr == std::make_shared<SpatialReferenceImpl>(wkid));
    }

    // Text of a system no database knows is compared by PROJ itself.
    void textWithoutAnyIdentifier()
    {
        // A made-up Transverse Mercator system without any ID, neither for itself nor for its
        // base. The false easting of 100 is the one value that the comparisons below change.
        const QString local = QStringLiteral(
            "PROJCRS[\"Local\",BASEGEOGCRS[\"GRS\",DATUM[\"D\",ELLIPSOID[\"GRS "
            "1980\",6378137,298.257222101]],"
            "UNIT[\"degree\",0.0174532925199433]],CONVERSION[\"C\",METHOD[\"Transverse Mercator\"],"
            "PARAMETER[\"Latitude of natural origin\",1.5,ANGLEUNIT[\"degree\",0.0174532925199433]],"
            "PARAMETER[\"Longitude of natural origin\",3.5,ANGLEUNIT[\"degree\",0.0174532925199433]],"
            "PARAMETER[\"Scale factor at natural origin\",1,SCALEUNIT[\"unity\",1]],"
            "PARAMETER[\"False easting\",100,LENGTHUNIT[\"metre\",1]],"
            "PARAMETER[\"False northing\",0,LENGTHUNIT[\"metre\",1]]],CS[Cartesian,2],"
            "AXIS[\"(E)\",east,LENGTHUNIT[\"metre\",1]],AXIS[\"(N)\",north,LENGTHUNIT[\"metre\",1]]]");
        const auto sr = std::make_shared<SpatialReferenceImpl>(local);
        QCOMPARE(sr->wkid(), -1);
        QVERIFY(sr->isProjected());
        QVERIFY(!sr->isPannable());
        QCOMPARE(sr->unit()->unitId(), 9001);
        QCOMPARE(sr->baseGeographic()->wkid(), -1);
        QVERIFY(sr->baseGeographic()->isGeographic());
        // Writing 100.0 for 100 changes the text but not the number, so the systems stay equal.
        // With 200 the easting really differs by 100 metres and they are not. QString(local) makes
        // a copy first, because replace() changes the string it is called on.
        QVERIFY(*sr == std::make_shared<SpatialReferenceImpl>(QString(local).replace("100,", "100.0,")));
        QVERIFY(!(*sr == std::make_shared<SpatialReferenceImpl>(QString(local).replace("100,", "200,"))));
        // With no ID to write, the JSON has to carry the definition itself, unchanged.
        QCOMPARE(QJsonDocument::fromJson(sr->toJson().toUtf8()).object().value("wkText").toString(), local);
    }

    void unreadableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("garbage") << "not a system";
        QTest::newRow("truncated") << "GEOGCS[\"WGS 84\",DATUM[";
        // This is well-formed text, but it describes an ellipsoid and not a coordinate system, so
        // it must be turned down as well.
        QTest::newRow("not a CRS") << "ELLIPSOID[\"GRS 1980\",6378137,298.257222101]";
        // PROJ can read this notation, but the class accepts well-known text only.
        QTest::newRow("PROJ string") << "+proj=longlat +datum=WGS84";
    }

    void unreadableText()
    {
        QFETCH(QString, text);
        const SpatialReferenceImpl sr(text);
        // Text that can't be read is still kept and returned, so a caller can show or store what
        // was given. The rest of the object behaves as if nothing were known.
        QCOMPARE(sr.wkText(), text);
        QCOMPARE(sr.wkid(), -1);
        QVERIFY(!sr.isGeographic() && !sr.isProjected() && !sr.isPannable());
        QCOMPARE(sr.unit(), nullptr);
        QCOMPARE(sr.baseGeographic(), nullptr);
        QVERIFY(qIsNaN(sr.convergenceAngle(std::make_shared<PointImpl>(1, 1))));
    }

    void compound()
    {
        // The first ID is the horizontal system and the second the vertical one. The horizontal
        // part decides the kind, so the pair still counts as geographic.
        const auto compound = std::make_shared<SpatialReferenceImpl>(4326, 5773);
        QCOMPARE(compound->wkid(), 4326);
        QCOMPARE(compound->verticalWkid(), 5773);
        QVERIFY(compound->isGeographic());
        QVERIFY(compound->wkText().startsWith("COMPOUNDCRS["));
        // The base system is purely horizontal: the vertical part is dropped.
        QCOMPARE(compound->baseGeographic()->verticalWkid(), -1);
        QCOMPARE(QJsonDocument::fromJson(compound->toJson().toUtf8()).object(),
            QJsonDocument::fromJson(J("{'wkid':4326,'verticalWkid':5773}").toUtf8()).object());

        // Its text reads back as both IDs.
        const auto again = std::make_shared<SpatialReferenceImpl>(compound->wkText());
        QCOMPARE(again->wkid(), 4326);
        QCOMPARE(again->verticalWkid(), 5773);
        QVERIFY(*again == compound);
        // Sharing the horizontal ID is not enough to be equal, because the vertical part counts
        // too.
        QVERIFY(!(*again == SpatialReferenceImpl::wgs84()));

        // A vertical ID PROJ does not know as vertical leaves no text.
        const SpatialReferenceImpl unknownVertical(4326, 4326);
        QCOMPARE(unknownVertical.wkText(), QString());
        // The number is kept even though it could not be used, just as an unknown horizontal ID
        // is.
        QCOMPARE(unknownVertical.verticalWkid(), 4326);
    }

    void json_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("wkid");
        QTest::addColumn<int>("verticalWkid");
        QTest::addColumn<QString>("unknown");
        QTest::newRow("wkid") << J("{'wkid':3857}") << 3857 << -1 << "{}";
        QTest::newRow("vertical") << J("{'wkid':4326,'verticalWkid':5773}") << 4326 << 5773 << "{}";
        // latestWkid has no meaning to the class, so it is stored with x among the unknown
        // members. The wkid is understood and must not appear there a second time.
        QTest::newRow("unknown members")
            << J("{'wkid':4326,'latestWkid':4326,'x':[1]}") << 4326 << -1 << J("{'latestWkid':4326,'x':[1]}");
        // The definition is cut off, yet the JSON is accepted: reading only asks for a text that
        // is not empty, and the failed parse shows up as -1 for both IDs.
        QTest::newRow("wkText") << J("{'wkText':'GEOGCS[x'}") << -1 << -1 << "{}";
    }

    void json()
    {
        QFETCH(QString, json);
        QFETCH(int, wkid);
        QFETCH(int, verticalWkid);
        QFETCH(QString, unknown);
        const auto sr = SpatialReferenceImpl::fromJson(json);
        QVERIFY(sr);
        QCOMPARE(sr->wkid(), wkid);
        QCOMPARE(sr->verticalWkid(), verticalWkid);
        QCOMPARE(sr->unknownJson(), QJsonDocument::fromJson(unknown.toUtf8()).object());
        // Writing gives back what was read, including the unknown members, so a document can pass
        // through without loss.
        QCOMPARE(QJsonDocument::fromJson(sr->toJson().toUtf8()).object(),
            QJsonDocument::fromJson(json.toUtf8()).object());
    }

    void unreadableJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("empty") << "";
        QTest::newRow("not an object") << "[4326]";
        // Unknown members alone do not describe a system; there has to be a wkid or a wkText.
        QTest::newRow("no member") << J("{'latestWkid':4326}");
        QTest::newRow("wkid of text") << J("{'wkid':'4326'}");
        // Numbers are taken only if they fit: a fraction is not rounded, and in the rows below a
        // negative or an oversized number is refused instead of being wrapped or clamped.
        QTest::newRow("fractional wkid") << J("{'wkid':4326.5}");
        QTest::newRow("negative wkid") << J("{'wkid':-1}");
        QTest::newRow("huge wkid") << J("{'wkid':1e300}");
        // A bad vertical ID rejects the whole text. Dropping it quietly would turn a compound
        // system into a flat one.
        QTest::newRow("vertical of text") << J("{'wkid':4326,'verticalWkid':'5773'}");
        QTest::newRow("empty text") << J("{'wkText':''}");
    }

    void unreadableJson()
    {
        QFETCH(QString, json);
        QCOMPARE(SpatialReferenceImpl::fromJson(json), nullptr);
    }

    void equality()
    {
        const auto empty = std::make_shared<SpatialReferenceImpl>();
        QVERIFY(*empty == std::make_shared<SpatialReferenceImpl>());
        QVERIFY(!(*empty == SpatialReferenceImpl::wgs84()));
        QVERIFY(!(*empty == nullptr));
        // PROJ can't compare systems it doesn't know, but the same unknown number on both sides
        // still counts as equal.
        QVERIFY(*std::make_shared<SpatialReferenceImpl>(999999)
            == std::make_shared<SpatialReferenceImpl>(999999));
        // The static function also takes null on the left, where the operator would need an
        // object. Two nulls are equal, and null differs from an empty reference.
        QVERIFY(SpatialReferenceImpl::equal(nullptr, nullptr));
        QVERIFY(!SpatialReferenceImpl::equal(nullptr, empty));
        // This compares shared pointers, so it demands the very same object from both calls and
        // not merely equal ones.
        QCOMPARE(SpatialReferenceImpl::wgs84(), SpatialReferenceImpl::wgs84());
        QCOMPARE(SpatialReferenceImpl::webMercator()->wkid(), 3857);
        QCOMPARE(empty->toJson(), QString());
    }

    // PROJ's meridian convergence as `proj -V` reports it, for a WGS 84 point and for the same place given
    // in the zone's own coordinates (from cs2cs).
    void convergenceAngle_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        // Zone 32 is centred on 9E, so this point lies 3 degrees east of the middle. The formula
        // for a sphere, atan(tan 3° × sin 50°), already gives about 2.299 degrees. On the western
        // side, as at 6E, the angle is negative, and on the central meridian it is zero.
        QTest::newRow("12E 50N") << 12.0 << 50.0;
        QTest::newRow("6E 30N") << 6.0 << 30.0;
        QTest::newRow("central meridian") << 9.0 << 45.0;
        QTest::newRow("10.5E 70N") << 10.5 << 70.0;
    }

    void convergenceAngle()
    {
        QFETCH(double, lon);
        QFETCH(double, lat);
        if (peer(QStringLiteral("proj")).isEmpty() || peer(QStringLiteral("cs2cs")).isEmpty())
            QSKIP("proj and cs2cs (Debian package proj-bin) are not installed");
        const double expected
            = convergenceOfProj(QStringLiteral("+proj=utm +zone=32 +datum=WGS84"), lon, lat);
        // NaN would make every comparison below fail with a misleading message, so a report that
        // could not be read is caught here.
        QVERIFY(!qIsNaN(expected));

        const SpatialReferenceImpl utm(32632);
        // The point takes longitude as x and latitude as y. It carries its own system, so it has
        // to be converted to the zone before the angle can be found.
        const double fromWgs84
            = utm.convergenceAngle(std::make_shared<PointImpl>(lon, lat, SpatialReferenceImpl::wgs84()));
        QVERIFY2(qAbs(fromWgs84 - expected) < 1e-6, qPrintable(QString::number(fromWgs84, 'f', 10)));

        // EPSG:4326 puts latitude first, so cs2cs gets the two values in the opposite order from
        // proj and PointImpl. The output is easting, northing and possibly a height, separated by
        // white space.
        const QStringList projected
            = runPeer(QStringLiteral("cs2cs"), { "-f", "%.6f", "EPSG:4326", "EPSG:32632" },
                QStringLiteral("%1 %2\n").arg(lat).arg(lon).toLatin1())
                  .split(QRegularExpression(QStringLiteral("\\s+")));
        QVERIFY(projected.size() >= 2);
        // This point names no system and is therefore taken to be in the zone's own coordinates.
        // Both ways have to lead to the same angle.
        const double fromZone = utm.convergenceAngle(
            std::make_shared<PointImpl>(projected.at(0).toDouble(), projected.at(1).toDouble()));
        QVERIFY2(qAbs(fromZone - expected) < 1e-6, qPrintable(QString::number(fromZone, 'f', 10)));
    }

    void convergenceWithoutAnswer()
    {
        const SpatialReferenceImpl utm(32632);
        QVERIFY(qIsNaN(utm.convergenceAngle(nullptr)));
        QVERIFY(qIsNaN(utm.convergenceAngle(std::make_shared<PointImpl>())));
        // In a geographic system the grid lines are the meridians themselves, so the angle is
        // exactly zero and not NaN.
        QCOMPARE(SpatialReferenceImpl::wgs84()->convergenceAngle(std::make_shared<PointImpl>(3, 4)), 0.0);
        QVERIFY(qIsNaN(SpatialReferenceImpl(4978).convergenceAngle(std::make_shared<PointImpl>(3, 4))));
        // The point names a system that PROJ doesn't know, so it can't be converted to the zone
        // and there is no angle to give.
        QVERIFY(qIsNaN(utm.convergenceAngle(
            std::make_shared<PointImpl>(1, 1, std::make_shared<SpatialReferenceImpl>(999999)))));
    }

    // Each thread reads PROJ through a context of its own.
    void threads()
    {
        std::vector<std::thread> threads;
        std::atomic<int> good { 0 };
        for (int i = 0; i < 4; ++i) {
            // The threads only count their successes, and the one check is made in the main thread
            // after they end, because a failing QVERIFY just returns from the function it stands
            // in.
            threads.emplace_back([&good] {
                for (int n = 0; n < 10; ++n) {
                    const SpatialReferenceImpl sr(32632);
                    if (sr.isProjected() && sr.unit() && sr.baseGeographic()->wkid() == 4326)
                        ++good;
                }
            });
        }
        // All threads must be joined before the counter is read and before it goes out of scope.
        // Destroying a thread that is still joinable would also end the program.
        for (std::thread &thread : threads)
            thread.join();
        // Four threads with ten rounds each give 40 if every round succeeded.
        QCOMPARE(good.load(), 40);
    }

    void units_data()
    {
        QTest::addColumn<int>("unitId");
        QTest::addColumn<int>("kind");
        // The size of one unit in the base unit of its kind: metres for lengths, radians for
        // angles and square metres for areas.
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("abbreviation");

        const int linear = int(UnitType::UnitTypeLinearUnit);
        const int angular = int(UnitType::UnitTypeAngularUnit);
        const int area = int(UnitType::UnitTypeAreaUnit);
        QTest::newRow("meters") << 9001 << linear << 1.0 << "metre"
                                << "m";
        QTest::newRow("centimeters") << 1033 << linear << 0.01 << "centimetre"
                                     << "cm";
        QTest::newRow("feet") << 9002 << linear << 0.3048 << "foot"
                              << "ft";
        QTest::newRow("inches") << 109008 << linear << 0.0254 << "inch"
                                << "in";
        QTest::newRow("kilometers") << 9036 << linear << 1000.0 << "kilometre"
                                    << "km";
        QTest::newRow("miles") << 9093 << linear << 1609.344 << "Statute mile"
                               << "mi";
        QTest::newRow("millimeters") << 1025 << linear << 0.001 << "millimetre"
                                     << "mm";
        QTest::newRow("nautical miles") << 9030 << linear << 1852.0 << "nautical mile"
                                        << "nmi";
        QTest::newRow("yards") << 9096 << linear << 0.9144 << "yard"
                               << "yd";
        // 1200/3937 is about 0.30480061, only some 0.0000006 more than the foot above, so the two
        // must not be mixed up. This is the one unit in the table without an abbreviation.
        QTest::newRow("US survey feet") << 9003 << linear << 1200.0 / 3937 << "US survey foot"
                                        << "";
        QTest::newRow("radians") << 9101 << angular << 1.0 << "radian"
                                 << "rad";
        QTest::newRow("degrees") << 9102 << angular << pi / 180 << "degree"
                                 << "deg";
        QTest::newRow("grads") << 9105 << angular << pi / 200 << "grad"
                               << "grad";
        // A half circle, pi, has 180 × 60 = 10800 minutes and 180 × 3600 = 648000 seconds, which
        // explains the divisors here and in the next row.
        QTest::newRow("minutes") << 9103 << angular << pi / 10800 << "arc-minute"
                                 << "min";
        QTest::newRow("seconds") << 9104 << angular << pi / 648000 << "arc-second"
                                 << "sec";
        QTest::newRow("acres") << 109402 << area << 4046.8564224 << "acre"
                               << "ac";
        QTest::newRow("hectares") << 109401 << area << 10000.0 << "hectare"
                                  << "ha";
        QTest::newRow("square centimeters") << 109451 << area << 1e-4 << "square centimetre"
                                            << "sq cm";
        QTest::newRow("square decimeters") << 109450 << area << 1e-2 << "square decimetre"
                                           << "sq dm";
        // Area factors follow from the lengths: 0.3048 squared is 0.09290304, and likewise
        // 1609.344 squared gives the square mile below.
        QTest::newRow("square feet") << 109405 << area << 0.09290304 << "square foot"
                                     << "sq ft";
        QTest::newRow("square kilometers") << 109414 << area << 1e6 << "square kilometre"
                                           << "sq km";
        QTest::newRow("square meters") << 109404 << area << 1.0 << "square metre"
                                       << "sq m";
        QTest::newRow("square millimeters") << 109452 << area << 1e-6 << "square millimetre"
                                            << "sq mm";
        QTest::newRow("square miles") << 109439 << area << 2589988.110336 << "square mile"
                                      << "sq mi";
        QTest::newRow("square yards") << 109442 << area << 0.83612736 << "square yard"
                                      << "sq yd";
    }

    void units()
    {
        QFETCH(int, unitId);
        QFETCH(int, kind);
        QFETCH(double, factor);
        QFETCH(QString, name);
        QFETCH(QString, abbreviation);

        const auto unit = UnitImpl::fromUnitId(unitId);
        QVERIFY(unit);
        QCOMPARE(int(unit->unitType()), kind);
        QCOMPARE(unit->unitId(), unitId);
        QCOMPARE(unit->name(), name);
        QCOMPARE(unit->abbreviation(), abbreviation);
        QVERIFY(!unit->displayName().isEmpty());
        // Starting from NaN means that a unit of none of the three classes fails the last check,
        // because a comparison with NaN is false.
        double toBase = qQNaN();
        // fromUnitId() returns the common base class, so the casts find out which class it really
        // made and with that which conversion to call.
        if (auto linear = std::dynamic_pointer_cast<LinearUnitImpl>(unit))
            toBase = linear->toMeters(1);
        else if (auto angular = std::dynamic_pointer_cast<AngularUnitImpl>(unit))
            toBase = angular->toRadians(1);
        else if (auto areaUnit = std::dynamic_pointer_cast<AreaUnitImpl>(unit))
            toBase = areaUnit->toSquareMeters(1);
        // The tolerance scales with the factor, so that a square millimetre at 1e-6 is held to the
        // same relative precision as a square kilometre at 1e6. Seventeen digits are enough to
        // show the exact double on failure.
        QVERIFY2(qAbs(toBase - factor) <= 1e-12 * factor, qPrintable(QString::number(toBase, 'g', 17)));
    }

    // An ID that names no unit of the class keeps its number and converts to NaN.
    void unitsOfAnotherKind()
    {
        // 9102 is the degree, which is not a length. The object still reports itself as a linear
        // unit, since its class decides the type and not its number.
        const LinearUnitImpl degrees(9102);
        QCOMPARE(degrees.unitId(), 9102);
        QCOMPARE(degrees.unitType(), UnitType::UnitTypeLinearUnit);
        QCOMPARE(degrees.name(), QString());
        QVERIFY(qIsNaN(degrees.toMeters(1)));
        // The target is a valid unit, but an unknown source factor makes the whole conversion NaN
        // instead of passing the value through.
        QVERIFY(qIsNaN(degrees.convertTo(std::make_shared<LinearUnitImpl>(), 1)));
        QVERIFY(qIsNaN(AreaUnitImpl(9001).toSquareMeters(1)));
        QVERIFY(qIsNaN(AngularUnitImpl(109402).toRadians(1)));
        QVERIFY(qIsNaN(LinearUnitImpl(0).toMeters(1)));
        // Unlike the constructors, the factory has no class to fall back on when an ID names no
        // unit, so it returns null.
        QCOMPARE(UnitImpl::fromUnitId(0), nullptr);
        QCOMPARE(UnitImpl::fromUnitId(-1), nullptr);
        QCOMPARE(UnitImpl::fromUnitId(8801), nullptr);
        QVERIFY(qIsNaN(LinearUnitImpl().convertFrom(nullptr, 1)));
        // A unit made without an ID is the base unit of its kind, radians for angles and square
        // metres for areas.
        QCOMPARE(
            AngularUnitImpl().angularUnitId(), Qelvo::TerrikRuntime::AngularUnitId::AngularUnitIdRadians);
        QCOMPARE(AreaUnitImpl().areaUnitId(), Qelvo::TerrikRuntime::AreaUnitId::AreaUnitIdSquareMeters);
    }
};

QTEST_MAIN(TestMappingCoreSpatialReference)

#include "tst_mappingcore_spatialreference.moc"
