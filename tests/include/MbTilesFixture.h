#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// MBTiles files for the tests, written with Debian's sqlite3: a metadata table and one tile per entry.
namespace MbTilesFixture {

struct Tile
{
    int zoom = 0;
    // Counted from the top, as the tiling schemes count; stored counted from the bottom.
    int row = 0;
    int column = 0;
    QByteArray data;
};

// A square tile of one colour, as PNG bytes.
inline QByteArray solidPng(const QColor &colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Empty on success, else sqlite3's complaint.
inline QString write(
    const QString &path, const QList<QPair<QString, QString>> &metadata, const QList<Tile> &tiles)
{
    QString sql
        = QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT);"
                         "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
                         "tile_data BLOB);");
    const auto quoted
        = [](QString text) { return QLatin1Char('\'') + text.replace('\'', "''") + QLatin1Char('\''); };
    for (const auto &entry : metadata)
        sql += QStringLiteral("INSERT INTO metadata VALUES (%1, %2);")
                   .arg(quoted(entry.first), quoted(entry.second));
    for (const Tile &tile : tiles) {
        sql += QStringLiteral("INSERT INTO tiles VALUES (%1, %2, %3, X'%4');")
                   .arg(tile.zoom)
                   .arg(tile.column)
                   .arg((1 << tile.zoom) - 1 - tile.row)
                   .arg(QString::fromLatin1(tile.data.toHex()));
    }
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path });
    if (!process.waitForStarted(30000))
        return QStringLiteral("sqlite3 did not start");
    process.write(sql.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}

} // namespace MbTilesFixture
