/*
 * Lets QML take vector tiles and style resources offline through one core task that stays the same
 * for the life of the object. The source is set by URL or portal item before loading begins.
 * Export calls go to the core, and each job that comes back passes through keep(), which lists it
 * and wraps it. Default parameters come asynchronously: the request returns a task id, and the
 * handler from connectTask() later stores the outcome and emits the status signal.
 */
#include "QmlExportVectorTilesTask.h"

#include "CreateModeOneToOne.h"
#include "ExportVectorTilesTaskImpl.h"
#include "PortalItemImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlExportVectorTilesJob.h"
#include "QmlExportVectorTilesParameters.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlPortalItem.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlVectorTileSourceInfo.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"
#include "VectorTileSourceInfoImpl.h"

QmlExportVectorTilesTask::QmlExportVectorTilesTask(QObject *parent)
    : QmlExportVectorTilesTask(std::make_shared<QGVImpl::ExportVectorTilesTaskImpl>(), parent)
{ }

// A null task becomes an empty one, so the rest of the class can rely on m_task.
QmlExportVectorTilesTask::QmlExportVectorTilesTask(
    const std::shared_ptr<QGVImpl::ExportVectorTilesTaskImpl> &task, QObject *parent)
    : QmlObject(parent)
    , m_task(task ? task : std::make_shared<QGVImpl::ExportVectorTilesTaskImpl>())
{
    connectTask();
}

QmlExportVectorTilesTask::~QmlExportVectorTilesTask()
{
    // The watch calls a lambda that uses m_task. Cutting it here ends it while the members still
    // exist; QObject's own cleanup comes after they are destroyed. With no item ever set this does
    // nothing.
    disconnect(m_portalItemWatch);
}

void QmlExportVectorTilesTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    connect(m_task.get(),
        &QGVImpl::ExportVectorTilesTaskImpl::createDefaultExportVectorTilesParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> &parameters) {
            // Result and status are both stored before the signal goes out, because both
            // properties are read again on it. A failure clears the earlier parameters.
            m_defaults = parameters;
            // A completion without parameters is a failure; the core's error says why.
            m_defaultsStatus = parameters ? QmlEnums::TaskStatus::TaskStatusCompleted
                                          : QmlEnums::TaskStatus::TaskStatusErrored;
            emit createDefaultExportVectorTilesParametersStatusChanged();
        });
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlExportVectorTilesTask::rtObjectImplSP() const
{
    return m_task;
}

QString QmlExportVectorTilesTask::createDefaultExportVectorTilesParameters(
    QmlGeometry *areaOfInterest, double maxScale)
{
    // There is one status and one result slot, so a second request is turned away with the invalid
    // id until the first has ended.
    if (refuseWhileInProgress(this, m_defaultsStatus,
            operationInProgressText(QStringLiteral("createDefaultExportVectorTilesParameters")), QML_TASK(),
            "QString QmlExportVectorTilesTask::createDefaultExportVectorTilesParameters(QmlGeometry*, "
            "double)"))
        return invalidTaskId();
    // A null area goes to the core as a null geometry. The tracking gets the address of the status
    // and a callback to announce it.
    const QString taskId
        = trackTask(m_task->createDefaultExportVectorTilesParametersAsync(
                        areaOfInterest ? areaOfInterest->rtGeometryImplSP() : nullptr, maxScale),
            &m_defaultsStatus, [this]() { emit createDefaultExportVectorTilesParametersStatusChanged(); });
    emit createDefaultExportVectorTilesParametersStatusChanged();
    return taskId;
}

// The common end of the three export calls. A null job from the core is not listed and reaches QML
// as null; otherwise the core job is listed, so it remains when JavaScript drops the wrapper.
QmlExportVectorTilesJob *QmlExportVectorTilesTask::keep(
    const std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl> &job)
{
    if (!job)
        return nullptr;
    m_jobs.append(job);
    return javaScriptOwned<QmlExportVectorTilesJob>(job);
}

QmlExportVectorTilesJob *QmlExportVectorTilesTask::exportVectorTiles(
    QmlExportVectorTilesParameters *parameters, const QUrl &vectorTileCachePath)
{
    // The core takes a file path. toLocalFile() gives an empty string when the URL has a scheme
    // other than file.
    return keep(
        m_task->exportVectorTiles(parameters ? parameters->rtExportVectorTilesParametersImplSP() : nullptr,
            vectorTileCachePath.toLocalFile()));
}

QmlExportVectorTilesJob *QmlExportVectorTilesTask::exportVectorTilesWithStyleResources(
    QmlExportVectorTilesParameters *parameters, const QUrl &vectorTileCachePath, const QUrl &itemResourcePath)
{
    // The same core call as in exportVectorTiles(), with a second path that says where the style
    // resources go.
    return keep(
        m_task->exportVectorTiles(parameters ? parameters->rtExportVectorTilesParametersImplSP() : nullptr,
            vectorTileCachePath.toLocalFile(), itemResourcePath.toLocalFile()));
}

