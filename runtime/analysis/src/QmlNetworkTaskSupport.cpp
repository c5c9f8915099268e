/*
 * Keeps the status and current task id of a network task's operations, one slot per family, and
 * carries wrapper reads and writes of the network source over to the core task. An operation goes
 * through run or start, which records its id, and later through complete, which accepts that id
 * alone and sets the final status. Errors arrive separately and raise one flag, shared by the
 * families, that the next completion consumes. The source setters first ask the loadable whether
 * writes are still open.
 */
#include "QmlNetworkTaskSupport.h"

#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "NetworkTaskImpl.h"
#include "QmlCancelable.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlQueryParameters.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRemoteResource.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikFeatureTable.h"
#include "QmlTransportationNetworkDataset.h"
#include "RequestConfigurationImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TransportationNetworkDatasetImpl.h"

// Family numbers index names, statuses and ids alike, so the order of names fixes them. The
// vectors get their size here, and start hands out the address of a status element, so they must
// not be resized later.
QmlNetworkOperations::QmlNetworkOperations(QmlObject *owner, QmlCancelable *cancelable,
    const QStringList &names, std::function<void(int)> emitStatus)
    : m_owner(owner)
    , m_cancelable(cancelable)
    , m_names(names)
    , m_emitStatus(std::move(emitStatus))
    , m_statuses(names.size(), QmlEnums::TaskStatus::TaskStatusReady)
    , m_running(names.size())
{ }

bool QmlNetworkOperations::isRunning(int family, const QUuid &taskId) const
{
    // A family with nothing running holds a null id; without the null test, a null taskId would
    // match it.
    return !taskId.isNull() && m_running.at(family) == taskId;
}

bool QmlNetworkOperations::refused(int family, const char *function)
{
    return QmlCancelable::refuseWhileInProgress(m_owner, m_statuses.at(family),
        QmlCancelable::operationInProgressText(m_names.at(family)), QML_NA(), function);
}

QString QmlNetworkOperations::start(int family, const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher)
{
    // A cancelled operation is ready again: its status change is told here.
    const QString taskId = m_cancelable->trackTask(watcher, &m_statuses[family], [this, family]() {
        // With the id cleared, a late completion of the cancelled task no longer matches and
        // cannot overwrite the status.
        m_running[family] = QUuid();
        m_emitStatus(family);
    });
    // A null or invalid watcher leaves a null id, which isRunning never matches.
    m_running[family] = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    m_emitStatus(family);
    return taskId;
}

QString QmlNetworkOperations::run(
    int family, const char *function, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin)
{
    if (refused(family, function))
        return QmlCancelable::invalidTaskId();
    // begin is called only past the refusal, so a refused call starts no work in the core.
    return start(family, begin());
}

void QmlNetworkOperations::followErrors(QGVImpl::NetworkTaskImpl *task)
{
    // The owner is the connection's context, so the connection ends with it; this object has to
    // live as long, as the lambda uses it.
    QObject::connect(task, &QGVImpl::NetworkTaskImpl::errorOccurred, m_owner, [this]() { errorReported(); });
}

// With A running, an error and then an empty completion of A give Errored; an error followed by a
// result gives Completed. A completion of another id B changes no status but still uses up the
// error flag.
void QmlNetworkOperations::complete(int family, const QUuid &taskId, bool empty, bool emptyIsError)
{
    const bool failed = m_errorBeforeCompletion && empty;
    // Reset ahead of the id test, so that an error belonging to a stale completion does not mark
    // the next one.
    m_errorBeforeCompletion = false;
    if (!isRunning(family, taskId))
        return;
    m_running[family] = QUuid();
    m_statuses[family] = failed || (empty && emptyIsError) ? QmlEnums::TaskStatus::TaskStatusErrored
                                                           : QmlEnums::TaskStatus::TaskStatusCompleted;
    m_emitStatus(family);
}

namespace {

// True means the caller must leave the task untouched. Loading counts as well as loaded, so the
// source cannot change under a running load.
bool networkRefused(QmlObject *wrapper, QmlLoadable *loadable, const char *function, const QString &property,
    const QString &typeName)
{
    if (!loadable->isLoadedOrLoading())
        return false;
    wrapper->setRefusal(
        QML_NA(), function, QStringLiteral("Cannot set %1 on %2 after it's loaded").arg(property, typeName));
    return true;
}

} // namespace

