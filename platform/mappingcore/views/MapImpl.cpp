#include "MapImpl.h"

#include "BasemapImpl.h"
#include "BookmarkImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableListImpl.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "LegendInfoImpl.h"
#include "LegendWalk.h"
#include "LoadSettingsImpl.h"
#include "LocalItemImpl.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "ViewpointImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

QJsonObject mapDocObjectOf(const QString &json)
{
    QJsonObject object;
    MapDocument::parse(json.toUtf8(), &object);
    return object;
}

} // namespace

MapImpl::MapImpl()
    : m_operationalLayers(std::make_shared<LayerListImpl>())
    , m_bookmarks(std::make_shared<BookmarkListImpl>())
    , m_tables(std::make_shared<FeatureTableListImpl>())
    , m_loadSettings(std::make_shared<LoadSettingsImpl>())
    , m_legendInfos(std::make_shared<LegendInfoListImpl>())
{
    m_bookmarks->setReportsCenterViewpoints(true);
    // The legends of the layers shown in the legend, bottom layer first; recursive adds their sublayers'.
    // The list may outlive the map.
    QPointer<MapImpl> self(this);
    m_legendInfos->setSource([self](bool recursive) {
        QList<std::shared_ptr<LegendInfoImpl>> entries;
        if (!self)
            return entries;
        for (const auto &layer : self->m_operationalLayers->elements()) {
            if (layer && layer->showInLegend())
                entries += LegendWalk::legendOf(layer.get(), recursive);
        }
        return entries;
    });
    connect(m_operationalLayers.get(), &LayerListImpl::layerAdded, this, [this](int index) {
        // A layer's legend is known once it has loaded.
        if (const auto layer = m_operationalLayers->at(index))
            connect(layer.get(), &LoadableImpl::doneLoading, this, &MapImpl::legendContentChanged,
                Qt::UniqueConnection);
        legendContentChanged();
    });
    connect(m_operationalLayers.get(), &LayerListImpl::layerRemoved, this, &MapImpl::legendContentChanged);
    connect(this, &LoadableImpl::doneLoading, this, &MapImpl::legendContentChanged);
    connect(m_operationalLayers.get(), &LayerListImpl::layerAdded, this, &MapImpl::drawnLayersChanged);
    connect(m_operationalLayers.get(), &LayerListImpl::layerRemoved, this, &MapImpl::drawnLayersChanged);
}

void MapImpl::setAutoFetchLegendInfos(bool autoFetch)
{
    const bool start = autoFetch && !m_autoFetchLegendInfos;
    m_autoFetchLegendInfos = autoFetch;
    if (start)
        m_legendInfos->fetchSoon();
}

void MapImpl::legendContentChanged()
{
    if (m_autoFetchLegendInfos)
        m_legendInfos->fetchSoon();
}

MapImpl::MapImpl(const QUrl &url)
    : MapImpl()
{
    m_url = url;
}

