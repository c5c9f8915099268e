// The mapping core's map and basemap documents: bytes read as a map document and as a basemap document
// (as JSON text, and as a document from a local folder, whose GeoPackage paths are checked against it),
// written, read again and written again to the same text (layers and tables alike); and as an item
// resource cache's iteminfo.json.
#include "BasemapImpl.h"
#include "FeatureTableImpl.h"
#include "FeatureTableListImpl.h"
#include "FuzzSupport.h"
#include "ItemResourceCacheImpl.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "LocalItemImpl.h"
#include "MapDocument.h"
#include "MapImpl.h"

#include <QDir>
#include <QJsonDocument>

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
    using namespace QGVImpl;
    FuzzSupport::initialize();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString text = QString::fromUtf8(bytes);

    if (const auto map = MapImpl::fromJson(text)) {
        const QString written = map->toJson();
        const auto again = MapImpl::fromJson(written);
        check(again != nullptr);
        check(again->toJson() == MapImpl::fromJson(again->toJson())->toJson());
        check(again->operationalLayers()->size() == map->operationalLayers()->size());
        check(again->tables()->size() == map->tables()->size());
    }
    if (const auto basemap = BasemapImpl::fromJson(text)) {
        const auto again = BasemapImpl::fromJson(basemap->toJson());
        check(again != nullptr);
        check(again->toJson() == BasemapImpl::fromJson(again->toJson())->toJson());
        check(again->baseLayers()->size() == basemap->baseLayers()->size());
    }

    QJsonObject document;
    if (MapDocument::parse(bytes, &document)) {
        MapDocument::Origin origin;
        origin.kind = MapDocument::Origin::Kind::LocalFolder;
        origin.folder = QDir::tempPath();
        for (const auto &layer :
            MapDocument::readLayers(document.value(QStringLiteral("operationalLayers")), origin)) {
            check(layer != nullptr);
            const QJsonObject written = MapDocument::writeLayer(layer);
            check(MapDocument::writeLayer(MapDocument::readLayer(written, origin)) == written);
        }
        for (const QJsonValue &entry : document.value(QStringLiteral("tables")).toArray()) {
            const auto table = MapDocument::readTable(entry.toObject(), origin);
            if (!table)
                continue;
            const QJsonObject written = MapDocument::writeTable(table);
            const auto again = MapDocument::readTable(written, origin);
            check(again != nullptr && MapDocument::writeTable(again) == written);
        }
        origin.kind = MapDocument::Origin::Kind::Remote;
        for (const auto &layer :
            MapDocument::readLayers(document.value(QStringLiteral("baseLayers")), origin))
            check(layer != nullptr);
    }

    if (const auto item = ItemResourceCacheImpl::itemFromInfo(bytes, QStringLiteral("/nowhere")))
        check(item->path() == QStringLiteral("/nowhere"));
    return 0;
}
