#include "QmlLocatorTask.h"

#include "ErrorImpl.h"
#include "GeocodeResultImpl.h"
#include "LocatorInfoImpl.h"
#include "LocatorTaskImpl.h"
#include "PointImpl.h"
#include "QmlError.h"
#include "QmlGeocodeParameters.h"
#include "QmlGeocodeResult.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlLocatorInfo.h"
#include "QmlPoint.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::LocatorTaskImpl;

QmlLocatorTask::QmlLocatorTask(QObject *parent)
    : QmlObject(parent)
    , m_task(std::make_shared<LocatorTaskImpl>())
{
    QmlLoadableHelper::connectLoadableSignals(this, m_task.get());
    connect(
        m_task.get(), &LocatorTaskImpl::errorOccurred, this, [this]() { m_errorBeforeCompletion = true; });
    connect(m_task.get(), &LocatorTaskImpl::geocodeCompleted, this,
        [this](const QUuid &taskId, const LocatorTaskImpl::GeocodeResults &results) {
            completed(Operation::Geocode, taskId, results);
        });
    connect(m_task.get(), &LocatorTaskImpl::reverseGeocodeCompleted, this,
        [this](const QUuid &taskId, const LocatorTaskImpl::GeocodeResults &results) {
            completed(Operation::Reverse, taskId, results);
        });
    connectSignals();
}

QmlLocatorTask::~QmlLocatorTask() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocatorTask::rtObjectImplSP() const
{
    return m_task;
}

QUrl QmlLocatorTask::url() const
{
    return m_task->url();
}

void QmlLocatorTask::setUrl(const QUrl &url)
{
    if (url == m_task->url())
        return;
    if (!m_task->setUrl(url)) {
        setRefusal(QML_CORE(), "void QmlLocatorTask::setUrl(const QUrl&)",
            QStringLiteral("Cannot change the geocoding url after the task is loaded"));
        return;
    }
    emit urlChanged();
}

QmlError *QmlLocatorTask::loadError() const
{
    const auto error = m_task->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlEnums::LoadStatus QmlLocatorTask::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_task->loadStatus());
}

QVariantList QmlLocatorTask::geocodeResults() const
{
    QVariantList list;
    for (const auto &result : m_results)
        list.append(QVariant::fromValue(javaScriptOwned<QmlGeocodeResult>(result)));
    return list;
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

void QmlLocatorTask::emitLoadablePropertiesChanged()
{
    if (m_task->locatorInfo())
        emit locatorInfoChanged();
}

QmlLocatorInfo *QmlLocatorTask::locatorInfo() const
{
    return javaScriptOwned<QmlLocatorInfo>(m_task->locatorInfo());
}

bool QmlLocatorTask::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

QString QmlLocatorTask::geocode(const QString &searchText)
{
    if (refuseWhileInProgress(this, m_geocodeStatus, operationInProgressText(QStringLiteral("geocode")),
            QML_CORE(), "QString QmlLocatorTask::geocode(const QString&)"))
        return invalidTaskId();
    return start(Operation::Geocode, m_task->geocode(searchText));
}

QString QmlLocatorTask::geocodeWithParameters(const QString &searchText, QmlGeocodeParameters *parameters)
{
    if (refuseWhileInProgress(this, m_geocodeStatus, operationInProgressText(QStringLiteral("geocode")),
            QML_CORE(),
            "QString QmlLocatorTask::geocodeWithParameters(const QString&, QmlGeocodeParameters*)"))
        return invalidTaskId();
    return start(Operation::Geocode,
        m_task->geocodeWithParameters(
            searchText, parameters ? parameters->rtGeocodeParametersImplSP() : nullptr));
}

QString QmlLocatorTask::geocodeWithSearchValues(const QVariantMap &searchValues)
{
    if (refuseWhileInProgress(this, m_geocodeStatus, operationInProgressText(QStringLiteral("geocode")),
            QML_CORE(), "QString QmlLocatorTask::geocodeWithSearchValues(const QVariantMap&)"))
        return invalidTaskId();
    return start(Operation::Geocode, m_task->geocodeWithSearchValues(searchValues));
}

QString QmlLocatorTask::reverseGeocode(QmlPoint *point)
{
    // One geocode of either kind at a time.
    if (refuseWhileInProgress(this, m_geocodeStatus, operationInProgressText(QStringLiteral("geocode")),
            QML_CORE(), "QString QmlLocatorTask::reverseGeocode(QmlPoint*)")
        || refuseWhileInProgress(this, m_reverseGeocodeStatus,
            operationInProgressText(QStringLiteral("reverse geocode")), QML_CORE(),
            "QString QmlLocatorTask::reverseGeocode(QmlPoint*)"))
        return invalidTaskId();
    return start(Operation::Reverse, m_task->reverseGeocode(point ? point->rtPointImplSP() : nullptr));
}

QString QmlLocatorTask::start(Operation operation, const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher)
{
    auto *status = operation == Operation::Geocode ? &m_geocodeStatus : &m_reverseGeocodeStatus;
    const QString taskId = trackTask(watcher, status, [this, operation]() {
        (operation == Operation::Geocode ? m_runningGeocode : m_runningReverse) = QUuid();
    });
    (operation == Operation::Geocode ? m_runningGeocode : m_runningReverse)
        = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    if (operation == Operation::Geocode)
        emit geocodeStatusChanged();
    else
        emit reverseGeocodeStatusChanged();
    return taskId;
}

void QmlLocatorTask::completed(Operation operation, const QUuid &taskId,
    const QList<std::shared_ptr<QGVImpl::GeocodeResultImpl>> &results)
{
    const bool failed = m_errorBeforeCompletion && results.isEmpty();
    m_errorBeforeCompletion = false;
    QUuid &running = operation == Operation::Geocode ? m_runningGeocode : m_runningReverse;
    if (running.isNull() || running != taskId)
        return;
    running = QUuid();
    auto *status = operation == Operation::Geocode ? &m_geocodeStatus : &m_reverseGeocodeStatus;
    *status = failed ? QmlEnums::TaskStatus::TaskStatusErrored : QmlEnums::TaskStatus::TaskStatusCompleted;
    m_results = results;
    emit geocodeResultsChanged();
    if (operation == Operation::Geocode)
        emit geocodeStatusChanged();
    else
        emit reverseGeocodeStatusChanged();
}
