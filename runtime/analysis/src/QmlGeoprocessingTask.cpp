/*
 * Forwards loading, job creation and settings from QML to a core task and turns the core's signals
 * into QML ones. Making default parameters is the one operation whose state is kept here:
 * createDefaultParameters starts it, the handlers in connectTask record its error or its end, and
 * one signal tells QML to read status and result again. The remaining getters ask the core object
 * at each call.
 */
#include "QmlGeoprocessingTask.h"

#include "ErrorImpl.h"
#include "GeoprocessingParameterImpl.h"
#include "GeoprocessingTaskImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlGeoprocessingJob.h"
#include "QmlGeoprocessingParameters.h"
#include "QmlGeoprocessingTaskInfo.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using GptTaskStatus = QmlEnums::TaskStatus;

// Delegates, so that connectTask also runs for a task created in QML.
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
    // With this object as context the connection ends with the wrapper, even if another owner
    // keeps the core task alive. An error counts only while default parameters are being made; at
    // other times the flag stays as it is.
    connect(m_impl.get(), &QGVImpl::GeoprocessingTaskImpl::errorOccurred, this, [this]() {
        if (m_defaultsStatus == GptTaskStatus::TaskStatusInProgress)
            m_defaultsFailed = true;
    });
    connect(m_impl.get(), &QGVImpl::GeoprocessingTaskImpl::createDefaultParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &parameters) {
            // Stored before the signal below, because that signal also notifies
            // createDefaultParametersResult and a binding reads the result at once. An error
            // followed by null gives Errored; null without an error, or parameters despite an
            // error, give Completed.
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
    // The job is made from the core parameters behind the QML object, and its wrapper is handed to
    // the JavaScript side.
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
    // There is one status and one result for this operation, so a second run must wait until the
    // first has ended.
    if (refuseWhileInProgress(this, m_defaultsStatus,
            operationInProgressText(QStringLiteral("createDefaultParameters")), QML_GEOPROCESSING(),
            Q_FUNC_INFO))
        return invalidTaskId();
    // Cleared before the start, so that an error left from a run that never reported its end
    // cannot mark this one as failed.
    m_defaultsFailed = false;
    // A watcher that is not valid counts as none: the operation would never report its end.
    const QString taskId = trackTask(m_impl->createDefaultParameters(), &m_defaultsStatus,
        [this]() { emit createDefaultParametersStatusChanged(); });
    // Announces the state after the start; the end is announced by the handler in connectTask or
    // by the callback given above.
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
    // Only the task info is announced here; loadStatus and loadError have signals of their own.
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
    // The cast needs both enums to give the same number to the same state.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QmlCredential *QmlGeoprocessingTask::credential() const
{
    return QmlRemoteLayerSupport::credential(m_impl.get());
}

void QmlGeoprocessingTask::setCredential(QmlCredential *credential)
{
    // After a refusal neither the core nor the signal is reached. An accepted write emits even if
    // the credential is the same as before.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEOPROCESSING(), Q_FUNC_INFO,
            QStringLiteral("Cannot change credential after the task is loaded")))
        return;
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
    // Each read makes a new wrapper without a parent, so two reads of one error give different
    // pointers.
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlGeoprocessingTaskInfo *QmlGeoprocessingTask::geoprocessingTaskInfo() const
{
    return javaScriptOwned<QmlGeoprocessingTaskInfo>(m_impl->geoprocessingTaskInfo());
}

QmlGeoprocessingParameters *QmlGeoprocessingTask::createDefaultParametersResult() const
{
    // Null before the first completion and after one that ended empty. During a new run it is
    // still the previous result, as only the completion handler replaces it.
    return javaScriptOwned<QmlGeoprocessingParameters>(m_defaults);
}

QQmlListProperty<QObject> QmlGeoprocessingTask::taskObjects()
{
    // The data pointer is null because the callbacks find the task through the list's object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeoprocessingTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    // The object was set to this task in taskObjects, so the cast gives back the typed pointer
    // that the helper needs.
    QmlRemoteResource::appendChild(list, child, qobject_cast<QmlGeoprocessingTask *>(list->object));
}
