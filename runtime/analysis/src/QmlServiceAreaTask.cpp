/*
 * Lets QML load a service area task, set it up and run its two operations on a shared core task. A
 * call goes through m_operations.run, which is given a function that starts the core work; the
 * core's completion signal then returns through connectTask to m_operations.complete, and
 * emitStatus tells QML. Property setters go through helpers shared by the network tasks, and most
 * signal a change only if the helper reports one. Load state is not copied: it is read from the
 * core task.
 */
#include "QmlServiceAreaTask.h"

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
#include "ServiceAreaTaskImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::ServiceAreaTaskImpl;

// Delegates with a fresh core task, so the wiring is done in one constructor only.
QmlServiceAreaTask::QmlServiceAreaTask(QObject *parent)
    : QmlServiceAreaTask(std::make_shared<ServiceAreaTaskImpl>(), parent)
{ }

// A null core task is replaced by a new one, so m_task is never null and the methods below use it
// unchecked.
QmlServiceAreaTask::QmlServiceAreaTask(const std::shared_ptr<ServiceAreaTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_task(impl ? impl : std::make_shared<ServiceAreaTaskImpl>())
    , m_operations(this, this,
          { QStringLiteral("solveServiceArea"), QStringLiteral("createDefaultParameters") },
          [this](int operation) { emitStatus(operation); })
{
    // Runs in the body, when m_task and m_operations both exist; the connections need the two of
    // them.
    connectTask();
}

QmlServiceAreaTask::~QmlServiceAreaTask() = default;

void QmlServiceAreaTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    m_operations.followErrors(m_task.get());
    // This object is the context, so the connection ends with the wrapper even if other owners
    // keep the core task alive.
    connect(m_task.get(), &ServiceAreaTaskImpl::createDefaultParametersCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> &parameters) {
            // The address of m_parameters goes along so that the outcome lands where
            // createDefaultParametersResult reads it. The solve handler does the same with
            // m_result.
            m_operations.complete(DefaultParameters, taskId, parameters, &m_parameters);
        });
    connect(m_task.get(), &ServiceAreaTaskImpl::solveServiceAreaCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ServiceAreaResultImpl> &result) {
            m_operations.complete(Solve, taskId, result, &m_result);
        });
    connectSignals();
}

