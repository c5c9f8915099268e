/*
 * Holds the content of a map and moves it between a JSON document, its live basemap, layers,
 * bookmarks and tables, and a portal item. Loading finds the document through a portal item, a
 * local item or a URL, reads it once, then loads the basemap and operational layers and settles
 * the spatial reference. Document members that can't be read are kept in m_unknownJson and written
 * back under the current values. Saving writes the same document without entries that read local
 * files. m_loadRun ties asynchronous load steps to the run that started them, and m_documentRead
 * stops a later load from reading the document again.
 */
#include "MapImpl.h"

#include "BasemapImpl.h"
#include "BookmarkImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableListImpl.h"
#include "GeodatabaseImpl.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "LegendInfoImpl.h"
#include "LegendWalk.h"
#include "LoadSettingsImpl.h"
#include "LocalItemImpl.h"
#include "PortalFolderImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemLoading.h"
#include "PortalUserImpl.h"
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

// Turns the JSON text a viewpoint writes back into an object, so that it nests in the document as
// an object and not as a quoted string.
QJsonObject mapDocObjectOf(const QString &json)
{
    QJsonObject object;
    MapDocument::parse(json.toUtf8(), &object);
    return object;
}

// For failures the map finds itself, which have no underlying cause to take an extended type or
// additional message from.
std::shared_ptr<ErrorImpl> mapError(const QString &message)
{
    return std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// An error of the map whose reason is cause: message takes its text for %1.
std::shared_ptr<ErrorImpl> mapErrorFrom(const QString &message, const std::shared_ptr<ErrorImpl> &cause)
{
    // cause must not be null. Its extended type is passed on, so a network failure still reads as
    // one after the map's own wording is put around it.
    return std::make_shared<ErrorImpl>(
        message.arg(cause->message()), cause->extendedErrorType(), cause->additionalMessage());
}

// The entries of a document list that a portal's users can reach, and the names of the layers left out.
QJsonArray mapReachable(
    const QJsonArray &entries, const QList<std::shared_ptr<LayerImpl>> &layers, QStringList *leftOut)
{
    // Entry i is taken to belong to layers.at(i), so entries must be what was just written from
    // that same list, before anything is removed. With a url entry A, a GeoPackage entry B and a
    // url entry C, the result is A and C, and leftOut gains B's name. leftOut is added to and not
    // cleared, so one list can collect over several calls.
    QJsonArray kept;
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        if (!MapDocument::namesLocalData(entry)) {
            kept.append(entries.at(i));
            continue;
        }
        // The layer's current name wins over the one in the entry. The entry's name serves when
        // the layer is null, has no name, or lies past the end of the list.
        const auto layer = i < layers.size() ? layers.at(i) : nullptr;
        leftOut->append(layer && !layer->name().isEmpty() ? layer->name()
                                                          : entry.value(QStringLiteral("name")).toString());
    }
    return kept;
}

} // namespace

// The other constructors delegate to this one, so the lists exist and the signals are connected
// before they set anything.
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
    // The layers are walked when the source is called, not when it is set, so a fetch sees the
    // list and the showInLegend values of that moment. With the map gone it gives an empty list.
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
    // Qt::UniqueConnection keeps a layer that is removed and added again from triggering two
    // refreshes. It works because the slot is a member function; Qt can't recognise repeated
    // lambda connections.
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

// Only a change from off to on starts a fetch here. Setting true twice does not ask again, and
// setting false leaves the entries already fetched as they are.
void MapImpl::setAutoFetchLegendInfos(bool autoFetch)
{
    const bool start = autoFetch && !m_autoFetchLegendInfos;
    m_autoFetchLegendInfos = autoFetch;
    if (start)
        m_legendInfos->fetchSoon();
}

// Slot for layers being added or removed and for a layer or the map finishing its load. It does
// nothing while automatic fetching is off.
void MapImpl::legendContentChanged()
{
    if (m_autoFetchLegendInfos)
        m_legendInfos->fetchSoon();
}

// Only remembers the URL. Nothing is fetched until loadContent runs.
MapImpl::MapImpl(const QUrl &url)
    : MapImpl()
{
    m_url = url;
}

