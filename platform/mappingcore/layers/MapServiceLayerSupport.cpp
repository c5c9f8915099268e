/*
 * Turns a map service's URL into a parsed description, and that description into the objects the
 * layers hold. readDescription fetches and parses; serviceInfo, tileInfo and fullExtent then build
 * value objects from the result; buildSublayers last joins the described tree with the sublayers
 * declared before loading. No state is kept between calls: what the steps share is the
 * MapServiceDescription. buildSublayers also needs the info that serviceInfo made from the same
 * description, because it matches the two lists by index.
 */
#include "MapServiceLayerSupport.h"

#include "DescriptionJson.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "IdInfoImpl.h"
#include "LevelOfDetailImpl.h"
#include "MapServiceInfoImpl.h"
#include "MapServiceLayerIdInfoImpl.h"
#include "PointImpl.h"
#include "RemoteResourceImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TerrikSublayerImpl.h"
#include "TileInfoImpl.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace QGVImpl {

namespace MapServiceLayerSupport {

// The error carries neither an extended type nor details, so the message has to name both what
// failed and why.
std::shared_ptr<ErrorImpl> loadError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// An empty URL or an unsupported scheme is answered through done before this returns, so the
// caller must be ready for the callback during the call. On failure done gets an empty description
// and an error; on success the error is null.
void readDescription(QObject *context, const RemoteResourceImpl *resource, DescriptionRead done)
{
    const QUrl url = resource->url();
    const QString where = ServiceRequest::displayUrl(url);
    if (url.isEmpty()) {
        done(MapServiceDescription(), loadError(QStringLiteral("The layer has no URL to load from.")));
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        done(MapServiceDescription(),
            loadError(QStringLiteral("Failed to load the map service %1: only http and https are supported")
                          .arg(where)));
        return;
    }
    // done and where are captured by value, as the answer may come after this function's locals
    // are gone.
    ServiceRequest::get(
        context, url, resource, MaximumDescriptionBytes, [done, where](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                done(MapServiceDescription(),
                    loadError(
                        QStringLiteral("Failed to load the map service %1: %2").arg(where, answer.error)));
                return;
            }
            MapServiceDescription description;
            QString error;
            // A failed read may have filled part of description, so the callback gets a fresh
            // empty one instead.
            if (!MapServiceDescription::read(answer.body, &description, &error)) {
                done(MapServiceDescription(),
                    loadError(QStringLiteral("Failed to load the map service %1: %2").arg(where, error)));
                return;
            }
            done(description, nullptr);
        });
}

namespace {

// Null for a wkid of 0 or less. A new object is made per call, so the info, its extent and its
// tile info hold separate references with the same wkid.
std::shared_ptr<SpatialReferenceImpl> descriptionSpatialReference(const MapServiceDescription &d)
{
    return d.wkid > 0 ? std::make_shared<SpatialReferenceImpl>(d.wkid) : nullptr;
}

// Changes the path alone, so a query on the service URL stays. A path ending in /MapServer or in
// /MapServer/ gives /MapServer/3 for id 3.
QUrl sublayerUrl(const QUrl &service, qint64 id)
{
    QUrl url = service;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QString::number(id));
    return url;
}

} // namespace

// The sublayer descriptions are appended in the order of d.sublayers, one for one. buildSublayers
// relies on this, so an entry must not be skipped or moved here.
std::shared_ptr<MapServiceInfoImpl> serviceInfo(const QUrl &url, const MapServiceDescription &d)
{
    auto info = std::make_shared<MapServiceInfoImpl>();
    info->setUrl(url);
    info->setMapName(d.mapName);
    info->setServiceDescription(d.description);
    info->setAttribution(d.attribution);
    info->setSpatialReference(descriptionSpatialReference(d));
    info->setFullExtent(fullExtent(d));
    info->setTileInfo(tileInfo(d));
    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> sublayers;
    // The entries are written back to JSON so that listFromJson can build the id descriptions from
    // the same values as the sublayers.
    QJsonArray layerEntries;
    for (const auto &layer : d.sublayers) {
        sublayers.append(std::make_shared<MapServiceSublayerInfoImpl>(layer.id, layer.name, layer.parentId,
            layer.defaultVisibility, layer.minScale, layer.maxScale, sublayerUrl(url, layer.id)));
        layerEntries.append(QJsonObject { { QStringLiteral("id"), DescriptionJson::int64Json(layer.id) },
            { QStringLiteral("name"), layer.name },
            { QStringLiteral("parentId"), DescriptionJson::int64Json(layer.parentId) },
            { QStringLiteral("defaultVisibility"), layer.defaultVisibility },
            { QStringLiteral("minScale"), layer.minScale }, { QStringLiteral("maxScale"), layer.maxScale } });
    }
    info->setSublayerDescriptions(sublayers);
    // The id descriptions as the description's JSON form would give them.
    info->setLayerInfos(MapServiceLayerIdInfoImpl::listFromJson(layerEntries, 1));
    QList<std::shared_ptr<IdInfoImpl>> tables;
    for (const auto &table : d.tables)
        tables.append(std::make_shared<IdInfoImpl>(table.id, table.name, 0));
    info->setTableInfos(tables);
    return info;
}

