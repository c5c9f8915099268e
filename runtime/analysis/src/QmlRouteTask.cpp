/*
 * Lets QML load a routing service or dataset, ask it for parameters and solve routes without
 * waiting for the answer. Each operation is started through one shared tracker, which returns a
 * task id as text; the core later emits a completed signal that brings the id and the result. The
 * connected handler passes both to the tracker along with the slot where that operation's result
 * belongs, and the result properties read those slots. The tracker reports back through a callback
 * that emits the matching status signal. Setters for the service itself go through helpers and
 * announce a change only when the helper accepts it, except for the request configuration.
 */
#include "QmlRouteTask.h"

#include "FeatureCollectionImpl.h"
#include "PortalItemImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlFeatureCollection.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlPortalItem.h"
#include "QmlRequestConfiguration.h"
#include "QmlRouteParameters.h"
#include "QmlRouteResult.h"
#include "QmlRouteTaskInfo.h"
#include "QmlTransportationNetworkDataset.h"
#include "RouteParametersImpl.h"
#include "RouteResultImpl.h"
#include "RouteTaskImpl.h"
#include "RouteTaskInfoImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TransportationNetworkDatasetImpl.h"

using QGVImpl::RouteTaskImpl;

// Delegates to the other constructor, so the signals are connected in one place however the task
// is made.
QmlRouteTask::QmlRouteTask(QObject *parent)
    : QmlRouteTask(std::make_shared<RouteTaskImpl>(), parent)
{ }

// A null core task is replaced with a new one, so m_task is set from here on and the other methods
// use it unchecked. The four names belong to the four operations that emitStatus tells apart. A
// new operation needs a name here, a case there and a handler in connectTask.
QmlRouteTask::QmlRouteTask(const std::shared_ptr<RouteTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_task(impl ? impl : std::make_shared<RouteTaskImpl>())
    , m_operations(this, this,
          { QStringLiteral("solveRoute"), QStringLiteral("createDefaultParameters"),
              QStringLiteral("createParameters"), QStringLiteral("createParametersWithPortalItem") },
          [this](int operation) { emitStatus(operation); })
{
    connectTask();
}

QmlRouteTask::~QmlRouteTask() = default;

// Must run once for each wrapper: a second run would connect the lambdas again and handle every
// completion twice. Passing this as the context object ends the connections when the wrapper is
// destroyed, so no lambda runs on a deleted task.
void QmlRouteTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    m_operations.followErrors(m_task.get());
    connect(m_task.get(), &RouteTaskImpl::createDefaultParametersCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteParametersImpl> &parameters) {
            // Each way of making parameters has its own slot. Creating default parameters
            // therefore doesn't replace what createParametersResult returns.
            m_operations.complete(DefaultParameters, taskId, parameters, &m_parameters[DefaultParameters]);
        });
    connect(m_task.get(), &RouteTaskImpl::createParametersCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteParametersImpl> &parameters) {
            m_operations.complete(Parameters, taskId, parameters, &m_parameters[Parameters]);
        });
    connect(m_task.get(), &RouteTaskImpl::createParametersWithPortalItemCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteParametersImpl> &parameters) {
            m_operations.complete(
                PortalParameters, taskId, parameters, &m_parameters[PortalParameters], true);
        });
    connect(m_task.get(), &RouteTaskImpl::solveRouteCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::RouteResultImpl> &result) {
            m_operations.complete(Solve, taskId, result, &m_result);
        });
    connectSignals();
}

