/*
 * Wraps a core sync task for QML: calls go to m_task or, for delta imports, to a static core
 * function, and a later core signal stores the outcome, sets a status and emits its change signal.
 * Operations that answer a task id run through startOperation, one at a time per status field,
 * while the generate and sync calls return job objects. Setting a url replaces m_task, so its
 * handlers are made in connectTask, which runs again for each new core task.
 */
#include "QmlGeodatabaseSyncTask.h"

#include "GeodatabaseImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlGenerateGeodatabaseJob.h"
#include "QmlGenerateGeodatabaseParameters.h"
#include "QmlGeodatabase.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlSyncGeodatabaseJob.h"
#include "QmlSyncGeodatabaseParameters.h"
#include "QmlSyncLayerResult.h"
#include "QmlTerrikFeatureServiceInfo.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureServiceInfoImpl.h"
#include "TerrikRuntimeLogging.h"

namespace {

using SyncTaskStatus = QmlEnums::TaskStatus;

// Compares scheme and host without regard to case. QUrl::port() gives -1 when no port is written,
// so a url with an explicit 443 doesn't match the same https host without one. The path plays no
// part.
bool gstSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port();
}

std::shared_ptr<QGVImpl::GeodatabaseImpl> gstCore(QmlGeodatabase *geodatabase)
{
    return geodatabase ? geodatabase->rtGeodatabaseImplSP() : nullptr;
}

} // namespace

QmlGeodatabaseSyncTask::QmlGeodatabaseSyncTask(QObject *parent)
    : QmlGeodatabaseSyncTask(std::make_shared<QGVImpl::GeodatabaseSyncTaskImpl>(), parent)
{ }

// A null task is replaced by a fresh one, so m_task is never null and the other methods use it
// without a check. tryInitialize keeps this rule.
QmlGeodatabaseSyncTask::QmlGeodatabaseSyncTask(
    const std::shared_ptr<QGVImpl::GeodatabaseSyncTaskImpl> &task, QObject *parent)
    : QmlObject(parent)
    , m_task(task ? task : std::make_shared<QGVImpl::GeodatabaseSyncTaskImpl>())
{
    // The import handler below is connected here and not in connectTask, because its sender
    // doesn't change with the url; there it would be added again for each new core task and run
    // several times per import.
    connectTask();
    // Every import of the process ends on the process-wide task; this task hears only of its own.
    connect(QGVImpl::GeodatabaseSyncTaskImpl::instance(),
        &QGVImpl::GeodatabaseSyncTaskImpl::importGeodatabaseDeltaCompleted, this,
        [this](const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> &results) {
            // The ids are compared as text, so this relies on trackTask returning the id in the
            // form of QUuid::toString(). An empty m_importTaskId means that this object awaits no
            // import.
            if (m_importTaskId.isEmpty() || taskId.toString() != m_importTaskId)
                return;
            // Cleared before the signal below, so that a handler which starts the next import
            // doesn't have its new id wiped out afterwards.
            m_importTaskId.clear();
            if (&results != &m_importResults)
                m_importResults = results;
            // A successful import always has layer results.
            m_importStatus
                = results.isEmpty() ? SyncTaskStatus::TaskStatusErrored : SyncTaskStatus::TaskStatusCompleted;
            // Emitted last: the results property shares this signal, so results and status must
            // both be in place when QML reads them.
            emit importGeodatabaseDeltaStatusChanged();
        });
}

QmlGeodatabaseSyncTask::~QmlGeodatabaseSyncTask() = default;

// Ties the handlers to the current core task. Call it once per core object, after m_task is set; a
// second call on the same object would make each handler run twice.
void QmlGeodatabaseSyncTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    auto *task = m_task.get();
    connect(task, &QGVImpl::GeodatabaseSyncTaskImpl::defaultGenerateGeodatabaseParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> &parameters) {
            // Stored even when null, so the parameters of an earlier run don't stay visible after
            // a failed one.
            m_generateDefaults = parameters;
            // A completion without parameters is a failure; the core's error says why.
            m_generateDefaultsStatus
                = parameters ? SyncTaskStatus::TaskStatusCompleted : SyncTaskStatus::TaskStatusErrored;
            emit createDefaultGenerateParametersStatusChanged();
        });
    connect(task, &QGVImpl::GeodatabaseSyncTaskImpl::defaultSyncGeodatabaseParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> &parameters) {
            m_syncDefaults = parameters;
            m_syncDefaultsStatus
                = parameters ? SyncTaskStatus::TaskStatusCompleted : SyncTaskStatus::TaskStatusErrored;
            emit createDefaultSyncParametersStatusChanged();
        });
    connect(
        task, &QGVImpl::GeodatabaseSyncTaskImpl::unregisterGeodatabaseCompleted, this, [this](const QUuid &) {
            m_unregisterStatus = SyncTaskStatus::TaskStatusCompleted;
            emit unregisterStatusChanged();
        });
    connect(task, &QGVImpl::GeodatabaseSyncTaskImpl::registerSyncEnabledGeodatabaseCompleted, this,
        [this](const QUuid &) {
            m_registerStatus = SyncTaskStatus::TaskStatusCompleted;
            emit registerSyncEnabledGeodatabaseStatusChanged();
        });
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeodatabaseSyncTask::rtObjectImplSP() const
{
    return m_task;
}

void QmlGeodatabaseSyncTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlGeodatabaseSyncTask::load()
{
    m_task->load();
}

void QmlGeodatabaseSyncTask::retryLoad()
{
    m_task->retryLoad();
}

// Common path of the operations that answer a task id. A run in progress on the same status is
// refused before call is invoked; otherwise the core call starts, and trackTask gets its watcher,
// the status field and a callback for the change signal. Each caller passes the address of a
// member as status, so that it stays valid beyond this call.
QString QmlGeodatabaseSyncTask::startOperation(
    const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &call, QmlEnums::TaskStatus *status,
    void (QmlGeodatabaseSyncTask::*changed)(), const QString &operation, const char *function)
{
    if (refuseWhileInProgress(this, *status, operationInProgressText(operation), QML_TASK(), function))
        return invalidTaskId();
    const QString taskId = trackTask(call(), status, [this, changed]() { emit(this->*changed)(); });
    emit(this->*changed)();
    return taskId;
}

QString QmlGeodatabaseSyncTask::createDefaultGenerateGeodatabaseParameters(QmlGeometry *extent)
{
    // The lambda holds the shared core geometry and not the QML object. A null extent goes on as
    // null.
    const auto geometry = extent ? extent->rtGeometryImplSP() : nullptr;
    return startOperation(
        [this, geometry]() { return m_task->createDefaultGenerateGeodatabaseParameters(geometry); },
        &m_generateDefaultsStatus, &QmlGeodatabaseSyncTask::createDefaultGenerateParametersStatusChanged,
        QStringLiteral("createDefaultGenerateGeodatabaseParameters"),
        "QString QmlGeodatabaseSyncTask::createDefaultGenerateGeodatabaseParameters(QmlGeometry*)");
}

QString QmlGeodatabaseSyncTask::createDefaultSyncGeodatabaseParameters(QmlGeodatabase *geodatabase)
{
    const auto core = gstCore(geodatabase);
    return startOperation([this, core]() { return m_task->createDefaultSyncGeodatabaseParameters(core); },
        &m_syncDefaultsStatus, &QmlGeodatabaseSyncTask::createDefaultSyncParametersStatusChanged,
        QStringLiteral("createDefaultSyncGeodatabaseParameters"),
        "QString QmlGeodatabaseSyncTask::createDefaultSyncGeodatabaseParameters(QmlGeodatabase*)");
}

// Shares status and signal with createDefaultSyncGeodatabaseParameters, so while either runs the
// other is refused; both fill m_syncDefaults.
QString QmlGeodatabaseSyncTask::createDefaultSyncGeodatabaseParametersWithSyncDirection(
    QmlGeodatabase *geodatabase, QmlEnums::SyncDirection syncDirection)
{
    const auto core = gstCore(geodatabase);
    return startOperation(
        [this, core, syncDirection]() {
            return m_task->createDefaultSyncGeodatabaseParameters(core, static_cast<int>(syncDirection));
        },
        &m_syncDefaultsStatus, &QmlGeodatabaseSyncTask::createDefaultSyncParametersStatusChanged,
        QStringLiteral("createDefaultSyncGeodatabaseParameters"),
        "QString "
        "QmlGeodatabaseSyncTask::createDefaultSyncGeodatabaseParametersWithSyncDirection(QmlGeodatabase*, "
        "QmlEnums::SyncDirection)");
}

QString QmlGeodatabaseSyncTask::unregisterGeodatabase(QmlGeodatabase *geodatabase)
{
    const auto core = gstCore(geodatabase);
    return startOperation([this, core]() { return m_task->unregisterGeodatabase(core); }, &m_unregisterStatus,
        &QmlGeodatabaseSyncTask::unregisterStatusChanged, QStringLiteral("unregisterGeodatabase"),
        "QString QmlGeodatabaseSyncTask::unregisterGeodatabase(QmlGeodatabase*)");
}

