#include "QmlClosestFacilityTask.h"

#include "ClosestFacilityTaskImpl.h"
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
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::ClosestFacilityTaskImpl;

QmlClosestFacilityTask::QmlClosestFacilityTask(QObject *parent)
    : QmlClosestFacilityTask(std::make_shared<ClosestFacilityTaskImpl>(), parent)
{ }

QmlClosestFacilityTask::QmlClosestFacilityTask(
    const std::shared_ptr<ClosestFacilityTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_task(impl ? impl : std::make_shared<ClosestFacilityTaskImpl>())
    , m_operations(this, this,
          { QStringLiteral("solveClosestFacility"), QStringLiteral("createDefaultParameters") },
          [this](int operation) { emitStatus(operation); })
{
    connectTask();
}

QmlClosestFacilityTask::~QmlClosestFacilityTask() = default;

void QmlClosestFacilityTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    connect(m_task.get(), &ClosestFacilityTaskImpl::errorOccurred, this,
        [this]() { m_operations.errorReported(); });
    connect(m_task.get(), &ClosestFacilityTaskImpl::createDefaultParametersCompleted, this,
        [this](
            const QUuid &taskId, const std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> &parameters) {
            if (m_operations.isRunning(DefaultParameters, taskId))
                m_parameters = parameters;
            m_operations.complete(DefaultParameters, taskId, !parameters);
        });
    connect(m_task.get(), &ClosestFacilityTaskImpl::solveClosestFacilityCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> &result) {
            if (m_operations.isRunning(Solve, taskId))
                m_result = result;
            m_operations.complete(Solve, taskId, !result);
        });
    connectSignals();
}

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
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(m_task, m_task->remoteResource());
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlClosestFacilityTask::rtRemoteResourceImplSP() const
{
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(m_task, m_task->remoteResource());
}

QUrl QmlClosestFacilityTask::url() const
{
    return QmlNetworkTaskSupport::url(m_task.get(), m_localFile);
}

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
    const auto credential = m_task->remoteResource()->credential();
    if (!credential)
        return nullptr;
    if (auto *outer = qobject_cast<QmlCredential *>(credential->outer()))
        return outer;
    auto *wrapper = new QmlCredential(credential, nullptr);
    credential->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

void QmlClosestFacilityTask::setCredential(QmlCredential *credential)
{
    if (!credential)
        return;
    if (QmlNetworkTaskSupport::refuseCredential(this, this,
            "virtual void QmlClosestFacilityTask::setCredential(QmlCredential*)",
            QStringLiteral("ClosestFacilityTask")))
        return;
    m_task->remoteResource()->setCredential(credential->rtCredentialImplSP());
    emit credentialChanged();
}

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
    const auto error = m_task->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlEnums::LoadStatus QmlClosestFacilityTask::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QmlRequestConfiguration *QmlClosestFacilityTask::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_task->remoteResource());
}

void QmlClosestFacilityTask::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    m_task->remoteResource()->setRequestConfiguration(
        configuration ? configuration->rtRequestConfigurationImplSP() : nullptr);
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

void QmlClosestFacilityTask::emitLoadablePropertiesChanged()
{
    emit closestFacilityTaskInfoChanged();
}

bool QmlClosestFacilityTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

QString QmlClosestFacilityTask::createDefaultParameters()
{
    if (m_operations.refused(DefaultParameters, "QString QmlClosestFacilityTask::createDefaultParameters()"))
        return invalidTaskId();
    return m_operations.start(DefaultParameters, m_task->createDefaultParameters());
}

QString QmlClosestFacilityTask::solveClosestFacility(QmlClosestFacilityParameters *closestFacilityParameters)
{
    // Null is refused silently, even while a solve runs.
    if (!closestFacilityParameters)
        return invalidTaskId();
    if (m_operations.refused(
            Solve, "QString QmlClosestFacilityTask::solveClosestFacility(QmlClosestFacilityParameters*)"))
        return invalidTaskId();
    return m_operations.start(
        Solve, m_task->solveClosestFacility(closestFacilityParameters->rtClosestFacilityParametersImplSP()));
}

QQmlListProperty<QObject> QmlClosestFacilityTask::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlClosestFacilityTask::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlClosestFacilityTask::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *task = qobject_cast<QmlClosestFacilityTask *>(list->object);
    if (!task || !child)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    QmlObject::objectAppend(list, child);
}
