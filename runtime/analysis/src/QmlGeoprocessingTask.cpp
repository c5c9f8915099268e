#include "QmlGeoprocessingTask.h"

#include "CreateModeOneToOne.h"
#include "ErrorImpl.h"
#include "GeoViewImpl.h"
#include "GeoprocessingParameterImpl.h"
#include "GeoprocessingTaskImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlGeoprocessingMultiValue.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikMapImageLayer.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using GptTaskStatus = QmlEnums::TaskStatus;

namespace {

QVariantMap gptWrap(const QGVImpl::GeoprocessingParameterMap &map)
{
    QVariantMap wrapped;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        wrapped.insert(
            it.key(), QVariant::fromValue<QObject *>(QmlGeoprocessingParameterFactory::create(it.value())));
    return wrapped;
}

} // namespace

QmlGeoprocessingParameterInfo::QmlGeoprocessingParameterInfo(
    const std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingParameterInfo::~QmlGeoprocessingParameterInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingParameterInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlGeoprocessingParameterInfo::category() const
{
    return m_impl ? m_impl->category : QString();
}

QString QmlGeoprocessingParameterInfo::description() const
{
    return m_impl ? m_impl->description : QString();
}

QStringList QmlGeoprocessingParameterInfo::choiceList() const
{
    return m_impl ? m_impl->choiceList : QStringList();
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingParameterInfo::dataType() const
{
    return static_cast<QmlEnums::GeoprocessingParameterType>(m_impl ? m_impl->dataType : 10);
}

QmlEnums::GeoprocessingParameterDirection QmlGeoprocessingParameterInfo::direction() const
{
    return static_cast<QmlEnums::GeoprocessingParameterDirection>(m_impl ? m_impl->direction : 0);
}

QString QmlGeoprocessingParameterInfo::displayName() const
{
    return m_impl ? m_impl->displayName : QString();
}

bool QmlGeoprocessingParameterInfo::isRequired() const
{
    return m_impl && m_impl->required;
}

QString QmlGeoprocessingParameterInfo::name() const
{
    return m_impl ? m_impl->name : QString();
}

bool QmlGeoprocessingParameterInfo::featuresRequireGeometry() const
{
    return m_impl && m_impl->featuresRequireGeometry;
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingParameterInfo::multiValueDataType() const
{
    return static_cast<QmlEnums::GeoprocessingParameterType>(m_impl ? m_impl->multiValueDataType : 10);
}

QmlGeoprocessingParameter *QmlGeoprocessingParameterInfo::defaultParameter() const
{
    return m_impl ? QmlGeoprocessingParameterFactory::create(m_impl->defaultParameter()) : nullptr;
}

QmlGeoprocessingTaskInfo::QmlGeoprocessingTaskInfo(
    const std::shared_ptr<QGVImpl::GeoprocessingTaskInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingTaskInfo::~QmlGeoprocessingTaskInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingTaskInfo::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlGeoprocessingTaskInfo::url() const
{
    return m_impl ? m_impl->url : QUrl();
}

QString QmlGeoprocessingTaskInfo::category() const
{
    return m_impl ? m_impl->category : QString();
}

QString QmlGeoprocessingTaskInfo::description() const
{
    return m_impl ? m_impl->description : QString();
}

QString QmlGeoprocessingTaskInfo::displayName() const
{
    return m_impl ? m_impl->displayName : QString();
}

QmlEnums::GeoprocessingExecutionType QmlGeoprocessingTaskInfo::executionType() const
{
    return static_cast<QmlEnums::GeoprocessingExecutionType>(m_impl ? m_impl->executionType : -1);
}

QUrl QmlGeoprocessingTaskInfo::helpURL() const
{
    return m_impl ? m_impl->helpUrl : QUrl();
}

QString QmlGeoprocessingTaskInfo::name() const
{
    return m_impl ? m_impl->name : QString();
}

QQmlListProperty<QmlGeoprocessingParameterInfo> QmlGeoprocessingTaskInfo::parameterInfos()
{
    if (m_parameterInfos.isEmpty() && m_impl)
        m_parameterInfos = m_impl->parameterInfos;
    return QQmlListProperty<QmlGeoprocessingParameterInfo>(
        this, &m_parameterInfos, &QmlGeoprocessingTaskInfo::listCount, &QmlGeoprocessingTaskInfo::listAt);
}

int QmlGeoprocessingTaskInfo::listCount(QQmlListProperty<QmlGeoprocessingParameterInfo> *list)
{
    const auto *infos
        = static_cast<QList<std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl>> *>(list->data);
    return infos ? infos->size() : 0;
}

QmlGeoprocessingParameterInfo *QmlGeoprocessingTaskInfo::listAt(
    QQmlListProperty<QmlGeoprocessingParameterInfo> *list, int index)
{
    const auto *infos
        = static_cast<QList<std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl>> *>(list->data);
    if (!infos || index < 0 || index >= infos->size())
        return nullptr;
    return javaScriptOwned<QmlGeoprocessingParameterInfo>(infos->at(index));
}

QmlGeoprocessingParameters::QmlGeoprocessingParameters(QObject *parent)
    : QmlGeoprocessingParameters(std::make_shared<QGVImpl::GeoprocessingParametersImpl>(), parent)
{ }

QmlGeoprocessingParameters::QmlGeoprocessingParameters(
    const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingParameters::~QmlGeoprocessingParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::GeoprocessingExecutionType QmlGeoprocessingParameters::executionType() const
{
    return static_cast<QmlEnums::GeoprocessingExecutionType>(m_impl->executionType());
}

void QmlGeoprocessingParameters::setExecutionType(QmlEnums::GeoprocessingExecutionType type)
{
    if (m_impl->executionType() == int(type))
        return;
    m_impl->setExecutionType(int(type));
    emit executionTypeChanged();
}

QVariantMap QmlGeoprocessingParameters::inputs() const
{
    return gptWrap(m_impl->inputs());
}

void QmlGeoprocessingParameters::setInputs(const QVariantMap &inputs)
{
    QGVImpl::GeoprocessingParameterMap map;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        // A number or text converts to a null object here and is left out.
        if (auto *parameter = qvariant_cast<QmlGeoprocessingParameter *>(it.value()))
            map.insert(it.key(), parameter->rtGeoprocessingParameterImplSP());
    }
    m_impl->setInputs(map);
    emit inputsChanged();
}

QmlSpatialReference *QmlGeoprocessingParameters::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

void QmlGeoprocessingParameters::setOutputSpatialReference(QmlSpatialReference *spatialReference)
{
    m_impl->setOutputSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit outputSpatialReferenceChanged();
}

QmlSpatialReference *QmlGeoprocessingParameters::processSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->processSpatialReference());
}

void QmlGeoprocessingParameters::setProcessSpatialReference(QmlSpatialReference *spatialReference)
{
    m_impl->setProcessSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit processSpatialReferenceChanged();
}

bool QmlGeoprocessingParameters::returnM() const
{
    return m_impl->isReturnM();
}

void QmlGeoprocessingParameters::setReturnM(bool returnM)
{
    if (m_impl->isReturnM() == returnM)
        return;
    m_impl->setReturnM(returnM);
    emit returnMChanged();
}

bool QmlGeoprocessingParameters::returnZ() const
{
    return m_impl->isReturnZ();
}

void QmlGeoprocessingParameters::setReturnZ(bool returnZ)
{
    if (m_impl->isReturnZ() == returnZ)
        return;
    m_impl->setReturnZ(returnZ);
    emit returnZChanged();
}

QmlGeoprocessingResult::QmlGeoprocessingResult(
    const std::shared_ptr<QGVImpl::GeoprocessingResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingResult::~QmlGeoprocessingResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingResult::rtObjectImplSP() const
{
    return m_impl;
}

QVariantMap QmlGeoprocessingResult::outputs() const
{
    return m_impl ? gptWrap(m_impl->outputs()) : QVariantMap();
}

QmlTerrikMapImageLayer *QmlGeoprocessingResult::mapImageLayer() const
{
    return m_impl ? CreateModeOneToOne::wrapperFor<QmlTerrikMapImageLayer>(m_impl->mapImageLayer()) : nullptr;
}

QmlGeoprocessingJob::QmlGeoprocessingJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeGeoprocessingJob, parent)
{ }

QmlGeoprocessingJob::QmlGeoprocessingJob(
    const std::shared_ptr<QGVImpl::GeoprocessingJobImpl> &impl, QObject *parent)
    : QmlJob(impl, parent)
{
    connectJobSignals();
}

QmlGeoprocessingJob::~QmlGeoprocessingJob() = default;

QGVImpl::GeoprocessingJobImpl *QmlGeoprocessingJob::rtGeoprocessingJobImpl() const
{
    return qobject_cast<QGVImpl::GeoprocessingJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

void QmlGeoprocessingJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtGeoprocessingJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlGeoprocessingJob::resultChanged);
    connectSignals();
}

void QmlGeoprocessingJob::setJson(const QJsonValue &json)
{
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlGeoprocessingResult *QmlGeoprocessingJob::result() const
{
    const auto *job = rtGeoprocessingJobImpl();
    return job ? javaScriptOwned<QmlGeoprocessingResult>(job->result()) : nullptr;
}

QmlGeoprocessingParameters *QmlGeoprocessingJob::parameters() const
{
    const auto *job = rtGeoprocessingJobImpl();
    return job ? javaScriptOwned<QmlGeoprocessingParameters>(job->parameters()) : nullptr;
}

QmlGeoprocessingTask::QmlGeoprocessingTask(QObject *parent)
    : QmlGeoprocessingTask(std::make_shared<QGVImpl::GeoprocessingTaskImpl>(), parent)
{ }

QmlGeoprocessingTask::QmlGeoprocessingTask(
    const std::shared_ptr<QGVImpl::GeoprocessingTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectTask();
}

QmlGeoprocessingTask::~QmlGeoprocessingTask() = default;

void QmlGeoprocessingTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    connect(m_impl.get(), &QGVImpl::GeoprocessingTaskImpl::errorOccurred, this, [this]() {
        if (m_defaultsStatus == GptTaskStatus::TaskStatusInProgress)
            m_defaultsFailed = true;
    });
    connect(m_impl.get(), &QGVImpl::GeoprocessingTaskImpl::createDefaultParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &parameters) {
            m_defaults = parameters;
            // An empty end after an error of this operation is a failure, not a completion.
            m_defaultsStatus = !parameters && m_defaultsFailed ? GptTaskStatus::TaskStatusErrored
                                                               : GptTaskStatus::TaskStatusCompleted;
            m_defaultsFailed = false;
            emit createDefaultParametersStatusChanged();
        });
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingTask::rtObjectImplSP() const
{
    return m_impl;
}

QmlGeoprocessingJob *QmlGeoprocessingTask::createJob(QmlGeoprocessingParameters *parameters)
{
    if (!parameters)
        return nullptr;
    return javaScriptOwned<QmlGeoprocessingJob>(
        m_impl->createJob(parameters->rtGeoprocessingParametersImplSP()));
}

void QmlGeoprocessingTask::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlGeoprocessingTask::load()
{
    m_impl->load();
}

void QmlGeoprocessingTask::retryLoad()
{
    m_impl->retryLoad();
}

QString QmlGeoprocessingTask::createDefaultParameters()
{
    if (refuseWhileInProgress(this, m_defaultsStatus,
            operationInProgressText(QStringLiteral("createDefaultParameters")), QML_GEOPROCESSING(),
            Q_FUNC_INFO))
        return invalidTaskId();
    m_defaultsFailed = false;
    // A watcher that is not valid counts as none: the operation would never report its end.
    const QString taskId = trackTask(m_impl->createDefaultParameters(), &m_defaultsStatus,
        [this]() { emit createDefaultParametersStatusChanged(); });
    emit createDefaultParametersStatusChanged();
    return taskId;
}

bool QmlGeoprocessingTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

const QGVImpl::RemoteResourceImpl *QmlGeoprocessingTask::rtRemoteResourceImpl() const
{
    return m_impl.get();
}

QGVImpl::RemoteResourceImpl *QmlGeoprocessingTask::rtRemoteResourceImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlGeoprocessingTask::rtRemoteResourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlGeoprocessingTask::rtRemoteResourceImplSP() const
{
    return m_impl;
}

void QmlGeoprocessingTask::emitLoadablePropertiesChanged()
{
    emit geoprocessingTaskInfoChanged();
}

QUrl QmlGeoprocessingTask::url() const
{
    return m_impl->url();
}

void QmlGeoprocessingTask::setUrl(const QUrl &url)
{
    if (url == m_impl->url())
        return;
    m_impl->setUrl(url);
    emit urlChanged();
}

QmlEnums::LoadStatus QmlGeoprocessingTask::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QmlCredential *QmlGeoprocessingTask::credential() const
{
    return QmlRemoteLayerSupport::credential(m_impl.get());
}

void QmlGeoprocessingTask::setCredential(QmlCredential *credential)
{
    if (isLoadedOrLoading()) {
        setRefusal(QML_GEOPROCESSING(), Q_FUNC_INFO,
            QStringLiteral("Cannot change credential after the task is loaded"));
        return;
    }
    QmlRemoteLayerSupport::setCredential(m_impl.get(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlGeoprocessingTask::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_impl.get());
}

void QmlGeoprocessingTask::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(m_impl.get(), requestConfiguration);
    emit requestConfigurationChanged();
}

QmlError *QmlGeoprocessingTask::loadError() const
{
    const auto error = m_impl->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlGeoprocessingTaskInfo *QmlGeoprocessingTask::geoprocessingTaskInfo() const
{
    return javaScriptOwned<QmlGeoprocessingTaskInfo>(m_impl->geoprocessingTaskInfo());
}

QmlGeoprocessingParameters *QmlGeoprocessingTask::createDefaultParametersResult() const
{
    return javaScriptOwned<QmlGeoprocessingParameters>(m_defaults);
}

QQmlListProperty<QObject> QmlGeoprocessingTask::taskObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeoprocessingTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *task = qobject_cast<QmlGeoprocessingTask *>(list->object);
    if (!task || !child)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    QmlObject::objectAppend(list, child);
}
