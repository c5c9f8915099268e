/*
 * Builds a basemap's two layer lists from JSON text, a URL, a local file or a portal item, and
 * writes them back as a document. loadContent picks the source, and the paths that succeed end in
 * loadLayers, which loads whatever the lists then hold and reports the end. Documents from all
 * sources pass through readDocument, which adds to the lists and keeps the members it does not
 * read. The asynchronous steps share m_loadRun: each callback remembers the number it started
 * under and drops out silently once a cancel or a newer load has changed it.
 */
#include "BasemapImpl.h"

#include "ErrorImpl.h"
#include "LayerListImpl.h"
#include "LocalItemImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemLoading.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "TerrikVectorTiledLayerImpl.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;

BasemapImpl::BasemapImpl()
    : m_baseLayers(std::make_shared<LayerListImpl>())
    , m_referenceLayers(std::make_shared<LayerListImpl>())
{
    // Forwards the signals of both lists as one, so a listener need not know which list changed.
    for (const auto &list : { m_baseLayers, m_referenceLayers }) {
        connect(list.get(), &LayerListImpl::layerAdded, this, &BasemapImpl::layersChanged);
        connect(list.get(), &LayerListImpl::layerRemoved, this, &BasemapImpl::layersChanged);
    }
}

BasemapImpl::~BasemapImpl() = default;

// The layers are read at once but not loaded. The text has no location, so a default Origin goes
// with it, and the document itself must be the basemap: a "basemap" member is not looked into
// here, unlike in loadContent.
std::shared_ptr<BasemapImpl> BasemapImpl::fromJson(const QString &json)
{
    QJsonObject document;
    if (!MapDocument::parse(json.toUtf8(), &document))
        return nullptr;
    auto basemap = std::make_shared<BasemapImpl>();
    basemap->readDocument(document, MapDocument::Origin());
    return basemap;
}

// Sets the type apart from the display name: loadContent decides by m_namedType, so a later
// setName does not change how the basemap loads.
std::shared_ptr<BasemapImpl> BasemapImpl::named(const QString &type)
{
    auto basemap = std::make_shared<BasemapImpl>();
    basemap->m_namedType = type;
    basemap->m_name = type;
    return basemap;
}