MapImpl::MapImpl(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : MapImpl()
{
    m_spatialReference = spatialReference;
    // A null or empty reference does not count as explicit. The map then takes its reference from
    // its layers in loadContents, and toJsonObject leaves it out.
    m_explicitSpatialReference = spatialReference && !spatialReference->isEmpty();
}

MapImpl::MapImpl(const std::shared_ptr<BasemapImpl> &basemap)
    : MapImpl()
{
    setBasemap(basemap);
}

MapImpl::~MapImpl() = default;

// Gives null when the text is not a JSON object. The default origin is Kind::Json, under which
// entries may name any local path. Reading here also sets m_documentRead, so a later load goes
// straight to the layers.
std::shared_ptr<MapImpl> MapImpl::fromJson(const QString &json)
{
    QJsonObject document;
    if (!MapDocument::parse(json.toUtf8(), &document))
        return nullptr;
    auto map = std::make_shared<MapImpl>();
    map->readDocument(document, MapDocument::Origin());
    return map;
}

// On false the map is unchanged, because parsing comes before anything is read into it.
bool MapImpl::readWebMap(const QByteArray &data)
{
    QJsonObject document;
    if (!MapDocument::parse(data, &document))
        return false;
    // A portal's map names no local file.
    MapDocument::Origin origin;
    origin.kind = MapDocument::Origin::Kind::Remote;
    readDocument(document, origin);
    return true;
}

// Covers the geodatabases handed over with the document, in the order of their canonical paths,
// since they come from the values of a QMap. The list is empty for a map that has read no document
// naming one.
QList<std::shared_ptr<TransportationNetworkDatasetImpl>> MapImpl::transportationNetworks() const
{
    QList<std::shared_ptr<TransportationNetworkDatasetImpl>> networks;
    for (const auto &geodatabase : m_geodatabases) {
        if (geodatabase)
            networks += geodatabase->transportationNetworkDatasets();
    }
    return networks;
}

void MapImpl::setBasemap(const std::shared_ptr<BasemapImpl> &basemap)
{
    // Without this, a basemap that was replaced but is still held elsewhere would go on reporting
    // its layer changes as this map's. A null basemap is allowed and leaves the map without one.
    disconnect(m_basemapConnection);
    m_basemap = basemap;
    if (basemap)
        m_basemapConnection
            = connect(basemap.get(), &BasemapImpl::layersChanged, this, &MapImpl::drawnLayersChanged);
    // A basemap given to a loaded map loads as the map would load it.
    if (basemap && loadStatus() == LoadStatus::LoadStatusLoaded)
        basemap->load();
    // Emitted after m_basemap is set, so a slot that calls drawnLayers already gets the new
    // basemap's layers.
    emit basemapChanged(basemap);
    emit drawnLayersChanged();
}

// Drawing order from the bottom up: base layers, operational layers, then reference layers on top.
// Base A, operational B and C and reference D give A, B, C, D.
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

// Reads what it understands into the map's own members and leaves the rest in m_unknownJson for
// toJsonObject. It adds to the lists and does not clear them, so running it twice would add the
// content twice; loadContent guards against that with m_documentRead.
void MapImpl::readDocument(const QJsonObject &document, const MapDocument::Origin &origin)
{
    // Starts from the whole document, and members are taken out as the map becomes responsible for
    // them. Whatever is still here at the end is written back as it came.
    m_unknownJson = document;
    // Their tables know them only while someone holds them.
    m_geodatabases = origin.geodatabases.values();
    // An initial viewpoint or bookmarks it cannot read stay as they were, with the unknown members.
    for (const char *key :
        { "version", "spatialReference", "basemap", "operationalLayers", "minScale", "maxScale" })
        m_unknownJson.remove(QLatin1String(key));
    // Going through QVariant accepts a version written as a number as well as a string;
    // QJsonValue::toString alone would give an empty string for a number.
    m_version = document.value(QStringLiteral("version")).toVariant().toString();
    const QJsonValue wkid
        = document.value(QStringLiteral("spatialReference")).toObject().value(QStringLiteral("wkid"));
    // The upper bound lies inside the range of int, so the conversion can't overflow. A wkid
    // written as a string, such as "4326", is not a double and is ignored, as is one that gives an
    // empty reference.
    if (wkid.isDouble() && wkid.toDouble() > 0 && wkid.toDouble() < 1e9) {
        auto spatialReference = std::make_shared<SpatialReferenceImpl>(wkid.toInt());
        if (!spatialReference->isEmpty()) {
            m_spatialReference = spatialReference;
            m_explicitSpatialReference = true;
        }
    }
    const QJsonValue basemap = document.value(QStringLiteral("basemap"));
    // Goes through setBasemap so that the basemap's layer changes are connected and the signals
    // are sent. A document without a basemap object leaves the current one in place.
    if (basemap.isObject()) {
        auto read = std::make_shared<BasemapImpl>();
        read->readDocument(basemap.toObject(), origin);
        setBasemap(read);
    }
    const auto layers = MapDocument::readLayers(document.value(QStringLiteral("operationalLayers")), origin);
    // Inserting from index 0 keeps the document's order and puts its layers below those already in
    // the map: a map holding X that reads A and B ends with A, B, X.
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
    // Whether an entry's viewpoint can be read decides where the entry goes. Of three entries
    // whose second has an unreadable viewpoint, the first and third become bookmarks and the
    // second is kept here in its raw form.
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
    // Counts only the tables taken, so a skipped entry leaves no gap: if the second of three
    // entries is unread, the others go to indexes 0 and 1.
    int tableAt = 0;
    for (const QJsonValue &entry : document.value(QStringLiteral("tables")).toArray()) {
        const auto table = entry.isObject() ? MapDocument::readTable(entry.toObject(), origin) : nullptr;
        // An entry that leads to a table the map already holds is treated like an unread one: the
        // list has the table once, and the entry is still written back.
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
    // Pairs each key with the member it fills so that both pass the same check. A value that is
    // missing, negative or not a number leaves the member as it was.
    for (const auto &scale : { qMakePair(QStringLiteral("minScale"), &m_minScale),
             qMakePair(QStringLiteral("maxScale"), &m_maxScale) }) {
        const QJsonValue value = document.value(scale.first);
        if (value.isDouble() && std::isfinite(value.toDouble()) && value.toDouble() >= 0)
            *scale.second = value.toDouble();
    }
    // From here on loadContent skips the portal item and the URL, so a retry after a failed
    // basemap loads the layers again without adding them a second time.
    m_documentRead = true;
}

// Starts from the members kept unread and lays the current values over them, so the map's own
// state wins where both have a key.
QJsonObject MapImpl::toJsonObject() const
{
    QJsonObject json = m_unknownJson;
    json.insert(QStringLiteral("version"), m_version);
    // A reference taken from a layer is not written, so a map read back from this document derives
    // it again from the layers it then has.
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
        // A bookmark without a viewpoint is left out, as readDocument could not turn it back into
        // a bookmark.
        if (!bookmark || !bookmark->viewpoint())
            continue;
        bookmarks.append(QJsonObject { { QStringLiteral("name"), bookmark->name() },
            { QStringLiteral("viewpoint"), mapDocObjectOf(bookmark->viewpoint()->toJson()) } });
    }
    // Taken from m_unknownJson because the insert below replaces the whole member in json; without
    // this step the unread entries would be lost.
    const QJsonArray unread = m_unknownJson.value(QStringLiteral("bookmarks")).toArray();
    for (const QJsonValue &entry : unread)
        bookmarks.append(entry);
    json.insert(QStringLiteral("bookmarks"), bookmarks);
    QJsonArray tables;
    for (const auto &table : m_tables->elements()) {
        // writeTable gives an empty object for a kind of table that documents do not hold, and
        // such a table is skipped.
        const QJsonObject entry = table ? MapDocument::writeTable(table) : QJsonObject();
        if (!entry.isEmpty())
            tables.append(entry);
    }
    for (const QJsonValue &entry : m_unknownJson.value(QStringLiteral("tables")).toArray())
        tables.append(entry);
    // An empty table list leaves no member at all, unlike bookmarks, which are written even when
    // empty.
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

// Does not stop requests under way. It makes their run number stale, so their callbacks return
// without touching the map or calling done.
void MapImpl::cancelContent()
{
    ++m_loadRun;
}

// Picks the source of the document: a portal item first, then a local item's path, which takes the
// place of m_url, then m_url. A map with no source, or whose document has been read, only loads
// its contents. The new run number makes callbacks of an earlier load stale.
void MapImpl::loadContent(const LoadDone &done)
{
    const int run = ++m_loadRun;
    QUrl url = m_url;
    if (const auto portalItem = std::dynamic_pointer_cast<PortalItemImpl>(m_item);
        portalItem && !m_documentRead)
        return loadPortalItem(portalItem, done);
    if (const auto localItem = std::dynamic_pointer_cast<LocalItemImpl>(m_item))
        url = QUrl::fromLocalFile(localItem->path());
    if (url.isEmpty() || m_documentRead)
        return loadContents(done);
    MapDocument::fetch(this, url, QStringLiteral("map document"),
        [this, run, url, done](const QByteArray &text, const std::shared_ptr<ErrorImpl> &error) {
            if (run != m_loadRun)
                return;
            // A failed fetch or parse ends the load with m_documentRead still false, so the next
            // load fetches the document again.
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
                    // Checked again because the load may have been cancelled or restarted while
                    // the geodatabases were opening; reading the document then would add its
                    // layers for a run nobody waits for.
                    if (run != m_loadRun)
                        return;
                    readDocument(document, origin);
                    loadContents(done);
                });
        });
}

