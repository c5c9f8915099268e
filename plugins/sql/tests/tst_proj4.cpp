/*
 * Tests map projections built from PROJ definition strings, from single transformations up to
 * projections fetched by SRID from a shared cache. Most tests build a projection, transform a
 * known position in place and check the status, the numbers or the log lines that LogCapture
 * collected. Expected values are fixed numbers and, where the cs2cs program is installed, its
 * answer for the same input. Search paths, the file finder, the SRID lookup and the cache are
 * state of the whole process, so tests that change them put them back or clear them, and a few
 * depend on what PROJ has already read.
 */
#include "LogCapture.h"
#include "Proj4.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Gives the definition text stored for an SRID, or an empty text when the table has none. The UTM
// rows below go through ST_Projection::lookupDef instead.
QString builtIn(int srid)
{
    return ST_Projection::sridData().value(srid);
}

// cs2cs's answer for one position from one definition to another, as "x y".
QString cs2cs(const QString &from, const QString &to, double x, double y)
{
    // Each "+key=value" has to reach cs2cs as an argument of its own, which is why both
    // definitions are split at blanks, with "+to" between them. The position goes in on standard
    // input.
    const QString program = SqlTest::peer(QStringLiteral("cs2cs"));
    QStringList arguments { QStringLiteral("-f"), QStringLiteral("%.10f") };
    arguments += from.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    arguments += QStringLiteral("+to");
    arguments += to.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Seventeen significant digits carry a double through text without loss, so a difference in
    // the result cannot come from the input.
    const QString output = SqlTest::runPeer(
        program, arguments, QByteArray::number(x, 'g', 17) + ' ' + QByteArray::number(y, 'g', 17) + '\n');
    // cs2cs separates its output with tabs and blanks and adds a height. Only the first two fields
    // are kept, and fewer than two give an empty text.
    const QStringList parts = output.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts.at(0) + QLatin1Char(' ') + parts.at(1) : QString();
}

// Search paths of a test go back to PROJ's own.
struct SearchPathsReset
{
    // A failing QVERIFY or QCOMPARE returns from the test function at once. Resetting in the
    // destructor covers that exit too, so the next test does not inherit the paths.
    ~SearchPathsReset() { Proj4::setSearchPaths({}); }
};

// The finder is a plain function without captures, so the test hands it the folder through this
// variable, which must be set before PROJ asks for a file.
QString findInFolder;

// Maps a name that exists nowhere as a file to a file with another name. A definition using
// "finderinit" can therefore load only if PROJ really went through the finder. An empty result
// means not found.
QString finder(const QString &name)
{
    return name == QLatin1String("finderinit") ? findInFolder + QStringLiteral("/testinit") : QString();
}

} // namespace

class TestProj4 : public QObject
{
    Q_OBJECT

private slots:
    // An unset projection reports which side is missing: -1001 when it is the source, -1002 when
    // it is the target. In both cases the position must stay as it was.
    void withoutProjection()
    {
        const Proj4 none;
        const Proj4 wgs84(builtIn(4326));
        QVERIFY(!none.isValid());
        QVERIFY(none.definition().isEmpty());
        QVERIFY(!none.isGeographic());

        double x = 10;
        double y = 50;
        QCOMPARE(none.transform(wgs84, x, y), -1001);
        QCOMPARE(wgs84.transform(none, x, y), -1002);
        QCOMPARE(x, 10.0);
        QCOMPARE(y, 50.0);
        QCOMPARE(Proj4::errorString(-1002), QStringLiteral("Spatial reference error: -1002"));
        QCOMPARE(Proj4::errorString(-1001), QStringLiteral("Spatial reference error: -1001"));
    }

