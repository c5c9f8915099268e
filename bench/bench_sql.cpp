// SQL module against its peers, on the same data in one run:
// - 100,000 INSERTs with bound values in one transaction through SqlQuery from script, against the
//   sqlite3 program running the same INSERTs from a script file (and Qt SQL alone, for reference);
// - a SqlScalarFunction over 1,000,000 rows, against SQLite's built-in abs() on the same connection
//   (and in the sqlite3 program).
// Prints seconds and rows per second of each and the ratio ours / peer.
#include "SqlDatabase.h"
#include "SqlScalarFunction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QProcess>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

constexpr int kInserts = 100000;
constexpr int kScalarRows = 1000000;

// The row count is what the caller states, not something measured, so a rate means something only
// if the work succeeded. A time of 0 gives a rate of 0 instead of a division by zero.
struct Figure
{
    double seconds = 0;
    int rows = 0;
    double rate() const { return seconds > 0 ? rows / seconds : 0; }
};

// The ratio compares times, so below 1 ours is faster: 0.2 s against 0.4 s prints 0.50. The
// heading takes its row count from the first figure, so both must cover the same number.
void print(const char *what, const char *ours, const Figure &a, const char *peer, const Figure &b)
{
    std::printf("%s: %d rows\n", what, a.rows);
    std::printf("  %-28s %8.3f s %12.0f rows/s\n", ours, a.seconds, a.rate());
    std::printf("  %-28s %8.3f s %12.0f rows/s\n", peer, b.seconds, b.rate());
    std::printf("  ratio (time ours / peer)     %8.2f\n", b.seconds > 0 ? a.seconds / b.seconds : 0.0);
}

// Feeds the script through standard input and times the whole process, start and exit included. An
// error goes to stderr, but the figure is returned all the same.
Figure sqlite3Program(const QString &database, const QString &scriptFile, int rows)
{
    QProcess process;
    process.setStandardInputFile(scriptFile);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(SQLITE3_PROGRAM), { QStringLiteral("-batch"), database });
    process.waitForFinished(-1);
    const Figure figure { timer.nsecsElapsed() / 1e9, rows };
    if (process.exitCode() != 0)
        std::fprintf(stderr, "sqlite3: %s\n", process.readAllStandardError().constData());
    return figure;
}

// A completed SqlDatabase on a file, reachable from the engine's script as `db`.
std::unique_ptr<SqlDatabase> database(QJSEngine &engine, const QString &path)
{
    auto db = std::make_unique<SqlDatabase>();
    // The unique_ptr owns the object. Without this, the engine would take ownership of a
    // parentless object in newQObject, and its garbage collector could delete it a second time.
    QQmlEngine::setObjectOwnership(db.get(), QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("db"), engine.newQObject(db.get()));
    db->classBegin();
    db->setDatabaseName(path);
    // The database is completed but not opened here; callers do that from script, which lets one
    // of them add a function first.
    db->componentComplete();
    return db;
}

