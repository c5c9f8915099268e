#include "QmlServiceAreaTask.h"

#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "FacilityParametersImpl.h"
#include "FacilityResultImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlFacilityParameters.h"
#include "QmlFacilityResults.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlRouteTaskInfo.h"
#include "QmlTransportationNetworkDataset.h"
#include "RequestConfigurationImpl.h"
#include "RouteTaskInfoImpl.h"
#include "ServiceAreaTaskImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::ServiceAreaTaskImpl;

QmlServiceAreaTask::QmlServiceAreaTask(QObject *parent)
    : QmlServiceAreaTask(std::make_shared<ServiceAreaTaskImpl>(), parent)
{ }

QmlServiceAreaTask::QmlServiceAreaTask(const std::shared_ptr<ServiceAreaTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_task(impl ? impl : std::make_shared<ServiceAreaTaskImpl>())
    , m_operations(this, this,
          { QStringLiteral("solveServiceArea"), QStringLiteral("createDefaultParameters") },
          [this](int operation) { emitStatus(operation); })
{
    connectTask();
}

QmlServiceAreaTask::~QmlServiceAreaTask() = default;

void QmlServiceAreaTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    connect(
        m_task.get(), &ServiceAreaTaskImpl::errorOccurred, this, [this]() { m_operations.errorReported(); });
    connect(m_task.get(), &ServiceAreaTaskImpl::createDefaultParametersCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> &parameters) {
            if (m_operations.isRunning(DefaultParameters, taskId))
                m_parameters = parameters;
            m_operations.complete(DefaultParameters, taskId, !parameters);
        });
    connect(m_task.get(), &ServiceAreaTaskImpl::solveServiceAreaCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ServiceAreaResultImpl> &result) {
            if (m_operations.isRunning(Solve, taskId))
                m_result = result;
            m_operations.complete(Solve, taskId, !result);
        });
    connectSignals();
}

void QmlServiceAreaTask::emitStatus(int operation)
{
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
    return m_task->remoteResource();
}

QGVImpl::RemoteResourceImpl *QmlServiceAreaTask::rtRemoteResourceImpl()
{
    return m_task->remoteResource();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceAreaTask::rtRemoteResourceImplSP()
{
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(m_task, m_task->remoteResource());
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlServiceAreaTask::rtRemoteResourceImplSP() const
{
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(m_task, m_task->remoteResource());
}

QUrl QmlServiceAreaTask::url() const
{
    return QmlNetworkTaskSupport::url(m_task.get(), m_localFile);
}

void QmlServiceAreaTask::setUrl(const QUrl &url)
{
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
    const auto credential = m_task->remoteResource()->credential();
    if (!credential)
        return nullptr;
    if (auto *outer = qobject_cast<QmlCredential *>(credential->outer()))
        return outer;
    auto *wrapper = new QmlCredential(credential, nullptr);
    credential->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

void QmlServiceAreaTask::setCredential(QmlCredential *credential)
{
    if (!credential)
        return;
    if (QmlNetworkTaskSupport::refuseCredential(this, this,
            "virtual void QmlServiceAreaTask::setCredential(QmlCredential*)",
            QStringLiteral("ServiceAreaTask")))
        return;
    m_task->remoteResource()->setCredential(credential->rtCredentialImplSP());
    emit credentialChanged();
}

QmlServiceAreaTaskInfo *QmlServiceAreaTask::serviceAreaTaskInfo() const
{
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
    const auto error = m_task->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlEnums::LoadStatus QmlServiceAreaTask::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QmlRequestConfiguration *QmlServiceAreaTask::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_task->remoteResource());
}

void QmlServiceAreaTask::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    m_task->remoteResource()->setRequestConfiguration(
        configuration ? configuration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

void QmlServiceAreaTask::load()
{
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
    if (m_operations.refused(DefaultParameters, "QString QmlServiceAreaTask::createDefaultParameters()"))
        return invalidTaskId();
    return m_operations.start(DefaultParameters, m_task->createDefaultParameters());
}

QString QmlServiceAreaTask::solveServiceArea(QmlServiceAreaParameters *serviceAreaParameters)
{
    // Null is refused silently, even while a solve runs.
    if (!serviceAreaParameters)
        return invalidTaskId();
    if (m_operations.refused(
            Solve, "QString QmlServiceAreaTask::solveServiceArea(QmlServiceAreaParameters*)"))
        return invalidTaskId();
    return m_operations.start(
        Solve, m_task->solveServiceArea(serviceAreaParameters->rtServiceAreaParametersImplSP()));
}

QQmlListProperty<QObject> QmlServiceAreaTask::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlServiceAreaTask::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlServiceAreaTask::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *task = qobject_cast<QmlServiceAreaTask *>(list->object);
    if (!task || !child)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    QmlObject::objectAppend(list, child);
}
