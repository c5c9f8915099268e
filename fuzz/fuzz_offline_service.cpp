// A tiled service's description as the offline jobs read it, and the tiles they would walk for a fixed
// area at every level it names: the walk stays within its bound and names only tiles of those levels.
#include "ExportTileCacheTaskImpl.h"
#include "GeometryImpl.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto area = GeometryImpl::fromJson(QStringLiteral(
        R"({"type": "envelope", "xmin": -100, "ymin": -30, "xmax": 10, "ymax": 50, "spatialReference": {"wkid": 4326}})"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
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