// The time covers parsing the script as well as running it. A script error is printed, and the
// figure still comes back.
Figure timedScript(QJSEngine &engine, const QString &script, int rows)
{
    QElapsedTimer timer;
    timer.start();
    const QJSValue result = engine.evaluate(script);
    const Figure figure { timer.nsecsElapsed() / 1e9, rows };
    if (result.isError())
        std::fprintf(stderr, "script: %s\n", qPrintable(result.toString()));
    return figure;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.Sql*.debug=false"));
    QTemporaryDir dir;

    // Inserts.
    {
        const QString script = dir.filePath(QStringLiteral("inserts.sql"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        // One transaction around all the INSERTs; without it SQLite would commit each row by
        // itself, and the disk would dominate the time.
        out << "CREATE TABLE t (i INTEGER, s TEXT);\nBEGIN;\n";
        for (int i = 0; i < kInserts; ++i)
            out << "INSERT INTO t VALUES (" << i << ", 'row " << i << "');\n";
        out << "COMMIT;\n";
        // The stream has its own buffer, so it is emptied into the file before the file closes and
        // sqlite3 reads it.
        out.flush();
        file.close();
        const Figure peer = sqlite3Program(dir.filePath(QStringLiteral("peer.db")), script, kInserts);

        QJSEngine engine;
        auto db = database(engine, dir.filePath(QStringLiteral("ours.db")));
        // The table is made outside the timed script, so ours measures the inserts and their
        // transaction alone. The sqlite3 figure also holds the process start and its CREATE TABLE.
        engine.evaluate(QStringLiteral("db.open(); db.query('CREATE TABLE t (i INTEGER, s TEXT)')"));
        // The statement is prepared once and run with new values for each row. The commit is
        // inside the timed script, so writing the transaction to disk counts.
        const Figure ours = timedScript(engine,
            QStringLiteral("db.beginTransaction();"
                           "var q = db.query(); q.prepare('INSERT INTO t VALUES (?, ?)');"
                           "for (var i = 0; i < %1; ++i) q.executePrepared(i, 'row ' + i);"
                           "db.commitTransaction();")
                .arg(kInserts),
            kInserts);
        print("Bound INSERTs in one transaction", "SqlQuery.executePrepared", ours, "sqlite3 program", peer);

        // For reference: Qt SQL alone, from C++, which SqlQuery runs on.
        {
            // The connection and query live in their own block because Qt wants no object using a
            // connection when removeDatabase is called after it.
            QSqlDatabase plain
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
            plain.setDatabaseName(dir.filePath(QStringLiteral("plain.db")));
            plain.open();
            QSqlQuery query(plain);
            query.exec(QStringLiteral("CREATE TABLE t (i INTEGER, s TEXT)"));
            QElapsedTimer timer;
            timer.start();
            plain.transaction();
            query.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
            for (int i = 0; i < kInserts; ++i) {
                query.bindValue(0, i);
                query.bindValue(1, QStringLiteral("row %1").arg(i));
                query.exec();
            }
            plain.commit();
            const Figure qt { timer.nsecsElapsed() / 1e9, kInserts };
            std::printf("  %-28s %8.3f s %12.0f rows/s\n", "QSqlQuery from C++", qt.seconds, qt.rate());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    }

    // Scalar function.
    {
        const QString path = dir.filePath(QStringLiteral("scalar.db"));
        const QString fill = dir.filePath(QStringLiteral("fill.sql"));
        QFile file(fill);
        file.open(QIODevice::WriteOnly);
        // Counts n from 1 to 1,000,000 and stores n - 500,000, so x runs from -499,999 to 500,000
        // and abs() meets both signs. The LIMIT is what ends the recursion.
        file.write(QStringLiteral("CREATE TABLE t (x INTEGER);"
                                  "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c LIMIT %1)"
                                  " INSERT INTO t SELECT n - %2 FROM c;\n")
                       .arg(kScalarRows)
                       .arg(kScalarRows / 2)
                       .toUtf8());
        file.close();
        // Just fills the table, so the returned time is dropped. The process has ended by the time
        // it returns, and the file is ready for the measured queries.
        sqlite3Program(path, fill, kScalarRows);
        const QString abs = dir.filePath(QStringLiteral("abs.sql"));
        QFile absFile(abs);
        absFile.open(QIODevice::WriteOnly);
        absFile.write("SELECT sum(abs(x)) FROM t;\n");
        absFile.close();
        const Figure program = sqlite3Program(path, abs, kScalarRows);

        QJSEngine engine;
        auto db = database(engine, path);
        auto function = new SqlScalarFunction(db.get());
        function->setName(QStringLiteral("absolute"));
        // The parentheses make the script an expression whose value is the function; a bare
        // declaration would not evaluate to it.
        function->setMethod(engine.evaluate(QStringLiteral("(function (x) { return Math.abs(x) })")));
        QQmlListProperty<SqlAbstractFunction> functions = db->functions();
        // Appends through the list property, the way QML fills a list, and does so before the
        // database is opened.
        functions.append(&functions, function);
        engine.evaluate(QStringLiteral("db.open()"));
        // The function name is the one difference between the two timed scripts, so the gap
        // between them comes from the call for each row. The row is fetched inside the script, so
        // the aggregate is complete when the clock stops.
        const QString sum
            = QStringLiteral("var q = db.query('SELECT sum(%1(x)) FROM t'); q.first(); q.value(0)");
        const Figure builtIn = timedScript(engine, sum.arg(QStringLiteral("abs")), kScalarRows);
        const Figure ours = timedScript(engine, sum.arg(QStringLiteral("absolute")), kScalarRows);
        // The comparison is joined to the script's last expression, so the result is "true" or
        // "false". The positive values add up to 500,000 * 500,001 / 2 = 125,000,250,000 and the
        // negative ones, without sign, to 124,999,750,000, together 250,000,000,000. A double
        // holds that exactly, so strict equality works. This is an extra run outside the measured
        // times.
        const QString check = engine
                                  .evaluate(sum.arg(QStringLiteral("absolute")) + QStringLiteral(" === ")
                                      + QString::number(double(kScalarRows / 2) * (kScalarRows / 2 + 1) / 2
                                              + double(kScalarRows / 2 - 1) * (kScalarRows / 2) / 2,
                                          'f', 0))
                                  .toString();
        print("Scalar function over a table", "SqlScalarFunction", ours, "built-in abs(), same connection",
            builtIn);
        std::printf(
            "  %-28s %8.3f s %12.0f rows/s\n", "built-in abs(), sqlite3", program.seconds, program.rate());
        std::printf("  sums agree: %s\n", qPrintable(check));
    }
    return 0;
}