bool QmlNetworkTaskSupport::setUrl(QmlObject *wrapper, QmlLoadable *loadable, QGVImpl::NetworkTaskImpl *task,
    const QUrl &url, bool *localFile, const char *function, const QString &typeName)
{
    if (networkRefused(wrapper, loadable, function, QStringLiteral("url"), typeName))
        return false;
    const QUrl given = QUrl::fromUserInput(url.toString());
    *localFile = given.isLocalFile();
    if (*localFile)
        task->setDatabasePath(given.toLocalFile());
    else
        task->setUrl(given);
    return true;
}

QUrl QmlNetworkTaskSupport::url(const QGVImpl::NetworkTaskImpl *task, bool localFile)
{
    // localFile must be the flag the last successful setUrl wrote, since it picks which of the two
    // stored values is read.
    return localFile ? QUrl::fromLocalFile(task->databasePath()) : task->url();
}

bool QmlNetworkTaskSupport::setNetworkName(QmlObject *wrapper, QmlLoadable *loadable,
    QGVImpl::NetworkTaskImpl *task, const QString &name, const char *function, const QString &typeName)
{
    if (networkRefused(wrapper, loadable, function, QStringLiteral("networkName"), typeName))
        return false;
    task->setNetworkName(name);
    return true;
}

bool QmlNetworkTaskSupport::setTransportationNetworkDataset(QmlObject *wrapper, QmlLoadable *loadable,
    QGVImpl::NetworkTaskImpl *task, QmlTransportationNetworkDataset *dataset, const char *function,
    const QString &typeName)
{
    // Tested before the load state, so a null write returns false without setting a refusal.
    if (!dataset)
        return false;
    if (networkRefused(wrapper, loadable, function, QStringLiteral("transportationNetworkDataset"), typeName))
        return false;
    task->setTransportationNetworkDataset(dataset->rtTransportationNetworkDatasetImplSP());
    return true;
}

QmlTransportationNetworkDataset *QmlNetworkTaskSupport::transportationNetworkDataset(
    const QGVImpl::NetworkTaskImpl *task)
{
    return javaScriptOwned<QmlTransportationNetworkDataset>(task->transportationNetworkDataset());
}

bool QmlNetworkTaskSupport::setCredential(QmlObject *wrapper, QmlLoadable *loadable,
    QGVImpl::NetworkTaskImpl *task, QmlCredential *credential, const char *function, const QString &typeName)
{
    // Null short-circuits the test, so it too is dropped without a refusal.
    if (!credential || networkRefused(wrapper, loadable, function, QStringLiteral("credential"), typeName))
        return false;
    task->remoteResource()->setCredential(credential->rtCredentialImplSP());
    return true;
}

QmlRequestConfiguration *QmlNetworkTaskSupport::requestConfiguration(const QGVImpl::NetworkTaskImpl *task)
{
    return QmlRemoteLayerSupport::requestConfiguration(task->remoteResource());
}

void QmlNetworkTaskSupport::setRequestConfiguration(
    QGVImpl::NetworkTaskImpl *task, QmlRequestConfiguration *configuration)
{
    task->remoteResource()->setRequestConfiguration(
        configuration ? configuration->rtRequestConfigurationImplSP() : nullptr);
}

QmlError *QmlNetworkTaskSupport::loadError(const QGVImpl::NetworkTaskImpl *task)
{
    const auto error = task->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlNetworkTaskSupport::remoteResource(
    const std::shared_ptr<QGVImpl::NetworkTaskImpl> &task)
{
    // The aliasing constructor points at the resource but shares ownership of the task, so the
    // resource's owner stays alive while the result is held. The task must not be null.
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(task, task->remoteResource());
}

QGVImpl::NetworkTableInput QmlNetworkTaskSupport::tableInput(
    QmlTerrikFeatureTable *table, QmlQueryParameters *query)
{
    // An empty input makes setWithFeatureTable skip its call, so the parameters keep what they
    // had.
    if (!table || !query)
        return {};
    return QGVImpl::NetworkTableInput { table->rtTerrikFeatureTableImplSP(),
        query->rtQueryParametersImplSP() };
}