// Text that is no UUID, such as "abc", parses to a null QUuid and gives the invalid task id at
// once, with no core call, status change or signal. A valid id shares m_unregisterStatus with
// unregisterGeodatabase, so the two can't overlap.
QString QmlGeodatabaseSyncTask::unregisterGeodatabaseWithSyncId(const QString &syncId)
{
    const QUuid id = QUuid::fromString(syncId);
    if (id.isNull())
        return invalidTaskId();
    return startOperation([this, id]() { return m_task->unregisterGeodatabase(id); }, &m_unregisterStatus,
        &QmlGeodatabaseSyncTask::unregisterStatusChanged, QStringLiteral("unregisterGeodatabase"),
        "QString QmlGeodatabaseSyncTask::unregisterGeodatabaseWithSyncId(const QString&)");
}

QString QmlGeodatabaseSyncTask::registerSyncEnabledGeodatabase(QmlGeodatabase *geodatabase)
{
    const auto core = gstCore(geodatabase);
    return startOperation([this, core]() { return m_task->registerSyncEnabledGeodatabase(core); },
        &m_registerStatus, &QmlGeodatabaseSyncTask::registerSyncEnabledGeodatabaseStatusChanged,
        QStringLiteral("registerSyncEnabledGeodatabase"),
        "QString QmlGeodatabaseSyncTask::registerSyncEnabledGeodatabase(QmlGeodatabase*)");
}

// Calls a static core function and not m_task, so it needs no url and isn't tied to the core task
// that setUrl replaces. The handler in the constructor recognises the end of this import by the id
// stored here.
QString QmlGeodatabaseSyncTask::importGeodatabaseDelta(
    QmlGeodatabase *geodatabase, const QString &pathToDeltaFile)
{
    const auto core = gstCore(geodatabase);
    const QString taskId = startOperation(
        [core, pathToDeltaFile]() {
            return QGVImpl::GeodatabaseSyncTaskImpl::importGeodatabaseDelta(core, pathToDeltaFile);
        },
        &m_importStatus, &QmlGeodatabaseSyncTask::importGeodatabaseDeltaStatusChanged,
        QStringLiteral("importGeodatabaseDelta"),
        "QString QmlGeodatabaseSyncTask::importGeodatabaseDelta(QmlGeodatabase*, const QString&)");
    // A refused call returns the invalid id; storing that would lose the id of the import still
    // running, and its completion would then be ignored.
    if (taskId != invalidTaskId())
        m_importTaskId = taskId;
    return taskId;
}

// Answers with a job instead of a task id, so neither a status nor the one-at-a-time rule applies.
// toLocalFile() gives an empty path for a url that isn't a local file, and the core then gets that
// empty path.
QmlGenerateGeodatabaseJob *QmlGeodatabaseSyncTask::generateGeodatabase(
    QmlGenerateGeodatabaseParameters *parameters, const QUrl &urlToGeodatabaseFile)
{
    auto job = m_task->generateGeodatabase(
        parameters ? parameters->rtGenerateGeodatabaseParametersImplSP() : nullptr,
        urlToGeodatabaseFile.toLocalFile());
    if (!job)
        return nullptr;
    // The list keeps the shared core job, while the wrapper below has no parent; the job stays
    // listed whatever becomes of that wrapper.
    m_generateJobs.append(job);
    return javaScriptOwned(new QmlGenerateGeodatabaseJob(job, nullptr));
}

// Shared end of both sync calls: a null core job becomes null for QML and isn't listed.
QmlSyncGeodatabaseJob *QmlGeodatabaseSyncTask::keepSyncJob(
    const std::shared_ptr<QGVImpl::SyncGeodatabaseJobImpl> &job)
{
    if (!job)
        return nullptr;
    m_syncJobs.append(job);
    return javaScriptOwned(new QmlSyncGeodatabaseJob(job, nullptr));
}

QmlSyncGeodatabaseJob *QmlGeodatabaseSyncTask::syncGeodatabase(
    QmlSyncGeodatabaseParameters *parameters, QmlGeodatabase *geodatabase)
{
    return keepSyncJob(m_task->syncGeodatabase(
        parameters ? parameters->rtSyncGeodatabaseParametersImplSP() : nullptr, gstCore(geodatabase)));
}

QmlSyncGeodatabaseJob *QmlGeodatabaseSyncTask::syncGeodatabaseWithSyncDirection(
    QmlEnums::SyncDirection syncDirection, bool rollbackOnFailure, QmlGeodatabase *geodatabase)
{
    return keepSyncJob(
        m_task->syncGeodatabase(static_cast<int>(syncDirection), rollbackOnFailure, gstCore(geodatabase)));
}

// Forgets the import id before cancelling, so a completion that still arrives for it no longer
// changes status or results.
bool QmlGeodatabaseSyncTask::cancelTask(const QString &taskId)
{
    if (taskId == m_importTaskId)
        m_importTaskId.clear();
    return cancelTask_(taskId);
}

