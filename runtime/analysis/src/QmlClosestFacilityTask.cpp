/*
 * Wraps the core closest facility task for QML: its loading, its network source and credential,
 * and two asynchronous operations, solving and making default parameters. A call starts an
 * operation through m_operations and returns a task id as text; the core's completion signal then
 * comes back through connectTask(), and the result properties wrap what was stored. Setters for
 * the source and credential go through QmlNetworkTaskSupport, which this class shares its rules
 * with, and signal only if it reports success.
 */
#include "QmlClosestFacilityTask.h"

#include "ClosestFacilityTaskImpl.h"
#include "FacilityParametersImpl.h"
#include "FacilityResultImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlFacilityParameters.h"
#include "QmlFacilityResults.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRequestConfiguration.h"
#include "QmlRouteTaskInfo.h"
#include "QmlTransportationNetworkDataset.h"
#include "RouteTaskInfoImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::ClosestFacilityTaskImpl;

QmlClosestFacilityTask::QmlClosestFacilityTask(QObject *parent)
    : QmlClosestFacilityTask(std::make_shared<ClosestFacilityTaskImpl>(), parent)
{ }

// A null implementation is replaced, so m_task is always set. The callback lets m_operations
// announce a status change without knowing the signals of this class.
QmlClosestFacilityTask::QmlClosestFacilityTask(
    const std::shared_ptr<ClosestFacilityTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_task(impl ? impl : std::make_shared<ClosestFacilityTaskImpl>())
    , m_operations(this, this,
          { QStringLiteral("solveClosestFacility"), QStringLiteral("createDefaultParameters") },
          [this](int operation) { emitStatus(operation); })
{
    // Comes last, as it needs both m_task and m_operations.
    connectTask();
}

QmlClosestFacilityTask::~QmlClosestFacilityTask() = default;

// Links the core's signals to this wrapper. The wrapper is the receiver of both completion
// connections, so Qt ends them when it is destroyed and the lambdas cannot run on a dead object.
void QmlClosestFacilityTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    m_operations.followErrors(m_task.get());
    connect(m_task.get(), &ClosestFacilityTaskImpl::createDefaultParametersCompleted, this,
        [this](
            const QUuid &taskId, const std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> &parameters) {
            // The id goes along with the result so that the completion can be matched to its run.
            // The last argument is the field that createDefaultParametersResult() reads.
            m_operations.complete(DefaultParameters, taskId, parameters, &m_parameters);
        });
    connect(m_task.get(), &ClosestFacilityTaskImpl::solveClosestFacilityCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> &result) {
            // Same path for a solve, with m_result as the field behind
            // solveClosestFacilityResult().
            m_operations.complete(Solve, taskId, result, &m_result);
        });
    connectSignals();
}

