/*
 * Lets QML drive the core offline map task. Each of the four asynchronous operations refuses to
 * start while its own status is in progress; otherwise it starts the core call, tracks the
 * returned task and emits the status signal. The completion handler wired in connectTask later
 * stores the result, sets Completed or Errored and emits that signal again. Jobs go straight to
 * QML without being kept. The online map and portal item can be set only before loading, and each
 * is watched so that a replaced core object reaches the core task.
 */
#include "QmlOfflineMapTask.h"

#include "CreateModeOneToOne.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "GeometryImpl.h"
#include "MapImpl.h"
#include "OfflineMapTaskImpl.h"
#include "PortalItemImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "QmlCredential.h"
#include "QmlDownloadPreplannedOfflineMapJob.h"
#include "QmlDownloadPreplannedOfflineMapParameters.h"
#include "QmlError.h"
#include "QmlGenerateOfflineMapJob.h"
#include "QmlGenerateOfflineMapParameterOverrides.h"
#include "QmlGenerateOfflineMapParameters.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlMap.h"
#include "QmlPortalItem.h"
#include "QmlPreplannedMapArea.h"
#include "QmlPreplannedMapAreaListModel.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

// Delegates with a fresh core task, so the signal wiring happens in one constructor only.
QmlOfflineMapTask::QmlOfflineMapTask(QObject *parent)
    : QmlOfflineMapTask(std::make_shared<QGVImpl::OfflineMapTaskImpl>(), parent)
{ }

// A null task is replaced by a new one. m_task is therefore never null and is not reassigned
// later, which is why the other methods use it without a check.
QmlOfflineMapTask::QmlOfflineMapTask(
    const std::shared_ptr<QGVImpl::OfflineMapTaskImpl> &task, QObject *parent)
    : QmlObject(parent)
    , m_task(task ? task : std::make_shared<QGVImpl::OfflineMapTaskImpl>())
{
    // Runs in the body, when m_task is set and virtual calls such as remoteTask() already resolve
    // to this class.
    connectTask();
}

QmlOfflineMapTask::~QmlOfflineMapTask()
{
    // Dropped by hand so that both watches end before the members are destroyed; QObject's own
    // destructor would cut them only afterwards.
    disconnect(m_onlineMapWatch);
    disconnect(m_portalItemWatch);
}

// Called once, from the constructor; a second call would connect the lambdas again and handle each
// completion twice. The handlers capture this, and naming this as the context ends the connections
// with the wrapper even if others still hold the core task.
void QmlOfflineMapTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    using Core = QGVImpl::OfflineMapTaskImpl;
    // A completion without a result is a failure; the core's error says why.
    connect(m_task.get(), &Core::createDefaultGenerateOfflineMapParametersCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> &parameters) {
            // Result and status are both stored before the signal, because the two properties
            // share it: a binding woken by the signal reads both at once. A failure overwrites an
            // earlier result with null.
            m_defaults = parameters;
            m_defaultsStatus = parameters ? QmlEnums::TaskStatus::TaskStatusCompleted
                                          : QmlEnums::TaskStatus::TaskStatusErrored;
            emit createDefaultGenerateOfflineMapParametersStatusChanged();
        });
    connect(m_task.get(), &Core::createGenerateOfflineMapParameterOverridesCompleted, this,
        [this](const QUuid &,
            const std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> &overrides) {
            m_overrides = overrides;
            m_overridesStatus = overrides ? QmlEnums::TaskStatus::TaskStatusCompleted
                                          : QmlEnums::TaskStatus::TaskStatusErrored;
            emit createGenerateOfflineMapParameterOverridesStatusChanged();
        });
    connect(m_task.get(), &Core::offlineMapCapabilitiesCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> &capabilities) {
            m_capabilities = capabilities;
            m_capabilitiesStatus = capabilities ? QmlEnums::TaskStatus::TaskStatusCompleted
                                                : QmlEnums::TaskStatus::TaskStatusErrored;
            emit offlineMapCapabilitiesStatusChanged();
        });
    connect(m_task.get(), &Core::preplannedMapAreasCompleted, this,
        [this](const QUuid &, const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas) {
            // The model is updated in place when it exists, so views bound to it keep the same
            // object. An empty list is passed on too, before the status turns to Errored.
            if (m_areas)
                m_areas->updateAreas(areas);
            else
                m_areas = new QmlPreplannedMapAreaListModel(areas, this);
            // No areas is no answer.
            m_areasStatus = areas.isEmpty() ? QmlEnums::TaskStatus::TaskStatusErrored
                                            : QmlEnums::TaskStatus::TaskStatusCompleted;
            emit preplannedMapAreasStatusChanged();
        });
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapTask::rtObjectImplSP() const
{
    return m_task;
}

