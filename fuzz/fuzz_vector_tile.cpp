// Outside bytes as a vector tile (MVT protobuf, plain or gzip-compressed) through the core's reader: a tile
// it reads holds parts that end inside their points, tags that name keys and values, and nothing when it
// does not read. Seeds: tiles of ogr2ogr -f MVT (plain and gzip) and hand-made protobuf.
#include "VectorTile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using QGVImpl::VectorTile;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    VectorTile tile;
    QString error;
    if (!VectorTile::read(bytes, &tile, &error)) {
        check(tile.layers.isEmpty() && !error.isEmpty());
        return 0;
    }
    for (const VectorTile::Layer &layer : tile.layers) {
        check(layer.extent > 0);
        for (const VectorTile::Feature &feature : layer.features) {
            int previous = 0;
            for (const int end : feature.partEnds) {
                check(end > previous);
                check(end <= feature.points.size());
                previous = end;
            }
            check(feature.points.isEmpty() || previous == feature.points.size());
            check(feature.tags.size() % 2 == 0);
            check(layer.attributes(feature).size() <= feature.tags.size() / 2);
        }
    }
    return 0;
}
