/*
 * Checks the one ST_Singleton object that QML scripts reach as ST: its point and geometry parsing,
 * its spatial reference lookups in an SQL table, its projections and its PROJ data paths. Each
 * test makes a fresh QML engine, creates the kHolder object in it, and then works through the
 * holder's script functions or through the C++ pointer taken from its st property. The singleton
 * outlives the engines, so its database, data paths and cached projections would leak from one
 * test into the next; init() resets them first. Database tests write a SQLite file with the
 * sqlite3 program, open it through SqlDatabase and compare lookups with the rows written.
 */
#include "LogCapture.h"
#include "Proj4.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "ST_Singleton.h"
#include "SqlDatabase.h"
#include "SqlTestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// What `projinfo EPSG:27700 -o PROJ -q` prints on Debian 12, for machines without the program.
const QString kBritishGridFallback
    = QStringLiteral("+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy "
                     "+units=m +no_defs +type=crs");

// Both the table row for 27700 and the log text expected from its lookup come from here, so they
// agree whichever definition the installed projinfo prints. Trimming drops the line end, which
// would otherwise become part of the stored definition.
QString britishGrid()
{
    const QString program = SqlTest::peer(QStringLiteral("projinfo"));
    if (program.isEmpty())
        return kBritishGridFallback;
    return SqlTest::runPeer(program,
        { QStringLiteral("EPSG:27700"), QStringLiteral("-o"), QStringLiteral("PROJ"), QStringLiteral("-q") })
        .trimmed();
}

// Doubles each single quote so the text can stand as an SQL literal: Lambert's becomes
// 'Lambert''s'. The text is copied first because replace() changes the string it is called on.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

// A spatial_ref_sys table made by the sqlite3 program: several rows, one whose text holds a quote.
QString makeSrsDatabase(const QTemporaryDir &folder, bool withDefinitions = true)
{
    // The file lives only as long as the folder object, so callers declare the folder before the
    // database and the database is destroyed first.
    const QString path = folder.filePath(QStringLiteral("srs.db"));
    const QString columns = withDefinitions ? QStringLiteral("srid INTEGER, srtext TEXT, proj4text TEXT")
                                            : QStringLiteral("srid INTEGER, srtext TEXT");
    // Without the definition column the third argument is dropped, so the same four calls below
    // serve both table layouts. Passing both texts to one arg() call fills them in a single pass,
    // so a percent sign and digit inside the first text is not taken for the second's place.
    const auto row = [&](int srid, const QString &srtext, const QString &definition) {
        return withDefinitions
            ? QStringLiteral("INSERT INTO spatial_ref_sys VALUES (%1, %2, %3);")
                  .arg(srid)
                  .arg(quoted(srtext), quoted(definition))
            : QStringLiteral("INSERT INTO spatial_ref_sys VALUES (%1, %2);").arg(srid).arg(quoted(srtext));
    };
    // Two rows contradict the usual meaning of their srid on purpose: 4326 is given a Mercator
    // definition and 32633 a longitude/latitude one. A test can then tell from isGeographic()
    // whether a projection came from this table.
    const QString sql = QStringLiteral("CREATE TABLE spatial_ref_sys(%1);").arg(columns)
        + row(27700, QStringLiteral("PROJCS[\"OSGB 1936 / British National Grid\"]"), britishGrid())
        + row(4326, QStringLiteral("GEOGCS[\"WGS 84\"]"), QStringLiteral("+proj=merc +datum=WGS84"))
        + row(32633, QStringLiteral("PROJCS[\"redefined\"]"), QStringLiteral("+proj=longlat +datum=WGS84"))
        + row(900913, QStringLiteral("PROJCS[\"Lambert's conformal\"]"),
            QStringLiteral("+proj=lcc +lat_1=30 +lat_2=60 +datum=WGS84"));
    SqlTest::sqlite3(path, sql);
    return path;
}

// The QML engine makes these two calls around setting properties when it builds an object; here
// they are made by hand, in the same order, with the name set between them. The caller owns the
// result and must keep it alive while the singleton is to use it.
std::unique_ptr<SqlDatabase> database(const QString &path)
{
    auto db = std::make_unique<SqlDatabase>();
    db->classBegin();
    db->setDatabaseName(path);
    db->componentComplete();
    return db;
}