MapImpl::MapImpl(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : MapImpl()
{
    m_spatialReference = spatialReference;
    m_explicitSpatialReference = spatialReference && !spatialReference->isEmpty();
}

MapImpl::MapImpl(const std::shared_ptr<BasemapImpl> &basemap)
    : MapImpl()
{
    setBasemap(basemap);
}

MapImpl::~MapImpl() = default;

std::shared_ptr<MapImpl> MapImpl::fromJson(const QString &json)
{
    QJsonObject document;
    if (!MapDocument::parse(json.toUtf8(), &document))
        return nullptr;
    auto map = std::make_shared<MapImpl>();
    map->readDocument(document, MapDocument::Origin());
    return map;
}

void MapImpl::setBasemap(const std::shared_ptr<BasemapImpl> &basemap)
{
    disconnect(m_basemapConnection);
    m_basemap = basemap;
    if (basemap)
        m_basemapConnection
            = connect(basemap.get(), &BasemapImpl::layersChanged, this, &MapImpl::drawnLayersChanged);
    // A basemap given to a loaded map loads as the map would load it.
    if (basemap && loadStatus() == LoadStatus::LoadStatusLoaded)
        basemap->load();
    emit basemapChanged(basemap);
    emit drawnLayersChanged();
}

QList<std::shared_ptr<LayerImpl>> MapImpl::drawnLayers() const
{
    QList<std::shared_ptr<LayerImpl>> layers;
    if (m_basemap)
        layers += m_basemap->baseLayers()->elements();
    layers += m_operationalLayers->elements();
    if (m_basemap)
        layers += m_basemap->referenceLayers()->elements();
    return layers;
}

void MapImpl::readDocument(const QJsonObject &document, const MapDocument::Origin &origin)
{
    m_unknownJson = document;
    // Their tables know them only while someone holds them.
    m_geodatabases = origin.geodatabases.values();
    // An initial viewpoint or bookmarks it cannot read stay as they were, with the unknown members.
    for (const char *key :
        { "version", "spatialReference", "basemap", "operationalLayers", "minScale", "maxScale" })
        m_unknownJson.remove(QLatin1String(key));
    m_version = document.value(QStringLiteral("version")).toVariant().toString();
    const QJsonValue wkid
        = document.value(QStringLiteral("spatialReference")).toObject().value(QStringLiteral("wkid"));
    if (wkid.isDouble() && wkid.toDouble() > 0 && wkid.toDouble() < 1e9) {
        auto spatialReference = std::make_shared<SpatialReferenceImpl>(wkid.toInt());
        if (!spatialReference->isEmpty()) {
            m_spatialReference = spatialReference;
            m_explicitSpatialReference = true;
        }
    }
    const QJsonValue basemap = document.value(QStringLiteral("basemap"));
    if (basemap.isObject()) {
        auto read = std::make_shared<BasemapImpl>();
        read->readDocument(basemap.toObject(), origin);
        setBasemap(read);
    }
    const auto layers = MapDocument::readLayers(document.value(QStringLiteral("operationalLayers")), origin);
    for (int i = 0; i < layers.size(); ++i)
        m_operationalLayers->insert(i, layers.at(i));
    const QJsonValue viewpoint = document.value(QStringLiteral("initialViewpoint"));
    if (viewpoint.isObject()) {
        m_initialViewpoint = ViewpointImpl::fromJson(
            QString::fromUtf8(QJsonDocument(viewpoint.toObject()).toJson(QJsonDocument::Compact)));
    }
    if (m_initialViewpoint)
        m_unknownJson.remove(QStringLiteral("initialViewpoint"));
    const QJsonArray bookmarks = document.value(QStringLiteral("bookmarks")).toArray();
    QJsonArray unread;
    for (const QJsonValue &entry : bookmarks) {
        const QJsonObject object = entry.toObject();
        auto bookmarkViewpoint = ViewpointImpl::fromJson(
            QString::fromUtf8(QJsonDocument(object.value(QStringLiteral("viewpoint")).toObject())
                                  .toJson(QJsonDocument::Compact)));
        if (!bookmarkViewpoint) {
            unread.append(entry);
            continue;
        }
        auto bookmark = std::make_shared<BookmarkImpl>();
        bookmark->setName(object.value(QStringLiteral("name")).toString());
        bookmark->setViewpoint(bookmarkViewpoint);
        m_bookmarks->append(bookmark);
    }
    // Entries it cannot read are written back after those it keeps.
    if (unread.isEmpty())
        m_unknownJson.remove(QStringLiteral("bookmarks"));
    else
        m_unknownJson.insert(QStringLiteral("bookmarks"), unread);
    QJsonArray unreadTables;
    int tableAt = 0;
    for (const QJsonValue &entry : document.value(QStringLiteral("tables")).toArray()) {
        const auto table = entry.isObject() ? MapDocument::readTable(entry.toObject(), origin) : nullptr;
        if (!table || m_tables->contains(table)) {
            unreadTables.append(entry);
            continue;
        }
        m_tables->insert(tableAt++, table);
    }
    if (unreadTables.isEmpty())
        m_unknownJson.remove(QStringLiteral("tables"));
    else
        m_unknownJson.insert(QStringLiteral("tables"), unreadTables);
    for (const auto &scale : { qMakePair(QStringLiteral("minScale"), &m_minScale),
             qMakePair(QStringLiteral("maxScale"), &m_maxScale) }) {
        const QJsonValue value = document.value(scale.first);
        if (value.isDouble() && std::isfinite(value.toDouble()) && value.toDouble() >= 0)
            *scale.second = value.toDouble();
    }
    m_documentRead = true;
}

QJsonObject MapImpl::toJsonObject() const
{
    QJsonObject json = m_unknownJson;
    json.insert(QStringLiteral("version"), m_version);
    if (m_explicitSpatialReference && m_spatialReference && m_spatialReference->wkid() > 0)
        json.insert(QStringLiteral("spatialReference"),
            QJsonObject { { QStringLiteral("wkid"), m_spatialReference->wkid() } });
    if (m_basemap)
        json.insert(QStringLiteral("basemap"), m_basemap->toJsonObject());
    json.insert(
        QStringLiteral("operationalLayers"), MapDocument::writeLayers(m_operationalLayers->elements()));
    if (m_initialViewpoint)
        json.insert(QStringLiteral("initialViewpoint"), mapDocObjectOf(m_initialViewpoint->toJson()));
    QJsonArray bookmarks;
    for (const auto &bookmark : m_bookmarks->elements()) {
        if (!bookmark || !bookmark->viewpoint())
            continue;
        bookmarks.append(QJsonObject { { QStringLiteral("name"), bookmark->name() },
            { QStringLiteral("viewpoint"), mapDocObjectOf(bookmark->viewpoint()->toJson()) } });
    }
    const QJsonArray unread = m_unknownJson.value(QStringLiteral("bookmarks")).toArray();
    for (const QJsonValue &entry : unread)
        bookmarks.append(entry);
    json.insert(QStringLiteral("bookmarks"), bookmarks);
    QJsonArray tables;
    for (const auto &table : m_tables->elements()) {
        const QJsonObject entry = table ? MapDocument::writeTable(table) : QJsonObject();
        if (!entry.isEmpty())
            tables.append(entry);
    }
    for (const QJsonValue &entry : m_unknownJson.value(QStringLiteral("tables")).toArray())
        tables.append(entry);
    if (tables.isEmpty())
        json.remove(QStringLiteral("tables"));
    else
        json.insert(QStringLiteral("tables"), tables);
    json.insert(QStringLiteral("minScale"), m_minScale);
    json.insert(QStringLiteral("maxScale"), m_maxScale);
    return json;
}

QString MapImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

void MapImpl::cancelContent()
{
    ++m_loadRun;
}

void MapImpl::loadContent(const LoadDone &done)
{
    const int run = ++m_loadRun;
    QUrl url = m_url;
    if (m_item) {
        auto localItem = std::dynamic_pointer_cast<LocalItemImpl>(m_item);
        if (!localItem) {
            return done(std::make_shared<ErrorImpl>(
                QStringLiteral("A map of a portal item needs a portal, which this core has not."),
                ExtendedErrorType::ExtendedErrorTypeNetworkError, QString()));
        }
        url = QUrl::fromLocalFile(localItem->path());
    }
    if (url.isEmpty() || m_documentRead)
        return loadContents(done);
    MapDocument::fetch(this, url, QStringLiteral("map document"),
        [this, run, url, done](const QByteArray &text, const std::shared_ptr<ErrorImpl> &error) {
            if (run != m_loadRun)
                return;
            if (error)
                return done(error);
            QJsonObject document;
            if (!MapDocument::parse(text, &document)) {
                return done(std::make_shared<ErrorImpl>(
                    QStringLiteral("Not a map document: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo)),
                    url.isLocalFile() ? ExtendedErrorType::ExtendedErrorTypeFileIOError
                                      : ExtendedErrorType::ExtendedErrorTypeNetworkError,
                    QString()));
            }
            // Layers over geodatabase tables need their geodatabases open before the document is read.
            MapDocument::openGeodatabases(this, document, MapDocument::Origin::ofUrl(url),
                [this, run, document, done](const MapDocument::Origin &origin) {
                    if (run != m_loadRun)
                        return;
                    readDocument(document, origin);
                    loadContents(done);
                });
        });
}

void MapImpl::loadContents(const LoadDone &done)
{
    const int run = m_loadRun;
    QList<std::shared_ptr<LoadableImpl>> loadables;
    if (m_basemap)
        loadables.append(m_basemap);
    for (const auto &layer : m_operationalLayers->elements())
        loadables.append(layer);
    LoadableImpl::loadAll(this, loadables, [this, run, done] {
        if (run != m_loadRun)
            return;
        if (m_basemap && m_basemap->loadStatus() == LoadStatus::LoadStatusFailedToLoad) {
            const auto reason = m_basemap->loadError();
            return done(std::make_shared<ErrorImpl>(
                QStringLiteral("The basemap failed to load: %1").arg(reason ? reason->message() : QString()),
                reason ? reason->extendedErrorType() : ExtendedErrorType::ExtendedErrorTypeNone,
                reason ? reason->additionalMessage() : QString()));
        }
        if (!m_explicitSpatialReference) {
            m_spatialReference.reset();
            QList<std::shared_ptr<LayerImpl>> candidates;
            if (m_basemap && !m_basemap->baseLayers()->isEmpty())
                candidates.append(m_basemap->baseLayers()->at(0));
            if (!m_operationalLayers->isEmpty())
                candidates.append(m_operationalLayers->at(0));
            for (const auto &layer : qAsConst(candidates)) {
                if (layer->spatialReference() && !layer->spatialReference()->isEmpty()) {
                    m_spatialReference = layer->spatialReference();
                    break;
                }
            }
        }
        done(nullptr);
    });
}

std::shared_ptr<TaskWatcherImpl> MapImpl::refuseSave(void (MapImpl::*completed)(const QUuid &, bool))
{
    return TaskWatcherImpl::start(this, [this, completed](const QUuid &taskId) {
        emit errorOccurred(
            std::make_shared<ErrorImpl>(QStringLiteral("Maps cannot be saved: this core has no portal."),
                ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        emit(this->*completed)(taskId, false);
    });
}

std::shared_ptr<TaskWatcherImpl> MapImpl::save(bool)
{
    return refuseSave(&MapImpl::saveCompleted);
}

std::shared_ptr<TaskWatcherImpl> MapImpl::saveAs(const std::shared_ptr<PortalImpl> &, const QString &,
    const QStringList &, bool, const std::shared_ptr<PortalFolderImpl> &, const QString &, const QByteArray &)
{
    return refuseSave(&MapImpl::saveAsCompleted);
}

} // namespace QGVImpl