// clang-format off
std::shared_ptr<BasemapImpl> BasemapImpl::darkGrayCanvasVector() { return named(QStringLiteral("DarkGrayCanvasVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::imagery() { return named(QStringLiteral("Imagery")); }
std::shared_ptr<BasemapImpl> BasemapImpl::imageryWithLabels() { return named(QStringLiteral("ImageryWithLabels")); }
std::shared_ptr<BasemapImpl> BasemapImpl::imageryWithLabelsVector() { return named(QStringLiteral("ImageryWithLabelsVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::lightGrayCanvas() { return named(QStringLiteral("LightGrayCanvas")); }
std::shared_ptr<BasemapImpl> BasemapImpl::lightGrayCanvasVector() { return named(QStringLiteral("LightGrayCanvasVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::nationalGeographic() { return named(QStringLiteral("NationalGeographic")); }
std::shared_ptr<BasemapImpl> BasemapImpl::navigationVector() { return named(QStringLiteral("NavigationVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::oceans() { return named(QStringLiteral("Oceans")); }
std::shared_ptr<BasemapImpl> BasemapImpl::openStreetMap() { return named(QStringLiteral("OpenStreetMap")); }
std::shared_ptr<BasemapImpl> BasemapImpl::streets() { return named(QStringLiteral("Streets")); }
std::shared_ptr<BasemapImpl> BasemapImpl::streetsNightVector() { return named(QStringLiteral("StreetsNightVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::streetsVector() { return named(QStringLiteral("StreetsVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::streetsWithReliefVector() { return named(QStringLiteral("StreetsWithReliefVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::terrainWithLabels() { return named(QStringLiteral("TerrainWithLabels")); }
std::shared_ptr<BasemapImpl> BasemapImpl::terrainWithLabelsVector() { return named(QStringLiteral("TerrainWithLabelsVector")); }
std::shared_ptr<BasemapImpl> BasemapImpl::topographic() { return named(QStringLiteral("Topographic")); }
std::shared_ptr<BasemapImpl> BasemapImpl::topographicVector() { return named(QStringLiteral("TopographicVector")); }
// clang-format on

void BasemapImpl::readDocument(const QJsonObject &document, const MapDocument::Origin &origin)
{
    // Everything but the three members read here is kept for writing: {"name": "A", "baseLayers":
    // [], "x": 1} leaves {"x": 1}. A second document replaces these leftovers, while its layers
    // join the earlier ones.
    m_unknownJson = document;
    for (const char *key : { "name", "baseLayers", "referenceLayers" })
        m_unknownJson.remove(QLatin1String(key));
    // A missing or non-string name leaves the present one in place.
    if (document.value(QStringLiteral("name")).isString())
        m_name = document.value(QStringLiteral("name")).toString();
    // Layers are appended, never replaced, so those given before the load stay first in the
    // drawing lists.
    const auto base = MapDocument::readLayers(document.value(QStringLiteral("baseLayers")), origin);
    for (const auto &layer : base)
        m_baseLayers->append(layer);
    const auto reference = MapDocument::readLayers(document.value(QStringLiteral("referenceLayers")), origin);
    for (const auto &layer : reference)
        m_referenceLayers->append(layer);
}

QJsonObject BasemapImpl::toJsonObject() const
{
    // Starts from the kept members and then sets the three known ones, which are written even when
    // the name or a list is empty.
    QJsonObject json = m_unknownJson;
    json.insert(QStringLiteral("name"), m_name);
    json.insert(QStringLiteral("baseLayers"), MapDocument::writeLayers(m_baseLayers->elements()));
    json.insert(QStringLiteral("referenceLayers"), MapDocument::writeLayers(m_referenceLayers->elements()));
    return json;
}

QString BasemapImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

// Stops nothing by itself; it makes the callbacks under way stale. If a load runs as 1, a cancel
// makes the count 2 and the next load 3, so a late callback holding 1 returns without calling its
// done.
void BasemapImpl::cancelContent()
{
    ++m_loadRun;
}

// Sources are tried in a fixed order: a named type fails at once, even if a URL is set; then the
// URL, then the item. With none of these the layers already in the lists are loaded.
void BasemapImpl::loadContent(const LoadDone &done)
{
    const int run = ++m_loadRun;
    if (!m_namedType.isEmpty()) {
        return done(std::make_shared<ErrorImpl>(
            QStringLiteral("The %1 basemap comes from a basemap service, which this core does not reach.")
                .arg(m_namedType),
            ExtendedErrorType::ExtendedErrorTypeNetworkError, QString()));
    }
    // Works on a copy, so a local item's path does not end up in m_url and url() still returns
    // what the caller set.
    QUrl url = m_url;
    if (url.isEmpty() && m_item) {
        if (const auto portalItem = std::dynamic_pointer_cast<PortalItemImpl>(m_item))
            return loadPortalItem(portalItem, done);
        if (const auto localItem = std::dynamic_pointer_cast<LocalItemImpl>(m_item))
            url = QUrl::fromLocalFile(localItem->path());
    }
    if (url.isEmpty())
        return loadLayers(done);
    MapDocument::fetch(this, url, QStringLiteral("basemap document"),
        [this, run, url, done](const QByteArray &text, const std::shared_ptr<ErrorImpl> &error) {
            // Comes before the error check, so a failure that arrives after a cancel is not
            // reported either.
            if (run != m_loadRun)
                return;
            if (error)
                return done(error);
            QJsonObject document;
            if (!MapDocument::parse(text, &document)) {
                // The kind of error follows the place the text came from: a file error for a local
                // URL, a network error for the others.
                return done(std::make_shared<ErrorImpl>(QStringLiteral("Not a basemap document"),
                    url.isLocalFile() ? ExtendedErrorType::ExtendedErrorTypeFileIOError
                                      : ExtendedErrorType::ExtendedErrorTypeNetworkError,
                    QString()));
            }
            // A map document lends its basemap.
            if (document.value(QStringLiteral("basemap")).isObject())
                document = document.value(QStringLiteral("basemap")).toObject();
            readDocument(document, MapDocument::Origin::ofUrl(url));
            loadLayers(done);
        });
}

// Waits for the item, then takes either a web map's basemap or a single layer made for a service
// item.
void BasemapImpl::loadPortalItem(const std::shared_ptr<PortalItemImpl> &item, const LoadDone &done)
{
    using Qelvo::TerrikRuntime::PortalItemType;
    // Joins the run that loadContent has just begun instead of counting a new one.
    const int run = m_loadRun;
    // With a reason, its message fills the %1 and its error type and additional message are
    // carried over. Without one, the message must already be complete and the type is None.
    const auto failed = [](const QString &message, const std::shared_ptr<ErrorImpl> &reason) {
        return std::make_shared<ErrorImpl>(reason ? message.arg(reason->message()) : message,
            reason ? reason->extendedErrorType() : ExtendedErrorType::ExtendedErrorTypeNone,
            reason ? reason->additionalMessage() : QString());
    };
    PortalItemLoading::whenLoaded(
        this, item, [this, run, item, done, failed](const std::shared_ptr<ErrorImpl> &error) {
            if (run != m_loadRun)
                return;
            if (error)
                return done(failed(QStringLiteral("The basemap's portal item failed to load: %1"), error));
            // A web map lends its basemap; a service item is the one base layer, which loads from the item.
            if (item->type() == PortalItemType::PortalItemTypeWebMap && m_baseLayers->isEmpty()
                && m_referenceLayers->isEmpty()) {
                PortalItemLoading::dataOf(this, item, MapDocument::maxDocumentBytes,
                    [this, run, item, done, failed](
                        const QByteArray &data, const std::shared_ptr<ErrorImpl> &error) {
                        // Checked again because a cancel can come between the item's load and the
                        // arrival of its data.
                        if (run != m_loadRun)
                            return;
                        if (error)
                            return done(
                                failed(QStringLiteral("The web map's data could not be read: %1"), error));
                        QJsonObject document;
                        // The "basemap" member is required here; a document fetched from a URL may
                        // also be the basemap itself.
                        if (!MapDocument::parse(data, &document)
                            || !document.value(QStringLiteral("basemap")).isObject()) {
                            return done(
                                failed(QStringLiteral("The web map %1 has no basemap.").arg(item->itemId()),
                                    nullptr));
                        }
                        // The data came through the item and no URL is at hand to derive an origin
                        // from, so it is marked remote directly.
                        MapDocument::Origin origin;
                        origin.kind = MapDocument::Origin::Kind::Remote;
                        readDocument(document.value(QStringLiteral("basemap")).toObject(), origin);
                        loadLayers(done);
                    });
                // The data callback now owns the end of the load. Going on would reach the layer
                // choice below, which has no case for a web map and would report a failure as
                // well.
                return;
            }
            std::shared_ptr<LayerImpl> layer;
            // Compares whole keywords without regard to case: "tiled" counts, "Tiled Map" does
            // not.
            const bool tiled = item->typeKeywords().contains(QStringLiteral("Tiled"), Qt::CaseInsensitive);
            // The tiled case must stand before the plain map service, which would otherwise take
            // tiled services too and give them a map image layer.
            if (item->type() == PortalItemType::PortalItemTypeVectorTileService)
                layer = std::make_shared<TerrikVectorTiledLayerImpl>();
            else if (item->type() == PortalItemType::PortalItemTypeMapService && tiled)
                layer = std::make_shared<TerrikTiledLayerImpl>();
            else if (item->type() == PortalItemType::PortalItemTypeMapService)
                layer = std::make_shared<TerrikMapImageLayerImpl>();
            if (!layer) {
                return done(failed(QStringLiteral("The portal item %1 (\"%2\") gives no basemap.")
                                       .arg(item->itemId(), item->typeName()),
                    nullptr));
            }
            // The item's title is only a fallback for a name not set earlier.
            if (m_name.isEmpty())
                m_name = item->title();
            // The item is set before the layer joins the list, so whoever hears of the addition
            // finds the layer with its source.
            layer->setItem(item);
            // Base layers given beforehand win; the new layer is then dropped and the given ones
            // are loaded.
            if (m_baseLayers->isEmpty())
                m_baseLayers->append(layer);
            loadLayers(done);
        });
}

// The common last step of a load. It takes the lists as they stand now, so a document must have
// been read into them first.
void BasemapImpl::loadLayers(const LoadDone &done)
{
    const int run = m_loadRun;
    QList<std::shared_ptr<LoadableImpl>> layers;
    for (const auto &layer : m_baseLayers->elements())
        layers.append(layer);
    for (const auto &layer : m_referenceLayers->elements())
        layers.append(layer);
    LoadableImpl::loadAll(this, layers, [this, run, done] {
        // The basemap succeeds whatever became of its single layers: the callback receives no
        // error, and done gets null. For a stale run done is not called at all.
        if (run == m_loadRun)
            done(nullptr);
    });
}

} // namespace QGVImpl
