/*
 * Loads the sublayer ids of a local GeoPackage from the rowids of gpkg_contents. The connection
 * lives within loadContent alone, and done is called once on each path, before loadContent
 * returns.
 */
#include "MobileBasemapLayerImpl.h"

#include "ErrorImpl.h"
#include "SqliteWork.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace QGVImpl {

MobileBasemapLayerImpl::MobileBasemapLayerImpl(const QString &path)
    : m_path(path)
{ }

MobileBasemapLayerImpl::~MobileBasemapLayerImpl() = default;

void MobileBasemapLayerImpl::loadContent(const LoadDone &done)
{
    const auto fail = [&done](const QString &message, const QString &details = QString()) {
        done(std::make_shared<ErrorImpl>(
            message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, details));
    };
    if (!QFileInfo(m_path).isFile()) {
        fail(QStringLiteral("File not found: %1").arg(m_path));
        return;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open can still leave a handle to close.
        sqlite3_close(db);
        fail(QStringLiteral("The mobile basemap is no GeoPackage: %1").arg(m_path));
        return;
    }
    // The file comes from outside, as every GeoPackage.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(db);
    sqlite3_stmt *statement = nullptr;
    QList<qint64> ids;
    bool ok
        = sqlite3_prepare_v2(db, "SELECT rowid FROM gpkg_contents ORDER BY rowid", -1, &statement, nullptr)
        == SQLITE_OK;
    // Starts as SQLITE_DONE and ends so after the last row, also for an empty table. Any other
    // end, such as a read error midway, fails the load instead of giving a shortened list.
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW)
        ids.append(sqlite3_column_int64(statement, 0));
    ok = ok && step == SQLITE_DONE;
    // Copied now, because the message belongs to the connection closed just below.
    const QString details = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!ok) {
        fail(QStringLiteral("The mobile basemap is no GeoPackage: %1").arg(m_path), details);
        return;
    }
    // Set on success alone and before done, so the callback already sees the new ids.
    m_subLayerIds = ids;
    done(nullptr);
}

} // namespace QGVImpl