void QmlServiceAreaTask::emitStatus(int operation)
{
    // Every value other than Solve is taken as default parameters, so a third operation would need
    // a branch of its own.
    if (operation == Solve)
        emit solveServiceAreaStatusChanged();
    else
        emit createDefaultParametersStatusChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceAreaTask::rtObjectImplSP() const
{
    return m_task;
}

const QGVImpl::RemoteResourceImpl *QmlServiceAreaTask::rtRemoteResourceImpl() const
{
    // Borrowed from the core task and valid only while that task lives; the shared variants below
    // are for callers that have to hold on to it.
    return m_task->remoteResource();
}

QGVImpl::RemoteResourceImpl *QmlServiceAreaTask::rtRemoteResourceImpl()
{
    return m_task->remoteResource();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceAreaTask::rtRemoteResourceImplSP()
{
    return QmlNetworkTaskSupport::remoteResource(m_task);
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceAreaTask::rtRemoteResourceImplSP() const
{
    return QmlNetworkTaskSupport::remoteResource(m_task);
}

QUrl QmlServiceAreaTask::url() const
{
    // m_localFile is wrapper state that setUrl passes to its helper by address and that is read
    // back here, so the two calls must use the same flag.
    return QmlNetworkTaskSupport::url(m_task.get(), m_localFile);
}

void QmlServiceAreaTask::setUrl(const QUrl &url)
{
    // The signal is sent only when the helper returns true, so a url that was not taken does not
    // refresh bindings. The signature and type name tell the shared helper which caller it serves.
    if (QmlNetworkTaskSupport::setUrl(this, this, m_task.get(), url, &m_localFile,
            "void QmlServiceAreaTask::setUrl(const QUrl&)", QStringLiteral("ServiceAreaTask")))
        emit urlChanged();
}

QString QmlServiceAreaTask::networkName() const
{
    return m_task->networkName();
}

void QmlServiceAreaTask::setNetworkName(const QString &name)
{
    if (QmlNetworkTaskSupport::setNetworkName(this, this, m_task.get(), name,
            "void QmlServiceAreaTask::setNetworkName(const QString&)", QStringLiteral("ServiceAreaTask")))
        emit networkNameChanged();
}

QmlCredential *QmlServiceAreaTask::credential() const
{
    // The core's credential, also one the task was adopted with.
    return QmlRemoteResource::credentialOf(m_task->remoteResource());
}

void QmlServiceAreaTask::setCredential(QmlCredential *credential)
{
    // No credential is stored in this file's setter; the getter reads it back from the core, so
    // both sides agree on one source.
    if (!QmlNetworkTaskSupport::setCredential(this, this, m_task.get(), credential,
            "virtual void QmlServiceAreaTask::setCredential(QmlCredential*)",
            QStringLiteral("ServiceAreaTask")))
        return;
    emit credentialChanged();
}

QmlServiceAreaTaskInfo *QmlServiceAreaTask::serviceAreaTaskInfo() const
{
    // Built from the core's current description and not stored in the task, which is why
    // emitLoadablePropertiesChanged has to tell bindings to read it again.
    return javaScriptOwned<QmlServiceAreaTaskInfo>(m_task->serviceAreaTaskInfo());
}

QmlTransportationNetworkDataset *QmlServiceAreaTask::transportationNetworkDataset() const
{
    return QmlNetworkTaskSupport::transportationNetworkDataset(m_task.get());
}

void QmlServiceAreaTask::setTransportationNetworkDataset(QmlTransportationNetworkDataset *dataset)
{
    if (QmlNetworkTaskSupport::setTransportationNetworkDataset(this, this, m_task.get(), dataset,
            "void QmlServiceAreaTask::setTransportationNetworkDataset(QmlTransportationNetworkDataset*)",
            QStringLiteral("ServiceAreaTask")))
        emit transportationNetworkDatasetChanged();
}

QmlServiceAreaParameters *QmlServiceAreaTask::createDefaultParametersResult() const
{
    return javaScriptOwned<QmlServiceAreaParameters>(m_parameters);
}

QmlServiceAreaResult *QmlServiceAreaTask::solveServiceAreaResult() const
{
    return javaScriptOwned<QmlServiceAreaResult>(m_result);
}

QmlError *QmlServiceAreaTask::loadError() const
{
    return QmlNetworkTaskSupport::loadError(m_task.get());
}

QmlEnums::LoadStatus QmlServiceAreaTask::loadStatus() const
{
    // Relies on the core and QML enums having equal numbers for each state.
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QmlRequestConfiguration *QmlServiceAreaTask::requestConfiguration() const
{
    return QmlNetworkTaskSupport::requestConfiguration(m_task.get());
}

void QmlServiceAreaTask::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    // Unlike the url and the network name, this setter has no result to test: the signal follows
    // each call, even one that sets the same configuration again.
    QmlNetworkTaskSupport::setRequestConfiguration(m_task.get(), configuration);
    emit requestConfigurationChanged();
}

void QmlServiceAreaTask::load()
{
    // Like cancelLoad and retryLoad, this changes nothing in the wrapper itself; loadStatus and
    // loadError read the outcome from the core.
    m_task->load();
}

void QmlServiceAreaTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlServiceAreaTask::retryLoad()
{
    m_task->retryLoad();
}

void QmlServiceAreaTask::emitLoadablePropertiesChanged()
{
    emit serviceAreaTaskInfoChanged();
}

bool QmlServiceAreaTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

QString QmlServiceAreaTask::createDefaultParameters()
{
    // The core call is wrapped in a function so that m_operations decides whether it is started at
    // all. Calling the core first would start work that could then not be refused.
    return m_operations.run(DefaultParameters, "QString QmlServiceAreaTask::createDefaultParameters()",
        [&]() { return m_task->createDefaultParameters(); });
}

QString QmlServiceAreaTask::solveServiceArea(QmlServiceAreaParameters *serviceAreaParameters)
{
    // Null is refused silently, even while a solve runs.
    if (!serviceAreaParameters)
        return invalidTaskId();
    // The function captures the parameter pointer by reference, so it has to be called before run
    // returns. It also dereferences that pointer, which is why null is turned away first.
    return m_operations.run(Solve, "QString QmlServiceAreaTask::solveServiceArea(QmlServiceAreaParameters*)",
        [&]() { return m_task->solveServiceArea(serviceAreaParameters->rtServiceAreaParametersImplSP()); });
}

QQmlListProperty<QObject> QmlServiceAreaTask::objects()
{
    // Only appending is specific to this class; counting, reading and clearing use the functions
    // of QmlObject. No data pointer is needed, because the list's object is the task.
    return QQmlListProperty<QObject>(this, nullptr, &QmlServiceAreaTask::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlServiceAreaTask::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    // A static function has no task of its own, so the cast recovers it from the list; it would
    // give null if the list belonged to another type.
    QmlRemoteResource::appendChild(list, child, qobject_cast<QmlServiceAreaTask *>(list->object));
}
