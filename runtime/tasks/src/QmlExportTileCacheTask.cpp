/*
 * Lets QML drive a core task that takes map tiles offline, and turns the core's completions into
 * properties and signals. Requests go down to m_task, and the core jobs that come back are kept in
 * a list and handed to JavaScript in wrappers. Default parameters arrive later: the call returns a
 * task id, and the handler set up in connectTask() stores the result and its status. A new URL
 * replaces m_task with a fresh core task, so everything bound to the old one must be carried over
 * or connected again, which tryInitialize() does in a fixed order.
 */
#include "QmlExportTileCacheTask.h"

#include "ExportTileCacheTaskImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlEstimateTileCacheSizeJob.h"
#include "QmlExportTileCacheJob.h"
#include "QmlExportTileCacheParameters.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikMapServiceInfo.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapServiceInfoImpl.h"
#include "TerrikRuntimeLogging.h"

namespace {

// Scheme and host match without regard to case, the port exactly. QUrl::port() gives -1 when the
// URL names no port, so an https URL without one and the same URL with :443 count as different
// origins.
bool etcSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port();
}

} // namespace

QmlExportTileCacheTask::QmlExportTileCacheTask(QObject *parent)
    : QmlExportTileCacheTask(std::make_shared<QGVImpl::ExportTileCacheTaskImpl>(), parent)
{ }

// A null task is replaced by an empty one, so the methods here use m_task without checking it.
QmlExportTileCacheTask::QmlExportTileCacheTask(
    const std::shared_ptr<QGVImpl::ExportTileCacheTaskImpl> &task, QObject *parent)
    : QmlObject(parent)
    , m_task(task ? task : std::make_shared<QGVImpl::ExportTileCacheTaskImpl>())
{
    connectTask();
}

QmlExportTileCacheTask::~QmlExportTileCacheTask() = default;

// Runs once from the constructor and again for each core task that tryInitialize() puts in place,
// since the connections belong to one core task object.
void QmlExportTileCacheTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    connect(m_task.get(), &QGVImpl::ExportTileCacheTaskImpl::defaultExportTileCacheParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> &parameters) {
            // A failed request stores null here, so the parameters of an earlier success do not
            // outlive it.
            m_defaults = parameters;
            // A completion without parameters is a failure; the core's error says why.
            m_defaultsStatus = parameters ? QmlEnums::TaskStatus::TaskStatusCompleted
                                          : QmlEnums::TaskStatus::TaskStatusErrored;
            emit createDefaultExportTileCacheParametersStatusChanged();
        });
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlExportTileCacheTask::rtObjectImplSP() const
{
    return m_task;
}

void QmlExportTileCacheTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlExportTileCacheTask::load()
{
    m_task->load();
}

void QmlExportTileCacheTask::retryLoad()
{
    m_task->retryLoad();
}

QString QmlExportTileCacheTask::createDefaultExportTileCacheParameters(
    QmlGeometry *areaOfInterest, double minScale, double maxScale)
{
    // One request at a time: all of them share m_defaultsStatus and m_defaults, so two in flight
    // would overwrite each other. A refused call returns the invalid id and starts nothing.
    if (refuseWhileInProgress(this, m_defaultsStatus,
            operationInProgressText(QStringLiteral("createDefaultExportTileCacheParameters")), QML_TASK(),
            "QString QmlExportTileCacheTask::createDefaultExportTileCacheParameters(QmlGeometry*, double, "
            "double)"))
        return invalidTaskId();
    // A null area is passed on as a null geometry. The status goes along by address, with a
    // callback that announces it.
    const QString taskId
        = trackTask(m_task->createDefaultExportTileCacheParameters(
                        areaOfInterest ? areaOfInterest->rtGeometryImplSP() : nullptr, minScale, maxScale),
            &m_defaultsStatus, [this]() { emit createDefaultExportTileCacheParametersStatusChanged(); });
    emit createDefaultExportTileCacheParametersStatusChanged();
    return taskId;
}

QmlExportTileCacheJob *QmlExportTileCacheTask::exportTileCache(
    QmlExportTileCacheParameters *parameters, const QUrl &downloadFileUrl)
{
    // toLocalFile() turns a file URL into a plain path and gives an empty string for other schemes
    // such as https.
    auto job = m_task->exportTileCache(parameters ? parameters->rtExportTileCacheParametersImplSP() : nullptr,
        downloadFileUrl.toLocalFile());
    if (!job)
        return nullptr;
    // The list holds the core job, not its wrapper, so the job stays listed when JavaScript
    // collects the wrapper.
    m_exportJobs.append(job);
    return javaScriptOwned<QmlExportTileCacheJob>(job);
}

