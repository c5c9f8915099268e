/*
 * Keeps a pool of read-only SQLite connections to one file and lends them out a query at a time. A
 * Lease takes an idle connection or opens one, puts the work bounds on it, and hands it back when
 * it ends. The mutex guards only the idle list, since a lent connection belongs to its lease. Each
 * connection has its own Formatter, which stands in for SQLite's printf and format, so a text over
 * the size limit reaches Lease::failure as an error.
 */
#include "QueryConnections.h"

#include "TaskWatcherImpl.h"

#include <sqlite3.h>

#include <map>

namespace QGVImpl {

// SQLite's own printf() gives NULL, not an error, for a text that would pass the length limit, after
// building it up to the limit: over many rows a clause could so run for minutes and answer nothing. Ours
// runs SQLite's on a connection of its own and turns that NULL into the "too big" error, which ends the
// query.
struct Formatter
{
    sqlite3 *db = nullptr;
    std::map<int, sqlite3_stmt *> statements;

    Formatter()
    {
        // A failed open can still leave a handle to close. The null db left behind is what
        // statement() checks before preparing.
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // The same limit as on the query's connection, so a text too long there already turns to
        // NULL here.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, QueryConnections::valueLimit);
    }

    ~Formatter()
    {
        // Statements go before the connection: sqlite3_close refuses to close while one is left.
        for (const auto &entry : statements)
            sqlite3_finalize(entry.second);
        sqlite3_close(db);
    }

    // Prepared once for each argument count and then reused; 3 arguments give SELECT printf(?1,
    // ?2, ?3). Null when the private connection or the statement is not available.
    sqlite3_stmt *statement(int argumentCount)
    {
        auto found = statements.find(argumentCount);
        if (found != statements.end())
            return found->second;
        if (!db)
            return nullptr;
        QByteArray sql = "SELECT printf(";
        for (int i = 1; i <= argumentCount; ++i)
            sql += (i > 1 ? ", ?" : "?") + QByteArray::number(i);
        sql += ')';
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        statements.emplace(argumentCount, stmt);
        return stmt;
    }

    static void format(sqlite3_context *context, int argc, sqlite3_value **argv)
    {
        auto *self = static_cast<Formatter *>(sqlite3_user_data(context));
        sqlite3_stmt *stmt = self->statement(argc);
        if (!stmt) {
            sqlite3_result_error(context, "printf() cannot run", -1);
            return;
        }
        // Parameters count from 1 and argv from 0. The first bind that fails ends the loop, and
        // its code skips the step and falls to the error branches below.
        int rc = SQLITE_OK;
        for (int i = 0; i < argc && rc == SQLITE_OK; ++i)
            rc = sqlite3_bind_value(stmt, i + 1, argv[i]);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            sqlite3_value *value = sqlite3_column_value(stmt, 0);
            // A NULL format properly gives NULL, and so does a call without arguments. NULL from a
            // format that is not NULL means the text was lost to the limit.
            const bool lost = sqlite3_value_type(value) == SQLITE_NULL && argc > 0
                && sqlite3_value_type(argv[0]) != SQLITE_NULL;
            if (lost)
                sqlite3_result_error_toobig(context);
            else
                sqlite3_result_value(context, value);
        } else if ((rc & 0xff) == SQLITE_TOOBIG) {
            sqlite3_result_error_toobig(context);
        } else {
            sqlite3_result_error(context, sqlite3_errmsg(self->db), -1);
        }
        // Only after the result is handed over, as the column value lives no longer than the row.
        // Reset keeps the bindings, so they are cleared too, or the cached statement would hold on
        // to large arguments.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The destructor's body closes db before the formatter member goes, so the registered functions
// never outlive the object they point to. That pointer is also why a Connection stays at one heap
// address while its unique_ptr moves.
struct QueryConnections::Connection
{
    sqlite3 *db = nullptr;
    Formatter formatter;

    ~Connection() { sqlite3_close(db); }
};

QString QueryConnections::workExceeded()
{
    return SqliteWork::workExceeded();
}

// With the present valueLimit the text names 67108864 bytes.
QString QueryConnections::valueExceeded()
{
    return QStringLiteral("The query was stopped: a value exceeded %1 bytes.").arg(valueLimit);
}

QueryConnections::QueryConnections(const QString &path)
    : m_path(path)
{ }

// Defined here because Connection is complete only in this file. Leases share ownership of the
// pool, so it cannot go while one is still out.
QueryConnections::~QueryConnections() = default;

std::unique_ptr<QueryConnections::Connection> QueryConnections::take(QString *error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            auto connection = std::move(m_idle.back());
            m_idle.pop_back();
            return connection;
        }
    }
    // Opened outside the lock, so a slow open does not hold up other workers. The pool thus grows
    // to as many connections as were out at once.
    auto connection = std::make_unique<Connection>();
    if (sqlite3_open_v2(
            m_path.toUtf8().constData(), &connection->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Cannot open the file: ") + QString::fromUtf8(sqlite3_errmsg(connection->db));
        // The message is already copied; dropping the connection closes its handle.
        return nullptr;
    }
    sqlite3 *db = connection->db;
    sqlite3_extended_result_codes(db, 1);
    // As the table's own connection: the file comes from outside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, valueLimit);
    // Replaces the built-in under both its names, for any argument count (-1). Without INNOCUOUS
    // the schema's own expressions could not call it while the schema is untrusted.
    for (const char *name : { "printf", "format" }) {
        sqlite3_create_function_v2(db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
            &connection->formatter, &Formatter::format, nullptr, nullptr, nullptr);
    }
    return connection;
}

void QueryConnections::giveBack(std::unique_ptr<Connection> connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle.push_back(std::move(connection));
}

QueryConnections::Lease::Lease(const std::shared_ptr<QueryConnections> &connections, const TaskCancel &cancel)
    : m_connections(connections)
{
    if (!m_connections) {
        m_openError = QStringLiteral("The table is not loaded");
        return;
    }
    m_connection = m_connections->take(&m_openError);
    if (m_connection)
        m_work = std::make_unique<SqliteWork::Scope>(m_connection->db, cancel);
}

// The work scope refers to the connection, so it ends before another thread can take it.
// Statements on db() must be finalized before the lease ends.
QueryConnections::Lease::~Lease()
{
    if (!m_connection)
        return;
    m_work.reset();
    m_connections->giveBack(std::move(m_connection));
}

sqlite3 *QueryConnections::Lease::db() const
{
    return m_connection ? m_connection->db : nullptr;
}

// Extended codes are on, so the low byte is compared: SQLITE_IOERR_READ, 266, has the primary code
// 10. The size bound is told apart here, and the other codes go to SqliteWork.
QString QueryConnections::Lease::failure(int rc, const QString &message) const
{
    if ((rc & 0xff) == SQLITE_TOOBIG)
        return valueExceeded();
    return SqliteWork::failure(db(), rc, message);
}

} // namespace QGVImpl