std::shared_ptr<TileInfoImpl> tileInfo(const MapServiceDescription &d)
{
    // A tile info that was present but did not read counts as none, so the rest of the service can
    // still be described.
    if (!d.hasTileInfo || !d.tileInfoError.isEmpty())
        return nullptr;
    // The origin and the tile info share this one object, which is null when the description has
    // no usable wkid.
    const auto spatialReference = descriptionSpatialReference(d);
    auto info = std::make_shared<TileInfoImpl>();
    info->setTileWidth(d.tileWidth);
    info->setTileHeight(d.tileHeight);
    info->setDpi(d.dpi);
    info->setFormat(TileInfoImpl::formatFromText(d.format));
    info->setOrigin(std::make_shared<PointImpl>(d.originX, d.originY, spatialReference));
    info->setSpatialReference(spatialReference);
    QList<std::shared_ptr<LevelOfDetailImpl>> levels;
    for (const auto &level : d.levels)
        levels.append(std::make_shared<LevelOfDetailImpl>(level.level, level.resolution, level.scale));
    info->setLevelsOfDetail(levels);
    return info;
}

std::shared_ptr<EnvelopeImpl> fullExtent(const MapServiceDescription &d)
{
    // Without the flag the four bounds mean nothing, so null is returned rather than an extent
    // made of their default values.
    if (!d.hasFullExtent)
        return nullptr;
    return std::make_shared<EnvelopeImpl>(d.xMin, d.yMin, d.xMax, d.yMax, descriptionSpatialReference(d));
}

// Works in three passes: index the declared sublayers by id, walk the service's entries from the
// top, then settle the declared ones that no entry matched. A matched sublayer stays in the list
// it was declared in; a made one is appended to its parent's list.
void buildSublayers(const MapServiceDescription &d, const std::shared_ptr<MapServiceInfoImpl> &info,
    const std::shared_ptr<TerrikSublayerListImpl> &top,
    const std::function<std::shared_ptr<TerrikSublayerImpl>(qint64 id)> &make)
{
    // Sublayers declared before loading, at any depth, by id; the first declared keeps an id.
    QHash<qint64, std::shared_ptr<TerrikSublayerImpl>> declared;
    // Lists are taken from the front and child lists added at the back, so the search goes level
    // by level: of two sublayers with the same id, the one nearer the top is kept.
    QList<std::shared_ptr<TerrikSublayerListImpl>> lists { top };
    while (!lists.isEmpty()) {
        const auto list = lists.takeFirst();
        for (const auto &sublayer : list->elements()) {
            if (!declared.contains(sublayer->id()))
                declared.insert(sublayer->id(), sublayer);
            lists.append(sublayer->sublayers());
        }
    }
    const auto infos = info->sublayerDescriptions();
    QHash<qint64, bool> described;
    // Entries by index with the list their sublayer goes into.
    QList<QPair<int, std::shared_ptr<TerrikSublayerListImpl>>> pending;
    // With topLevel {0} and entry 0 having children {1, 2}, the queue holds (0, top), then (1,
    // list of 0) and (2, list of 0). Parents are thus handled before their children, whose target
    // list comes from the parent's sublayer, and siblings keep their listed order.
    for (int index : d.topLevel)
        pending.append(qMakePair(index, top));
    while (!pending.isEmpty()) {
        const auto next = pending.takeFirst();
        const auto &entry = d.sublayers.at(next.first);
        std::shared_ptr<TerrikSublayerImpl> sublayer = declared.value(entry.id);
        if (!sublayer) {
            sublayer = make(entry.id);
            next.second->appendFromService(sublayer);
        }
        sublayer->load();
        // next.first indexes both d.sublayers and infos, which is why the two must have the same
        // order and length.
        sublayer->describe(infos.at(next.first));
        described.insert(entry.id, true);
        for (int child : entry.children)
            pending.append(qMakePair(child, sublayer->sublayers()));
    }
    for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
        // Reached by declared sublayers whose id the service did not list. The cast gives null for
        // other sublayer types, and those are described with null as well.
        if (!described.contains(it.key())) {
            it.value()->load();
            // A sublayer with a source of its own draws what the service is told to draw for it.
            const auto *mapImage = qobject_cast<TerrikMapImageSublayerImpl *>(it.value().get());
            if (mapImage && mapImage->source())
                it.value()->describeFromSource();
            else
                it.value()->describe(nullptr);
        }
    }
}

} // namespace MapServiceLayerSupport

} // namespace QGVImpl
