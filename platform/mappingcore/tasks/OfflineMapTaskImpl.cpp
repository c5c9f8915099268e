/*
 * Loads one online map and then answers questions about taking it offline, or makes the jobs that
 * do it. loadContent settles the map: the one set, or the one parsed from the portal item's data,
 * and loadMap waits for its load. The asynchronous operations return a watcher at once and later
 * emit a completion signal with the watcher's task id, with an empty or null result after an
 * error. Defaults, overrides and capabilities need the loaded map, which notReady checks;
 * preplannedMapAreas needs just the portal item. The job methods create a job and leave its start
 * to the caller.
 */
#include "OfflineMapTaskImpl.h"

#include "CoreScheduler.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "ErrorImpl.h"
#include "ExportTileCacheTaskImpl.h"
#include "ExportVectorTilesTaskImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeometryImpl.h"
#include "MapDocument.h"
#include "MapImpl.h"
#include "OfflineCapabilityImpl.h"
#include "OfflineMapParametersKeyImpl.h"
#include "OfflineMapSupport.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemLoading.h"
#include "PreplannedMapAreaImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "TaskWatcherImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

namespace QGVImpl {

namespace {

// An answer with exactly 1000 related items still passes; 1001 are refused before an item is read.
constexpr qint64 omtMaxAnswerItems = 1000;
// How an operation that answers later answers: the error (if any) is reported and deliver runs with the task
// id, on the event loop, unless the operation was cancelled first or its owner is gone.
using OmtAnswer = std::function<void(
    const std::shared_ptr<ErrorImpl> &error, const std::function<void(const QUuid &)> &deliver)>;

// Makes the watcher and fills *answer with the function that ends the operation. The two belong
// together: the caller returns the watcher and keeps the answer in its callbacks, which also keeps
// the watcher alive until the last callback is gone.
std::shared_ptr<TaskWatcherImpl> omtLaterWatcher(ObjectImpl *owner, OmtAnswer *answer)
{
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // Once the owner is destroyed the posted answer returns early and never reaches its own
    // finish(), so this connection ends the watcher instead.
    QObject::connect(owner, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<ObjectImpl> self(owner);
    *answer = [self, watcher](const std::shared_ptr<ErrorImpl> &error,
                  const std::function<void(const QUuid &)> &deliver) {
        // A network reply can arrive after the owner is gone. Nothing is left to emit from, and
        // the connection above has finished the watcher.
        if (!self)
            return;
        const QUuid taskId = watcher->taskId();
        // Posting matters even for an error known at once: the method can return its watcher
        // before the signals come, so the caller knows the task id to compare.
        CoreScheduler::post(
            self,
            [self, watcher, taskId, error, deliver]() {
                // Checked again here because the owner can go, or the watcher be finished, between
                // posting and running. A finished watcher drops the answer unless
                // deliverCancelled() asks for it.
                if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                    return;
                // The error goes out first and does not replace the completion signal: deliver
                // still runs, so whoever waits for the task id gets an end.
                if (error)
                    emit self->errorOccurred(error);
                deliver(taskId);
                // Finishing comes after the signals; done earlier, a slot called directly from
                // them would already see the operation as over.
                watcher->finish();
            },
            taskId);
    };
    return watcher;
}

} // namespace

OfflineMapTaskImpl::OfflineMapTaskImpl() = default;
OfflineMapTaskImpl::~OfflineMapTaskImpl() = default;

// Ends in done with null or an error, unless the task is destroyed while a request runs: then the
// callbacks return and done is not called.
void OfflineMapTaskImpl::loadContent(const LoadDone &done)
{
    // The map comes before the portal item. It also holds a map that an earlier run read from the
    // item, so loading again after that map failed to load skips the download.
    if (m_onlineMap) {
        loadMap(done);
        return;
    }
    if (!m_portalItem) {
        done(omtError(QStringLiteral("The offline map task needs an online map or a portal item")));
        return;
    }
    QPointer<OfflineMapTaskImpl> self(this);
    // The callbacks hold this copy, so the item that was loaded is also the one downloaded and
    // named in errors, even if setPortalItem is called meanwhile.
    const auto item = m_portalItem;
    PortalItemLoading::whenLoaded(this, item, [self, done, item](const std::shared_ptr<ErrorImpl> &error) {
        if (!self)
            return;
        const auto portal = item->portal();
        // A loaded item may still have no portal, and then error is null; the second message
        // covers that case, so done does not get a null that would mean success.
        if (error || !portal) {
            done(error ? error : omtError(QStringLiteral("The portal item has no portal")));
            return;
        }
        // Shared between the block callback, which fills it, and the end callback, which parses
        // it; it lives as long as either of them.
        auto bytes = std::make_shared<QByteArray>();
        portal->download(
            self, QStringLiteral("/content/items/%1/data").arg(PortalImpl::segment(item->itemId())),
            [bytes](const QByteArray &block) {
                // The block is appended before the size is tested, so a document of exactly
                // maxDocumentBytes is accepted and the buffer can pass the limit by the last
                // block.
                bytes->append(block);
                return bytes->size() <= MapDocument::maxDocumentBytes;
            },
            [self, bytes, done, item](const std::shared_ptr<ErrorImpl> &error) {
                if (!self)
                    return;
                if (error) {
                    done(error);
                    return;
                }
                // Unreadable data leaves the member null, so a later load starts from the portal
                // item again.
                self->m_onlineMap = MapImpl::fromJson(QString::fromUtf8(*bytes));
                if (!self->m_onlineMap) {
                    done(omtError(
                        QStringLiteral("The web map of item %1 cannot be read").arg(item->itemId())));
                    return;
                }
                self->loadMap(done);
            });
    });
}

// Needs a non-null m_onlineMap. Calls done at once for a loaded map, else when the map next
// reports the end of a load.
void OfflineMapTaskImpl::loadMap(const LoadDone &done)
{
    const auto map = m_onlineMap;
    if (map->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        done(nullptr);
        return;
    }
    // Lives on the heap because the slot must disconnect itself through a connection that exists
    // only after connect() returns. Without the disconnect, a later load of the same map would
    // call this done a second time. Connecting comes before load(), so a load that ends
    // immediately is not missed.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        map.get(), &MapImpl::doneLoading, this, [connection, done](const std::shared_ptr<ErrorImpl> &error) {
            disconnect(*connection);
            done(error);
        });
    // A map whose last load failed is asked through retryLoad(); in the other states, loading
    // included, load() is called.
    if (map->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
        map->retryLoad();
    else
        map->load();
}

// Null means ready. The map is tested as well as the status because setOnlineMap can clear it
// after the task has loaded.
std::shared_ptr<ErrorImpl> OfflineMapTaskImpl::notReady() const
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded || !m_onlineMap)
        return omtError(QStringLiteral("The offline map task is not loaded"));
    return nullptr;
}

