/*
 * Tests of the Terrik.Corvala.Sql QML module as a built plugin. One group loads QML into engines
 * and checks which engine owns the shared singleton and which one ST_Geometry reports. Another
 * registers the spatial functions on a bare SQLite handle. The rest run ldd, nm and git on the
 * build and the source tree and search their text output, so those tools must be on the path.
 * Engines are torn down in a fixed order inside the tests, since object lifetime is what they
 * measure.
 */
#include "LogCapture.h"
#include "ST_Functions.h"
#include "ST_Geometry.h"
#include "SqlTestSupport.h"
#include "TestPaths.h"

#include <QDirIterator>
#include <QLibraryInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <sqlite3.h>

namespace {

// A failed start, a timeout of 30 seconds or a nonzero exit code gives a warning and whatever was
// printed so far, often nothing. Callers therefore check that the text is not empty before they
// trust a search in it.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The file that a library's dependency on libsqlite3.so.0 resolves to.
QString resolvedSqlite(const QString &library)
{
    // For "libsqlite3.so.0 => not found" the capture is "not", which names no existing file, so
    // canonicalFilePath gives an empty string. For a real path it follows symbolic links, so two
    // links to one file compare equal.
    const QRegularExpression line(QStringLiteral("libsqlite3\\.so\\.0 => (\\S+)"));
    const QRegularExpressionMatch match = line.match(run(QStringLiteral("ldd"), { library }));
    return match.hasMatch() ? QFileInfo(match.captured(1)).canonicalFilePath() : QString();
}

// The property lets C++ read the singleton's pointer with property("sql"); the function proves
// that the singleton can still be called.
const QByteArray kSingletons = R"qml(
QtObject {
    property QtObject sql: Sql
    function connectionCount() { return Sql.connections().length }
})qml";

} // namespace

class TestSqlPlugin : public QObject
{
    Q_OBJECT

private slots:
    // Both engines exist before the first object is made, yet engine() gives the first one until
    // the second loads QML. Loading moves the choice, not construction.
    void engineForSpatialValuesIsTheLastOne()
    {
        auto first = SqlTest::newEngine();
        auto second = SqlTest::newEngine();
        QVERIFY(SqlTest::create(*first, "QtObject {}"));
        QCOMPARE(ST_Geometry::engine(), first.get());
        QVERIFY(SqlTest::create(*second, "QtObject {}"));
        QCOMPARE(ST_Geometry::engine(), second.get());

        // Never an engine that is gone.
        second.reset();
        // The first engine is still alive here, but there is no falling back to it: the result is
        // null and a critical message is logged.
        LogCapture log;
        QCOMPARE(ST_Geometry::engine(), nullptr);
        QVERIFY(log.contains(QStringLiteral("Terrik.Corvala.Sql.ST|critical|static QQmlEngine* "
                                            "ST_Geometry::engine() Null STEngine")));
        auto third = SqlTest::newEngine();
        QVERIFY(SqlTest::create(*third, "QtObject {}"));
        QCOMPARE(ST_Geometry::engine(), third.get());
    }

    // The first engine to ask for the singleton becomes its parent, and later engines get the same
    // object. It dies with that parent, after which the next engine gets a new one.
    void sqlSingletonGoesWithItsEngine()
    {
        // Capturing starts before any engine loads, because the provider's message is written
        // while the singleton is being made.
        LogCapture log;
        auto first = SqlTest::newEngine();
        auto second = SqlTest::newEngine();
        auto a = SqlTest::create(*first, kSingletons);
        auto b = SqlTest::create(*second, kSingletons);
        QVERIFY(a && b);
        // A QPointer turns null when its object is destroyed, which is how the checks below see
        // the singleton's end without touching freed memory.
        QPointer<QObject> shared = a->property("sql").value<QObject *>();
        QVERIFY(shared);
        QCOMPARE(shared->parent(), first.get());
        QCOMPARE(b->property("sql").value<QObject *>(), shared.data());
        QVERIFY(log.contains(
            QStringLiteral("static QObject* SqlSingleton::provider(QQmlEngine*, QJSEngine*) QObject(0x0)")));

        // An engine that shares it does not take it away from its owner.
        b.reset();
        second.reset();
        QVERIFY(shared);
        QVERIFY(SqlTest::call(a.get(), "connectionCount").isValid());

        // QML objects go before their engine; then the engine deletes its child, the singleton.
        a.reset();
        first.reset();
        QVERIFY(!shared);
        auto third = SqlTest::newEngine();
        auto c = SqlTest::create(*third, kSingletons);
        QVERIFY(c);
        // Ownership is checked through the parent, not by comparing addresses, since a new object
        // may land where the old one was.
        QObject *fresh = c->property("sql").value<QObject *>();
        QVERIFY(fresh);
        QCOMPARE(fresh->parent(), third.get());
        QVERIFY(SqlTest::call(c.get(), "connectionCount").isValid());
    }

