#pragma once

#include "SqliteWork.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

namespace QGVImpl {

class TaskCancel;

// Read-only connections to one GeoPackage file for the queries that run on the core's workers, opened with
// the settings of the table's own connection (untrusted schema, defensive). A connection serves one query
// at a time, and so one thread at a time; an idle one waits for the next query.
//
// A where clause is outside text: checked to be one expression that reads this table only, it can still
// ask for any amount of work. So every query runs within two bounds, and past one it ends with an error that
// names it while its table stays usable:
// - work: at most stepBudget steps of SQLite's virtual machine for the whole query (SqliteWork).
// - size: no value longer than valueLimit bytes, whether the file holds it or the clause makes it
//   (SQLITE_LIMIT_LENGTH): a stored value above it cannot be read by a query either.
class QueryConnections
{
public:
    static constexpr long long stepBudget = SqliteWork::stepBudget;
    static constexpr int valueLimit = 64 * 1024 * 1024;

    static QString workExceeded();
    static QString valueExceeded();

    explicit QueryConnections(const QString &path);
    ~QueryConnections();
    QueryConnections(const QueryConnections &) = delete;
    QueryConnections &operator=(const QueryConnections &) = delete;

    struct Connection;

    // One query's connection, with its bounds and the cancel flag in SQLite's progress handler; given
    // back when the lease ends. Used by one thread.
    class Lease
    {
    public:
        Lease(const std::shared_ptr<QueryConnections> &connections, const TaskCancel &cancel);
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        // Null when the file could not be opened; openError() says why.
        sqlite3 *db() const;
        QString openError() const { return m_openError; }
        // Why a call on db() answered rc: a bound, the cancellation, or else SQLite's message.
        QString failure(int rc, const QString &message) const;

    private:
        std::shared_ptr<QueryConnections> m_connections;
        std::unique_ptr<Connection> m_connection;
        std::unique_ptr<SqliteWork::Scope> m_work;
        QString m_openError;
    };

private:
    std::unique_ptr<Connection> take(QString *error);
    void giveBack(std::unique_ptr<Connection> connection);

    QString m_path;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
};

} // namespace QGVImpl
