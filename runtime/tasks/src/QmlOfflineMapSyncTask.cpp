/*
 * Lets QML synchronise an offline map. The task takes a map, syncOfflineMap() turns optional
 * parameters into a job, and the finished job's result leads to lists that pair layers and tables
 * with their own sync results. The wrappers hold shared core objects and create further wrappers
 * when a property is read. The map has to be set before the task is loaded, because setMap() is
 * refused afterwards. The core's jobDone is passed on as resultChanged, the moment to read
 * result().
 */
#include "QmlOfflineMapSyncTask.h"

#include "CreateModeOneToOne.h"
#include "EditResultImpl.h"
#include "ErrorImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "MapImpl.h"
#include "OfflineMapSyncTaskImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlFeatureEditResult.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTable.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlMap.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

#include <QPointer>

QmlOfflineMapSyncLayerResult::QmlOfflineMapSyncLayerResult(
    const std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlOfflineMapSyncLayerResult::~QmlOfflineMapSyncLayerResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapSyncLayerResult::rtObjectImplSP() const
{
    return m_impl;
}

// Copies the core's errors on the first read and keeps them. While the copy is empty, each read
// asks the core again. The list has to be a member because the returned property points to it.
QQmlListProperty<QmlFeatureEditResult> QmlOfflineMapSyncLayerResult::editErrors()
{
    if (m_editErrors.isEmpty() && m_impl)
        m_editErrors = m_impl->editErrors();
    return QQmlListProperty<QmlFeatureEditResult>(
        this, &m_editErrors, &QmlFeatureEditResult::listCount, &QmlFeatureEditResult::listAt);
}

// Null when there is no core result; hasErrors() answers false in that case.
QmlError *QmlOfflineMapSyncLayerResult::error() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->error()) : nullptr;
}

bool QmlOfflineMapSyncLayerResult::hasErrors() const
{
    return m_impl && m_impl->hasErrors();
}