QmlEstimateTileCacheSizeJob *QmlExportTileCacheTask::estimateTileCacheSize(
    QmlExportTileCacheParameters *parameters)
{
    auto job = m_task->estimateTileCacheSize(
        parameters ? parameters->rtExportTileCacheParametersImplSP() : nullptr);
    if (!job)
        return nullptr;
    m_estimateJobs.append(job);
    return javaScriptOwned<QmlEstimateTileCacheSizeJob>(job);
}

bool QmlExportTileCacheTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

void QmlExportTileCacheTask::emitLoadablePropertiesChanged()
{
    emit mapServiceInfoChanged();
}

QUrl QmlExportTileCacheTask::url() const
{
    return m_url;
}

void QmlExportTileCacheTask::setUrl(const QUrl &url)
{
    if (isLoadedOrLoading()) {
        const QString message
            = QStringLiteral("Cannot set url on ExportTileCacheTask since it is already loaded.");
        // Never the query: it may carry a token.
        qCDebug(QML_TASK()).noquote()
            << "void QmlExportTileCacheTask::setUrl(const QUrl&)" << message
            << QStringLiteral("\"%1\"").arg(
                   m_task->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString());
        setError(errorWithMessage(message));
        return;
    }
    // Setting the same URL again must not replace the core task or send any signal.
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    emit objectChanged();
    tryInitialize();
}

void QmlExportTileCacheTask::tryInitialize()
{
    // An empty URL leaves the current core task in place.
    if (m_url.isEmpty())
        return;
    // Read before m_task is replaced. Empty means no origin has been set yet, so a credential
    // assigned ahead of the first URL is kept.
    const QUrl previous = m_task->url();
    // The credential goes along only to the origin it was given for; the request configuration always.
    const auto credential
        = previous.isEmpty() || etcSameOrigin(previous, m_url) ? m_task->credential() : nullptr;
    auto task = std::make_shared<QGVImpl::ExportTileCacheTaskImpl>(m_url, credential);
    task->setRequestConfiguration(m_task->requestConfiguration());
    // Someone else may still hold the old task. Without this, its late completion would overwrite
    // the defaults and status of the new one.
    disconnect(m_task.get(), nullptr, this, nullptr);
    m_task = task;
    connectTask();
}

QmlTerrikMapServiceInfo *QmlExportTileCacheTask::mapServiceInfo() const
{
    const auto info = m_task->mapServiceInfo();
    if (!info)
        return nullptr;
    // While a wrapper for this info is alive, repeated reads return that same object, so QML can
    // compare the results.
    if (auto *existing = qobject_cast<QmlTerrikMapServiceInfo *>(QmlObject::liveOuter(info)))
        return existing;
    // It has no parent because JavaScript owns it; setOuter() records it for the next read to
    // find.
    auto *wrapper = new QmlTerrikMapServiceInfo(info, nullptr);
    info->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

QQmlListProperty<QmlExportTileCacheJob> QmlExportTileCacheTask::exportTileCacheJobs()
{
    // The property carries a pointer to the member list itself and just count and at functions, so
    // QML can read the jobs but not add or clear them.
    return QQmlListProperty<QmlExportTileCacheJob>(
        this, &m_exportJobs, &QmlExportTileCacheJob::listCount, &QmlExportTileCacheJob::listAt);
}

QQmlListProperty<QmlEstimateTileCacheSizeJob> QmlExportTileCacheTask::estimateTileCacheSizeJobs()
{
    return QQmlListProperty<QmlEstimateTileCacheSizeJob>(
        this, &m_estimateJobs, &QmlEstimateTileCacheSizeJob::listCount, &QmlEstimateTileCacheSizeJob::listAt);
}

QmlExportTileCacheParameters *QmlExportTileCacheTask::defaultExportTileCacheParameters() const
{
    return javaScriptOwned<QmlExportTileCacheParameters>(m_defaults);
}

QmlError *QmlExportTileCacheTask::loadError() const
{
    const auto error = m_task->loadError();
    // Each read with an error present builds a new wrapper.
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QQmlListProperty<QObject> QmlExportTileCacheTask::taskObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlExportTileCacheTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Lets QML declare a request configuration or credential as a child of the task. These go through
// the same setters as the properties.
void QmlExportTileCacheTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *task = qobject_cast<QmlExportTileCacheTask *>(list->object);
    if (!task || !child)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    // Every child is appended, including those just assigned and those of types the task does not
    // use.
    QmlObject::objectAppend(list, child);
}
