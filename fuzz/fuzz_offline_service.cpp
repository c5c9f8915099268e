// A tiled service's description as the offline jobs read it, and the tiles they would walk for a fixed
// area at every level it names: the walk stays within its bound and names only tiles of those levels. The
// same bytes as a vector tile service (its style resources stay plain relative paths) and as a map-area
// item's data (package ids, an area of interest) and as a web map item's related map-area items.
#include "ExportTileCacheTaskImpl.h"
#include "ExportVectorTilesTaskImpl.h"
#include "GeometryImpl.h"
#include "OfflineMapTaskImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "VectorTileSourceInfoImpl.h"

#include <QJsonDocument>
#include <QUrl>

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

namespace {

void checkVectorTileService(const QByteArray &bytes)
{
    std::shared_ptr<VectorTileSourceInfoImpl> info;
    bool resources = false;
    QString error;
    if (!ExportVectorTilesTaskImpl::readVectorTileService(
            bytes, QUrl(QStringLiteral("http://127.0.0.1/VectorTileServer")), &info, &resources, &error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    if (!info)
        std::abort();
    QStringList paths;
    if (!ExportVectorTilesJobImpl::readStyleResources(
            QJsonDocument::fromJson(bytes).object(), &paths, &error))
        std::abort();
    if (paths.size() > TileWalkJobImpl::MaximumResources || resources != !paths.isEmpty())
        std::abort();
    for (const QString &path : paths) {
        if (path.isEmpty() || path.startsWith(QLatin1Char('/'))
            || path.split(QLatin1Char('/')).contains(QStringLiteral("..")) || path.contains(QLatin1Char('\\'))
            || path.contains(QLatin1Char(':')))
            std::abort();
    }
}

void checkAreaData(const QByteArray &bytes)
{
    std::shared_ptr<GeometryImpl> area;
    QStringList ids;
    QString error;
    if (!PreplannedMapAreaImpl::readAreaData(bytes, &area, &ids, &error)) {
        if (error.isEmpty() || !ids.isEmpty() || area)
            std::abort();
        return;
    }
    if (ids.size() > PreplannedMapAreaImpl::MaximumPackages)
        std::abort();
    for (const QString &id : ids) {
        if (id.isEmpty())
            std::abort();
    }
}

void checkRelatedItems(const QByteArray &bytes)
{
    QStringList items;
    QString error;
    if (!OfflineMapTaskImpl::readRelatedItems(QJsonDocument::fromJson(bytes).object(), &items, &error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    // Every item read is one object with an id that can name a file.
    for (const QString &item : items) {
        const QString id
            = QJsonDocument::fromJson(item.toUtf8()).object().value(QStringLiteral("id")).toString();
        if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('.')))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto area = GeometryImpl::fromJson(QStringLiteral(
        R"({"type": "envelope", "xmin": -100, "ymin": -30, "xmax": 10, "ymax": 50, "spatialReference": {"wkid": 4326}})"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    checkVectorTileService(bytes);
    checkAreaData(bytes);
    checkRelatedItems(bytes);
    MapServiceDescription description;
    QJsonObject object;
    QString error;
    if (!TileWalkJobImpl::readTiledService(bytes, &description, &object, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    QList<int> levels;
    for (const auto &level : description.levels)
        levels.append(level.level);
    QList<TileWalkJobImpl::Tile> tiles;
    if (!TileWalkJobImpl::listTiles(description, area, levels, &tiles, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (tiles.size() > TileWalkJobImpl::MaximumTiles)
        std::abort();
    for (const auto &tile : tiles) {
        if (tile.row < 0 || tile.column < 0 || !levels.contains(tile.level))
            std::abort();
    }
    return 0;
}