// Shared body of the two public variants. They use one status, so a run started with scales also
// blocks the one without, and the reverse. The function argument carries the public method's
// signature, so the refusal names what QML called and not this helper.
QString QmlOfflineMapTask::defaults(
    QmlGeometry *areaOfInterest, bool withScale, double minScale, double maxScale, const char *function)
{
    // A refusal leaves the running task, its status and the last result alone, and emits no status
    // signal.
    if (refuseWhileInProgress(this, m_defaultsStatus,
            operationInProgressText(QStringLiteral("createDefaultGenerateOfflineMapParameters")), QML_TASK(),
            function))
        return invalidTaskId();
    // A null area is passed on as a null core geometry.
    const auto area = areaOfInterest ? areaOfInterest->rtGeometryImplSP() : nullptr;
    // trackTask gets the status field's address and a callback for its signal, tying the task to
    // this operation's state. m_defaults is not cleared, so the previous result stays readable
    // until the new completion arrives.
    const QString taskId
        = trackTask(withScale ? m_task->createDefaultGenerateOfflineMapParameters(area, minScale, maxScale)
                              : m_task->createDefaultGenerateOfflineMapParameters(area),
            &m_defaultsStatus, [this]() { emit createDefaultGenerateOfflineMapParametersStatusChanged(); });
    // Tells bindings to read the status again now that the operation has been started.
    emit createDefaultGenerateOfflineMapParametersStatusChanged();
    return taskId;
}

QString QmlOfflineMapTask::createDefaultGenerateOfflineMapParameters(QmlGeometry *areaOfInterest)
{
    // The zeros are placeholders: with withScale false, the core overload without scales is called
    // and they are not read.
    return defaults(areaOfInterest, false, 0, 0,
        "QString QmlOfflineMapTask::createDefaultGenerateOfflineMapParameters(QmlGeometry*)");
}

QString QmlOfflineMapTask::createDefaultGenerateOfflineMapParametersWithScale(
    QmlGeometry *areaOfInterest, double minScale, double maxScale)
{
    return defaults(areaOfInterest, true, minScale, maxScale,
        "QString QmlOfflineMapTask::createDefaultGenerateOfflineMapParametersWithScale(QmlGeometry*, double, "
        "double)");
}

QString QmlOfflineMapTask::createGenerateOfflineMapParameterOverrides(
    QmlGenerateOfflineMapParameters *parameters)
{
    // Checks only the overrides status, so a defaults or capabilities operation may be running at
    // the same time.
    if (refuseWhileInProgress(this, m_overridesStatus,
            operationInProgressText(QStringLiteral("createGenerateOfflineMapParameterOverrides")), QML_TASK(),
            "QString QmlOfflineMapTask::createGenerateOfflineMapParameterOverrides("
            "QmlGenerateOfflineMapParameters*)"))
        return invalidTaskId();
    const QString taskId
        = trackTask(m_task->createGenerateOfflineMapParameterOverrides(
                        parameters ? parameters->rtGenerateOfflineMapParametersImplSP() : nullptr),
            &m_overridesStatus, [this]() { emit createGenerateOfflineMapParameterOverridesStatusChanged(); });
    emit createGenerateOfflineMapParameterOverridesStatusChanged();
    return taskId;
}

QString QmlOfflineMapTask::offlineMapCapabilities(QmlGenerateOfflineMapParameters *parameters)
{
    if (refuseWhileInProgress(this, m_capabilitiesStatus,
            QStringLiteral(
                "There is an offlineMapCapabilities operation currently in progress.Please try again "
                "after the current operation completes."),
            QML_TASK(),
            "QString QmlOfflineMapTask::offlineMapCapabilities(QmlGenerateOfflineMapParameters*)"))
        return invalidTaskId();
    // The id returned here is what QML later passes to cancelTask; null parameters reach the core
    // as null.
    const QString taskId
        = trackTask(m_task->offlineMapCapabilities(
                        parameters ? parameters->rtGenerateOfflineMapParametersImplSP() : nullptr),
            &m_capabilitiesStatus, [this]() { emit offlineMapCapabilitiesStatusChanged(); });
    emit offlineMapCapabilitiesStatusChanged();
    return taskId;
}