// Continues the run loadContent has just begun, so it reads m_loadRun without raising it. The item
// is loaded first because its type must be known before its data is requested and read as a web
// map.
void MapImpl::loadPortalItem(const std::shared_ptr<PortalItemImpl> &item, const LoadDone &done)
{
    const int run = m_loadRun;
    PortalItemLoading::whenLoaded(
        this, item, [this, run, item, done](const std::shared_ptr<ErrorImpl> &error) {
            if (run != m_loadRun)
                return;
            if (error)
                return done(mapErrorFrom(QStringLiteral("The map's portal item failed to load: %1"), error));
            if (item->type() != Qelvo::TerrikRuntime::PortalItemType::PortalItemTypeWebMap) {
                return done(mapError(QStringLiteral("The portal item %1 is no web map but a \"%2\" item.")
                                         .arg(item->itemId(), item->typeName())));
            }
            PortalItemLoading::dataOf(this, item, MapDocument::maxDocumentBytes,
                [this, run, item, done](const QByteArray &data, const std::shared_ptr<ErrorImpl> &error) {
                    if (run != m_loadRun)
                        return;
                    if (error)
                        return done(
                            mapErrorFrom(QStringLiteral("The web map's data could not be read: %1"), error));
                    // readWebMap has to come before loadContents, which loads the basemap and
                    // layers found in the map at that moment.
                    if (!readWebMap(data)) {
                        return done(
                            mapError(QStringLiteral("The data of the portal item %1 is no map document.")
                                         .arg(item->itemId())));
                    }
                    loadContents(done);
                });
        });
}