// Keeps the core layer and its result alive together; their QML wrappers are obtained only when
// the getters run.
QmlFeatureLayerOfflineMapSyncLayerResultPair::QmlFeatureLayerOfflineMapSyncLayerResultPair(
    const std::shared_ptr<QGVImpl::FeatureLayerImpl> &layer,
    const std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_layer(layer)
    , m_result(result)
{ }

QmlFeatureLayerOfflineMapSyncLayerResultPair::~QmlFeatureLayerOfflineMapSyncLayerResultPair() = default;

QmlFeatureLayer *QmlFeatureLayerOfflineMapSyncLayerResultPair::featureLayer() const
{
    return CreateModeOneToOne::wrapperFor<QmlFeatureLayer>(m_layer);
}

QmlOfflineMapSyncLayerResult *QmlFeatureLayerOfflineMapSyncLayerResultPair::syncLayerResult() const
{
    return javaScriptOwned<QmlOfflineMapSyncLayerResult>(m_result);
}

// Callback for the list property that layerResults() builds. The map type named here must be the
// type of the container given to OfflinePairList::over() there, since the callbacks read that
// container.
int QmlFeatureLayerOfflineMapSyncLayerResultPair::listCount(
    QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> *list)
{
    return OfflinePairList<QmlFeatureLayerOfflineMapSyncLayerResultPair, FeatureLayerSyncMap>::count(list);
}

QmlFeatureLayerOfflineMapSyncLayerResultPair *QmlFeatureLayerOfflineMapSyncLayerResultPair::listAt(
    QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> *list, int index)
{
    return OfflinePairList<QmlFeatureLayerOfflineMapSyncLayerResultPair, FeatureLayerSyncMap>::at(
        list, index);
}

QmlFeatureTableOfflineMapSyncLayerResultPair::QmlFeatureTableOfflineMapSyncLayerResultPair(
    const std::shared_ptr<QGVImpl::FeatureTableImpl> &table,
    const std::shared_ptr<QGVImpl::OfflineMapSyncLayerResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_table(table)
    , m_result(result)
{ }

QmlFeatureTableOfflineMapSyncLayerResultPair::~QmlFeatureTableOfflineMapSyncLayerResultPair() = default;

QmlFeatureTable *QmlFeatureTableOfflineMapSyncLayerResultPair::featureTable() const
{
    return QmlFeatureTableFactory::create(m_table);
}

QmlOfflineMapSyncLayerResult *QmlFeatureTableOfflineMapSyncLayerResultPair::syncLayerResult() const
{
    return javaScriptOwned<QmlOfflineMapSyncLayerResult>(m_result);
}

// The table counterpart of the layer callbacks: it must name the same map type as tableResults().
int QmlFeatureTableOfflineMapSyncLayerResultPair::listCount(
    QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> *list)
{
    return OfflinePairList<QmlFeatureTableOfflineMapSyncLayerResultPair, FeatureTableSyncMap>::count(list);
}

QmlFeatureTableOfflineMapSyncLayerResultPair *QmlFeatureTableOfflineMapSyncLayerResultPair::listAt(
    QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> *list, int index)
{
    return OfflinePairList<QmlFeatureTableOfflineMapSyncLayerResultPair, FeatureTableSyncMap>::at(
        list, index);
}

QmlOfflineMapSyncParameters::QmlOfflineMapSyncParameters(QObject *parent)
    : QmlOfflineMapSyncParameters(std::make_shared<QGVImpl::OfflineMapSyncParametersImpl>(), parent)
{ }

// Replaces a null impl with default parameters, so the getters and setters need no null check.
QmlOfflineMapSyncParameters::QmlOfflineMapSyncParameters(
    const std::shared_ptr<QGVImpl::OfflineMapSyncParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::OfflineMapSyncParametersImpl>())
{
    connectSignals();
}

QmlOfflineMapSyncParameters::~QmlOfflineMapSyncParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapSyncParameters::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlOfflineMapSyncParameters::rollbackOnFailure() const
{
    return m_impl->rollbackOnFailure();
}

void QmlOfflineMapSyncParameters::setRollbackOnFailure(bool rollback)
{
    // An unchanged value is neither written nor signalled, which stops bindings from looping.
    if (m_impl->rollbackOnFailure() == rollback)
        return;
    m_impl->setRollbackOnFailure(rollback);
    emit rollbackOnFailureChanged();
}

QmlEnums::SyncDirection QmlOfflineMapSyncParameters::syncDirection() const
{
    // The core keeps the direction as an int, so the values of QmlEnums::SyncDirection must match
    // the core's numbers.
    return static_cast<QmlEnums::SyncDirection>(m_impl->syncDirection());
}

void QmlOfflineMapSyncParameters::setSyncDirection(QmlEnums::SyncDirection direction)
{
    if (m_impl->syncDirection() == static_cast<int>(direction))
        return;
    m_impl->setSyncDirection(static_cast<int>(direction));
    emit syncDirectionChanged();
}

// Unlike the parameters, a null impl is kept as it is; hasErrors() then returns false and both
// lists stay empty.
QmlOfflineMapSyncResult::QmlOfflineMapSyncResult(
    const std::shared_ptr<QGVImpl::OfflineMapSyncResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlOfflineMapSyncResult::~QmlOfflineMapSyncResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapSyncResult::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlOfflineMapSyncResult::hasErrors() const
{
    return m_impl && m_impl->hasErrors();
}

// Filled from the core on the first read that finds results, then served from the member. The
// property holds a pointer to m_layers, so a local copy would dangle.
QQmlListProperty<QmlFeatureLayerOfflineMapSyncLayerResultPair> QmlOfflineMapSyncResult::layerResults()
{
    if (m_layers.isEmpty() && m_impl)
        m_layers = m_impl->layerResults();
    return OfflinePairList<QmlFeatureLayerOfflineMapSyncLayerResultPair, FeatureLayerSyncMap>::over(
        this, &m_layers);
}

QQmlListProperty<QmlFeatureTableOfflineMapSyncLayerResultPair> QmlOfflineMapSyncResult::tableResults()
{
    if (m_tables.isEmpty() && m_impl)
        m_tables = m_impl->tableResults();
    return OfflinePairList<QmlFeatureTableOfflineMapSyncLayerResultPair, FeatureTableSyncMap>::over(
        this, &m_tables);
}

// Connects nothing, since only a job type is given; the signals are wired once setJson() brings in
// a core job.
QmlOfflineMapSyncJob::QmlOfflineMapSyncJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeOfflineMapSyncJob, parent)
{ }

QmlOfflineMapSyncJob::QmlOfflineMapSyncJob(
    const std::shared_ptr<QGVImpl::OfflineMapSyncJobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlOfflineMapSyncJob::~QmlOfflineMapSyncJob() = default;

// Null when there is no core job or it is of another kind, so callers must check. The const_cast
// is needed because the const rtJobImpl() returns a pointer to const.
QGVImpl::OfflineMapSyncJobImpl *QmlOfflineMapSyncJob::rtOfflineMapSyncJobImpl() const
{
    return qobject_cast<QGVImpl::OfflineMapSyncJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

// Shares ownership with the base's pointer; empty when the core job is of another kind.
std::shared_ptr<QGVImpl::OfflineMapSyncJobImpl> QmlOfflineMapSyncJob::rtOfflineMapSyncJobImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::OfflineMapSyncJobImpl>(rtJobImplSP());
}

// Must run once for each core job: a second run on the same job would make jobDone emit
// resultChanged twice.
void QmlOfflineMapSyncJob::connectJobSignals()
{
    if (auto *job = rtOfflineMapSyncJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlOfflineMapSyncJob::resultChanged);
    connectSignals();
}

void QmlOfflineMapSyncJob::setJson(const QJsonValue &json)
{
    // Holding the former job keeps its address in use, so the comparison below cannot mistake a
    // new job for it. If the base kept the job, its connections still stand and are not made
    // again.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before)
        connectJobSignals();
}

// Null without a matching core job; otherwise the core's result is wrapped on each read.
QmlOfflineMapSyncResult *QmlOfflineMapSyncJob::result() const
{
    const auto *job = rtOfflineMapSyncJobImpl();
    return job ? javaScriptOwned<QmlOfflineMapSyncResult>(job->result()) : nullptr;
}

QmlOfflineMapSyncParameters *QmlOfflineMapSyncJob::parameters() const
{
    const auto *job = rtOfflineMapSyncJobImpl();
    return job ? javaScriptOwned<QmlOfflineMapSyncParameters>(job->parameters()) : nullptr;
}

QmlOfflineMapSyncTask::QmlOfflineMapSyncTask(QObject *parent)
    : QmlOfflineMapSyncTask(std::make_shared<QGVImpl::OfflineMapSyncTaskImpl>(), parent)
{ }

// A null task is replaced by a new one, so m_task can be used unchecked from here on.
QmlOfflineMapSyncTask::QmlOfflineMapSyncTask(
    const std::shared_ptr<QGVImpl::OfflineMapSyncTaskImpl> &task, QObject *parent)
    : QmlObject(parent)
    , m_task(task ? task : std::make_shared<QGVImpl::OfflineMapSyncTaskImpl>())
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    connectSignals();
}

QmlOfflineMapSyncTask::~QmlOfflineMapSyncTask()
{
    // Ends the map watch before the members are destroyed. It does nothing if no map was ever set.
    disconnect(m_mapWatch);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapSyncTask::rtObjectImplSP() const
{
    return m_task;
}

// Parameters are optional: without them the core receives a null pointer and decides what applies.
QmlOfflineMapSyncJob *QmlOfflineMapSyncTask::syncOfflineMap(QmlOfflineMapSyncParameters *parameters)
{
    return javaScriptOwned<QmlOfflineMapSyncJob>(
        m_task->syncOfflineMap(parameters ? parameters->rtOfflineMapSyncParametersImplSP() : nullptr));
}

void QmlOfflineMapSyncTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlOfflineMapSyncTask::load()
{
    m_task->load();
}

void QmlOfflineMapSyncTask::retryLoad()
{
    m_task->retryLoad();
}

// Reads the map from the core task rather than from a stored QML pointer, so it also reflects a
// core map passed on by the watch in setMap().
QmlMap *QmlOfflineMapSyncTask::map() const
{
    return CreateModeOneToOne::wrapperFor<QmlMap>(m_task->map());
}

void QmlOfflineMapSyncTask::setMap(QmlMap *map)
{
    // A null map is ignored and the current one stays.
    if (!map)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_TASK(), "void QmlOfflineMapSyncTask::setMap(QmlMap*)",
            QStringLiteral("Cannot set map on OfflineMapSyncTask after it's loaded")))
        return;
    // Only the map set last is followed, and once.
    disconnect(m_mapWatch);
    // Also drops whatever else ties this map's objectChanged to the task, so that setting the same
    // map again does not leave two watches.
    disconnect(map, &QmlObject::objectChanged, this, nullptr);
    // The watch captures weak references: the QML map may be destroyed first, and the connection
    // must not keep the core task alive.
    QPointer<QmlMap> watched(map);
    std::weak_ptr<QGVImpl::OfflineMapSyncTaskImpl> task = m_task;
    // When the QML map reports objectChanged, its current core map is passed to the core task.
    // Without this the task would go on using the core map it was given at first.
    m_mapWatch = connect(map, &QmlObject::objectChanged, this, [watched, task]() {
        if (const auto core = task.lock(); core && watched)
            core->setMap(watched->rtMapImplSP());
    });
    // There is no comparison with the current map, so setting the same one again is forwarded and
    // signalled too.
    m_task->setMap(map->rtMapImplSP());
    emit mapChanged();
}

QmlError *QmlOfflineMapSyncTask::loadError() const
{
    return javaScriptOwned<QmlError>(m_task->loadError());
}

// Lets QML declare children inside the task. Only appending is special here; counting, reading and
// clearing use QmlObject's shared callbacks.
QQmlListProperty<QObject> QmlOfflineMapSyncTask::taskObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlOfflineMapSyncTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlOfflineMapSyncTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    // A static callback has no this pointer, so the task is recovered from the object that
    // taskObjects() put in the list.
    auto *task = qobject_cast<QmlOfflineMapSyncTask *>(list->object);
    if (!task || !child)
        return;
    // A child of a known type is also assigned to the matching property, so a map declared inside
    // the task goes through setMap() and its checks.
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    else if (auto *map = qobject_cast<QmlMap *>(child))
        task->setMap(map);
    // Runs for every child that is not null, whether or not a setter took it, so the object list
    // holds them all.
    QmlObject::objectAppend(list, child);
}