QString QmlOfflineMapTask::preplannedMapAreas()
{
    if (refuseWhileInProgress(this, m_areasStatus,
            operationInProgressText(QStringLiteral("preplannedMapAreas")), QML_TASK(),
            "QString QmlOfflineMapTask::preplannedMapAreas()"))
        return invalidTaskId();
    // The areas do not come back from this call: they arrive in the model behind
    // preplannedMapAreaList once the completion handler runs.
    const QString taskId = trackTask(
        m_task->preplannedMapAreas(), &m_areasStatus, [this]() { emit preplannedMapAreasStatusChanged(); });
    emit preplannedMapAreasStatusChanged();
    return taskId;
}

QmlGenerateOfflineMapJob *QmlOfflineMapTask::generateOfflineMap(
    QmlGenerateOfflineMapParameters *parameters, const QUrl &downloadDirectoryPath)
{
    return javaScriptOwned<QmlGenerateOfflineMapJob>(
        m_task->generateOfflineMap(parameters ? parameters->rtGenerateOfflineMapParametersImplSP() : nullptr,
            downloadDirectoryPath.toLocalFile()));
}

QmlGenerateOfflineMapJob *QmlOfflineMapTask::generateOfflineMapWithOverrides(
    QmlGenerateOfflineMapParameters *parameters, const QUrl &downloadDirectoryPath,
    QmlGenerateOfflineMapParameterOverrides *parameterOverrides)
{
    // Uses the core overload with a third argument; null overrides are still passed, as a null
    // pointer, and do not switch to the two-argument call.
    return javaScriptOwned<QmlGenerateOfflineMapJob>(m_task->generateOfflineMap(
        parameters ? parameters->rtGenerateOfflineMapParametersImplSP() : nullptr,
        downloadDirectoryPath.toLocalFile(),
        parameterOverrides ? parameterOverrides->rtGenerateOfflineMapParameterOverridesImplSP() : nullptr));
}

// Names the area directly, whereas the variant below takes a parameters object and has no separate
// excludeBasemap argument.
QmlDownloadPreplannedOfflineMapJob *QmlOfflineMapTask::downloadPreplannedOfflineMap(
    QmlPreplannedMapArea *area, const QUrl &downloadDirectoryPath, bool excludeBasemap)
{
    return javaScriptOwned<QmlDownloadPreplannedOfflineMapJob>(
        m_task->downloadPreplannedOfflineMap(area ? area->rtPreplannedMapAreaImplSP() : nullptr,
            downloadDirectoryPath.toLocalFile(), excludeBasemap));
}

QmlDownloadPreplannedOfflineMapJob *QmlOfflineMapTask::downloadPreplannedOfflineMapWithParameters(
    QmlDownloadPreplannedOfflineMapParameters *parameters, const QUrl &downloadDirectoryPath)
{
    return javaScriptOwned<QmlDownloadPreplannedOfflineMapJob>(m_task->downloadPreplannedOfflineMap(
        parameters ? parameters->rtDownloadPreplannedOfflineMapParametersImplSP() : nullptr,
        downloadDirectoryPath.toLocalFile()));
}

bool QmlOfflineMapTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

void QmlOfflineMapTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlOfflineMapTask::load()
{
    m_task->load();
}

void QmlOfflineMapTask::retryLoad()
{
    m_task->retryLoad();
}

QmlMap *QmlOfflineMapTask::onlineMap() const
{
    // Asks the core on each read and keeps no wrapper here, so the answer follows whatever map the
    // core task holds at that moment.
    return CreateModeOneToOne::wrapperFor<QmlMap>(m_task->onlineMap());
}

