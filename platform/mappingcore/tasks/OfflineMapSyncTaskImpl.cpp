/*
 * Synchronises the geodatabases behind an offline map one after another and collects a result for
 * each layer and table. The task checks that it has a map and creates the job; startWork() gathers
 * the geodatabases, and next() takes one, runs its sync job and calls itself again until the queue
 * is empty. A job restored from JSON has paths instead of a map, so openSaved() first builds a map
 * from the files and starts again. Run numbers tie callbacks to their start, so those of a
 * cancelled or replaced run do nothing.
 */
#include "OfflineMapSyncTaskImpl.h"

#include "CoreScheduler.h"
#include "EditResultImpl.h"
#include "ErrorImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableListImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "LayerListImpl.h"
#include "LoadableImpl.h"
#include "MapImpl.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> omsError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// The feature layers of the map whose tables are in a geodatabase.
QList<std::shared_ptr<FeatureLayerImpl>> omsGeodatabaseLayers(const std::shared_ptr<MapImpl> &map)
{
    QList<std::shared_ptr<FeatureLayerImpl>> layers;
    const auto list = map ? map->operationalLayers() : nullptr;
    for (int i = 0; list && i < list->size(); ++i) {
        const auto layer = std::dynamic_pointer_cast<FeatureLayerImpl>(list->at(i));
        const auto table
            = layer ? std::dynamic_pointer_cast<GeodatabaseFeatureTableImpl>(layer->featureTable()) : nullptr;
        // A table can outlive its geodatabase and then returns null here, so such layers are left
        // out of the sync and its results.
        if (table && table->geodatabase())
            layers.append(layer);
    }
    return layers;
}

// The map's own tables that are in a geodatabase.
QList<std::shared_ptr<GeodatabaseFeatureTableImpl>> omsGeodatabaseTables(const std::shared_ptr<MapImpl> &map)
{
    QList<std::shared_ptr<GeodatabaseFeatureTableImpl>> tables;
    const auto list = map ? map->tables() : nullptr;
    for (int i = 0; list && i < list->size(); ++i) {
        const auto table = std::dynamic_pointer_cast<GeodatabaseFeatureTableImpl>(list->at(i));
        if (table && table->geodatabase())
            tables.append(table);
    }
    return tables;
}

// The sync-enabled geodatabases of the map's layers and tables, each once.
QList<std::shared_ptr<GeodatabaseImpl>> omsGeodatabases(const std::shared_ptr<MapImpl> &map)
{
    QList<std::shared_ptr<GeodatabaseImpl>> geodatabases;
    QList<std::shared_ptr<GeodatabaseFeatureTableImpl>> tables;
    for (const auto &layer : omsGeodatabaseLayers(map))
        tables.append(std::static_pointer_cast<GeodatabaseFeatureTableImpl>(layer->featureTable()));
    tables += omsGeodatabaseTables(map);
    for (const auto &table : std::as_const(tables)) {
        const auto geodatabase = table->geodatabase();
        // contains() compares shared pointers, so several layers on one geodatabase object lead to
        // a single sync of it.
        if (geodatabase && geodatabase->syncEnabled() && !geodatabases.contains(geodatabase))
            geodatabases.append(geodatabase);
    }
    return geodatabases;
}

} // namespace

OfflineMapSyncParametersImpl::OfflineMapSyncParametersImpl() = default;
OfflineMapSyncParametersImpl::~OfflineMapSyncParametersImpl() = default;

OfflineMapSyncLayerResultImpl::OfflineMapSyncLayerResultImpl(
    const QList<std::shared_ptr<FeatureEditResultImpl>> &editErrors, const std::shared_ptr<ErrorImpl> &error)
    : m_editErrors(editErrors)
    , m_error(error)
{ }

OfflineMapSyncLayerResultImpl::~OfflineMapSyncLayerResultImpl() = default;

OfflineMapSyncResultImpl::OfflineMapSyncResultImpl(
    const QMap<std::shared_ptr<FeatureLayerImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> &layers,
    const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> &tables)
    : m_layers(layers)
    , m_tables(tables)
{ }

OfflineMapSyncResultImpl::~OfflineMapSyncResultImpl() = default;

// Reports whether a layer or table had a problem. The job itself can succeed with errors in here,
// because next() records a failed geodatabase and goes on.
bool OfflineMapSyncResultImpl::hasErrors() const
{
    for (const auto &result : m_layers) {
        if (result->hasErrors())
            return true;
    }
    for (const auto &result : m_tables) {
        if (result->hasErrors())
            return true;
    }
    return false;
}

// Null parameters are replaced by default ones, so the rest of the job uses m_parameters without a
// check.
OfflineMapSyncJobImpl::OfflineMapSyncJobImpl(
    const std::shared_ptr<MapImpl> &map, const std::shared_ptr<OfflineMapSyncParametersImpl> &parameters)
    : JobImpl(7)
    , m_map(map)
    , m_parameters(parameters ? parameters : std::make_shared<OfflineMapSyncParametersImpl>())
{ }

OfflineMapSyncJobImpl::~OfflineMapSyncJobImpl() = default;