void QmlGeodatabaseSyncTask::emitLoadablePropertiesChanged()
{
    emit featureServiceInfoChanged();
}

QUrl QmlGeodatabaseSyncTask::url() const
{
    return m_url;
}

// Refused once the task is loaded. Otherwise m_url is stored first, because tryInitialize builds
// the new core task from it.
void QmlGeodatabaseSyncTask::setUrl(const QUrl &url)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_TASK(),
            "void QmlGeodatabaseSyncTask::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on GeodatabaseSyncTask since it is already loaded.")))
        return;
    // Not compared: the same url again gives a fresh core task.
    m_url = url;
    emit urlChanged();
    emit objectChanged();
    tryInitialize();
}

// Swaps in a core task for m_url and carries settings over from the old one, so credential and
// request configuration may be set before the url. An empty url leaves the present core task in
// place.
void QmlGeodatabaseSyncTask::tryInitialize()
{
    if (m_url.isEmpty())
        return;
    // Read from the core task, since m_url already holds the new url at this point.
    const QUrl previous = m_task->url();
    // The credential goes along only to the origin it was given for; the request configuration always.
    const auto credential
        = previous.isEmpty() || gstSameOrigin(previous, m_url) ? m_task->credential() : nullptr;
    // For example, a task that had no url yet passes its credential on, but moving from http to
    // https on the same host drops it, because the scheme differs.
    auto task = std::make_shared<QGVImpl::GeodatabaseSyncTaskImpl>(m_url, credential);
    task->setRequestConfiguration(m_task->requestConfiguration());
    // The old core task may live on through other shared pointers; without this its late
    // completions would still write this object's status and results.
    disconnect(m_task.get(), nullptr, this, nullptr);
    m_task = task;
    connectTask();
}

void QmlGeodatabaseSyncTask::setCredential(QmlCredential *credential)
{
    if (!credential)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_TASK(),
            "virtual void QmlGeodatabaseSyncTask::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set credential on GeodatabaseSyncTask since it is already loaded.")))
        return;
    QmlRemoteLayerSupport::setCredential(m_task.get(), credential);
    emit credentialChanged();
}

QmlTerrikFeatureServiceInfo *QmlGeodatabaseSyncTask::featureServiceInfo() const
{
    return javaScriptOwned<QmlTerrikFeatureServiceInfo>(m_task->featureServiceInfo());
}

QmlGenerateGeodatabaseParameters *QmlGeodatabaseSyncTask::defaultGenerateGeodatabaseParameters() const
{
    return javaScriptOwned<QmlGenerateGeodatabaseParameters>(m_generateDefaults);
}

QmlSyncGeodatabaseParameters *QmlGeodatabaseSyncTask::defaultSyncGeodatabaseParameters() const
{
    return javaScriptOwned<QmlSyncGeodatabaseParameters>(m_syncDefaults);
}

// Gives QML a view of m_importResults itself; without append and clear functions the list is
// read-only there.
QQmlListProperty<QmlSyncLayerResult> QmlGeodatabaseSyncTask::importGeodatabaseDeltaResults()
{
    return QQmlListProperty<QmlSyncLayerResult>(
        this, &m_importResults, &QmlSyncLayerResult::listCount, &QmlSyncLayerResult::listAt);
}

QQmlListProperty<QmlGenerateGeodatabaseJob> QmlGeodatabaseSyncTask::generateGeodatabaseJobs()
{
    return QQmlListProperty<QmlGenerateGeodatabaseJob>(this, &m_generateJobs,
        &QmlGenerateGeodatabaseJob::listAppend, &QmlGenerateGeodatabaseJob::listCount,
        &QmlGenerateGeodatabaseJob::listAt, &QmlGenerateGeodatabaseJob::listClear);
}

QQmlListProperty<QmlSyncGeodatabaseJob> QmlGeodatabaseSyncTask::syncGeodatabaseJobs()
{
    return QQmlListProperty<QmlSyncGeodatabaseJob>(this, &m_syncJobs, &QmlSyncGeodatabaseJob::listAppend,
        &QmlSyncGeodatabaseJob::listCount, &QmlSyncGeodatabaseJob::listAt, &QmlSyncGeodatabaseJob::listClear);
}

QmlError *QmlGeodatabaseSyncTask::loadError() const
{
    const auto error = m_task->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QQmlListProperty<QObject> QmlGeodatabaseSyncTask::taskObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeodatabaseSyncTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Receives the objects nested in the QML element, since objects is the default property. A request
// configuration or credential is applied as if set through its property, and every non-null child,
// of whatever type, then goes to objectAppend.
void QmlGeodatabaseSyncTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *task = qobject_cast<QmlGeodatabaseSyncTask *>(list->object);
    if (!task || !child)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    QmlObject::objectAppend(list, child);
}
