/*
 * Runs geocodes and reverse geocodes for QML on a shared core task and turns its signals into one
 * status and one result list. Each operation first asks refused(), then hands the core's watcher
 * to start(), which records the id in m_running. The core's completion signal reaches completed(),
 * which accepts only that id, stores the results and announces them. An error signal leaves a mark
 * in m_errorBeforeCompletion for the completion that follows. Url and credential pass a load check
 * before they change.
 */
#include "QmlLocatorTask.h"

#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "GeocodeResultImpl.h"
#include "LocatorInfoImpl.h"
#include "LocatorTaskImpl.h"
#include "PointImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlGeocodeParameters.h"
#include "QmlGeocodeResult.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlLocatorInfo.h"
#include "QmlPoint.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlReverseGeocodeParameters.h"
#include "QmlSuggestListModel.h"
#include "QmlSuggestResult.h"
#include "RequestConfigurationImpl.h"
#include "ReverseGeocodeParametersImpl.h"
#include "SuggestResultImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::LocatorTaskImpl;

QmlLocatorTask::QmlLocatorTask(QObject *parent)
    : QmlLocatorTask(std::make_shared<LocatorTaskImpl>(), parent)
{ }

// A null impl is replaced by a fresh core task, so m_task is never null and the other methods use
// it without a test.
QmlLocatorTask::QmlLocatorTask(const std::shared_ptr<LocatorTaskImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_task(impl ? impl : std::make_shared<LocatorTaskImpl>())
{
    connectTask();
}

QmlLocatorTask::~QmlLocatorTask() = default;

void QmlLocatorTask::connectTask()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    // The error signal is used without a task id, so it can only be noted here; completed()
    // decides whether it belongs to an empty result.
    connect(
        m_task.get(), &LocatorTaskImpl::errorOccurred, this, [this]() { m_errorBeforeCompletion = true; });
    // Both kinds of geocode end in completed(), since they share one status, one result list and
    // one running id.
    connect(m_task.get(), &LocatorTaskImpl::geocodeCompleted, this,
        [this](const QUuid &taskId, const LocatorTaskImpl::GeocodeResults &results) {
            completed(taskId, results);
        });
    connect(m_task.get(), &LocatorTaskImpl::reverseGeocodeCompleted, this,
        [this](const QUuid &taskId, const LocatorTaskImpl::GeocodeResults &results) {
            completed(taskId, results);
        });
    // A suggestion's failure belongs to the suggestion, not to the next geocode.
    connect(m_task.get(), &LocatorTaskImpl::suggestCompleted, this,
        [this]() { m_errorBeforeCompletion = false; });
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocatorTask::rtObjectImplSP() const
{
    return m_task;
}

const QGVImpl::RemoteResourceImpl *QmlLocatorTask::rtRemoteResourceImpl() const
{
    return m_task->remoteResource();
}

QGVImpl::RemoteResourceImpl *QmlLocatorTask::rtRemoteResourceImpl()
{
    return m_task->remoteResource();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlLocatorTask::rtRemoteResourceImplSP()
{
    // Shares the task's ownership.
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(m_task, m_task->remoteResource());
}

// The aliasing constructor pairs the resource's address with the reference count of m_task: a
// holder keeps the whole task alive, and the resource is never deleted by itself.
std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlLocatorTask::rtRemoteResourceImplSP() const
{
    return std::shared_ptr<QGVImpl::RemoteResourceImpl>(m_task, m_task->remoteResource());
}

QUrl QmlLocatorTask::url() const
{
    return m_task->url();
}

void QmlLocatorTask::setUrl(const QUrl &url)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEOCODING(), "void QmlLocatorTask::setUrl(const QUrl&)",
            QStringLiteral("Cannot change the geocoding url after the task is loaded")))
        return;
    // The signal is left out both for an equal url and for one the core turns down by returning
    // false.
    if (url == m_task->url() || !m_task->setUrl(url))
        return;
    emit urlChanged();
}

QmlCredential *QmlLocatorTask::credential() const
{
    return QmlRemoteLayerSupport::credential(m_task->remoteResource());
}