std::shared_ptr<TaskWatcherImpl> OfflineMapTaskImpl::createDefaultGenerateOfflineMapParameters(
    const std::shared_ptr<GeometryImpl> &areaOfInterest)
{
    // Without scales given, both are passed on as 0.0.
    return createDefaultGenerateOfflineMapParameters(areaOfInterest, 0.0, 0.0);
}

std::shared_ptr<TaskWatcherImpl> OfflineMapTaskImpl::createDefaultGenerateOfflineMapParameters(
    const std::shared_ptr<GeometryImpl> &areaOfInterest, double minScale, double maxScale)
{
    // In this case a default-made watcher is returned and the operation does not start, so no
    // completion signal follows. The other operations with a watcher begin the same way.
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    const auto problem = notReady();
    return TaskWatcherImpl::start(
        this, [this, problem, areaOfInterest, minScale, maxScale](const QUuid &taskId) {
            // The problem of the task itself is reported before a missing area; either way
            // completion follows with null parameters.
            if (problem || !areaOfInterest) {
                emit errorOccurred(
                    problem ? problem : omtError(QStringLiteral("The area of interest is missing")));
                emit createDefaultGenerateOfflineMapParametersCompleted(taskId, nullptr);
                return;
            }
            auto parameters = std::make_shared<GenerateOfflineMapParametersImpl>();
            parameters->setAreaOfInterest(areaOfInterest);
            parameters->setMinScale(minScale);
            parameters->setMaxScale(maxScale);
            auto info = std::make_shared<OfflineMapItemInfoImpl>();
            // The map's own item describes the offline map best placed first: the task's portal
            // item serves only when the map has none. With neither, the parameters still get an
            // item info, just without these texts.
            if (const auto item = m_onlineMap->item() ? m_onlineMap->item() : m_portalItem) {
                info->setTitle(item->title());
                info->setDescription(item->description());
                info->setSnippet(item->snippet());
                info->setTags(item->tags());
            }
            parameters->setItemInfo(info);
            emit createDefaultGenerateOfflineMapParametersCompleted(taskId, parameters);
        });
}