    void connectionsListsEveryConnection()
    {
        auto engine = SqlTest::newEngine();
        auto listing = SqlTest::create(*engine, "QtObject { function list() { return Sql.connections() } }");
        QVERIFY(listing);
        // Other connections may already exist, so the test counts relative to this number.
        const int before = SqlTest::call(listing.get(), "list").toList().size();
        {
            // The inner scope drops this copy before removeDatabase runs; Qt warns that a
            // connection is still in use when a copy is alive.
            QSqlDatabase other
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
            other.setPassword(QStringLiteral("hidden"));
            other.setHostName(QStringLiteral("host"));
        }
        const QVariantList list = SqlTest::call(listing.get(), "list").toList();
        QCOMPARE(list.size(), before + 1);
        // The test relies on the newest connection being last in the list.
        const QVariantMap elsewhere = list.last().toMap();
        QCOMPARE(elsewhere.value(QStringLiteral("connectionName")).toString(), QStringLiteral("elsewhere"));
        QCOMPARE(elsewhere.value(QStringLiteral("hostName")).toString(), QStringLiteral("host"));
        // No port was set, and -1 is what QSqlDatabase reports then.
        QCOMPARE(elsewhere.value(QStringLiteral("port")).toInt(), -1);
        // The exact count makes a newly exposed field fail here. A password was set above so that
        // its absence from the map means something.
        QCOMPARE(elsewhere.size(), 9);
        QVERIFY(!elsewhere.contains(QStringLiteral("password")));
        QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
        QCOMPARE(SqlTest::call(listing.get(), "list").toList().size(), before);
    }

    // The whole content is compared, so an added line or a changed order fails as well.
    void qmldirInTheResources()
    {
        auto engine = SqlTest::newEngine();
        QVERIFY(SqlTest::create(*engine, "QtObject {}"));
        QFile qmldir(QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Sql/qmldir"));
        QVERIFY(qmldir.open(QIODevice::ReadOnly));
        QCOMPARE(qmldir.readAll(),
            QByteArray("module Terrik.Corvala.Sql\nplugin CorvalaSqlPlugin\nclassname SqlPlugin\n"
                       "typeinfo plugins.qmltypes\n"));
    }

    // On any SQLite handle, not only the module's own: the code of the last registration.
    void spatialFunctionsRegisterOnAHandle()
    {
        // This handle comes straight from the C API, with no QSqlDatabase around it.
        sqlite3 *handle = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &handle), SQLITE_OK);
        ST_Functions functions;
        QCOMPARE(functions.registerFunctions(handle), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        QCOMPARE(sqlite3_prepare_v2(handle, "SELECT ST_AsText(ST_Point(1, 2))", -1, &statement, nullptr),
            SQLITE_OK);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        // QByteArray copies the text, which SQLite keeps valid only until the statement moves on
        // or is finalized.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))),
            QByteArray("POINT(1.000000 2.000000)"));
        // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still
        // open.
        sqlite3_finalize(statement);
        sqlite3_close(handle);
    }

    // One SQLite in the process: the plugin and Qt's driver resolve the same library.
    void oneSqliteLibrary()
    {
        const QString plugin
            = TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Sql/libCorvalaSqlPlugin.so");
        const QString driver
            = QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/sqldrivers/libqsqlite.so");
        const QString ours = resolvedSqlite(plugin);
        // Two failed lookups would both be empty and compare equal, so one must be known to have
        // worked.
        QVERIFY(!ours.isEmpty());
        QCOMPARE(resolvedSqlite(driver), ours);
    }

    // The framework's utilities come from its library, not a second copy.
    void noSecondCopyOfFrameworkUtilities()
    {
        const QString library = TestPaths::binDir() + QStringLiteral("/../lib/libCorvalaSql.so");
        const QString plugin
            = TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Sql/libCorvalaSqlPlugin.so");
        for (const QString &file : { library, plugin }) {
            // With -D nm lists the dynamic symbols and with -C it demangles them, so class names
            // can be searched for as written in C++.
            const QString defined = run(
                QStringLiteral("nm"), { QStringLiteral("-DC"), QStringLiteral("--defined-only"), file });
            // Empty output would pass both searches below without proving anything.
            QVERIFY2(!defined.isEmpty(), qPrintable(file));
            QVERIFY(!defined.contains(QLatin1String("PermissionUtility::")));
            QVERIFY(!defined.contains(QLatin1String("FileUtility::")));
        }
        // An undefined symbol is one that another library must supply, which shows that the
        // utility is used and not merely absent.
        const QString used = run(
            QStringLiteral("nm"), { QStringLiteral("-DC"), QStringLiteral("--undefined-only"), library });
        QVERIFY(used.contains(QLatin1String("PermissionUtility::requestPermission")));
    }

    void noSqliteSourcesInTheRepository()
    {
        const QStringList files = run(QStringLiteral("git"),
            { QStringLiteral("-C"), TestPaths::sourceDir(), QStringLiteral("ls-files") })
                                      .split(QLatin1Char('\n'));
        // If git fails, splitting the empty text still gives a list of one empty name, so a
        // minimum size tells that apart from a real listing.
        QVERIFY(files.size() > 10);
        for (const QString &file : files) {
            // Comparing the bare file name finds a copy in any folder.
            const QString name = QFileInfo(file).fileName();
            QVERIFY2(name != QLatin1String("sqlite3.c") && name != QLatin1String("sqlite3.h")
                    && name != QLatin1String("sqlite3ext.h"),
                qPrintable(file));
        }
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestSqlPlugin)
#include "tst_sqlplugin.moc"
