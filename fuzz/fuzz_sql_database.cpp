// A database file from outside, opened through SqlDatabase with script functions declared: its tables
// and views are listed and read through SqlQuery and a query model from script, and every value goes
// back into SQL through the script functions and every SQLite value conversion.
// sql_database_seeds.sh makes the seeds with the sqlite3 program.
#include "SQLiteUtility.h"
#include "SqlAbstractFunction.h"
#include "SqlAggregateFunction.h"
#include "SqlDatabase.h"
#include "SqlScalarFunction.h"
#include "SqlTable.h"
#include "SqlTableModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

QCoreApplication *application = nullptr;
QJSEngine *engine = nullptr;
QString databasePath;
// Compiled once: the script that reads a database, and the bodies of its script functions.
QJSValue *script = nullptr;
QJSValue *identity = nullptr;
QJSValue *join = nullptr;
QJSValue *initialize = nullptr;
QJSValue *iterate = nullptr;
QJSValue *finalize = nullptr;

// Every reader and script conversion on one value, then a result set from its variant form.
void probe(sqlite3_context *context, int count, sqlite3_value **values)
{
    QObject *owner = static_cast<QObject *>(sqlite3_user_data(context));
    for (int i = 0; i < count; ++i) {
        sqlite3_value *value = values[i];
        SQLiteUtility::toByteArray(value);
        SQLiteUtility::toString(value);
        SQLiteUtility::toInt(value, -1);
        SQLiteUtility::toDouble(value, -1);
        SQLiteUtility::toBool(value);
        for (int type : { 0, 1, 2, 6, 10, 14, 16, 17, 67 })
            SQLiteUtility::setResult(context, SQLiteUtility::toJSValue(owner, value, type));
    }
    if (count > 0)
        SQLiteUtility::setResult(context, SQLiteUtility::toVariant(values[0]));
    else
        SQLiteUtility::setResultNull(context);
}

// Ends statements that run too long: a file may hold views that never finish.
int progress(void *steps)
{
    return ++*static_cast<int *>(steps) > 20000 ? 1 : 0;
}

const char kScript[] = R"js(
(function (db) {
    function each(sql, visit) {
        var q = db.query(sql)
        while (q.next())
            visit(q.values)
    }
    if (!db.open())
        return
    each("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') LIMIT 8", function (table) {
        var name = db.escapeIdentifier(String(table.name), 1)
        each("SELECT * FROM " + name + " LIMIT 16", function (row) {
            for (var column in row) {
                var v = row[column]
                db.query("SELECT echo(?), typeof(echo(?)), probe(?), typed(?, ?)", [v, v, v, v, v])
                db.query("SELECT ? AS v", [row[column]])
                db.query("SELECT :v AS v", { v: row[column] })
            }
        })
        var fields = db.table(String(table.name)).fields
        for (var i = 0; i < fields.count && i < 8; ++i) {
            var column = db.escapeIdentifier(fields.fieldName(i), 0)
            db.query("SELECT total(" + column + "), probe(" + column + ") FROM (SELECT * FROM " + name
                     + " LIMIT 16)")
        }
        var model = db.queryModel("SELECT * FROM " + name + " LIMIT 16")
        for (var r = 0; r < model.count; ++r)
            model.get(r)
    })
    db.close()
})
)js";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // PALLORA_FUZZ_VERBOSE=1 shows the log and what the script threw, to see what an input reaches.
    if (!qEnvironmentVariableIsSet("PALLORA_FUZZ_VERBOSE"))
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QCoreApplication(*argc, *argv);
    engine = new QJSEngine;
    // What the plugin registers for the objects that script receives.
    qRegisterMetaType<SqlFieldList *>();
    qRegisterMetaType<SqlTable *>();
    qRegisterMetaType<SqlTableModel *>();
    script = new QJSValue(engine->evaluate(QString::fromUtf8(kScript)));
    identity = new QJSValue(engine->evaluate(QStringLiteral("(function (x) { return x })")));
    join = new QJSValue(engine->evaluate(QStringLiteral("(function (d, c) { return [d, c].join() })")));
    initialize = new QJSValue(engine->evaluate(QStringLiteral("(function () { return { sum: 0 } })")));
    iterate = new QJSValue(engine->evaluate(QStringLiteral("(function (s, x) { s.sum += x })")));
    finalize = new QJSValue(engine->evaluate(QStringLiteral("(function (s) { return s.sum })")));
    databasePath = QDir::temp().filePath(
        QStringLiteral("fuzz_sql_database_%1.db").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(databasePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QFile::remove(databasePath + QStringLiteral("-journal"));
    QFile::remove(databasePath + QStringLiteral("-wal"));
    QFile::remove(databasePath + QStringLiteral("-shm"));

    {
        SqlDatabase db;
        QQmlEngine::setObjectOwnership(&db, QQmlEngine::CppOwnership);
        QJSValue object = engine->newQObject(&db);
        db.classBegin();
        db.setDatabaseName(databasePath);
        db.componentComplete();

        auto echo = new SqlScalarFunction(&db);
        echo->setName(QStringLiteral("echo"));
        echo->setMethod(*identity);
        auto typed = new SqlScalarFunction(&db);
        typed->setName(QStringLiteral("typed"));
        typed->setArgumentTypeNames({ QStringLiteral("date"), QStringLiteral("color") });
        typed->setMethod(*join);
        auto total = new SqlAggregateFunction(&db);
        total->setName(QStringLiteral("total"));
        total->setInitialize(*initialize);
        total->setIterate(*iterate);
        total->setFinalize(*finalize);
        QQmlListProperty<SqlAbstractFunction> functions = db.functions();
        for (SqlAbstractFunction *function :
            std::initializer_list<SqlAbstractFunction *> { echo, typed, total })
            functions.append(&functions, function);

        // The harness's own probe and step limit go on the handle once it is open.
        QObject::connect(&db, &SqlDatabase::databaseChanged, &db, [&db]() {
            if (!db.isOpen())
                return;
            const QVariant handle = db.connection().driver()->handle();
            sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
            static int steps = 0;
            steps = 0;
            sqlite3_progress_handler(connection, 100, &progress, &steps);
            sqlite3_create_function(connection, "probe", -1, SQLITE_UTF8, &db, &probe, nullptr, nullptr);
        });

        const QJSValue thrown = script->call({ object });
        if (thrown.isError() && qEnvironmentVariableIsSet("PALLORA_FUZZ_VERBOSE"))
            qWarning() << "Script:" << thrown.toString();
        // Script-owned results go with the garbage, through deleteLater: there is no event loop here.
        engine->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QFile::remove(databasePath);
    return 0;
}