// Works in two stages: the geodatabase entries are computed at once from the map's layers and
// tables, then the tile and vector tile services are asked for their defaults. The last service to
// answer completes the operation.
std::shared_ptr<TaskWatcherImpl> OfflineMapTaskImpl::createGenerateOfflineMapParameterOverrides(
    const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    OmtAnswer answer;
    auto watcher = omtLaterWatcher(this, &answer);
    QPointer<OfflineMapTaskImpl> self(this);
    // To be called once per operation, since each call posts an answer. The inner function uses
    // self without a test because the posted answer has already checked the owner.
    const auto end
        = [self, answer](const std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> &overrides,
              const std::shared_ptr<ErrorImpl> &error) {
              answer(error, [self, overrides](const QUuid &taskId) {
                  emit self->createGenerateOfflineMapParameterOverridesCompleted(taskId, overrides);
              });
          };
    const auto problem = notReady();
    if (problem || !parameters) {
        end(nullptr, problem ? problem : omtError(QStringLiteral("The parameters are missing")));
        return watcher;
    }
    // What the generation would choose by itself for each service of the map.
    const auto area = parameters->areaOfInterest();
    auto overrides = std::make_shared<GenerateOfflineMapParameterOverridesImpl>();
    // Layers and tables are grouped by the text of their service URL, so that one service gives
    // one geodatabase entry. Two layers with the same serviceUrl() make one key and a list of two.
    QMap<QString, QList<std::shared_ptr<LayerImpl>>> serviceLayers;
    QMap<QString, QList<std::shared_ptr<ServiceFeatureTableImpl>>> serviceTables;
    QList<std::shared_ptr<OfflineMapParametersKeyImpl>> geodatabaseKeys;
    QList<std::shared_ptr<OfflineMapParametersKeyImpl>> vectorKeys;
    QList<std::shared_ptr<OfflineMapParametersKeyImpl>> tileKeys;
    for (const auto &layer : omtLayers(m_onlineMap->operationalLayers())) {
        const auto key = OfflineMapParametersKeyImpl::forLayer(layer);
        // The key's type picks the export: 0 goes into a geodatabase, 1 is exported as vector
        // tiles, 2 as a tile cache. Layers with another type get no entry.
        if (key->type() == 0) {
            // Tested before the append below, because operator[] creates the entry and the URL
            // would then look known already.
            if (!serviceLayers.contains(key->serviceUrl().toString()))
                geodatabaseKeys.append(key);
            serviceLayers[key->serviceUrl().toString()].append(layer);
        } else if (key->type() == 1) {
            vectorKeys.append(key);
        } else if (key->type() == 2) {
            tileKeys.append(key);
        }
    }
    for (const auto &table : omtTables(m_onlineMap->tables())) {
        const auto service = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(table);
        const auto key = service ? OfflineMapParametersKeyImpl::forTable(service) : nullptr;
        // Tables that are not service tables, or whose key is empty, have no service to export
        // from and get no entry.
        if (!key || key->isEmpty())
            continue;
        const QString url = key->serviceUrl().toString();
        // A table joins the entry of a layer or table of the same service. With a layer and two
        // tables on one URL the list of keys still holds just the layer's key.
        if (!serviceLayers.contains(url) && !serviceTables.contains(url))
            geodatabaseKeys.append(key);
        serviceTables[url].append(service);
    }
    OfflineParametersMap<GenerateGeodatabaseParametersImpl> geodatabases;
    // value() gives an empty list for a URL that is missing, so a service known only by its tables
    // is handled with no layers, and the other way round.
    for (const auto &key : std::as_const(geodatabaseKeys))
        geodatabases.emplace(key,
            omtGeodatabaseDefaults(*parameters, serviceLayers.value(key->serviceUrl().toString()),
                serviceTables.value(key->serviceUrl().toString())));
    overrides->setGenerateGeodatabaseParameters(geodatabases);
    // A tile service's levels come from the service as the generation would take them: each is asked, and
    // one that does not answer keeps the area only.
    auto pending = std::make_shared<int>(int(tileKeys.size() + vectorKeys.size()));
    // With no service to ask, nothing would ever count down to zero, and the watcher would stay
    // open; the overrides are complete already.
    if (*pending == 0) {
        end(overrides, nullptr);
        return watcher;
    }
    const double minScale = parameters->minScale();
    const double maxScale = parameters->maxScale();
    // A service's defaults (or, when it gives none, an entry of the area alone) under its key.
    const auto take = [overrides, area, pending, end](auto defaults, const auto &key, auto get, auto set) {
        // Copied so that missing defaults can be replaced; the rest then treats both cases alike.
        auto chosen = defaults;
        if (!chosen) {
            // The type is taken from the pointer passed in, which lets the same function serve
            // tile cache and vector tile parameters.
            chosen = std::make_shared<typename decltype(defaults)::element_type>();
            chosen->setAreaOfInterest(area);
        }
        // This is a copy of the map of entries, so the new entry counts only once the setter below
        // puts the copy back.
        auto entries = ((*overrides).*get)();
        entries.emplace(key, chosen);
        ((*overrides).*set)(entries);
        // Each service must answer exactly once, with or without defaults. Two tile keys and one
        // vector key start at 3, and the third answer brings 0 and ends the operation. A service
        // that fails therefore adds its plain entry and no error.
        if (--*pending == 0)
            end(overrides, nullptr);
    };
    for (const auto &key : std::as_const(tileKeys)) {
        // Every service gets a task of its own, with this task's credential and request
        // configuration, as the default parameters are asked from the service itself.
        auto task = std::make_shared<ExportTileCacheTaskImpl>(key->serviceUrl(), credential());
        task->setRequestConfiguration(requestConfiguration());
        omtDefaults(
            this, task, &ExportTileCacheTaskImpl::defaultExportTileCacheParametersCompleted,
            [task, area, minScale, maxScale]() {
                task->createDefaultExportTileCacheParameters(area, minScale, maxScale);
            },
            [take, key](const std::shared_ptr<ExportTileCacheParametersImpl> &defaults, const QString &) {
                take(defaults, key, &GenerateOfflineMapParameterOverridesImpl::exportTileCacheParameters,
                    &GenerateOfflineMapParameterOverridesImpl::setExportTileCacheParameters);
            });
    }
    // Same path as for tile caches, but the vector tile defaults take just the maximum scale;
    // minScale has no part in them.
    for (const auto &key : std::as_const(vectorKeys)) {
        auto task = std::make_shared<ExportVectorTilesTaskImpl>();
        task->setUrl(key->serviceUrl());
        task->setCredential(credential());
        task->setRequestConfiguration(requestConfiguration());
        omtDefaults(
            this, task, &ExportVectorTilesTaskImpl::createDefaultExportVectorTilesParametersCompleted,
            [task, area, maxScale]() { task->createDefaultExportVectorTilesParametersAsync(area, maxScale); },
            [take, key](const std::shared_ptr<ExportVectorTilesParametersImpl> &defaults, const QString &) {
                take(defaults, key, &GenerateOfflineMapParameterOverridesImpl::exportVectorTilesParameters,
                    &GenerateOfflineMapParameterOverridesImpl::setExportVectorTilesParameters);
            });
    }
    // Returned while the services may still be answering; the callbacks hold what they need.
    return watcher;
}

