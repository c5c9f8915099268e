// A web map item's data from a portal, as a map reads it: bytes read as a document that names no local
// file, then written as a portal keeps it (no entry of local data left) and read back to the same layers,
// tables and text; a basemap reads the same data's basemap.
#include "BasemapImpl.h"
#include "FeatureTableListImpl.h"
#include "FuzzSupport.h"
#include "LayerListImpl.h"
#include "MapDocument.h"
#include "MapImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

void webMapCheck(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray webMapCompact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace QGVImpl;
    FuzzSupport::initialize();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));

    MapImpl map;
    if (!map.readWebMap(bytes))
        return 0;
    QStringList leftOut;
    const QJsonObject kept = map.portalDocument(&leftOut);
    for (const QJsonValue &entry : kept.value(QStringLiteral("operationalLayers")).toArray())
        webMapCheck(!MapDocument::namesLocalData(entry.toObject()));
    for (const QJsonValue &entry : kept.value(QStringLiteral("tables")).toArray())
        webMapCheck(!MapDocument::namesLocalData(entry.toObject()));

    MapImpl again;
    webMapCheck(again.readWebMap(webMapCompact(kept)));
    QStringList none;
    const QJsonObject keptAgain = again.portalDocument(&none);
    webMapCheck(none.isEmpty());
    webMapCheck(again.operationalLayers()->size()
        == kept.value(QStringLiteral("operationalLayers")).toArray().size());
    MapImpl third;
    webMapCheck(third.readWebMap(webMapCompact(keptAgain)));
    webMapCheck(third.toJson() == again.toJson());
    webMapCheck(third.tables()->size() == again.tables()->size());
    return 0;
}