void QmlLocatorTask::setCredential(QmlCredential *credential)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEOCODING(),
            "void QmlLocatorTask::setCredential(QmlCredential*)",
            QStringLiteral("Cannot change credential after the task is loaded")))
        return;
    // A null credential is passed on as null rather than ignored, and the signal depends on the
    // core accepting the change.
    if (!m_task->setCredential(credential ? credential->rtCredentialImplSP() : nullptr))
        return;
    emit credentialChanged();
}

QmlRequestConfiguration *QmlLocatorTask::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_task->remoteResource());
}

void QmlLocatorTask::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    // Unlike url and credential this has no load check and no comparison, so the signal is emitted
    // on every call, even with the same configuration.
    m_task->setRequestConfiguration(configuration ? configuration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

QmlError *QmlLocatorTask::loadError() const
{
    const auto error = m_task->loadError();
    // The wrapper gets no parent, because a parented object would not be left to the JavaScript
    // engine to collect. Each read with an error present makes a new one.
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlEnums::LoadStatus QmlLocatorTask::loadStatus() const
{
    // Relies on both enumerations using the same numbers; a status added to one must be added to
    // the other.
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QQmlListProperty<QmlGeocodeResult> QmlLocatorTask::geocodeResults()
{
    // The list refers to m_results by address, so it must remain a member; completed() replaces
    // its contents, not the list object.
    return QmlGeocodingSupport::ReadOnlyList<QmlGeocodeResult, QGVImpl::GeocodeResultImpl>::make(
        this, &m_results);
}

QmlSuggestListModel *QmlLocatorTask::suggestions()
{
    // Made on first use and owned by this object as its parent, so callers must not delete it.
    if (!m_suggestions && m_task)
        m_suggestions = new QmlSuggestListModel(m_task, this);
    return m_suggestions;
}

void QmlLocatorTask::load()
{
    m_task->load();
}

void QmlLocatorTask::cancelLoad()
{
    m_task->cancelLoad();
}

void QmlLocatorTask::retryLoad()
{
    m_task->retryLoad();
}

// Announces the properties whose values depend on loading, so that QML reads them again.
void QmlLocatorTask::emitLoadablePropertiesChanged()
{
    emit locatorInfoChanged();
    emit suggestionsChanged();
}

QmlLocatorInfo *QmlLocatorTask::locatorInfo() const
{
    return javaScriptOwned<QmlLocatorInfo>(m_task->locatorInfo());
}

bool QmlLocatorTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

bool QmlLocatorTask::refused(const char *function)
{
    // The check must come before the core is called: each operation starts the core's work while
    // building the argument for start(), and by then it is too late to refuse.
    return refuseWhileInProgress(
        this, m_geocodeStatus, operationInProgressText(QStringLiteral("geocode")), QML_GEOCODING(), function);
}

QString QmlLocatorTask::geocode(const QString &searchText)
{
    if (refused("QString QmlLocatorTask::geocode(const QString&)"))
        return invalidTaskId();
    // The core's watcher goes directly to start(), which returns the id that QML can later give to
    // cancelTask().
    return start(m_task->geocode(searchText));
}

QString QmlLocatorTask::geocodeWithParameters(const QString &searchText, QmlGeocodeParameters *parameters)
{
    if (refused("QString QmlLocatorTask::geocodeWithParameters(const QString&, QmlGeocodeParameters*)"))
        return invalidTaskId();
    // Null parameters reach the core as a null pointer, as in the other variants that take objects
    // from QML.
    return start(m_task->geocodeWithParameters(
        searchText, parameters ? parameters->rtGeocodeParametersImplSP() : nullptr));
}

QString QmlLocatorTask::geocodeWithSearchValues(const QVariantMap &searchValues)
{
    if (refused("QString QmlLocatorTask::geocodeWithSearchValues(const QVariantMap&)"))
        return invalidTaskId();
    return start(m_task->geocodeWithSearchValues(searchValues));
}

QString QmlLocatorTask::geocodeWithSearchValuesAndParameters(
    const QVariantMap &searchValues, QmlGeocodeParameters *parameters)
{
    if (refused("QString QmlLocatorTask::geocodeWithSearchValuesAndParameters(const QVariantMap&, "
                "QmlGeocodeParameters*)"))
        return invalidTaskId();
    return start(m_task->geocodeWithSearchValuesAndParameters(
        searchValues, parameters ? parameters->rtGeocodeParametersImplSP() : nullptr));
}

QString QmlLocatorTask::geocodeWithSuggestResult(QmlSuggestResult *suggestResult)
{
    if (refused("QString QmlLocatorTask::geocodeWithSuggestResult(QmlSuggestResult*)"))
        return invalidTaskId();
    return start(
        m_task->geocodeWithSuggestResult(suggestResult ? suggestResult->rtSuggestResultImplSP() : nullptr));
}

QString QmlLocatorTask::geocodeWithSuggestResultAndParameters(
    QmlSuggestResult *suggestResult, QmlGeocodeParameters *parameters)
{
    if (refused("QString QmlLocatorTask::geocodeWithSuggestResultAndParameters(QmlSuggestResult*, "
                "QmlGeocodeParameters*)"))
        return invalidTaskId();
    return start(m_task->geocodeWithSuggestResultAndParameters(
        suggestResult ? suggestResult->rtSuggestResultImplSP() : nullptr,
        parameters ? parameters->rtGeocodeParametersImplSP() : nullptr));
}

QString QmlLocatorTask::reverseGeocode(QmlPoint *location)
{
    if (refused("QString QmlLocatorTask::reverseGeocode(QmlPoint*)"))
        return invalidTaskId();
    // Shares the status and running id with the forward geocodes, so a reverse geocode is refused
    // while one of those runs, and the other way round.
    return start(m_task->reverseGeocode(location ? location->rtPointImplSP() : nullptr));
}

QString QmlLocatorTask::reverseGeocodeWithParameters(
    QmlPoint *location, QmlReverseGeocodeParameters *parameters)
{
    if (refused(
            "QString QmlLocatorTask::reverseGeocodeWithParameters(QmlPoint*, QmlReverseGeocodeParameters*)"))
        return invalidTaskId();
    return start(m_task->reverseGeocodeWithParameters(location ? location->rtPointImplSP() : nullptr,
        parameters ? parameters->rtReverseGeocodeParametersImplSP() : nullptr));
}

QString QmlLocatorTask::start(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher)
{
    // A cancelled operation is ready again: its status change is told here.
    const QString taskId = trackTask(watcher, &m_geocodeStatus, [this]() {
        // Forgetting the id makes completed() ignore a result that still arrives for the cancelled
        // operation.
        m_running = QUuid();
        emit geocodeStatusChanged();
    });
    // A missing or invalid watcher leaves the id null, and completed() then accepts nothing for
    // this call.
    m_running = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit geocodeStatusChanged();
    return taskId;
}

void QmlLocatorTask::completed(
    const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::GeocodeResultImpl>> &results)
{
    // An error alone is not enough: with the mark set, 0 results give Errored but 2 results give
    // Completed. With no mark, 0 results also give Completed.
    const bool failed = m_errorBeforeCompletion && results.isEmpty();
    // Cleared before the id is compared, so that an error belonging to a foreign or cancelled
    // operation does not carry over to the next one.
    m_errorBeforeCompletion = false;
    // Every wrapper of the same core task hears its completions; the id keeps one wrapper from
    // taking over the results of another.
    if (m_running.isNull() || m_running != taskId)
        return;
    // Id, status and results are all updated before the single signal, which notifies both
    // geocodeStatus and geocodeResults. Nothing follows the signal, so a handler may start the
    // next operation from it.
    m_running = QUuid();
    m_geocodeStatus
        = failed ? QmlEnums::TaskStatus::TaskStatusErrored : QmlEnums::TaskStatus::TaskStatusCompleted;
    m_results = results;
    emit geocodeStatusChanged();
}

QQmlListProperty<QObject> QmlLocatorTask::taskObjects()
{
    // Appending goes to this class's function, while the other list actions are those of
    // QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlLocatorTask::appendObject, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlLocatorTask::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    // The list carries only a QObject, so the task is recovered by a cast and passed on as the
    // remote resource that receives the child.
    QmlRemoteResource::appendChild(list, child, qobject_cast<QmlLocatorTask *>(list->object));
}