// Decided from the map alone, without asking a service. The parameters must be present, but their
// values do not change the answer.
std::shared_ptr<TaskWatcherImpl> OfflineMapTaskImpl::offlineMapCapabilities(
    const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    const auto problem = notReady();
    return TaskWatcherImpl::start(this, [this, problem, parameters](const QUuid &taskId) {
        // The completion carries null capabilities here, never a partly filled object.
        if (problem || !parameters) {
            emit errorOccurred(problem ? problem : omtError(QStringLiteral("The parameters are missing")));
            emit offlineMapCapabilitiesCompleted(taskId, nullptr);
            return;
        }
        QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> layers;
        for (const auto &layer : omtLayers(m_onlineMap->operationalLayers())) {
            // Local data goes along as it is, and the services of tiled, vector tiled and feature layers are
            // exported; whether an export succeeds only the generation finds out.
            layers.insert(layer, std::make_shared<OfflineCapabilityImpl>(true, nullptr));
        }
        // A feature service's tables go with its geodatabase; tables of local data do not go.
        QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> tables;
        for (const auto &table : omtTables(m_onlineMap->tables())) {
            const auto service = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(table);
            const auto key = service ? OfflineMapParametersKeyImpl::forTable(service) : nullptr;
            // The same test as in createGenerateOfflineMapParameterOverrides, so a table refused
            // here is one that gets no geodatabase entry there.
            tables.insert(table,
                key && !key->isEmpty()
                    ? std::make_shared<OfflineCapabilityImpl>(true, nullptr)
                    : std::make_shared<OfflineCapabilityImpl>(false, omtError(omtLocalTableRefusal(table))));
        }
        emit offlineMapCapabilitiesCompleted(
            taskId, std::make_shared<OfflineMapCapabilitiesImpl>(layers, tables));
    });
}