bool OfflineMapSyncJobImpl::startWork()
{
    QPointer<OfflineMapSyncJobImpl> self(this);
    const int run = beginRun();
    // Taken by a restored job on its first start. openSaved() sets m_map and calls startWork()
    // again, which then passes this test and follows the normal way.
    if (!m_map && !m_paths.isEmpty()) {
        openSaved();
        return true;
    }
    CoreScheduler::post(this, [self, run]() {
        // The job may be gone, cancelled or started anew by the time this runs.
        if (!self || !self->isRun(run))
            return;
        if (!self->m_map) {
            self->fail(QStringLiteral("The synchronisation has no offline map"));
            return;
        }
        // Results of an earlier run are dropped, so that a restart does not mix them with new
        // ones.
        self->m_layers.clear();
        self->m_tables.clear();
        self->m_geodatabases = omsGeodatabases(self->m_map);
        self->next();
    });
    return true;
}

void OfflineMapSyncJobImpl::next()
{
    if (m_geodatabases.isEmpty()) {
        // The result is stored before succeed(), so that it is in place once the job counts as
        // done.
        m_result = std::make_shared<OfflineMapSyncResultImpl>(m_layers, m_tables);
        setProgress(100);
        succeed();
        return;
    }
    // Taken off the queue before its sync begins, so each call to next() handles a different
    // geodatabase and the chain ends.
    const auto geodatabase = m_geodatabases.takeFirst();
    auto task = std::make_shared<GeodatabaseSyncTaskImpl>(geodatabase->serviceUrl(), credential());
    task->setRequestConfiguration(requestConfiguration());
    const auto job = task->syncGeodatabase(
        m_parameters->syncDirection(), m_parameters->rollbackOnFailure(), geodatabase);
    QPointer<OfflineMapSyncJobImpl> self(this);
    const int run = currentRun();
    // Each layer and table of this geodatabase gets its share of the answer.
    const auto settle = [self, geodatabase](const std::shared_ptr<SyncGeodatabaseJobImpl> &done,
                            const std::shared_ptr<ErrorImpl> &error) {
        // Picks out of the answer the failed edits of one table, matched by service layer id.
        // Without a finished job the list stays empty and only the error tells what happened. With
        // edits on layers 0 and 2, a table with id 2 gets just the failures of layer 2.
        const auto share = [&](const std::shared_ptr<GeodatabaseFeatureTableImpl> &table) {
            QList<std::shared_ptr<FeatureEditResultImpl>> failed;
            for (const auto &result : done ? done->result() : QList<std::shared_ptr<SyncLayerResultImpl>>()) {
                if (result->layerId() != table->serviceLayerId())
                    continue;
                for (const auto &edit : result->editResults()) {
                    if (edit->completedWithErrors())
                        failed.append(edit);
                }
            }
            return std::make_shared<OfflineMapSyncLayerResultImpl>(failed, error);
        };
        // The map is walked again and filtered by geodatabase, so layers of the others keep the
        // results they have. self is not tested here: settle must be called only while the job is
        // known to exist.
        for (const auto &layer : omsGeodatabaseLayers(self->m_map)) {
            const auto table = std::static_pointer_cast<GeodatabaseFeatureTableImpl>(layer->featureTable());
            if (table->geodatabase() == geodatabase)
                self->m_layers.insert(layer, share(table));
        }
        for (const auto &table : omsGeodatabaseTables(self->m_map)) {
            if (table->geodatabase() == geodatabase)
                self->m_tables.insert(table, share(table));
        }
    };
    if (!job) {
        // One geodatabase that cannot be synchronised marks its own layers and tables with the
        // error, and the remaining ones still get their turn.
        settle(nullptr,
            omsError(QStringLiteral("The geodatabase %1 cannot be synchronised").arg(geodatabase->path())));
        next();
        return;
    }
    m_current = job;
    // Shared so that the lambda can reach its own connection, which is assigned only after the
    // lambda has been made.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(job.get(), &JobImpl::jobDone, this, [self, run, connection, job, settle]() {
        // The lambda holds the job and the job's connection holds the lambda; disconnecting breaks
        // that cycle and lets the job be freed.
        disconnect(*connection);
        if (!self || !self->isRun(run))
            return;
        self->m_current.reset();
        // Status 3 leaves the error null; with another status the layers get the job's error along
        // with the failed edits it reported.
        settle(job, job->jobStatus() == 3 ? nullptr : job->error());
        self->next();
    });
    job->start();
}

bool OfflineMapSyncJobImpl::cancelWork()
{
    // The run ends before the inner job is cancelled. Otherwise its jobDone would pass the isRun()
    // test, and next() would start on the following geodatabase.
    endRun();
    if (const auto current = std::exchange(m_current, nullptr))
        current->cancel();
    fail(QStringLiteral("Job cancelled"));
    return true;
}

// Answers false at once, without asking a service.
void OfflineMapSyncJobImpl::refresh(const std::function<void(bool)> &done)
{
    done(false);
}

