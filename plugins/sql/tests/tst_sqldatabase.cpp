/*
 * Exercises an SQL database type declared in QML, together with the script functions it registers
 * with SQLite. The database tests build their object from source text in a fresh engine, drive it
 * with SqlTest::call(), and judge the returned value, the properties, the captured log or what a
 * separate sqlite3 reads from the closed file. The script helpers run() and runAll() turn a failed
 * query into text that starts with error:, so errors can be compared like results. Warnings that
 * are expected must be announced with ignoreMessage() before the call that emits them.
 */
#include "AndroidTestHooks.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "SqlAggregateFunction.h"
#include "SqlScalarFunction.h"
#include "SqlTestSupport.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace PalloraAndroid;

namespace {

// A database declaring `twice`, with helpers that report a statement's first value or its error.
const QByteArray kDatabase = R"qml(
SqlDatabase {
    id: db
    property int calls: 0
    property alias twice: twiceFunction
    function run(sql) {
        const q = db.query(sql)
        if (q.error)
            return "error:" + q.error.databaseText
        return q.first() ? q.value(0) : "no row"
    }
    function runAll(sql) {
        const q = db.query(sql)
        return q.error ? "error:" + q.error.databaseText : "ok"
    }
    SqlScalarFunction {
        id: twiceFunction
        name: "twice"
        method: function (x) { ++db.calls; return x * 2 }
    }
}
)qml";

// Finds the place by the exact text of the id line, indentation included; if kDatabase is laid out
// differently, the source comes back without a name. The path goes in unescaped and so must hold
// no double quote or backslash.
QByteArray withDatabaseName(const QByteArray &body, const QString &path)
{
    QByteArray source = body;
    source.replace("    id: db\n", "    id: db\n    databaseName: \"" + path.toUtf8() + "\"\n");
    return source;
}

// Returns the first match at or after from, or -1. Passing the previous result plus 1 asks for
// messages in order; after a miss that is 0 and the search starts over, so the caller has to check
// the first index too.
int indexOfLine(const QStringList &lines, const QString &part, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines.at(i).contains(part))
            return i;
    }
    return -1;
}

} // namespace

class TestSqlDatabase : public QObject
{
    Q_OBJECT

private slots:
    // The hooks keep state that outlives a test, so they are cleared before each test and data row
    // and once more at the end.
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    void failedOpenWarnsInOrder()
    {
        QTemporaryDir dir;
        // SQLite creates a missing file but not a missing folder, so this open fails.
        const QString path = dir.filePath(QStringLiteral("missing/folder/app.db"));
        auto engine = SqlTest::newEngine();
        auto db = SqlTest::create(*engine, withDatabaseName(kDatabase, path));
        QVERIFY(db);
        QSignalSpy changed(db.get(), SIGNAL(databaseChanged()));
        QSignalSpy errorChanged(db.get(), SIGNAL(errorChanged()));

        // Starts after the object is created, so the captured lines begin with those of open().
        LogCapture log;
        QCOMPARE(SqlTest::call(db.get(), "open").toBool(), false);
        const QStringList lines = log.lines();
        const int opening = indexOfLine(lines, QStringLiteral("Error opening database: ") + path);
        const int handle = indexOfLine(lines, QStringLiteral("Null SQLite database handle"), opening + 1);
        const int functions = indexOfLine(
            lines, QStringLiteral("User defined functions not registered for: QSQLITE ") + path, handle + 1);
        QVERIFY2(opening >= 0 && handle > opening && functions > handle, qPrintable(lines.join('\n')));
        QVERIFY(lines.at(opening).contains(QStringLiteral("|warning|")));
        // A failed open still emits each of the two signals, and exactly once.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(errorChanged.count(), 1);
        QVERIFY(db->property("error").isValid());
        QCOMPARE(db->property("isOpen").toBool(), false);
    }

    // Names that SQLite cannot use as a database: each is an error, never a crash.
    void unusableDatabaseNames_data()
    {
        // The test replaces <dir>, since its temporary folder does not exist yet while the rows
        // are made.
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << QStringLiteral("<dir>");
        QTest::newRow("in a missing folder") << QStringLiteral("<dir>/missing/x.db");
        QTest::newRow("not a database") << QStringLiteral("<dir>/text.db");
    }

