/*
 * Lets QML pass features to a geoprocessing job and fetch output features from a URL. The input
 * set, URL, credential and configuration live in the core implementation; the wrapper keeps the
 * fetch status and the last fetched set. fetchOutputFeatures starts the core task, and the handler
 * made in connectFetch stores the answer, sets the status and then signals. The same status
 * refuses a second fetch and a change of credential while one runs.
 */
#include "QmlGeoprocessingFeatures.h"

#include "GeoprocessingParameterImpl.h"
#include "QmlCredential.h"
#include "QmlFeatureSet.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using GpfsTaskStatus = QmlEnums::TaskStatus;

// Goes through the constructor below so that connectFetch also runs for parameters created in QML.
QmlGeoprocessingFeatures::QmlGeoprocessingFeatures(QObject *parent)
    : QmlGeoprocessingFeatures(std::make_shared<QGVImpl::GeoprocessingFeaturesImpl>(), parent)
{ }

QmlGeoprocessingFeatures::QmlGeoprocessingFeatures(
    const std::shared_ptr<QGVImpl::GeoprocessingFeaturesImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{
    connectFetch();
}

QmlGeoprocessingFeatures::~QmlGeoprocessingFeatures() = default;

void QmlGeoprocessingFeatures::connectFetch()
{
    auto *impl = rtGeoprocessingFeaturesImpl();
    if (!impl)
        return;
    // The connection ends with this wrapper, its context object, so a late answer cannot reach a
    // destroyed one. The task id is ignored, as one fetch at a time is allowed.
    connect(impl, &QGVImpl::GeoprocessingFeaturesImpl::fetchOutputFeaturesCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::FeatureSetImpl> &features) {
            // The core reports a failed fetch (with its error first) by an empty answer.
            m_fetched = features;
            // Result and status are both stored before the signal, because
            // fetchOutputFeaturesResult uses the status signal as its own: a handler that reads
            // either must find the new answer.
            m_fetchStatus
                = features ? GpfsTaskStatus::TaskStatusCompleted : GpfsTaskStatus::TaskStatusErrored;
            emit fetchOutputFeaturesStatusChanged();
            // A failed fetch changes the status but does not announce new features.
            if (features)
                emit featuresChanged();
        });
}

QGVImpl::GeoprocessingFeaturesImpl *QmlGeoprocessingFeatures::rtGeoprocessingFeaturesImpl() const
{
    return implAs<QGVImpl::GeoprocessingFeaturesImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingFeaturesImpl>
QmlGeoprocessingFeatures::rtGeoprocessingFeaturesImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingFeaturesImpl>();
}

// Returns at once with the id for cancelTask, or with the invalid id when a fetch is already
// running. The features arrive later, through the completion handler. An earlier result stays
// readable until then, since m_fetched is not cleared here.
QString QmlGeoprocessingFeatures::fetchOutputFeatures()
{
    if (refuseWhileInProgress(this, m_fetchStatus,
            operationInProgressText(QStringLiteral("fetchOutputFeatures")), QML_GEOPROCESSING(), Q_FUNC_INFO))
        return invalidTaskId();
    auto *impl = rtGeoprocessingFeaturesImpl();
    const auto watcher = impl ? impl->fetchOutputFeatures() : nullptr;
    const QString taskId
        = trackTask(watcher, &m_fetchStatus, [this]() { emit fetchOutputFeaturesStatusChanged(); });
    // Signalled on every call that was not refused, also when no watcher came back, so that QML
    // reads the status again.
    emit fetchOutputFeaturesStatusChanged();
    return taskId;
}

bool QmlGeoprocessingFeatures::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

// These four overrides let code for remote resources use this parameter by its base type. The
// shared versions also keep the implementation alive for the caller.
const QGVImpl::RemoteResourceImpl *QmlGeoprocessingFeatures::rtRemoteResourceImpl() const
{
    return rtGeoprocessingFeaturesImpl();
}