// Last step of every way of loading. A basemap that failed fails the map, while a failed
// operational layer is not looked at here and leaves the map to load without it.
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
        // Runs after the layers have loaded, when their references can be known. The old value is
        // dropped first so that a reload doesn't keep the reference of a layer since removed. Only
        // the first base layer and then the first operational layer are asked: if the former has
        // none and the latter has 3857, the map takes 3857.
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

// The document as saved to a portal: toJsonObject without the layers and tables that read local
// files. leftOut must not be null and receives the names of what was dropped. The map itself is
// unchanged.
QJsonObject MapImpl::portalDocument(QStringList *leftOut) const
{
    QJsonObject json = toJsonObject();
    json.insert(QStringLiteral("operationalLayers"),
        mapReachable(json.value(QStringLiteral("operationalLayers")).toArray(),
            m_operationalLayers->elements(), leftOut));
    if (m_basemap) {
        QJsonObject basemap = json.value(QStringLiteral("basemap")).toObject();
        // The basemap's two lists are filtered like the operational layers, each beside the layers
        // it was written from.
        for (const auto &list : { qMakePair(QStringLiteral("baseLayers"), m_basemap->baseLayers()),
                 qMakePair(QStringLiteral("referenceLayers"), m_basemap->referenceLayers()) }) {
            basemap.insert(list.first,
                mapReachable(basemap.value(list.first).toArray(), list.second->elements(), leftOut));
        }
        json.insert(QStringLiteral("basemap"), basemap);
    }
    QJsonArray tables;
    // Names come from the entries here, not from m_tables: toJsonObject skips some tables and
    // appends unread entries, so positions in the two lists need not match.
    for (const QJsonValue &entry : json.value(QStringLiteral("tables")).toArray()) {
        if (MapDocument::namesLocalData(entry.toObject()))
            leftOut->append(entry.toObject().value(QStringLiteral("name")).toString());
        else
            tables.append(entry);
    }
    if (tables.isEmpty())
        json.remove(QStringLiteral("tables"));
    else
        json.insert(QStringLiteral("tables"), tables);
    return json;
}

// Common end of save and saveAs; completed is the signal to emit, with true for success.
// errorOccurred goes out before it, unless reported says the error needs no further signal from
// here.
void MapImpl::endSave(const QUuid &taskId, void (MapImpl::*completed)(const QUuid &, bool),
    const std::shared_ptr<ErrorImpl> &error, bool reported)
{
    if (error && !reported)
        emit errorOccurred(error);
    emit(this->*completed)(taskId, !error);
}