// Script side of the tests. An undefined result is turned into the word "undefined", since an
// undefined value would reach C++ as an empty string and look like an empty answer. A reference is
// flattened to srid, bar and text, so one string comparison covers both fields.
const QByteArray kHolder = R"qml(
QtObject {
    property QtObject st: ST
    function pointSrid(x, y) { return ST.point(x, y).srid }
    function parsed(text) { const p = ST.point(text); return [p.x, p.y, p.srid] }
    function geometryType(data) { const g = ST.geometry(data); return g === undefined ? "undefined" : g.geometryType }
    function reference(srid) { const r = ST.spatialReference(srid); return r === undefined ? "undefined" : r.srid + "|" + r.srtext }
    function projectionSrid(srid) { return ST.projection(srid).srid }
    function setDatabase(db) { ST.spatialReferenceDatabase = db }
})qml";

} // namespace

// A failed QCOMPARE or QVERIFY returns from the slot at once, so nothing after it runs. Shared
// state is therefore put right at the start of the next test, not left to the end of the previous
// one.
class TestSTSingleton : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each row of a data-driven one.
    void init()
    {
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        QVERIFY(st);
        st->setSrsDatabase(nullptr);
        st->setProjectionDataPaths({});
        // Needed besides dropping the database: projections already cached stay as they are when
        // the database changes, as newDatabaseKeepsCachedProjections() shows.
        st->clearProjectionCache();
    }

    void oneInstanceForEveryEngine()
    {
        auto first = SqlTest::newEngine();
        auto second = SqlTest::newEngine();
        auto a = SqlTest::create(*first, kHolder);
        auto b = SqlTest::create(*second, kHolder);
        // QPointer turns null when its object is deleted, so the later QVERIFY(shared) sees a
        // deletion instead of reading a dangling pointer.
        QPointer<QObject> shared = a->property("st").value<QObject *>();
        QVERIFY(shared);
        QCOMPARE(b->property("st").value<QObject *>(), shared.data());
        // C++ ownership keeps the QML garbage collector of one engine from deleting an object that
        // other engines still use.
        QCOMPARE(QQmlEngine::objectOwnership(shared), QQmlEngine::CppOwnership);

        // The engine that got it first goes; the others keep a living singleton.
        a.reset();
        // The holder has to go before the engine that made it. From here on only the second
        // engine's holder uses the singleton.
        first.reset();
        QVERIFY(shared);
        QCOMPARE(SqlTest::call(b.get(), "pointSrid", { 1.5, 2.5 }).toInt(), -1);
        // An engine made after the first one's end must get the same object too, not a new one.
        auto third = SqlTest::newEngine();
        auto c = SqlTest::create(*third, kHolder);
        QCOMPARE(c->property("st").value<QObject *>(), shared.data());
        QCOMPARE(SqlTest::call(c.get(), "geometryType", { "0101000000000000000000F03F0000000000000040" })
                     .toString(),
            QStringLiteral("ST_Point"));
    }

    void points()
    {
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        // A point made from bare x and y has srid -1, meaning none was given.
        QCOMPARE(SqlTest::call(holder.get(), "pointSrid", { 1.5, 2.5 }).toInt(), -1);
        const ST_Point point = st->point(1.5, 2.5, 3857);
        QCOMPARE(point.srid(), 3857);
        // Ordinates that were not given are NaN rather than 0. NaN is not equal to itself, so the
        // check needs std::isnan.
        QVERIFY(std::isnan(point.z()) && std::isnan(point.m()));
        // A QGeoCoordinate is latitude and longitude, so its point gets srid 4326 without being
        // told.
        QCOMPARE(st->point(QGeoCoordinate(10, 20)).srid(), 4326);

        LogCapture log;
        // Text that cannot be read still gives script a point object, with NaN ordinates and srid
        // -1, and the reason goes to the log.
        const QVariantList parsed = SqlTest::call(holder.get(), "parsed", { "nonsense" }).toList();
        QCOMPARE(parsed.size(), 3);
        QVERIFY(std::isnan(parsed.at(0).toDouble()) && std::isnan(parsed.at(1).toDouble()));
        QCOMPARE(parsed.at(2).toInt(), -1);
        QVERIFY(log.contains(QStringLiteral("Failed to parse point: nonsense")));
        const QVariantList good = SqlTest::call(holder.get(), "parsed", { "POINT(3 4)" }).toList();
        QCOMPARE(good.at(0).toDouble(), 3.0);
    }

    void geometries()
    {
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        LogCapture log;
        // Unlike ST.point(), a failed ST.geometry() gives script undefined, so script must test
        // for it before reading a property.
        QCOMPARE(
            SqlTest::call(holder.get(), "geometryType", { "0101" }).toString(), QStringLiteral("undefined"));
        QVERIFY(log.contains(QStringLiteral("Failed to create geometry")));
        QCOMPARE(SqlTest::call(holder.get(), "geometryType",
                     { "4750000100000000010200000001000000000000000000F03F0000000000000040" })
                     .toString(),
            QStringLiteral("ST_LineString"));
        // ST_Null is a geometry object with a type of its own, not the undefined that stands for a
        // failure.
        QCOMPARE(SqlTest::call(holder.get(), "geometryType", { "4750001100000000" }).toString(),
            QStringLiteral("ST_Null"));
    }

    void withoutDatabase()
    {
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        LogCapture log;
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 4326 }).toString(), QStringLiteral("undefined"));
        // Projections do not depend on the database: srids covered by the built-in rules still
        // work, while spatialReference() above has no other source and gives undefined.
        QCOMPARE(SqlTest::call(holder.get(), "projectionSrid", { 4326 }).toInt(), 4326);
        QVERIFY(st->projection(4326).isGeographic());
        // An srid that no rule covers yields an invalid projection whose srid is -1, not the
        // number asked for.
        QCOMPARE(SqlTest::call(holder.get(), "projectionSrid", { 999999 }).toInt(), -1);
        QVERIFY(!st->projection(999999).isValid());
        QCOMPARE(ST_Singleton::lookupSrid(QStringLiteral("GEOGCS[\"WGS 84\"]")), -1);
        QVERIFY(ST_Singleton::lookupDef(27700).isEmpty());
        // With no database set nothing is searched, so the misses above stay out of the log. A
        // search that runs and finds nothing does log this message.
        QVERIFY(!log.contains(QStringLiteral("No match for:")));
    }

    void spatialReferencesFromTheDatabase()
    {
        QTemporaryDir folder;
        auto db = database(makeSrsDatabase(folder));
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        QSignalSpy changed(st, &ST_Singleton::srsDatabaseChanged);
        st->setSrsDatabase(db.get());
        // Setting the same database again must not emit the signal a second time.
        st->setSrsDatabase(db.get());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(st->srsDatabase(), db.get());

        LogCapture log;
        // The log check below relies on init() having emptied the cache: a projection already
        // cached for 27700 would be returned without asking the table. The expected text stops
        // before the closing quote, as only the start of the message is matched.
        QCOMPARE(SqlTest::call(holder.get(), "projectionSrid", { 27700 }).toInt(), 27700);
        QVERIFY(log.contains(
            QStringLiteral("static QString ST_Singleton::lookupDef(int) 27700 = \"") + britishGrid()));
        QVERIFY(db->isOpen());
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 27700 }).toString(),
            QStringLiteral("27700|PROJCS[\"OSGB 1936 / British National Grid\"]"));
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 1234 }).toString(), QStringLiteral("undefined"));
        QVERIFY(log.contains(
            QStringLiteral("static QVariantMap ST_Singleton::srsLookup(int) No match for: 1234")));

        // British grid to WGS 84, through the database's definition.
        const QGeoCoordinate london = ST_Point(530000, 180000, NaN(), NaN(), 27700).coordinate();
        QVERIFY2(std::abs(london.latitude() - 51.5) < 0.01 && std::abs(london.longitude() + 0.13) < 0.01,
            qPrintable(london.toString()));

        // The database wins over the built-in rules, but never for WGS 84.
        QVERIFY(ST_ProjectionCache::get(32633).isGeographic());
        // Comparing addresses shows that 4326 is the shared WGS 84 object itself. The table's
        // Mercator row would have made it non-geographic.
        QCOMPARE(&ST_ProjectionCache::get(4326), &ST_Projection::wgs84());
        QVERIFY(ST_ProjectionCache::get(4326).isGeographic());
    }

    void textLookupsBindTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("srid");
        QTest::newRow("a row's text") << "PROJCS[\"OSGB 1936 / British National Grid\"]" << 27700;
        QTest::newRow("a text with a quote") << "PROJCS[\"Lambert's conformal\"]" << 900913;
        // Pasted into the statement, this text would make the condition true for each row. Bound
        // as a value it is compared with srtext as it stands and matches none.
        QTest::newRow("an injection") << "x' OR '1'='1" << -1;
        QTest::newRow("a statement") << "'; DROP TABLE spatial_ref_sys; --" << -1;
        QTest::newRow("nothing") << "" << -1;
    }

    void textLookupsBindTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, srid);
        QTemporaryDir folder;
        const QString path = makeSrsDatabase(folder);
        auto db = database(path);
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>())->setSrsDatabase(db.get());

        QCOMPARE(ST_Projection::lookupSrid(text), srid);
        QCOMPARE(ST_Singleton::lookupSrid(text), text.isEmpty() ? -1 : srid);
        // A text that finds no srid must find no definition either.
        QCOMPARE(ST_Singleton::lookupDef(text).isEmpty(), srid < 0);
        // Counts with the sqlite3 program, apart from the connection under test: all four rows
        // must still be there after the lookups, the DROP TABLE text included.
        QCOMPARE(SqlTest::sqlite3(path, QStringLiteral("SELECT count(*) FROM spatial_ref_sys")),
            QStringLiteral("4"));
    }

    void tableWithoutDefinitions()
    {
        QTemporaryDir folder;
        auto db = database(makeSrsDatabase(folder, false));
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        st->setSrsDatabase(db.get());
        LogCapture log;
        // The reference is built from srid and srtext, so it still works in a table that has no
        // proj4text column.
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 27700 }).toString(),
            QStringLiteral("27700|PROJCS[\"OSGB 1936 / British National Grid\"]"));
        QVERIFY(ST_Singleton::lookupDef(27700).isEmpty());
        QVERIFY(
            log.contains(QStringLiteral("static QString ST_Singleton::lookupDef(int) No match for: 27700")));
        // The srtext is in the table, yet the lookup gives -1: finding an srid by text does not
        // work here without the definition column.
        QCOMPARE(
            ST_Singleton::lookupSrid(QStringLiteral("PROJCS[\"OSGB 1936 / British National Grid\"]")), -1);
        // The built-in rules do not cover 27700, so without a definition in the table there is
        // nothing to build the projection from.
        QVERIFY(!st->projection(27700).isValid());
    }

    void unusableDatabase()
    {
        QTemporaryDir folder;
        // SQLite creates a missing file but not missing folders, so opening this path fails.
        const QString path = folder.filePath(QStringLiteral("missing/folder/srs.db"));
        auto db = database(path);
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>())->setSrsDatabase(db.get());
        LogCapture log;
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 27700 }).toString(), QStringLiteral("undefined"));
        QVERIFY(
            log.contains(QStringLiteral("static QVariantMap ST_Singleton::srsLookup(int) Error opening: \"")
                + path + QLatin1Char('"')));
        QCOMPARE(ST_Singleton::lookupSrid(QStringLiteral("anything")), -1);
        QVERIFY(log.contains(QStringLiteral("srsLookup(const QString&) Error opening:")));
        // A database that fails to open does not block the built-in rules: 3857 still gets its
        // projection.
        QCOMPARE(SqlTest::call(holder.get(), "projectionSrid", { 3857 }).toInt(), 3857);

        // A database without the table: no match, no crash.
        auto empty = database(folder.filePath(QStringLiteral("empty.db")));
        // Here SQLite can create the file, so opening succeeds and the query is what fails. The
        // log therefore says "No match" where the path above gave "Error opening".
        qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>())->setSrsDatabase(empty.get());
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 27700 }).toString(), QStringLiteral("undefined"));
        QVERIFY(log.contains(QStringLiteral("No match for: 27700")));
    }

    // A database that goes while it is set is never used again.
    void databaseGoesAway()
    {
        QTemporaryDir folder;
        auto db = database(makeSrsDatabase(folder));
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        st->setSrsDatabase(db.get());
        // Shows that the database is in use first; without this the -1 after its deletion would
        // prove nothing.
        QCOMPARE(ST_Singleton::lookupSrid(QStringLiteral("GEOGCS[\"WGS 84\"]")), 4326);
        db.reset();
        // The singleton does not own the database, but it notices the deletion: the getter turns
        // null and lookups behave as if none had been set.
        QCOMPARE(st->srsDatabase(), nullptr);
        QCOMPARE(ST_Singleton::lookupSrid(QStringLiteral("GEOGCS[\"WGS 84\"]")), -1);
        QCOMPARE(SqlTest::call(holder.get(), "reference", { 27700 }).toString(), QStringLiteral("undefined"));
    }

    // A database that script made and owns stays while it is set, though script lets go of it.
    void scriptOwnedDatabaseStays()
    {
        QTemporaryDir folder;
        const QString path = makeSrsDatabase(folder);
        auto engine = SqlTest::newEngine();
        // createObject(null, ...) gives the database no parent, and the function keeps no
        // reference of its own, so the only thing holding it after the call is the ST property.
        auto holder = SqlTest::create(*engine,
            "QtObject {\n"
            "    property Component maker: Component { SqlDatabase { } }\n"
            "    function use(path) { ST.spatialReferenceDatabase = maker.createObject(null, { databaseName: "
            "path }) }\n"
            "}");
        QVERIFY(holder);
        QMetaObject::invokeMethod(holder.get(), "use", Q_ARG(QVariant, path));
        // The holder made here is destroyed at the end of the statement. The pointer stays good
        // because the singleton belongs to C++, not to the holder.
        auto st = qobject_cast<ST_Singleton *>(
            SqlTest::create(*engine, kHolder)->property("st").value<QObject *>());
        QPointer<SqlDatabase> db = st->srsDatabase();
        QVERIFY(db);
        // Setting the property leaves ownership with script, so the collector is still free to
        // delete the database once nothing refers to it.
        QCOMPARE(QQmlEngine::objectOwnership(db), QQmlEngine::JavaScriptOwnership);
        engine->collectGarbage();
        // The collector deletes QObjects through deleteLater(), and no event loop runs here.
        // Without this line a doomed database would still look alive in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(db);
        QCOMPARE(ST_Singleton::lookupSrid(QStringLiteral("GEOGCS[\"WGS 84\"]")), 4326);
        // Lets go of the database before the engine that owns it ends with the test.
        st->setSrsDatabase(nullptr);
    }

    void newDatabaseKeepsCachedProjections()
    {
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        // Puts the built-in UTM projection for 32633 into the cache while no database is set.
        QVERIFY(!st->projection(32633).isGeographic());
        QTemporaryDir folder;
        auto db = database(makeSrsDatabase(folder));
        st->setSrsDatabase(db.get());
        // The table now calls 32633 longlat, but the cached projection keeps being served until
        // the cache is cleared. Code that switches databases and wants the new definitions has to
        // clear it.
        QVERIFY(!st->projection(32633).isGeographic());
        st->clearProjectionCache();
        QVERIFY(st->projection(32633).isGeographic());
    }

    void projectionDataPaths()
    {
        auto engine = SqlTest::newEngine();
        auto holder = SqlTest::create(*engine, kHolder);
        auto st = qobject_cast<ST_Singleton *>(holder->property("st").value<QObject *>());
        QSignalSpy changed(st, &ST_Singleton::projectionDataPathsChanged);
        QTemporaryDir folder;
        QFile init(folder.filePath(QStringLiteral("pallorainit")));
        QVERIFY(init.open(QIODevice::WriteOnly));
        // A PROJ init file: the key in angle brackets opens a definition and the empty pair closes
        // it. "+init=pallorainit:1" below names the file and then the key.
        init.write("<1> +proj=merc +datum=WGS84 <>\n");
        init.close();

        // init() already left the paths empty, so this changes nothing and no signal is sent. The
        // count then goes 1, 1, 2, one for each real change.
        st->setProjectionDataPaths({});
        QCOMPARE(changed.count(), 0);
        st->setProjectionDataPaths({ folder.path() });
        QCOMPARE(changed.count(), 1);
        st->setProjectionDataPaths({ folder.path() });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(st->projectionDataPaths(), QStringList { folder.path() });
        QCOMPARE(Proj4::searchPaths(), QStringList { folder.path() });

        LogCapture log;
        const ST_Projection &fromInit = ST_ProjectionCache::get(QStringLiteral("+init=pallorainit:1"));
        QVERIFY(fromInit.isValid());
        double x = 10;
        double y = 0;
        // transform() returns 0 on success and changes x and y in place. On the WGS 84 Mercator, x
        // is the radius times the longitude in radians: 6378137 × 10 × π / 180 = 1113194.9,
        // rounded to 1113195.
        QCOMPARE(ST_Projection::wgs84().transform(fromInit, x, y), 0);
        QCOMPARE(qRound(x), 1113195);
        // The folder set above holds no proj.db, and using it must not make PROJ complain that its
        // database is gone.
        QVERIFY(!log.contains(QStringLiteral("Cannot find proj.db")));
        // Drops the folder from the search paths before the QTemporaryDir deletes it.
        st->setProjectionDataPaths({});
        QCOMPARE(changed.count(), 2);
    }

private:
    static double NaN() { return ST_Geometry::NaN; }
};

QTEST_MAIN(TestSTSingleton)
#include "tst_stsingleton.moc"