QGVImpl::RemoteResourceImpl *QmlGeoprocessingFeatures::rtRemoteResourceImpl()
{
    return rtGeoprocessingFeaturesImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlGeoprocessingFeatures::rtRemoteResourceImplSP()
{
    return rtGeoprocessingFeaturesImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlGeoprocessingFeatures::rtRemoteResourceImplSP() const
{
    return rtGeoprocessingFeaturesImplSP();
}

QUrl QmlGeoprocessingFeatures::url() const
{
    const auto *impl = rtGeoprocessingFeaturesImpl();
    return impl ? impl->url() : QUrl();
}

void QmlGeoprocessingFeatures::setUrl(const QUrl &url)
{
    auto *impl = rtGeoprocessingFeaturesImpl();
    // Assigning the URL already set leaves the implementation untouched and sends no signal.
    if (!impl || impl->url() == url)
        return;
    impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlGeoprocessingFeatures::credential() const
{
    return QmlRemoteLayerSupport::credential(rtGeoprocessingFeaturesImpl());
}

void QmlGeoprocessingFeatures::setCredential(QmlCredential *credential)
{
    // The test must come before the store: the running request would otherwise see its credential
    // replaced halfway.
    if (m_fetchStatus == GpfsTaskStatus::TaskStatusInProgress) {
        setRefusal(QML_GEOPROCESSING(), Q_FUNC_INFO,
            QStringLiteral("Cannot change credential after when a fetch is in progress"));
        return;
    }
    QmlRemoteLayerSupport::setCredential(rtGeoprocessingFeaturesImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlGeoprocessingFeatures::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtGeoprocessingFeaturesImpl());
}

// Unlike setCredential, this neither looks at the fetch status nor compares with the current
// value, so each call signals.
void QmlGeoprocessingFeatures::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtGeoprocessingFeaturesImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

// Reads the set held by the implementation. The set read by the last fetch is kept apart in
// m_fetched and comes from fetchOutputFeaturesResult.
QmlObject *QmlGeoprocessingFeatures::features() const
{
    const auto *impl = rtGeoprocessingFeaturesImpl();
    return impl ? QmlFeatureSetFactory::create(impl->features()) : nullptr;
}

// The factory turns the wrapper into its core feature set, so different kinds of feature set can
// be assigned through one property.
void QmlGeoprocessingFeatures::setFeatures(QmlObject *features)
{
    if (auto *impl = rtGeoprocessingFeaturesImpl())
        impl->setFeatures(QmlFeatureSetFactory::toFeatureSetImpl(features));
    emit featuresChanged();
}

// Looks at the URL alone: with one set the answer is true, whatever the state of a running fetch.
bool QmlGeoprocessingFeatures::canFetchOutputFeatures() const
{
    const auto *impl = rtGeoprocessingFeaturesImpl();
    return impl && !impl->url().isEmpty();
}

QmlObject *QmlGeoprocessingFeatures::fetchOutputFeaturesResult() const
{
    return QmlFeatureSetFactory::create(m_fetched);
}

QQmlListProperty<QObject> QmlGeoprocessingFeatures::featuresObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingFeatures::appendFeaturesObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Sorts a child declared inside the QML element to the setter for its kind. The tests form a
// chain, so one child reaches one setter at most.
void QmlGeoprocessingFeatures::appendFeaturesObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *owner = qobject_cast<QmlGeoprocessingFeatures *>(list->object);
    if (!owner || !child)
        return;
    auto *object = qobject_cast<QmlObject *>(child);
    // QmlFeatureSet is a second base beside QObject, which qobject_cast cannot reach by class, so
    // dynamic_cast crosses over to it. The QmlObject pointer is needed as well, since setFeatures
    // takes that type.
    if (object && dynamic_cast<QmlFeatureSet *>(child))
        owner->setFeatures(object);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        owner->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        owner->setRequestConfiguration(configuration);
    // The child is listed whether or not a setter took it.
    QmlObject::objectAppend(list, child);
}
