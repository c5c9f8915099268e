#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace QGVImpl {

class TaskCancel;

// An MBTiles file: an SQLite database with a "metadata" table (name, value) and a "tiles" table (zoom_level,
// tile_column, tile_row, tile_data) whose rows count from the bottom (TMS). Opened read-only, with the
// schema untrusted and SQLite's defensive mode on, so a hostile file can run nothing, and its work bounded
// (SqliteWork): opening within the budget of a load, a tile read within that of the GUI thread, which
// reads tiles while it draws. One thread at a time.
class MbTilesFile
{
public:
    MbTilesFile() = default;
    ~MbTilesFile();
    MbTilesFile(const MbTilesFile &) = delete;
    MbTilesFile &operator=(const MbTilesFile &) = delete;

    // Whether the file begins as an SQLite database does.
    static bool isSqliteFile(const QString &path);

    // Opens the file and reads its metadata and zoom range, stopping when cancel is raised; false with the
    // reason.
    bool open(const QString &path, QString *error, const TaskCancel *cancel = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    QHash<QString, QString> metadata() const { return m_metadata; }
    QString value(const char *name) const { return m_metadata.value(QLatin1String(name)); }
    // From the metadata, else from the tiles present; -1 without tiles.
    int minZoom() const { return m_minZoom; }
    int maxZoom() const { return m_maxZoom; }

    // The tile at a row counted from the top; null when there is none or it cannot be read.
    QByteArray readTile(int zoom, int row, int column);
    // The first tile stored at the zoom level; null when there is none or it cannot be read.
    QByteArray firstTile(int zoom);

private:
    // Steps a prepared tile query once, then finalizes it.
    static QByteArray stepTile(sqlite3_stmt *statement);

    sqlite3 *m_db = nullptr;
    QHash<QString, QString> m_metadata;
    int m_minZoom = -1;
    int m_maxZoom = -1;
};

} // namespace QGVImpl
