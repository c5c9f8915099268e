/*
 * Opens a database file read-only and applies its restrictions before the caller can run a
 * statement on it.
 */
#include "UntrustedSqlite.h"

#include "SqliteWork.h"

#include <sqlite3.h>

namespace QGVImpl {

sqlite3 *openUntrustedSqlite(const QString &path, QString *error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // SQLite usually hands back a handle even when opening fails; its error text is copied
        // before this close.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(db);
    return db;
}

} // namespace QGVImpl