// Appends to *itemJson without clearing it and stops at the first bad item, so the list is usable
// only when true is returned. An empty list of related items is a valid answer.
bool OfflineMapTaskImpl::readRelatedItems(const QJsonObject &answer, QStringList *itemJson, QString *error)
{
    // A missing member reads as undefined, which is no array, and is refused like a wrong type.
    const QJsonValue related = answer.value(QStringLiteral("relatedItems"));
    if (!related.isArray()) {
        *error = QStringLiteral("The answer has no list of related items");
        return false;
    }
    const QJsonArray items = related.toArray();
    if (items.size() > omtMaxAnswerItems) {
        *error = QStringLiteral("The answer names more than %1 map areas").arg(omtMaxAnswerItems);
        return false;
    }
    // Static, so the pattern is built on the first call and reused for later ones.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // An entry that is no object, or whose id is missing or no string, gives an empty text
        // here, and the pattern wants 1 to 128 characters. One such entry refuses the whole
        // answer.
        if (!plain.match(item.value(QStringLiteral("id")).toString()).hasMatch()) {
            *error = QStringLiteral("A related item has no usable item id");
            return false;
        }
        itemJson->append(QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact)));
    }
    return true;
}

// Does not call notReady: the portal item and its portal are enough, so it works before the task
// is loaded.
std::shared_ptr<TaskWatcherImpl> OfflineMapTaskImpl::preplannedMapAreas()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    OmtAnswer answer;
    auto watcher = omtLaterWatcher(this, &answer);
    QPointer<OfflineMapTaskImpl> self(this);
    const auto end = [self, answer](const QList<std::shared_ptr<PreplannedMapAreaImpl>> &areas,
                         const std::shared_ptr<ErrorImpl> &error) {
        answer(error,
            [self, areas](const QUuid &taskId) { emit self->preplannedMapAreasCompleted(taskId, areas); });
    };
    const auto item = m_portalItem;
    const auto portal = item ? item->portal() : nullptr;
    // This answer goes through end like the others, so the caller still gets its watcher first and
    // the error and an empty list afterwards.
    if (!portal || item->itemId().isEmpty()) {
        end({}, omtError(QStringLiteral("Preplanned map areas need the web map's portal item")));
        return watcher;
    }
    portal->post(this,
        QStringLiteral("/content/items/%1/relatedItems").arg(PortalImpl::segment(item->itemId())),
        { { QStringLiteral("relationshipType"), QStringLiteral("Map2Area") },
            { QStringLiteral("direction"), QStringLiteral("forward") } },
        [end, portal](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (error) {
                end({}, error);
                return;
            }
            QStringList items;
            QString why;
            if (!readRelatedItems(answer, &items, &why)) {
                end({}, omtError(why));
                return;
            }
            QList<std::shared_ptr<PreplannedMapAreaImpl>> areas;
            for (const QString &json : std::as_const(items)) {
                // The areas are handed out unloaded: they carry just their portal item, and their
                // own load reads the area and packages.
                auto area = std::make_shared<PreplannedMapAreaImpl>();
                // The item is tied to the portal that gave the answer, even if the task's portal
                // item has been replaced since.
                area->setPortalItem(PortalItemImpl::fromJson(json, portal));
                areas.append(area);
            }
            end(areas, nullptr);
        });
    return watcher;
}