// Turns the tracker's operation number into the signal for that operation's status property.
// OperationCount isn't an operation, and like any unlisted number it emits nothing.
void QmlRouteTask::emitStatus(int operation)
{
    switch (operation) {
    case Solve:
        emit solveRouteStatusChanged();
        break;
    case DefaultParameters:
        emit createDefaultParametersStatusChanged();
        break;
    case Parameters:
        emit createParametersStatusChanged();
        break;
    case PortalParameters:
        emit createParametersWithPortalItemStatusChanged();
        break;
    case OperationCount:
        break;
    }
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlRouteTask::rtObjectImplSP() const
{
    return m_task;
}

// The pointer is borrowed from m_task. Callers that need to hold on to the resource should use the
// shared version below.
const QGVImpl::RemoteResourceImpl *QmlRouteTask::rtRemoteResourceImpl() const
{
    return m_task->remoteResource();
}

QGVImpl::RemoteResourceImpl *QmlRouteTask::rtRemoteResourceImpl()
{
    return m_task->remoteResource();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlRouteTask::rtRemoteResourceImplSP()
{
    return QmlNetworkTaskSupport::remoteResource(m_task);
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlRouteTask::rtRemoteResourceImplSP() const
{
    return QmlNetworkTaskSupport::remoteResource(m_task);
}

// Needs m_localFile as well as the core task, because setUrl passes that member to its helper to
// be written. The two methods have to treat it the same way.
QUrl QmlRouteTask::url() const
{
    return QmlNetworkTaskSupport::url(m_task.get(), m_localFile);
}

// The signal depends on the helper's answer, so a refused URL doesn't wake any bindings. The
// signature and type name are plain strings, so renaming this method means editing them by hand.
void QmlRouteTask::setUrl(const QUrl &url)
{
    if (QmlNetworkTaskSupport::setUrl(this, this, m_task.get(), url, &m_localFile,
            "void QmlRouteTask::setUrl(const QUrl&)", QStringLiteral("RouteTask")))
        emit urlChanged();
}

QString QmlRouteTask::networkName() const
{
    return m_task->networkName();
}

void QmlRouteTask::setNetworkName(const QString &name)
{
    if (QmlNetworkTaskSupport::setNetworkName(this, this, m_task.get(), name,
            "void QmlRouteTask::setNetworkName(const QString&)", QStringLiteral("RouteTask")))
        emit networkNameChanged();
}

QmlCredential *QmlRouteTask::credential() const
{
    return QmlRemoteResource::credentialWrapper(m_credential);
}

// Unlike the other setters, this one keeps something itself: the core credential, which credential
// later wraps again. On refusal it returns before touching m_credential, so the earlier credential
// stays readable. A true answer from the helper has to mean that the pointer isn't null, since it
// is used right after.
void QmlRouteTask::setCredential(QmlCredential *credential)
{
    if (!QmlNetworkTaskSupport::setCredential(this, this, m_task.get(), credential,
            "virtual void QmlRouteTask::setCredential(QmlCredential*)", QStringLiteral("RouteTask")))
        return;
    m_credential = credential->rtCredentialImplSP();
    emit credentialChanged();
}

QmlRouteTaskInfo *QmlRouteTask::routeTaskInfo() const
{
    return javaScriptOwned<QmlRouteTaskInfo>(m_task->routeTaskInfo());
}

QmlTransportationNetworkDataset *QmlRouteTask::transportationNetworkDataset() const
{
    return QmlNetworkTaskSupport::transportationNetworkDataset(m_task.get());
}

void QmlRouteTask::setTransportationNetworkDataset(QmlTransportationNetworkDataset *dataset)
{
    if (QmlNetworkTaskSupport::setTransportationNetworkDataset(this, this, m_task.get(), dataset,
            "void QmlRouteTask::setTransportationNetworkDataset(QmlTransportationNetworkDataset*)",
            QStringLiteral("RouteTask")))
        emit transportationNetworkDatasetChanged();
}

// Reads the slot filled when the default parameters arrived. The wrapper works on the slot's own
// core object, so a setting changed through it is still there on the next read.
QmlRouteParameters *QmlRouteTask::createDefaultParametersResult() const
{
    return javaScriptOwned<QmlRouteParameters>(m_parameters[DefaultParameters]);
}

QmlRouteParameters *QmlRouteTask::createParametersResult() const
{
    return javaScriptOwned<QmlRouteParameters>(m_parameters[Parameters]);
}

QmlRouteParameters *QmlRouteTask::createParametersWithPortalItemResult() const
{
    return javaScriptOwned<QmlRouteParameters>(m_parameters[PortalParameters]);
}

// Returns the last result stored in m_result, whichever solveRoute call it came from.
QmlRouteResult *QmlRouteTask::solveRouteResult() const
{
    return javaScriptOwned<QmlRouteResult>(m_result);
}

QmlError *QmlRouteTask::loadError() const
{
    return QmlNetworkTaskSupport::loadError(m_task.get());
}

QmlEnums::LoadStatus QmlRouteTask::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QmlRequestConfiguration *QmlRouteTask::requestConfiguration() const
{
    return QmlNetworkTaskSupport::requestConfiguration(m_task.get());
}

// The helper gives no answer here, so the signal goes out on every call, even when the same
// configuration is set again.
void QmlRouteTask::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    QmlNetworkTaskSupport::setRequestConfiguration(m_task.get(), configuration);
    emit requestConfigurationChanged();
}

// Only starts the load. Its progress is reported through the signals connected at the top of
// connectTask.
void QmlRouteTask::load()
{
    m_task->load();
}

void QmlRouteTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlRouteTask::retryLoad()
{
    m_task->retryLoad();
}

// Announces routeTaskInfo alone. A further property whose value depends on loading would need its
// signal added here.
void QmlRouteTask::emitLoadablePropertiesChanged()
{
    emit routeTaskInfoChanged();
}

// Expects the text id returned by one of the methods that start an operation.
bool QmlRouteTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

// The core call is wrapped in a lambda so that the tracker decides whether and when it is made.
QString QmlRouteTask::createDefaultParameters()
{
    return m_operations.run(DefaultParameters, "QString QmlRouteTask::createDefaultParameters()",
        [&]() { return m_task->createDefaultParameters(); });
}

// Null is turned away before the tracker is involved, so the operation's status doesn't change.
// The lambda captures the argument by reference and must be called before run returns.
QString QmlRouteTask::createParameters(QmlFeatureCollection *featureCollection)
{
    if (!featureCollection)
        return invalidTaskId();
    return m_operations.run(Parameters, "QString QmlRouteTask::createParameters(QmlFeatureCollection*)",
        [&]() { return m_task->createParameters(featureCollection->rtFeatureCollectionImplSP()); });
}

QString QmlRouteTask::createParametersWithPortalItem(QmlPortalItem *portalItem)
{
    if (!portalItem)
        return invalidTaskId();
    return m_operations.run(PortalParameters,
        "QString QmlRouteTask::createParametersWithPortalItem(QmlPortalItem*)",
        [&]() { return m_task->createParametersWithPortalItem(portalItem->rtPortalItemImplSP()); });
}

// The core receives the same parameters object that the wrapper edits; no copy is made here.
QString QmlRouteTask::solveRoute(QmlRouteParameters *routeParameters)
{
    // Null is refused silently, even while a solve runs.
    if (!routeParameters)
        return invalidTaskId();
    return m_operations.run(Solve, "QString QmlRouteTask::solveRoute(QmlRouteParameters*)",
        [&]() { return m_task->solveRoute(routeParameters->rtRouteParametersImplSP()); });
}

// Children declared inside the task in QML arrive through this list. Its data pointer is null
// because the callbacks find the task through the list's object. Only appending is special to this
// class.
QQmlListProperty<QObject> QmlRouteTask::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlRouteTask::appendObject, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Static, since QQmlListProperty takes plain function pointers. The cast finds the task again
// because objects puts this into the list.
void QmlRouteTask::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    QmlRemoteResource::appendChild(list, child, qobject_cast<QmlRouteTask *>(list->object));
}