// Any number other than Solve is announced as default parameters, so a third operation needs a
// branch of its own here.
void QmlClosestFacilityTask::emitStatus(int operation)
{
    if (operation == Solve)
        emit solveClosestFacilityStatusChanged();
    else
        emit createDefaultParametersStatusChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlClosestFacilityTask::rtObjectImplSP() const
{
    return m_task;
}

// The raw pointers of this and the next overload are borrowed from the task; the shared versions
// below are for callers that must hold the resource.
const QGVImpl::RemoteResourceImpl *QmlClosestFacilityTask::rtRemoteResourceImpl() const
{
    return m_task->remoteResource();
}

QGVImpl::RemoteResourceImpl *QmlClosestFacilityTask::rtRemoteResourceImpl()
{
    return m_task->remoteResource();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlClosestFacilityTask::rtRemoteResourceImplSP()
{
    return QmlNetworkTaskSupport::remoteResource(m_task);
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlClosestFacilityTask::rtRemoteResourceImplSP() const
{
    return QmlNetworkTaskSupport::remoteResource(m_task);
}

// The local file is needed beside the task, because setUrl() hands m_localFile to the same helper
// to be filled in.
QUrl QmlClosestFacilityTask::url() const
{
    return QmlNetworkTaskSupport::url(m_task.get(), m_localFile);
}

// The helper decides whether the write is accepted, and the signal is raised only on true. The
// signature text names this method to the helper, so keep it in step when the declaration changes.
void QmlClosestFacilityTask::setUrl(const QUrl &url)
{
    if (QmlNetworkTaskSupport::setUrl(this, this, m_task.get(), url, &m_localFile,
            "void QmlClosestFacilityTask::setUrl(const QUrl&)", QStringLiteral("ClosestFacilityTask")))
        emit urlChanged();
}

QString QmlClosestFacilityTask::networkName() const
{
    return m_task->networkName();
}

// Has the same accept-then-signal rule as setUrl().
void QmlClosestFacilityTask::setNetworkName(const QString &name)
{
    if (QmlNetworkTaskSupport::setNetworkName(this, this, m_task.get(), name,
            "void QmlClosestFacilityTask::setNetworkName(const QString&)",
            QStringLiteral("ClosestFacilityTask")))
        emit networkNameChanged();
}

QmlCredential *QmlClosestFacilityTask::credential() const
{
    // The core's credential, also one the task was adopted with.
    return QmlRemoteResource::credentialOf(m_task->remoteResource());
}

// A refused credential leaves without a signal, so bindings are not evaluated for nothing.
void QmlClosestFacilityTask::setCredential(QmlCredential *credential)
{
    if (!QmlNetworkTaskSupport::setCredential(this, this, m_task.get(), credential,
            "virtual void QmlClosestFacilityTask::setCredential(QmlCredential*)",
            QStringLiteral("ClosestFacilityTask")))
        return;
    emit credentialChanged();
}

// Wraps what the core holds at the time of the call, for the JavaScript engine to own.
QmlClosestFacilityTaskInfo *QmlClosestFacilityTask::closestFacilityTaskInfo() const
{
    return javaScriptOwned<QmlClosestFacilityTaskInfo>(m_task->closestFacilityTaskInfo());
}

QmlTransportationNetworkDataset *QmlClosestFacilityTask::transportationNetworkDataset() const
{
    return QmlNetworkTaskSupport::transportationNetworkDataset(m_task.get());
}

void QmlClosestFacilityTask::setTransportationNetworkDataset(QmlTransportationNetworkDataset *dataset)
{
    if (QmlNetworkTaskSupport::setTransportationNetworkDataset(this, this, m_task.get(), dataset,
            "void QmlClosestFacilityTask::setTransportationNetworkDataset(QmlTransportationNetworkDataset*)",
            QStringLiteral("ClosestFacilityTask")))
        emit transportationNetworkDatasetChanged();
}

// Wraps the stored parameters on each read; the task keeps only the implementation, so collecting
// the QML object does not lose the result.
QmlClosestFacilityParameters *QmlClosestFacilityTask::createDefaultParametersResult() const
{
    return javaScriptOwned<QmlClosestFacilityParameters>(m_parameters);
}

QmlClosestFacilityResult *QmlClosestFacilityTask::solveClosestFacilityResult() const
{
    return javaScriptOwned<QmlClosestFacilityResult>(m_result);
}

QmlError *QmlClosestFacilityTask::loadError() const
{
    return QmlNetworkTaskSupport::loadError(m_task.get());
}

QmlEnums::LoadStatus QmlClosestFacilityTask::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QmlRequestConfiguration *QmlClosestFacilityTask::requestConfiguration() const
{
    return QmlNetworkTaskSupport::requestConfiguration(m_task.get());
}

// Unlike the other setters, this one signals on every call, since the helper's outcome is not
// looked at.
void QmlClosestFacilityTask::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    QmlNetworkTaskSupport::setRequestConfiguration(m_task.get(), configuration);
    emit requestConfigurationChanged();
}

void QmlClosestFacilityTask::load()
{
    m_task->load();
}

void QmlClosestFacilityTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlClosestFacilityTask::retryLoad()
{
    m_task->retryLoad();
}

// The task info is the property announced here, as it depends on the loaded state of the task.
void QmlClosestFacilityTask::emitLoadablePropertiesChanged()
{
    emit closestFacilityTaskInfoChanged();
}

bool QmlClosestFacilityTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

// The core call is passed as a function, so that m_operations decides if and when it starts.
QString QmlClosestFacilityTask::createDefaultParameters()
{
    return m_operations.run(DefaultParameters, "QString QmlClosestFacilityTask::createDefaultParameters()",
        [&]() { return m_task->createDefaultParameters(); });
}

QString QmlClosestFacilityTask::solveClosestFacility(QmlClosestFacilityParameters *closestFacilityParameters)
{
    // Null is refused silently, even while a solve runs.
    if (!closestFacilityParameters)
        return invalidTaskId();
    // The lambda refers to the argument of this method by reference, so it may only be called
    // before the method returns. The null test above lets it dereference the parameters.
    return m_operations.run(
        Solve, "QString QmlClosestFacilityTask::solveClosestFacility(QmlClosestFacilityParameters*)", [&]() {
            return m_task->solveClosestFacility(
                closestFacilityParameters->rtClosestFacilityParametersImplSP());
        });
}

// Only appending is special to this class; counting, reading and clearing are the base's.
QQmlListProperty<QObject> QmlClosestFacilityTask::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlClosestFacilityTask::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// The cast gives null if the list belongs to an object of another class.
void QmlClosestFacilityTask::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    QmlRemoteResource::appendChild(list, child, qobject_cast<QmlClosestFacilityTask *>(list->object));
}