std::shared_ptr<GenerateOfflineMapJobImpl> OfflineMapTaskImpl::generateOfflineMap(
    const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &path)
{
    return generateOfflineMap(parameters, path, nullptr);
}

// Missing parameters are reported directly and give null, so the caller must test the job. Null
// overrides are allowed and are what the shorter form passes.
std::shared_ptr<GenerateOfflineMapJobImpl> OfflineMapTaskImpl::generateOfflineMap(
    const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &path,
    const std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> &overrides)
{
    if (!parameters) {
        emit errorOccurred(omtError(QStringLiteral("The generation needs parameters")));
        return nullptr;
    }
    // The job checks the map and the folder when it starts, so a job made before loading reports why.
    auto job = std::make_shared<GenerateOfflineMapJobImpl>(parameters, path, m_onlineMap, overrides);
    // The job gets the same access settings as this task before the caller can start it.
    job->setCredential(credential());
    job->setRequestConfiguration(requestConfiguration());
    return job;
}

// The flag is turned round on the way: excludeBasemap true becomes includeBasemap false. The area
// is not tested here.
std::shared_ptr<DownloadPreplannedOfflineMapJobImpl> OfflineMapTaskImpl::downloadPreplannedOfflineMap(
    const std::shared_ptr<PreplannedMapAreaImpl> &area, const QString &path, bool excludeBasemap)
{
    auto parameters = std::make_shared<DownloadPreplannedOfflineMapParametersImpl>();
    parameters->setPreplannedMapArea(area);
    parameters->setIncludeBasemap(!excludeBasemap);
    return downloadPreplannedOfflineMap(parameters, path);
}

// Only missing parameters are refused here; the path and the online map, which may be null, go to
// the job as they are.
std::shared_ptr<DownloadPreplannedOfflineMapJobImpl> OfflineMapTaskImpl::downloadPreplannedOfflineMap(
    const std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> &parameters, const QString &path)
{
    if (!parameters) {
        emit errorOccurred(omtError(QStringLiteral("The download needs parameters")));
        return nullptr;
    }
    return std::make_shared<DownloadPreplannedOfflineMapJobImpl>(parameters, path, m_onlineMap);
}

} // namespace QGVImpl