    // The expanded part is text that must turn up in the definition read back after PROJ has taken
    // the input, not necessarily the input itself.
    void definitions_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<bool>("geographic");
        QTest::addColumn<bool>("geocentric");
        QTest::addColumn<QString>("expandedPart");
        QTest::newRow("WGS 84") << builtIn(4326) << true << false << "+proj=longlat";
        QTest::newRow("web mercator") << builtIn(3857) << false << false << "+nadgrids=@null";
        QTest::newRow("north polar") << builtIn(32661) << false << false << "+proj=stere";
        QTest::newRow("geocentric") << "+proj=geocent +datum=WGS84" << false << true << "+proj=geocent";
        QTest::newRow("with a datum shift")
            << "+proj=longlat +ellps=airy +towgs84=446.448,-125.157,542.06,0.15,0.247,0.842,-20.489 +no_defs"
            << true << false << "+towgs84=";
        // The blanks must be gone from the definition read back, which the comparison with its
        // trimmed form checks.
        QTest::newRow("blanks around")
            << "  +proj=utm +zone=33 +datum=WGS84  " << false << false << "+zone=33";
    }

    void definitions()
    {
        QFETCH(QString, definition);
        QFETCH(bool, geographic);
        QFETCH(bool, geocentric);
        QFETCH(QString, expandedPart);

        Proj4 projection(definition);
        QVERIFY(projection.isValid());
        QCOMPARE(projection.isGeographic(), geographic);
        QCOMPARE(projection.isGeocentric(), geocentric);
        const QString expanded = projection.definition();
        QVERIFY2(expanded.contains(expandedPart), qPrintable(expanded));
        QCOMPARE(expanded, expanded.trimmed());

        // A copy and a projection built from the expanded text are the same projection.
        const Proj4 copy(projection);
        QCOMPARE(copy.definition(), expanded);
        // Expanding is stable: feeding the expanded text in again gives the same text. Were it
        // not, a projection could change each time its definition is stored and read back.
        QCOMPARE(Proj4(expanded).definition(), expanded);
        projection.setDefinition(expanded);
        QCOMPARE(projection.definition(), expanded);

        // A text of blanks counts as no definition and clears the projection. The copy made before
        // must stay valid, so it cannot depend on the state of its source.
        projection.setDefinition(QStringLiteral("   "));
        QVERIFY(!projection.isValid());
        QVERIFY(projection.definition().isEmpty());
        QVERIFY(copy.isValid());
    }

    void rejectedDefinition_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::newRow("unknown projection") << "+proj=nonsense";
        QTest::newRow("no projection") << "+ellps=WGS84";
        QTest::newRow("not a definition") << "hello world";
        // PROJ can build this pipeline, but it is an operation and not a coordinate system, so it
        // has to be refused as a projection as well.
        QTest::newRow("a pipeline, no system") << "+proj=pipeline +step +proj=axisswap +order=2,1 +type=crs";
    }

    void rejectedDefinition()
    {
        QFETCH(QString, definition);
        LogCapture log;
        // Starting from a valid projection shows that a failed setDefinition drops the old one
        // instead of keeping it in use.
        Proj4 projection(builtIn(4326));
        projection.setDefinition(definition);
        QVERIFY(!projection.isValid());
        QVERIFY(!projection.isGeographic());
        // The line holds category, level, function signature and message, so a change to the
        // signature of setDefinition breaks this check. The message quotes the trimmed text.
        QVERIFY(log.contains(QStringLiteral("Terrik.Corvala.Sql.Projection|warning|void "
                                            "Proj4::setDefinition(const QString&) Failed to initialize "
                                            "projection: \"")
            + definition.trimmed() + QLatin1Char('"')));
        double x = 1;
        double y = 2;
        QCOMPARE(projection.transform(Proj4(builtIn(4326)), x, y), -1001);
    }

    // Rows with an empty expected text have no fixed numbers and are compared with cs2cs alone.
    // Where that program is missing, only their status is checked.
    void transformsAsCs2cs_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("expected");
        QTest::newRow("WGS 84 to web mercator")
            << builtIn(4326) << builtIn(3857) << 10.0 << 50.0 << "1113194.907933 6446275.841017";
        QTest::newRow("web mercator to WGS 84")
            << builtIn(3857) << builtIn(4326) << 1113194.907933 << 6446275.841017 << "10.000000 50.000000";
        // Zone 33 has its central meridian at 6 * 33 - 183 = 15 degrees, so longitude 15 must land
        // exactly on the false easting of 500000.
        QTest::newRow("WGS 84 to UTM 33 north") << builtIn(4326) << ST_Projection::lookupDef(32633) << 15.0
                                                << 50.0 << "500000.000000 5538630.702867";
        // The pole itself projects to the false origin of this system, 2000000 both ways, whatever
        // longitude is given.
        QTest::newRow("WGS 84 to north polar")
            << builtIn(4326) << builtIn(32661) << 0.0 << 90.0 << "2000000.000000 2000000.000000";
        QTest::newRow("WGS 84 to south polar")
            << builtIn(4326) << builtIn(32761) << 45.0 << -80.0 << QString();
        QTest::newRow("geographic to geographic")
            << builtIn(4326) << "+proj=longlat +datum=WGS84" << 15.5 << 50.25 << "15.500000 50.250000";
        QTest::newRow("datum shift")
            << "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy "
               "+towgs84=446.448,-125.157,542.06,0.15,0.247,0.842,-20.489 +units=m +no_defs"
            << builtIn(4326) << 400000.0 << 100000.0 << QString();
    }

    void transformsAsCs2cs()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, expected);

        // The transformation overwrites its arguments, so it works on copies and the original
        // position remains for cs2cs.
        double tx = x;
        double ty = y;
        QCOMPARE(Proj4(from).transform(Proj4(to), tx, ty), 0);
        const QString ours = QString::number(tx, 'f', 6) + QLatin1Char(' ') + QString::number(ty, 'f', 6);
        // The fixed numbers are compared before the skip below, so they are checked on machines
        // without cs2cs too.
        if (!expected.isEmpty())
            QCOMPARE(ours, expected);
        if (SqlTest::peer(QStringLiteral("cs2cs")).isEmpty())
            QSKIP("cs2cs is not installed");
        const QStringList peer = cs2cs(from, to, x, y).split(QLatin1Char(' '));
        // An empty answer from cs2cs splits into one empty part, so this stops the test before the
        // second part is read.
        QCOMPARE(peer.size(), 2);
        // Metres to a millimetre, degrees to about the same.
        const double tolerance = Proj4(to).isGeographic() ? 1e-8 : 1e-3;
        QVERIFY2(std::abs(peer.at(0).toDouble() - tx) < tolerance
                && std::abs(peer.at(1).toDouble() - ty) < tolerance,
            qPrintable(ours + QStringLiteral(" vs ") + peer.join(QLatin1Char(' '))));
    }

    // On the equator at longitude 0 the geocentric x is the WGS 84 radius plus the height: 6378137
    // + 100 = 6378237, while y and z are 0. Had the height been left out, x would be 100 metres
    // short.
    void heightIsTransformedWhenGiven()
    {
        const Proj4 wgs84(builtIn(4326));
        const Proj4 geocentric(QStringLiteral("+proj=geocent +datum=WGS84"));
        double x = 0;
        double y = 0;
        double z = 100;
        QCOMPARE(wgs84.transform(geocentric, x, y, &z), 0);
        QCOMPARE(qRound(x), 6378237);
        QCOMPARE(qRound(y), 0);
        QCOMPARE(qRound(z), 0);
    }

    // Transformations in a row reuse the operation they found; a source redefined since, a copy, or
    // new search paths (which drop every operation) still get the operation of the texts at hand.
    void operationFollowsTheDefinitions()
    {
        SearchPathsReset reset;
        const Proj4 wgs84(builtIn(4326));
        Proj4 utm(QStringLiteral("+proj=utm +zone=4 +datum=WGS84 +units=m +no_defs"));
        // On the central meridian.
        const auto longitudeOf = [&](const Proj4 &source) {
            // 500000 is the false easting, so the longitude that comes back is the central
            // meridian of the zone and tells which definition was used.
            double x = 500000;
            double y = 2000000;
            // A failed transformation gives NaN, and every comparison with NaN is false, so the
            // check on the result fails as well.
            return source.transform(wgs84, x, y) == 0 ? x : NAN;
        };
        // Zone 4 has its meridian at 6 * 4 - 183 = -159, hence the plus sign. The same check runs
        // twice because the second call is the one that can reuse an operation.
        QVERIFY(std::abs(longitudeOf(utm) + 159) < 1e-9);
        QVERIFY(std::abs(longitudeOf(utm) + 159) < 1e-9);
        // The object is the same but its text is new. An operation tied to the object alone would
        // still answer -159 here instead of 15.
        utm.setDefinition(QStringLiteral("+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs"));
        QVERIFY(std::abs(longitudeOf(utm) - 15) < 1e-9);
        const Proj4 copy(utm);
        QVERIFY(std::abs(longitudeOf(copy) - 15) < 1e-9);
        Proj4::setSearchPaths({});
        QVERIFY(std::abs(longitudeOf(utm) - 15) < 1e-9);
        // Now the opposite direction between the same two projections: an operation kept for UTM
        // to WGS 84 must not be taken for WGS 84 to UTM.
        double x = 15;
        double y = 18;
        QCOMPARE(wgs84.transform(utm, x, y), 0);
        QVERIFY(std::abs(x - 500000) < 1e-6);
    }

    // A position PROJ cannot project comes back with its error number and text.
    void failedTransformation()
    {
        // Latitude 95 lies beyond the pole. The status has to come from PROJ, which the check
        // against -1000 tells apart from the codes -1001 and -1002 for a missing projection.
        double x = 10;
        double y = 95;
        const int status = Proj4(builtIn(4326)).transform(Proj4(builtIn(3857)), x, y);
        QVERIFY(status != 0);
        QVERIFY(status > -1000);
        const QString text = Proj4::errorString(status);
        QVERIFY(!text.isEmpty());
        // This prefix belongs to the texts for -1001 and -1002, so its absence shows that the text
        // describes the PROJ error.
        QVERIFY(!text.startsWith(QLatin1String("Spatial reference error")));
    }

    // A Qt resource folder as the only search path: its init file is read through the Qt file access,
    // and PROJ still finds its own database.
    void initFileFromResourceFolder()
    {
        const SearchPathsReset reset;
        LogCapture log;
        Proj4::setSearchPaths({ QStringLiteral(":/projdata") });
        QCOMPARE(Proj4::searchPaths(), QStringList { QStringLiteral(":/projdata") });

        // In an init definition the part before the colon names the file and the part after it the
        // entry inside that file.
        const Proj4 fromInit(QStringLiteral("+init=testinit:900913"));
        QVERIFY(fromInit.isValid());
        QVERIFY(log.contains(QStringLiteral("filename: \":/projdata/testinit\"")));
        // The log must show the close as well as the open, so the file handle does not stay open
        // after the entry is read.
        QVERIFY(log.contains(QStringLiteral("Proj4::pj_qio_fclose")));

        double x = 10;
        double y = 50;
        QCOMPARE(Proj4(builtIn(4326)).transform(fromInit, x, y), 0);
        // These are the numbers of the "WGS 84 to web mercator" row above, so the entry read from
        // the resource acts like the built-in 3857.
        QCOMPARE(QString::number(x, 'f', 6), QStringLiteral("1113194.907933"));
        QCOMPARE(QString::number(y, 'f', 6), QStringLiteral("6446275.841017"));
        QVERIFY2(!log.contains(QStringLiteral("Cannot find proj.db")), qPrintable(log.lines().join('\n')));
    }

    // PROJ's database (random reads) and its settings file come through the Qt file access too. PROJ
    // opens them once per process: the check runs in a process of its own.
    void projDatabaseThroughQtFiles()
    {
        // The variable tells the two roles apart. Without it the test starts its own executable
        // with only this function and judges the outcome; with it the child goes on to the real
        // checks and starts no further process.
        if (qEnvironmentVariableIsEmpty("PALLORA_FRESH_PROCESS")) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PALLORA_FRESH_PROCESS"), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.start(
                QCoreApplication::applicationFilePath(), { QStringLiteral("projDatabaseThroughQtFiles") });
            QVERIFY(child.waitForFinished(60000));
            // The exit code of a Qt Test program is its number of failures, so 0 means the child
            // passed. Otherwise its output becomes the failure message here.
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                child.readAllStandardOutput().constData());
            return;
        }
        const SearchPathsReset reset;
        LogCapture log;
        // The paths and the log capture must be in place before the first projection is made,
        // because PROJ opens its database only once.
        Proj4::setSearchPaths({ QStringLiteral(":/projdata") });
        double x = 400000;
        double y = 100000;
        const Proj4 british(QStringLiteral("+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 "
                                           "+y_0=-100000 +ellps=airy +towgs84=446.448,-125.157,542.06,0.15,"
                                           "0.247,0.842,-20.489 +units=m +no_defs"));
        QCOMPARE(british.transform(Proj4(builtIn(4326)), x, y), 0);
        QVERIFY2(log.contains(QStringLiteral("proj.db\" access:")), qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(QStringLiteral("proj.ini\" access:")));
        // The easting equals x_0, so the longitude is near lon_0 = -2. The northing is 100000 +
        // 100000 = 200000 metres above latitude 49, about 1.8 degrees, which gives 50.8. The datum
        // shift stays well inside the tolerance of 0.01.
        QVERIFY(std::abs(x + 2.0) < 0.01);
        QVERIFY(std::abs(y - 50.8) < 0.01);
    }

    void searchPaths()
    {
        const SearchPathsReset reset;
        QTemporaryDir folder;
        // An empty file is enough, since the finder is asked only for a path and nothing reads the
        // content.
        QFile file(folder.filePath(QStringLiteral("present")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Proj4::setSearchPaths({ QStringLiteral(":/projdata"), folder.path() });
        // The folders are tried one after the other: "present" is missing from the resource folder
        // and found in the second one. A name found in neither gives an empty text.
        QCOMPARE(Proj4::fileFinder(QStringLiteral("present")), folder.filePath(QStringLiteral("present")));
        QCOMPARE(Proj4::fileFinder(QStringLiteral("testinit")), QStringLiteral(":/projdata/testinit"));
        QCOMPARE(Proj4::fileFinder(QStringLiteral("absent")), QString());

        Proj4::setSearchPaths({});
        QVERIFY(Proj4::searchPaths().isEmpty());
        // PROJ remembers init entries it has read for the process: this one it never found.
        QVERIFY(!Proj4(QStringLiteral("+init=testinit:4326")).isValid());
        // A definition that names no init file needs no search path, so it still works after the
        // paths are cleared.
        QVERIFY(Proj4(builtIn(3857)).isValid());
    }

    void fileFinderServesPROJ()
    {
        QTemporaryDir folder;
        // The copy lies in a folder that is no search path, which leaves the finder as the only
        // way to it.
        QVERIFY(
            QFile::copy(QStringLiteral(":/projdata/testinit"), folder.filePath(QStringLiteral("testinit"))));
        findInFolder = folder.path();
        LogCapture log;
        Proj4::setFileFinder(&finder);
        const Proj4 found(QStringLiteral("+init=finderinit:4326"));
        // The finder is removed before the checks, so a failing check cannot leave it installed
        // for later tests.
        Proj4::setFileFinder(nullptr);
        QVERIFY(found.isValid());
        QVERIFY(found.isGeographic());
        QVERIFY(log.contains(QStringLiteral("Found: \"") + folder.filePath(QStringLiteral("testinit"))));
        // This uses another entry than above because PROJ remembers 4326 under this name. An entry
        // not read before must fail once the finder is gone.
        QVERIFY(!Proj4(QStringLiteral("+init=finderinit:900913")).isValid());
    }

    void environment()
    {
        qputenv("PALLORA_PROJ_TEST", "value");
        QCOMPARE(QByteArray(Proj4GetEnv("PALLORA_PROJ_TEST")), QByteArray("value"));
        qunsetenv("PALLORA_PROJ_TEST");
        // Capturing starts only now, so the empty log speaks for the unset variable alone: asking
        // for it returns null and must not log anything.
        LogCapture log;
        QCOMPARE(Proj4GetEnv("PALLORA_PROJ_TEST"), nullptr);
        QVERIFY(log.lines().isEmpty());
    }

    // The rows sit on the edges of the UTM ranges. Zones run from 32601 to 32660 in the north and
    // end at 32760 in the south, so 32600 is no zone and 32661 and 32761 are the polar systems
    // instead of a zone 61.
    void projectionsBySrid_data()
    {
        QTest::addColumn<int>("srid");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("definitionPart");
        QTest::newRow("WGS 84") << 4326 << true << "+proj=longlat";
        QTest::newRow("web mercator") << 3857 << true << "+proj=merc";
        QTest::newRow("UTM 33 north") << 32633 << true << "+proj=utm +zone=33 +datum";
        QTest::newRow("UTM 33 south") << 32733 << true << "+proj=utm +zone=33 +south";
        QTest::newRow("UTM 60 south") << 32760 << true << "+zone=60 +south";
        QTest::newRow("UTM 1 north") << 32601 << true << "+zone=1 +datum";
        QTest::newRow("no zone 0") << 32600 << false << QString();
        QTest::newRow("north polar, not a zone") << 32661 << true << "+proj=stere +lat_0=90";
        QTest::newRow("south polar") << 32761 << true << "+proj=stere +lat_0=-90";
        QTest::newRow("unknown") << 999999 << false << QString();
        QTest::newRow("no SRID") << -1 << false << QString();
        QTest::newRow("zero") << 0 << false << QString();
    }

    void projectionsBySrid()
    {
        QFETCH(int, srid);
        QFETCH(bool, valid);
        QFETCH(QString, definitionPart);

        LogCapture log;
        const ST_Projection &projection = ST_ProjectionCache::get(srid);
        QCOMPARE(projection.isValid(), valid);
        if (valid) {
            QCOMPARE(projection.srid(), srid);
            QVERIFY2(projection.definition().contains(definitionPart), qPrintable(projection.definition()));
            QCOMPARE(projection.toString(), projection.definition());
            // Comparing addresses shows that the second request returns the cached object and not
            // an equal one built again.
            QCOMPARE(&ST_ProjectionCache::get(srid), &projection);
            return;
        }
        // Unknown SRIDs share one null projection, so callers always get a usable reference. Its
        // SRID is -1 and not the number asked for.
        QCOMPARE(&projection, &ST_ProjectionCache::nullSpatialReference());
        QCOMPARE(projection.srid(), -1);
        // Nothing is remembered: each request tries again and warns again.
        ST_ProjectionCache::get(srid);
        QCOMPARE(
            log.matching(QStringLiteral("static const ST_Projection& ST_ProjectionCache::get(int) Invalid: ")
                   + QString::number(srid))
                .size(),
            2);
    }

    void cacheSharesByText()
    {
        // Earlier tests may have cached 3857 already, and then no "Adding" line would be logged.
        ST_ProjectionCache::clear();
        LogCapture log;
        const ST_Projection &bySrid = ST_ProjectionCache::get(3857);
        QVERIFY(log.contains(QStringLiteral("Adding: 3857")));
        // Asking with the text of a cached projection finds the object stored for the SRID, so
        // both ways share one entry.
        QCOMPARE(&ST_ProjectionCache::get(bySrid.definition()), &bySrid);
        QCOMPARE(&ST_ProjectionCache::get(4326), &ST_Projection::wgs84());

        // A text is taken as a definition, and the projection it gives has no SRID.
        const ST_Projection &byText = ST_ProjectionCache::get(builtIn(32661));
        QVERIFY(byText.isValid());
        QCOMPARE(byText.srid(), -1);
        QCOMPARE(&ST_ProjectionCache::get(builtIn(32661)), &byText);

        // The old lines are dropped first, otherwise the "Adding" line from the start of the test
        // would satisfy the check below.
        log.clear();
        ST_ProjectionCache::clear();
        ST_ProjectionCache::get(3857);
        QVERIFY(log.contains(QStringLiteral("Adding: 3857")));
    }

    void northPolarCorner()
    {
        const QPointF corner = ST_ProjectionCache::get(32661).transform(QGeoCoordinate(90, 0));
        QCOMPARE(corner, QPointF(2000000, 2000000));
    }

    void coordinates()
    {
        const ST_Projection &mercator = ST_ProjectionCache::get(3857);
        // Projected values go in as x, y, while QGeoCoordinate takes latitude first: x becomes the
        // longitude 10 and y the latitude 50. Without a height the result is a 2D coordinate.
        const QGeoCoordinate back = mercator.toCoordinate(1113194.907933, 6446275.841017);
        QCOMPARE(back.type(), QGeoCoordinate::Coordinate2D);
        QVERIFY(std::abs(back.longitude() - 10) < 1e-9);
        QVERIFY(std::abs(back.latitude() - 50) < 1e-9);

        const QGeoCoordinate withHeight = ST_Projection::wgs84().toCoordinate(10, 50, 120);
        QCOMPARE(withHeight, QGeoCoordinate(50, 10, 120));

        // Without a projection the values come back as they were.
        const QGeoCoordinate unchanged = ST_ProjectionCache::nullSpatialReference().toCoordinate(3, 4);
        QCOMPARE(unchanged, QGeoCoordinate(4, 3));

        LogCapture log;
        // A latitude of 95 cannot be projected. The returned point is ignored; what counts is that
        // the failure is logged with this function's signature.
        mercator.transform(QGeoCoordinate(95, 10));
        QVERIFY(
            log.contains(QStringLiteral("QPointF ST_Projection::transform(const QGeoCoordinate&) const")));
    }

    void lookupsComeFirst()
    {
        // Answers for a known SRID with a different definition and for one unknown otherwise. This
        // shows both that the lookup overrides the built-in 3857 and that it can add new SRIDs.
        const auto lookup = [](int srid) {
            return srid == 3857 || srid == 900001 ? QStringLiteral("+proj=longlat +datum=WGS84") : QString();
        };
        const ST_Projection::LookupSridDefFunction previous = ST_Projection::setLookupSridDef(lookup);
        QCOMPARE(ST_Projection::lookupDef(900001), QStringLiteral("+proj=longlat +datum=WGS84"));
        QCOMPARE(ST_Projection::lookupDef(3857), QStringLiteral("+proj=longlat +datum=WGS84"));
        // The lookup returns an empty text for 32633, so the search goes on to the UTM definition.
        // The 21 characters compared end right after "+e".
        QCOMPARE(ST_Projection::lookupDef(32633).left(21), QStringLiteral("+proj=utm +zone=33 +e"));
        QVERIFY(ST_Projection(900001).isGeographic());
        QCOMPARE(ST_Projection(900001).srid(), 900001);
        // Setting a lookup returns the one it replaces, so this restores the previous state and
        // checks the return value at once. The cast turns the lambda into a function pointer that
        // can be compared.
        QVERIFY(ST_Projection::setLookupSridDef(previous)
            == static_cast<ST_Projection::LookupSridDefFunction>(lookup));

        // Without the ST singleton's lookup no text has an SRID.
        QCOMPARE(ST_Projection::lookupSrid(QStringLiteral("anything")), -1);
        QCOMPARE(ST_Projection::lookupSrid(QString()), -1);
    }

    void projectionsAreValues()
    {
        // A projection has to survive the trip through QVariant, copying and assignment with both
        // SRID and definition, as values passed between objects do.
        const ST_Projection projection(32633);
        const QVariant variant = QVariant::fromValue(projection);
        QCOMPARE(variant.typeName(), "ST_Projection");
        const ST_Projection copy = variant.value<ST_Projection>();
        QCOMPARE(copy.srid(), 32633);
        QCOMPARE(copy.definition(), projection.definition());
        ST_Projection assigned;
        assigned = copy;
        QCOMPARE(assigned.srid(), 32633);
        QVERIFY(assigned.isValid());
        QString shown;
        QDebug(&shown) << projection;
        // QDebug puts a space after each value, hence the trim. The definition is printed in
        // quotes like a string.
        QCOMPARE(shown.trimmed(), QLatin1Char('"') + projection.definition() + QLatin1Char('"'));
    }
};

// A core application without a GUI is enough here, so the tests need no display. The child process
// test takes the path of the executable from it.
QTEST_GUILESS_MAIN(TestProj4)
#include "tst_proj4.moc"