void QmlOfflineMapTask::setOnlineMap(QmlMap *map)
{
    // Null is ignored rather than clearing the map: the earlier map and its watch stay in place
    // and no signal is emitted.
    if (!map)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_TASK(), "void QmlOfflineMapTask::setOnlineMap(QmlMap*)",
            QStringLiteral("Cannot set onlineMap on OfflineMapTask after it's loaded")))
        return;
    // Ends the watch on the former map first; otherwise a later change in that map would push its
    // core object over the new one.
    disconnect(m_onlineMapWatch);
    // Neither capture owns anything: the QPointer turns null when the map wrapper is deleted, and
    // the weak_ptr avoids keeping the core task alive through the connection.
    QPointer<QmlMap> watched(map);
    std::weak_ptr<QGVImpl::OfflineMapTaskImpl> task = m_task;
    // When the wrapper reports a change of its core object, the current one is read again and
    // given to the core task. The wrapper stays the same, so onlineMapChanged is not emitted here.
    m_onlineMapWatch = connect(map, &QmlObject::objectChanged, this, [watched, task]() {
        if (const auto core = task.lock(); core && watched)
            core->setOnlineMap(watched->rtMapImplSP());
    });
    m_task->setOnlineMap(map->rtMapImplSP());
    // Emitted after every accepted call, including one that sets the same map again.
    emit onlineMapChanged();
}

QmlPortalItem *QmlOfflineMapTask::portalItem() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalItem>(m_task->portalItem());
}

void QmlOfflineMapTask::setPortalItem(QmlPortalItem *portalItem)
{
    if (!portalItem)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_TASK(),
            "void QmlOfflineMapTask::setPortalItem(QmlPortalItem*)",
            QStringLiteral("Cannot set portalItem on OfflineMapTask after it's loaded")))
        return;
    // Follows the same order as setOnlineMap: drop the old watch, connect the new one, pass the
    // core object on, then notify.
    disconnect(m_portalItemWatch);
    QPointer<QmlPortalItem> watched(portalItem);
    std::weak_ptr<QGVImpl::OfflineMapTaskImpl> task = m_task;
    m_portalItemWatch = connect(portalItem, &QmlObject::objectChanged, this, [watched, task]() {
        if (const auto core = task.lock(); core && watched)
            core->setPortalItem(watched->rtPortalItemImplSP());
    });
    m_task->setPortalItem(portalItem->rtPortalItemImplSP());
    emit portalItemChanged();
}

QmlGenerateOfflineMapParameters *QmlOfflineMapTask::createDefaultGenerateOfflineMapParametersResult() const
{
    // m_defaults is null until the first completion and again after a failed one.
    return javaScriptOwned<QmlGenerateOfflineMapParameters>(m_defaults);
}

QmlGenerateOfflineMapParameterOverrides *
QmlOfflineMapTask::createGenerateOfflineMapParameterOverridesResult() const
{
    return javaScriptOwned<QmlGenerateOfflineMapParameterOverrides>(m_overrides);
}

QmlOfflineMapCapabilities *QmlOfflineMapTask::offlineMapCapabilitiesResult() const
{
    return javaScriptOwned<QmlOfflineMapCapabilities>(m_capabilities);
}

QmlPreplannedMapAreaListModel *QmlOfflineMapTask::preplannedMapAreaList()
{
    // Creates an empty model on first read, so a binding made before preplannedMapAreas() already
    // has an object that later completions fill. The task is its parent and deletes it.
    if (!m_areas)
        m_areas = new QmlPreplannedMapAreaListModel(this);
    return m_areas;
}

QmlError *QmlOfflineMapTask::loadError() const
{
    return javaScriptOwned<QmlError>(m_task->loadError());
}

QQmlListProperty<QObject> QmlOfflineMapTask::taskObjects()
{
    // The data argument is null because the callbacks find their task through list->object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlOfflineMapTask::appendTaskObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlOfflineMapTask::appendTaskObject(QQmlListProperty<QObject> *list, QObject *child)
{
    // Callbacks are static, so the task is recovered from the list; a list owned by another type,
    // or a null child, is dropped without being appended.
    auto *task = qobject_cast<QmlOfflineMapTask *>(list->object);
    if (!task || !child)
        return;
    // The first matching type decides, so a child reaches at most one setter. The setters keep
    // their own rules: a map added after loading is refused by setOnlineMap but still appended
    // below.
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        task->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        task->setCredential(credential);
    else if (auto *map = qobject_cast<QmlMap *>(child))
        task->setOnlineMap(map);
    else if (auto *item = qobject_cast<QmlPortalItem *>(child))
        task->setPortalItem(item);
    // Runs for every non-null child, recognised or not. With a credential, a map and a timer
    // nested in the task, the first two also go to their setters and all three are appended.
    QmlObject::objectAppend(list, child);
}