// Updates the existing portal item in steps: find the item and its portal, wait for the portal to
// load, check the user and owner, then send the document. The map may be destroyed between steps,
// so the callbacks hold it by QPointer and stop once it is gone.
std::shared_ptr<TaskWatcherImpl> MapImpl::save(bool)
{
    QPointer<MapImpl> self(this);
    return TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        const auto item = std::dynamic_pointer_cast<PortalItemImpl>(self->m_item);
        const auto portal = item ? item->portal() : nullptr;
        if (!item || item->itemId().isEmpty() || !portal) {
            return self->endSave(taskId, &MapImpl::saveCompleted,
                mapError(QStringLiteral("The map has no portal item to save to: save it as a new item.")));
        }
        portal->whenLoaded(self, [self, taskId, item, portal](const std::shared_ptr<ErrorImpl> &error) {
            if (!self)
                return;
            const auto user = portal->portalUser();
            if (error || !portal->isSignedIn() || !user) {
                return self->endSave(taskId, &MapImpl::saveCompleted,
                    mapError(
                        QStringLiteral("Saving the map needs a signed-in user of its item's portal%1")
                            .arg(error ? QStringLiteral(": ") + error->message() : QStringLiteral("."))));
            }
            // Only its owner may change an item; the portal would refuse anyone else too.
            const QString owner = item->owner().isEmpty() ? user->username() : item->owner();
            // An item that names no owner is treated as the signed-in user's own, since owner then
            // holds that user's name and passes this check.
            if (owner != user->username()) {
                return self->endSave(taskId, &MapImpl::saveCompleted,
                    mapError(QStringLiteral("The map's item %1 belongs to %2: only its owner can save it.")
                                 .arg(item->itemId(), owner)));
            }
            QStringList leftOut;
            const QJsonObject document = self->portalDocument(&leftOut);
            // Set before the request is sent, so it describes the last document built for saving
            // even if the portal then refuses it.
            self->m_unsavedLayers = leftOut;
            PortalImpl::operation(self, portal, QString(),
                QStringLiteral("/content/users/%1/items/%2/update")
                    .arg(PortalImpl::segment(owner), PortalImpl::segment(item->itemId())),
                { { QStringLiteral("text"),
                    QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)) } },
                [self, taskId](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
                    // Passes true for reported, so a failed request ends in saveCompleted with
                    // false and no errorOccurred from endSave.
                    if (self)
                        self->endSave(taskId, &MapImpl::saveCompleted, error, true);
                });
        });
    });
}

// Creates a new web map item in the signed-in user's content and ties the map to it. Unlike save,
// it needs no item beforehand and makes no owner check, because the item is new.
std::shared_ptr<TaskWatcherImpl> MapImpl::saveAs(const std::shared_ptr<PortalImpl> &portal,
    const QString &title, const QStringList &tags, bool, const std::shared_ptr<PortalFolderImpl> &folder,
    const QString &description, const QByteArray &thumbnail)
{
    QPointer<MapImpl> self(this);
    return TaskWatcherImpl::start(
        this, [self, portal, title, tags, folder, description, thumbnail](const QUuid &taskId) {
            if (!self)
                return;
            if (!portal) {
                return self->endSave(taskId, &MapImpl::saveAsCompleted,
                    mapError(QStringLiteral("No portal to save the map to.")));
            }
            portal->whenLoaded(self,
                [self, taskId, portal, title, tags, folder, description, thumbnail](
                    const std::shared_ptr<ErrorImpl> &error) {
                    if (!self)
                        return;
                    const auto user = portal->portalUser();
                    if (error || !portal->isSignedIn() || !user) {
                        return self->endSave(taskId, &MapImpl::saveAsCompleted,
                            mapError(
                                QStringLiteral("Saving the map as an item needs a portal with a signed-in "
                                               "user%1")
                                    .arg(error ? QStringLiteral(": ") + error->message()
                                               : QStringLiteral("."))));
                    }
                    auto item = std::make_shared<PortalItemImpl>();
                    item->setPortal(portal);
                    item->setType(Qelvo::TerrikRuntime::PortalItemType::PortalItemTypeWebMap);
                    item->setTitle(title);
                    item->setTags(tags);
                    item->setDescription(description);
                    QStringList leftOut;
                    const QJsonObject document = self->portalDocument(&leftOut);
                    self->m_unsavedLayers = leftOut;
                    user->addPortalItemWithJson(self, item,
                        QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)), folder,
                        thumbnail, [self, item, taskId](const std::shared_ptr<ErrorImpl> &error) {
                            // The map moves to the new item only on success, so a later save
                            // updates that one. After a failure it stays with the item it had.
                            if (!error)
                                self->m_item = item;
                            self->endSave(taskId, &MapImpl::saveAsCompleted, error);
                        });
                });
        });
}

} // namespace QGVImpl