    void unusableDatabaseNames()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QFile text(dir.filePath(QStringLiteral("text.db")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        name.replace(QStringLiteral("<dir>"), dir.path());

        auto engine = SqlTest::newEngine();
        auto db = SqlTest::create(*engine, withDatabaseName(kDatabase, name));
        QVERIFY(db);
        // SQLite reads a file's header only when it needs it, so a file of 4096 letters x may open
        // without complaint and fail at the first statement. Both moments are accepted as long as
        // an error is reported.
        if (SqlTest::call(db.get(), "open").toBool()) {
            const QString result
                = SqlTest::call(db.get(), "runAll", { "SELECT * FROM sqlite_master" }).toString();
            QVERIFY2(result.startsWith(QLatin1String("error:")), qPrintable(result));
        } else {
            QVERIFY(db->property("error").isValid());
        }
        // The attempt must not have replaced the folder or changed the size of the text file.
        QCOMPARE(QFileInfo(dir.path()).isDir(), true);
        QCOMPARE(QFile(dir.filePath(QStringLiteral("text.db"))).size(), 4096);
    }

    void refusedPermissionIsReportedAndTheOpenGoesOn()
    {
        // Both the current state and the answer to a request are Denied, so open() asks once, is
        // refused and still succeeds.
        TestHooks::setEmulated(true);
        TestHooks::setPermission(PermissionUtility::READ_EXTERNAL_STORAGE, PermissionResult::Denied);
        TestHooks::setRequestAnswer(PermissionUtility::READ_EXTERNAL_STORAGE, PermissionResult::Denied);
        auto engine = SqlTest::newEngine();
        auto db = SqlTest::create(*engine, withDatabaseName(kDatabase, QStringLiteral(":memory:")));
        QVERIFY(db);
        LogCapture log;
        QCOMPARE(SqlTest::call(db.get(), "open").toBool(), true);
        QVERIFY2(log.contains(QStringLiteral(
                     "bool SqlDatabase::open() PermissionUtility::READ_EXTERNAL_STORAGE false")),
            qPrintable(log.lines().join('\n')));
        QCOMPARE(TestHooks::permissionRequests().size(), 1);
        // A working function shows that the open ran to its end and did not merely return true.
        QCOMPARE(SqlTest::call(db.get(), "run", { "SELECT twice(4)" }).toInt(), 8);
    }

    void passwordNeverLogged()
    {
        const QString secret = QStringLiteral("Pa55-w0rd-secret");
        // Turns on the debug output as well; a password written to a disabled category would go
        // unseen.
        QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.Sql*=true"));
        LogCapture log;
        {
            // The inner block destroys the engine and the database before the log is judged, so
            // messages from their destruction are searched too.
            auto engine = SqlTest::newEngine();
            QByteArray source = withDatabaseName(kDatabase, QStringLiteral(":memory:"));
            source.replace("    id: db\n", "    id: db\n    password: \"" + secret.toUtf8() + "\"\n");
            auto db = SqlTest::create(*engine, source);
            QVERIFY(db);
            QVERIFY(SqlTest::call(db.get(), "open").toBool());
            // While the database is open the change is refused with a warning; after close() it is
            // taken. The suffixes 2 and 3 follow the original text, so one search for that text
            // finds all three passwords.
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("Property: password cannot be")));
            db->setProperty("password", secret + QLatin1Char('2'));
            SqlTest::call(db.get(), "close");
            db->setProperty("password", secret + QLatin1Char('3'));
            QCOMPARE(db->property("password").toString(), secret + QLatin1Char('3'));
            QVERIFY(SqlTest::call(db.get(), "open").toBool());
            SqlTest::call(db.get(), "runAll", { "SELECT twice(1)" });
            auto listing = SqlTest::create(*engine, "QtObject { property var list: Sql.connections() }");
            QVERIFY(listing);
            QVERIFY(
                !QJsonDocument::fromVariant(listing->property("list")).toJson().contains(secret.toUtf8()));
        }
        QLoggingCategory::setFilterRules(QString());
        // Shows that the setter was logged at all; otherwise the absence of the password below
        // would mean nothing.
        QVERIFY(log.contains(QStringLiteral("void SqlDatabase::setPassword(const QString&)")));
        QVERIFY2(!log.lines().join('\n').contains(secret), qPrintable(log.matching(secret).join('\n')));
    }

    void valuesReadBackByThePeer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("peer.db"));
        auto engine = SqlTest::newEngine();
        auto db = SqlTest::create(*engine, withDatabaseName(kDatabase, path) + R"qml(
)qml");
        QVERIFY(db);
        QVERIFY(SqlTest::call(db.get(), "open").toBool());
        // Column v has no type and so no affinity: SQLite stores what the function returned, and
        // typeof() reports it unchanged.
        QCOMPARE(SqlTest::call(db.get(), "runAll", { "CREATE TABLE t (k TEXT, v)" }).toString(),
            QStringLiteral("ok"));
        auto insert = SqlTest::create(*engine, R"qml(
QtObject {
    function store(db, key, sql) { return db.query("INSERT INTO t (k, v) " + sql, key).error === undefined }
    function identity(db) { db.twice.method = function (x) { return x } }
})qml");
        QVERIFY(insert);
        const QVariant database = QVariant::fromValue(db.get());
        // Script numbers arrive as REAL, so twice(21) is stored as 42.0.
        QVERIFY(SqlTest::call(insert.get(), "store", { database, "twice", "SELECT ?, twice(21)" }).toBool());
        // 4294967297 is 2 to the power of 32 plus 1; cut to 32 bits it would become 1. Doubled and
        // halved again, it has to come back whole.
        QVERIFY(SqlTest::call(insert.get(), "store", { database, "big", "SELECT ?, twice(4294967297) / 2" })
                    .toBool());
        // Replaces the method of a function that is already registered; the next statement uses
        // the new one without another open(). Doubling 'x' would give NaN and not a text.
        SqlTest::call(insert.get(), "identity", { database });
        QVERIFY(SqlTest::call(insert.get(), "store", { database, "text", "SELECT ?, twice('x')" }).toBool());
        SqlTest::call(db.get(), "close");

        QCOMPARE(SqlTest::sqlite3(path, QStringLiteral("SELECT k, typeof(v), v FROM t ORDER BY rowid")),
            QStringLiteral("twice|real|42.0\nbig|real|4294967297.0\ntext|text|x"));
    }

    // What Qt's SQLite driver writes as a literal is what the peer's quote() writes.
    void formatValueMatchesPeerQuote_data()
    {
        // In a literal each single quote is doubled: it's becomes 'it''s', and a''b' becomes
        // 'a''''b'''.
        QTest::addColumn<QString>("text");
        QTest::newRow("single quote") << QStringLiteral("it's");
        QTest::newRow("two quotes") << QStringLiteral("a''b'");
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("unicode") << QStringLiteral("h\u00e9 \u4e16");
    }

    void formatValueMatchesPeerQuote()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quote.db"));
        // The table must exist before format() runs, because that helper asks the database for
        // field v of table t.
        SqlTest::sqlite3(path, QStringLiteral("CREATE TABLE t (v TEXT)"));
        auto engine = SqlTest::newEngine();
        auto db = SqlTest::create(*engine, withDatabaseName(kDatabase, path));
        QVERIFY(db);
        QVERIFY(SqlTest::call(db.get(), "open").toBool());
        auto helper = SqlTest::create(*engine, R"qml(
QtObject {
    function format(db, text) { return db.formatValue(db.table("t").fields.field("v"), text) }
    function store(db, text) { return db.query("INSERT INTO t VALUES (?)", text).error === undefined }
})qml");
        const QVariant database = QVariant::fromValue(db.get());
        const QString formatted = SqlTest::call(helper.get(), "format", { database, text }).toString();
        QVERIFY(SqlTest::call(helper.get(), "store", { database, text }).toBool());
        SqlTest::call(db.get(), "close");
        // The text was stored as a bound value, so quote() works on the original characters and
        // not on a literal the driver made.
        QCOMPARE(formatted, SqlTest::sqlite3(path, QStringLiteral("SELECT quote(v) FROM t")));
    }

    // A database file from outside cannot make its views and triggers call the app's script.
    void storedSchemaCannotCallScript()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("outside.db"));
        // SQLite does not look up functions when a view or trigger is created, so the peer can
        // store calls to twice() without having it. The value 21 goes in before the trigger
        // exists, so t starts with one row and log with none.
        SqlTest::sqlite3(path,
            QStringLiteral(
                "CREATE TABLE t (a); INSERT INTO t VALUES (21); CREATE TABLE log (x);"
                "CREATE VIEW v AS SELECT twice(a) AS r FROM t;"
                "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (twice(new.a)); END;"));
        auto engine = SqlTest::newEngine();
        auto db = SqlTest::create(*engine, withDatabaseName(kDatabase, path));
        QVERIFY(db);
        QVERIFY(SqlTest::call(db.get(), "open").toBool());

        // A failing statement warns twice here, so two messages are announced for it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QCOMPARE(SqlTest::call(db.get(), "run", { "SELECT * FROM v" }).toString(),
            QStringLiteral("error:unsafe use of twice()"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QCOMPARE(SqlTest::call(db.get(), "runAll", { "INSERT INTO t VALUES (1)" }).toString(),
            QStringLiteral("error:unsafe use of twice()"));
        // Both statements were rejected before the script ran even once.
        QCOMPARE(db->property("calls").toInt(), 0);

        // The app's own statements and TEMP schema still call it.
        QCOMPARE(SqlTest::call(db.get(), "run", { "SELECT twice(21)" }).toInt(), 42);
        QCOMPARE(SqlTest::call(db.get(), "runAll", { "CREATE TEMP VIEW tv AS SELECT twice(a) AS r FROM t" })
                     .toString(),
            QStringLiteral("ok"));
        QCOMPARE(SqlTest::call(db.get(), "run", { "SELECT r FROM tv" }).toInt(), 42);
        // One call for the plain SELECT and one for the single row of t behind the view.
        QCOMPARE(db->property("calls").toInt(), 2);
        SqlTest::call(db.get(), "close");
        // The refused INSERT left nothing behind: t still has its one row and the trigger's log is
        // empty.
        QCOMPARE(SqlTest::sqlite3(path, QStringLiteral("SELECT count(*) FROM t; SELECT count(*) FROM log")),
            QStringLiteral("1\n0"));
    }

    void destroyedFunctionFailsTheStatement_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QString>("sql");
        QTest::newRow("scalar") << QByteArray(
            "SqlScalarFunction { name: \"gone\"; method: function (x) { return x } }")
                                << QStringLiteral("SELECT gone(1)");
        QTest::newRow("aggregate") << QByteArray(
            "SqlAggregateFunction { name: \"gone\"; "
            "iterate: function (s, x) { }; finalize: function (s) { return 1 } }")
                                   << QStringLiteral(
                                          "SELECT gone(x) FROM (SELECT 1 AS x UNION ALL SELECT 2)");
    }

    void destroyedFunctionFailsTheStatement()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QString, sql);
        auto engine = SqlTest::newEngine();
        QByteArray source = withDatabaseName(kDatabase, QStringLiteral(":memory:"));
        // Puts the declaration before the last closing brace, which is that of the SqlDatabase
        // object.
        source.insert(source.lastIndexOf('}'), "    " + declaration + "\n");
        auto db = SqlTest::create(*engine, source);
        QVERIFY(db);
        QVERIFY(SqlTest::call(db.get(), "open").toBool());
        QCOMPARE(SqlTest::call(db.get(), "run", { sql }).toInt(), 1);

        // findChildren() returns a list of its own, so deleting a child does not disturb the loop.
        // The deletion does not take the name out of the open connection: the call still arrives
        // and must end in an error instead of using the dead object.
        const auto functions = db->findChildren<SqlAbstractFunction *>();
        for (SqlAbstractFunction *function : functions) {
            if (function->name() == QLatin1String("gone"))
                delete function;
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QCOMPARE(SqlTest::call(db.get(), "run", { sql }).toString(),
            QStringLiteral("error:Script function gone() no longer exists"));
        // The database goes on working, and a new open forgets the function.
        QCOMPARE(SqlTest::call(db.get(), "run", { "SELECT twice(2)" }).toInt(), 4);
        // Opening again registers only the functions that still exist, so SQLite itself now
        // reports the name as unknown.
        QVERIFY(SqlTest::call(db.get(), "open").toBool());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQL Error:")));
        QVERIFY(
            SqlTest::call(db.get(), "run", { sql }).toString().contains(QLatin1String("no such function")));
    }

    void oneFunctionFailingLeavesTheOthers()
    {
        auto engine = SqlTest::newEngine();
        // The function named first has no finalize and cannot be registered, yet open() succeeds
        // and the other one is registered. The log must show one failure and exactly one success.
        auto db = SqlTest::create(*engine, R"qml(
SqlDatabase {
    databaseName: ":memory:"
    SqlAggregateFunction { name: "first"; iterate: function (s, x) { } }
    SqlScalarFunction { name: "second"; method: function () { return 2 } }
})qml");
        QVERIFY(db);
        QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.Sql.debug=true"));
        LogCapture log;
        QVERIFY(SqlTest::call(db.get(), "open").toBool());
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(log.matching(QStringLiteral("Unable to register function: first Error: 1")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral(
                                  "void SqlDatabase::registerUserFunctions(sqlite3*) Function registered:"))
                     .size(),
            1);
        QVERIFY(log.contains(QStringLiteral("Function registered: \"second\"")));
    }

    void otherDriversGetNoFunctions_data()
    {
        QTest::addColumn<bool>("withFunctions");
        QTest::newRow("with functions") << true;
        QTest::newRow("without") << false;
    }

    void otherDriversGetNoFunctions()
    {
        QFETCH(bool, withFunctions);
        auto engine = SqlTest::newEngine();
        // Qt itself writes these two warnings when it does not know the driver name.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("QPALLORANONE driver not loaded")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("available drivers")));
        auto db = SqlTest::create(*engine,
            QByteArray("SqlDatabase { driverName: \"QPALLORANONE\"; databaseName: \"x\"\n")
                + (withFunctions ? "SqlScalarFunction { name: \"f\"; method: function () { return 1 } }\n"
                                 : "")
                + "}");
        QVERIFY(db);
        LogCapture log;
        QCOMPARE(SqlTest::call(db.get(), "open").toBool(), false);
        // Neither message about SQLite may appear with another driver. The line about functions
        // not being registered depends on whether the declaration has one.
        QVERIFY(!log.contains(QStringLiteral("Null SQLite database handle")));
        QVERIFY(!log.contains(QStringLiteral("Not a SQLite database")));
        QCOMPARE(log.contains(QStringLiteral("User defined functions not registered for: QPALLORANONE")),
            withFunctions);
        QCOMPARE(db->property("isValid").toBool(), false);
    }

    void registrationArguments_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("deterministic");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("flags");
        // A lone * means any number of arguments, which is -1 to SQLite. The flags are
        // SQLITE_UTF8, 1, plus SQLITE_DETERMINISTIC, 2048, which makes 2049.
        QTest::newRow("default") << QStringList { "*" } << true << -1 << 2049;
        QTest::newRow("not deterministic") << QStringList { "*" } << false << -1 << 1;
        QTest::newRow("two") << QStringList { "int", "string" } << true << 2 << 2049;
        QTest::newRow("none") << QStringList() << true << 0 << 2049;
        // Next to another type the * is not recognised: it causes a warning but still takes up a
        // place, so the count is 2.
        QTest::newRow("star among others") << QStringList { "*", "int" } << true << 2 << 2049;
    }

    void registrationArguments()
    {
        QFETCH(QStringList, types);
        QFETCH(bool, deterministic);
        QFETCH(int, count);
        QFETCH(int, flags);
        SqlScalarFunction function;
        if (types.contains(QStringLiteral("*")) && types.size() > 1)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("Argument type not recognized: \\*")));
        QSignalSpy changed(&function, &SqlAbstractFunction::argumentTypesChanged);
        function.setArgumentTypeNames(types);
        function.setDeterministic(deterministic);
        // The one signal comes from setting the names; setDeterministic() adds none.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(function.numberArguments(), count);
        QCOMPARE(function.flags(), flags);
        // With a count of -1 there is no list of types, so the expected size is 0.
        QCOMPARE(function.argumentTypes().size(), count > 0 ? count : 0);
    }
};

QTEST_MAIN(TestSqlDatabase)
#include "tst_sqldatabase.moc"