void OfflineMapSyncJobImpl::openSaved()
{
    // A restored job has the files of its geodatabases only: it opens them and syncs a map of their tables.
    QList<std::shared_ptr<GeodatabaseImpl>> geodatabases;
    QList<std::shared_ptr<LoadableImpl>> loadables;
    for (const QString &path : std::as_const(m_paths)) {
        auto geodatabase = std::make_shared<GeodatabaseImpl>();
        geodatabase->setPath(path);
        geodatabases.append(geodatabase);
        loadables.append(geodatabase);
    }
    QPointer<OfflineMapSyncJobImpl> self(this);
    const int run = currentRun();
    // The lambda's copy of the list keeps the geodatabases alive while they load.
    LoadableImpl::loadAll(this, loadables, [self, run, geodatabases]() {
        if (!self || !self->isRun(run))
            return;
        auto map = std::make_shared<MapImpl>();
        for (const auto &geodatabase : geodatabases) {
            // Here one file that does not open fails the whole job, unlike a failed sync in
            // next(). m_map stays null, so a new start tries the files again.
            if (geodatabase->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
                const auto error = geodatabase->loadError();
                self->fail(QStringLiteral("The geodatabase %1 cannot be opened: %2")
                               .arg(QDir::toNativeSeparators(geodatabase->path()),
                                   error ? error->message() : QStringLiteral("no reason given")));
                return;
            }
            for (const auto &table : geodatabase->geodatabaseFeatureTables()) {
                // Every table gets a layer made for this job, so the results of a restored job are
                // found under layers and its table results stay empty.
                auto layer = std::make_shared<FeatureLayerImpl>(table);
                table->setFeatureLayer(layer);
                map->operationalLayers()->append(layer);
            }
        }
        // The tables know their geodatabase only while someone holds it.
        self->m_opened = geodatabases;
        self->m_map = map;
        // This begins a new run, and the number captured above is no longer current.
        self->startWork();
    });
}

void OfflineMapSyncJobImpl::writeJson(QJsonObject &json) const
{
    json.insert(QStringLiteral("syncDirection"), m_parameters->syncDirection());
    json.insert(QStringLiteral("rollbackOnFailure"), m_parameters->rollbackOnFailure());
    // Starting from the saved paths keeps them when a restored job is written before its files
    // were opened; m_map is then null and adds nothing.
    QStringList paths = m_paths;
    for (const auto &geodatabase : omsGeodatabases(m_map)) {
        const QString path = QFileInfo(geodatabase->path()).absoluteFilePath();
        // After opening, the same files are known both by saved path and through the map. Writing
        // them twice would make readJson() refuse the job.
        if (!paths.contains(path))
            paths.append(path);
    }
    json.insert(QStringLiteral("geodatabases"), QJsonArray::fromStringList(paths));
}

// Checks everything before it changes a member, so refused JSON leaves the parameters and paths as
// they were.
bool OfflineMapSyncJobImpl::readJson(const QJsonObject &json)
{
    // A saved job names its geodatabases by absolute local path; their service URLs are in the files, and a
    // credential is the app's to give again.
    const int direction = json.value(QStringLiteral("syncDirection")).toInt(-1);
    const QJsonValue rollback = json.value(QStringLiteral("rollbackOnFailure"));
    const QJsonArray saved = json.value(QStringLiteral("geodatabases")).toArray();
    if (direction < 0 || direction > 3 || !rollback.isBool() || saved.isEmpty()
        || saved.size() > MaximumGeodatabases)
        return false;
    QStringList paths;
    for (const QJsonValue &value : saved) {
        // A value that is not a string reads as empty and is refused with the empty paths.
        const QString path = value.toString();
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.size() > 4096 || paths.contains(path))
            return false;
        paths.append(path);
    }
    m_parameters->setSyncDirection(direction);
    m_parameters->setRollbackOnFailure(rollback.toBool());
    m_paths = paths;
    return true;
}

OfflineMapSyncTaskImpl::OfflineMapSyncTaskImpl() = default;
OfflineMapSyncTaskImpl::~OfflineMapSyncTaskImpl() = default;

void OfflineMapSyncTaskImpl::loadContent(const LoadDone &done)
{
    // A null error reports success; having a map is the sole condition for loading.
    done(m_map ? nullptr : omsError(QStringLiteral("The offline map sync task needs a map")));
}

// Returns a job that is not yet started, or null after errorOccurred when there is no map. The job
// shares the caller's parameters, so changing them during a run affects the geodatabases still in
// the queue.
std::shared_ptr<OfflineMapSyncJobImpl> OfflineMapSyncTaskImpl::syncOfflineMap(
    const std::shared_ptr<OfflineMapSyncParametersImpl> &parameters)
{
    if (!m_map) {
        emit errorOccurred(omsError(QStringLiteral("The offline map sync task needs a map")));
        return nullptr;
    }
    auto job = std::make_shared<OfflineMapSyncJobImpl>(m_map, parameters);
    // The job passes these on to the sync task it makes for each geodatabase, so they must be set
    // before it starts.
    job->setCredential(credential());
    job->setRequestConfiguration(requestConfiguration());
    return job;
}

} // namespace QGVImpl
