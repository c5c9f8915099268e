/*
 * Opens a geodatabase file, lists its feature tables and network datasets, and runs transactions
 * on it. loadContent reads everything over one SQLite connection, which m_db shares with each
 * table it makes. The transaction methods go through exec, which refuses work before a load and
 * after close and reports errors by signal, while m_inTransaction follows what SQLite has
 * accepted. Closing a loaded geodatabase is final: nothing sets m_closed back, so a later load
 * fails.
 */
#include "GeodatabaseImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeometryImpl.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"
#include "TransportationNetworkDatasetImpl.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace QGVImpl {

namespace {

// One text for the three places that report a closed geodatabase: exec, loadContent and the tables
// told by close.
const QString gdbClosedText = QStringLiteral("The geodatabase is closed");

} // namespace

GeodatabaseImpl::GeodatabaseImpl() = default;

GeodatabaseImpl::~GeodatabaseImpl() = default;

std::shared_ptr<GeodatabaseFeatureTableImpl> GeodatabaseImpl::geodatabaseFeatureTable(
    const QString &tableName) const
{
    // The comparison is case sensitive and the first match in layer order wins. Before a load the
    // list is empty, so the answer is null.
    for (const auto &table : m_tables) {
        if (table->tableName() == tableName)
            return table;
    }
    return nullptr;
}

// Asks on the shared connection, so edits of a transaction still running count too. EXISTS stops
// at the first row, however long the log is. Before a load and after close the answer is false.
bool GeodatabaseImpl::hasLocalEdits() const
{
    if (!m_db)
        return false;
    SqliteStatement any(m_db.get(), "SELECT EXISTS (SELECT 1 FROM qgv_edits)");
    if (any.ok() && any.step() == SQLITE_ROW && sqlite3_column_int(any.get(), 0) != 0)
        return true;
    // Files whose attachments sync log their attachment edits too; older ones have no such table.
    SqliteStatement files(m_db.get(), "SELECT EXISTS (SELECT 1 FROM qgv_attachment_edits)");
    return files.ok() && files.step() == SQLITE_ROW && sqlite3_column_int(files.get(), 0) != 0;
}

