/*
 * Reads tiles and metadata from an MBTiles database through one SQLite connection. open() fills
 * the metadata and the zoom range once, and the tile reads then prepare a query per call and leave
 * stepping and finalizing to stepTile. A failed open() ends closed, and on a closed object the
 * reads return null arrays.
 */
#include "MbTilesFile.h"

#include "SqliteWork.h"
#include "TaskWatcherImpl.h"

#include <QFile>

#include <sqlite3.h>

namespace QGVImpl {

namespace {

// Larger tiles are refused rather than read.
constexpr int mbTilesMaxTileBytes = 64 * 1024 * 1024;

// Gives -1 for anything but a whole number from 0 to 30: " 14 " gives 14, while "31", "abc" and a
// missing entry give -1.
int mbTilesZoom(const QString &text)
{
    bool ok = false;
    const int zoom = text.trimmed().toInt(&ok);
    return ok && zoom >= 0 && zoom <= 30 ? zoom : -1;
}

} // namespace

MbTilesFile::~MbTilesFile()
{
    close();
}

bool MbTilesFile::isSqliteFile(const QString &path)
{
    // The signature is 16 bytes long including its closing zero byte, so the length is given
    // explicitly; a shorter file compares unequal.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Also resets what open() read, so nothing of an earlier file shows after a failed reopening.
// Calling it on a closed object changes nothing.
void MbTilesFile::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_metadata.clear();
    m_minZoom = m_maxZoom = -1;
}

bool MbTilesFile::open(const QString &path, QString *error, const TaskCancel *cancel)
{
    close();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("not an SQLite file");
        // SQLite can hand back a handle even when opening fails, and it has to be closed too.
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The limit holds for any string, blob or row on this connection, so oversized metadata is
    // refused as well.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, mbTilesMaxTileBytes);
    m_db = db;
    // Stands in when the caller passes no cancel. Declared before work, so that it outlives it.
    const TaskCancel never;
    const SqliteWork::Scope work(db, cancel ? *cancel : never);

    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, value FROM metadata", -1, &statement, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("no metadata table (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(statement);
        close();
        return false;
    }
    int rows = 0;
    int rc;
    // At most 10000 rows are taken. Row 10001 ends the loop with rc still SQLITE_ROW, which is why
    // the check below accepts that code beside SQLITE_DONE.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW && ++rows <= 10000) {
        const auto text = [statement](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        };
        // Of rows with the same name, the one read last wins.
        m_metadata.insert(text(0), text(1));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = SqliteWork::failure(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
        close();
        return false;
    }

    statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT min(zoom_level), max(zoom_level) FROM tiles", -1, &statement, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("no tiles table (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(statement);
        close();
        return false;
    }
    rc = sqlite3_step(statement);
    // An empty tiles table still gives one row, but with NULL in it; the type check then leaves
    // both zooms at -1.
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
        m_minZoom = qBound(0, sqlite3_column_int(statement, 0), 30);
        m_maxZoom = qBound(0, sqlite3_column_int(statement, 1), 30);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = SqliteWork::failure(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
        close();
        return false;
    }
    const int minZoom = mbTilesZoom(value("minzoom"));
    const int maxZoom = mbTilesZoom(value("maxzoom"));
    // The metadata replaces the range found in the tiles as a pair or not at all: 0 and 14 replace
    // 3 to 12, but a missing or reversed pair leaves 3 to 12.
    if (minZoom >= 0 && maxZoom >= minZoom) {
        m_minZoom = minZoom;
        m_maxZoom = maxZoom;
    }
    return true;
}

QByteArray MbTilesFile::readTile(int zoom, int row, int column)
{
    // The zoom is checked first, which keeps the shifts within an int: 1 << 30 still fits.
    if (!m_db || zoom < 0 || zoom > 30 || row < 0 || column < 0 || row >= (1 << zoom)
        || column >= (1 << zoom))
        return QByteArray();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db,
            "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3", -1,
            &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return QByteArray();
    }
    sqlite3_bind_int(statement, 1, zoom);
    sqlite3_bind_int(statement, 2, column);
    // Turns the row counted from the top into the stored one counted from the bottom: at zoom 3,
    // row 1 becomes 8 - 1 - 1 = 6.
    sqlite3_bind_int(statement, 3, (1 << zoom) - 1 - row);
    return stepTile(statement);
}

QByteArray MbTilesFile::firstTile(int zoom)
{
    sqlite3_stmt *statement = nullptr;
    if (!m_db
        || sqlite3_prepare_v2(
               m_db, "SELECT tile_data FROM tiles WHERE zoom_level = ?1 LIMIT 1", -1, &statement, nullptr)
            != SQLITE_OK) {
        sqlite3_finalize(statement);
        return QByteArray();
    }
    sqlite3_bind_int(statement, 1, zoom);
    return stepTile(statement);
}

// Takes over the statement: callers must not use or finalize it afterwards.
QByteArray MbTilesFile::stepTile(sqlite3_stmt *statement)
{
    QByteArray tile;
    // One tile is found by its key, in a view over the file's tables too; a view that asks for more stops.
    const SqliteWork::Scope work(sqlite3_db_handle(statement), SqliteWork::guiStepBudget);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const int size = sqlite3_column_bytes(statement, 0);
        const void *blob = sqlite3_column_blob(statement, 0);
        // SQLite gives a null pointer for an empty blob. The result is then empty but not null,
        // which tells a stored empty tile from a missing one.
        tile = blob ? QByteArray(static_cast<const char *>(blob), size) : QByteArray("");
    }
    sqlite3_finalize(statement);
    return tile;
}

} // namespace QGVImpl