QmlExportVectorTilesJob *QmlExportVectorTilesTask::exportStyleResourceCache(const QUrl &itemResourcePath)
{
    // Takes no parameters object, since neither area nor level is passed for styles alone.
    return keep(m_task->exportStyleResourceCache(itemResourcePath.toLocalFile()));
}

bool QmlExportVectorTilesTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

void QmlExportVectorTilesTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlExportVectorTilesTask::load()
{
    m_task->load();
}

void QmlExportVectorTilesTask::retryLoad()
{
    m_task->retryLoad();
}

void QmlExportVectorTilesTask::setUrl(const QUrl &url)
{
    // Once loading has begun the source is fixed: the attempt is logged and set as the error, and
    // the URL stays as it was.
    if (isLoadedOrLoading()) {
        const QString message
            = QStringLiteral("Cannot set url on ExportVectorTilesTask since it is already loaded.");
        // Never the query: it may carry a token.
        qCDebug(QML_TASK()).noquote()
            << "void QmlExportVectorTilesTask::setUrl(const QUrl&)" << message
            << QStringLiteral("\"%1\"").arg(
                   m_task->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString());
        setError(errorWithMessage(message));
        return;
    }
    if (url == m_task->url())
        return;
    // The core task takes the new URL itself, so its connections, credential and jobs stay in
    // place and connectTask() need not run again.
    m_task->setUrl(url);
    emit urlChanged();
}

void QmlExportVectorTilesTask::emitLoadablePropertiesChanged()
{
    // Both values are read from the core task, so QML has to be told to read them again.
    emit hasStyleResourcesChanged();
    emit sourceInfoChanged();
}

QmlPortalItem *QmlExportVectorTilesTask::portalItem() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalItem>(m_task->portalItem());
}

void QmlExportVectorTilesTask::setPortalItem(QmlPortalItem *portalItem)
{
    // Null is ignored: the item set before stays, and so does its watch.
    if (!portalItem)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_TASK(),
            "void QmlExportVectorTilesTask::setPortalItem(QmlPortalItem*)",
            QStringLiteral("Cannot set portalItem on ExportVectorTilesTask after it's loaded")))
        return;
    // Drop the previous item's watch first. Otherwise a change in the old item would put it back
    // in place of the new one.
    disconnect(m_portalItemWatch);
    QPointer<QmlPortalItem> item(portalItem);
    // The item's wrapper may change its core object later, so each change passes on the core item
    // it holds at that moment.
    m_portalItemWatch = connect(portalItem, &QmlObject::objectChanged, this, [this, item]() {
        // The item that loads the task stays the one it loaded from.
        if (item && !isLoadedOrLoading())
            m_task->setPortalItem(item->rtPortalItemImplSP());
    });
    m_task->setPortalItem(portalItem->rtPortalItemImplSP());
    emit portalItemChanged();
}

QQmlListProperty<QmlExportVectorTilesJob> QmlExportVectorTilesTask::exportVectorTilesJobs()
{
    // The data pointer is the member list, which listCount() and listAt() cast back to the same
    // type. Without append and clear functions the list is read-only in QML.
    return QQmlListProperty<QmlExportVectorTilesJob>(
        this, &m_jobs, &QmlExportVectorTilesJob::listCount, &QmlExportVectorTilesJob::listAt);
}

QmlExportVectorTilesParameters *QmlExportVectorTilesTask::defaultExportVectorTilesParameters() const
{
    return javaScriptOwned<QmlExportVectorTilesParameters>(m_defaults);
}

QmlVectorTileSourceInfo *QmlExportVectorTilesTask::sourceInfo() const
{
    return javaScriptOwned<QmlVectorTileSourceInfo>(m_task->sourceInfo());
}

bool QmlExportVectorTilesTask::hasStyleResources() const
{
    return m_task->hasStyleResources();
}

QmlError *QmlExportVectorTilesTask::loadError() const
{
    const auto error = m_task->loadError();
    // A new wrapper on each read, null when there is no error.
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QQmlListProperty<QObject> QmlExportVectorTilesTask::taskObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlExportVectorTilesTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Children declared inside the task in QML arrive here. A request configuration, credential or
// portal item is also assigned through its setter, with the setter's own checks; a portal item
// added after loading is thus refused as a source.
void QmlExportVectorTilesTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *task = qobject_cast<QmlExportVectorTilesTask *>(list->object);
    if (!task || !child)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    else if (auto *item = qobject_cast<QmlPortalItem *>(child))
        task->setPortalItem(item);
    // The child joins the list whether or not a setter took it.
    QmlObject::objectAppend(list, child);
}