// The transaction methods return nothing, so this signal is how a caller learns of a failure.
void GeodatabaseImpl::fail(const QString &message)
{
    emit errorOccurred(std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

bool GeodatabaseImpl::exec(const char *sql, const QString &what)
{
    // Checked before m_db, because close clears m_db as well and a closed geodatabase would
    // otherwise be reported as not loaded.
    if (m_closed) {
        fail(gdbClosedText);
        return false;
    }
    if (!m_db) {
        fail(QStringLiteral("The geodatabase is not loaded"));
        return false;
    }
    // SQLite allocates this text, so it has to go back through sqlite3_free. It can be null after
    // an error, and then the connection's last message is used.
    char *message = nullptr;
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    fail(what + QStringLiteral(": ") + QString::fromUtf8(message ? message : sqlite3_errmsg(m_db.get())));
    sqlite3_free(message);
    return false;
}

void GeodatabaseImpl::beginTransaction()
{
    // SQLite does not nest BEGIN; checking the flag first gives a clear message without touching
    // the file.
    if (m_inTransaction) {
        fail(QStringLiteral("A transaction is already running on the geodatabase"));
        return;
    }
    // Immediate: the write lock is taken now, so a busy file fails here and not at the first edit.
    if (!exec("BEGIN IMMEDIATE", QStringLiteral("Cannot begin a transaction")))
        return;
    m_inTransaction = true;
    emit transactionStatusChanged(true);
}

void GeodatabaseImpl::commitTransaction()
{
    if (!m_inTransaction) {
        fail(QStringLiteral("No transaction is running on the geodatabase"));
        return;
    }
    // When SQLite refuses the COMMIT, as it can while another connection is reading, the flag
    // stays set, so the caller can commit again or roll back.
    if (!exec("COMMIT", QStringLiteral("Cannot commit the transaction")))
        return;
    m_inTransaction = false;
    emit transactionStatusChanged(false);
}

void GeodatabaseImpl::rollbackTransaction()
{
    if (!m_inTransaction) {
        fail(QStringLiteral("No transaction is running on the geodatabase"));
        return;
    }
    // sqlite3_get_autocommit gives 0 while a transaction is open. A failed ROLLBACK with 0 leaves
    // the flag set; any other value means SQLite has already ended the transaction, and the code
    // goes on as after a success.
    const bool ok = exec("ROLLBACK", QStringLiteral("Cannot roll the transaction back"));
    // A failed rollback still ends the transaction when SQLite has ended it.
    if (!ok && m_db && sqlite3_get_autocommit(m_db.get()) == 0)
        return;
    m_inTransaction = false;
    // Rows the transaction added are gone and rows it deleted are back, so counts taken meanwhile
    // no longer hold.
    for (const auto &table : qAsConst(m_tables))
        table->rowsChanged();
    emit transactionStatusChanged(false);
}

void GeodatabaseImpl::close()
{
    // Closing before a load changes nothing, so the geodatabase can still be loaded later. A
    // second close returns here too.
    if (m_closed || !m_db)
        return;
    // Set before the tables are told, so that code running as they close already finds the
    // geodatabase closed.
    m_closed = true;
    // Closing ends a running transaction without its edits, as SQLite does.
    for (const auto &table : qAsConst(m_tables))
        table->geodatabaseClosed(gdbClosedText);
    // Gives up only this object's share. The deleter set in loadContent closes the connection when
    // the last holder lets go.
    m_db.reset();
    if (m_inTransaction) {
        m_inTransaction = false;
        emit transactionStatusChanged(false);
    }
}

// Every path calls done once, with an error or with null.
void GeodatabaseImpl::loadContent(const LoadDone &done)
{
    const auto failLoad = [this, &done](const QString &message) {
        done(std::make_shared<ErrorImpl>(
            message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, m_path));
    };
    if (m_closed) {
        failLoad(gdbClosedText);
        return;
    }
    // An empty path must stop here: SQLite would open a private temporary database for it instead
    // of failing.
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.exists() || !info.isFile()) {
        failLoad(QStringLiteral("File not found"));
        return;
    }
    // No create flag, so a missing file is never made. NOMUTEX leaves out SQLite's own locking:
    // the connection must not be used by two threads at once.
    const int flags
        = (info.isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &raw, flags, nullptr);
    // Owned before rc is looked at, because a failed open usually still returns a handle, which
    // carries the error text and has to be closed. From here each early return releases it.
    std::shared_ptr<sqlite3> db(raw, [](sqlite3 *d) { sqlite3_close_v2(d); });
    if (rc != SQLITE_OK) {
        failLoad(QStringLiteral("Cannot open the file: ") + QString::fromUtf8(sqlite3_errmsg(raw)));
        return;
    }
    sqlite3_extended_result_codes(raw, 1);
    // The file comes from outside: its views and triggers may not call functions with side effects, and
    // nothing may write to its schema or pages directly.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(raw);
    // A lock held by another connection is waited for up to 5 seconds, so beginTransaction can
    // block that long before it fails.
    sqlite3_busy_timeout(raw, 5000);

    {
        SqliteStatement row(raw,
            "SELECT service_url, sync_model, sync_enabled, sync_id, generate_extent FROM qgv_geodatabase "
            "LIMIT 1");
        if (!row.ok()) {
            // The text is read before anything else uses the connection, since another call could
            // replace it. A missing table or column gives the plain message; other causes are
            // added to it.
            const QString why = QString::fromUtf8(sqlite3_errmsg(raw));
            failLoad(why.contains(QLatin1String("no such"))
                    ? QStringLiteral("The file is not a geodatabase")
                    : QStringLiteral("The file is not a geodatabase: ") + why);
            return;
        }
        if (row.step() != SQLITE_ROW) {
            failLoad(QStringLiteral("The file is not a geodatabase: it describes no geodatabase"));
            return;
        }
        m_serviceUrl = QUrl(row.text(0));
        m_syncModel = sqlite3_column_int(row.get(), 1);
        // A value outside the known range, such as 7, reads as 0; so does NULL, which
        // sqlite3_column_int returns as 0.
        if (m_syncModel < 0 || m_syncModel > 2)
            m_syncModel = 0;
        m_syncEnabled = sqlite3_column_int(row.get(), 2) != 0;
        m_syncId = QUuid::fromString(row.text(3));
        const auto geometry = GeometryImpl::fromJson(row.text(4));
        m_extent = geometry ? geometry->extent() : nullptr;
    }

    // Collected in a local list, so a failure further down leaves m_tables as it was.
    QList<std::shared_ptr<GeodatabaseFeatureTableImpl>> tables;
    {
        SqliteStatement layers(raw, "SELECT table_name, service_layer_id FROM qgv_layers ORDER BY rowid");
        if (!layers.ok()) {
            failLoad(QStringLiteral("The geodatabase has no readable layer list: ")
                + QString::fromUtf8(sqlite3_errmsg(raw)));
            return;
        }
        int step;
        while ((step = layers.step()) == SQLITE_ROW) {
            const QString name = layers.text(0);
            if (name.isEmpty())
                continue;
            // shared_from_this needs this object to be owned by a shared_ptr already; on a plain
            // object it throws.
            tables.append(std::make_shared<GeodatabaseFeatureTableImpl>(
                shared_from_this(), m_path, name, sqlite3_column_int64(layers.get(), 1), db));
        }
        // The loop also ends on an error. Without this check a list cut short by a damaged file
        // would pass for a complete one.
        if (step != SQLITE_DONE) {
            failLoad(QStringLiteral("The geodatabase's layer list cannot be read: ")
                + QString::fromUtf8(sqlite3_errmsg(raw)));
            return;
        }
    }

    QList<std::shared_ptr<TransportationNetworkDatasetImpl>> networks;
    {
        // The table is optional: when it is missing the statement is not ok, the loop does not run
        // and the load still succeeds with no networks.
        SqliteStatement rows(raw, "SELECT name, alias FROM qgv_network_datasets");
        while (rows.ok() && rows.step() == SQLITE_ROW) {
            const QString name = rows.text(0);
            if (!name.isEmpty())
                networks.append(std::make_shared<TransportationNetworkDatasetImpl>(
                    shared_from_this(), name, rows.text(1)));
        }
    }

    // Set together once all reading is over, and before done, so whoever is told of the load finds
    // the connection and both lists in place.
    m_db = db;
    m_tables = tables;
    m_networks = networks;
    done(nullptr);
}

} // namespace QGVImpl
