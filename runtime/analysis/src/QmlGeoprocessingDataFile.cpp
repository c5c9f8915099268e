#include "QmlGeoprocessingDataFile.h"

#include "GeoprocessingParameterImpl.h"
#include "QmlCredential.h"
#include "QmlFeatureSet.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using GpdTaskStatus = QmlEnums::TaskStatus;

QmlGeoprocessingDataFile::QmlGeoprocessingDataFile(QObject *parent)
    : QmlGeoprocessingDataFile(std::make_shared<QGVImpl::GeoprocessingDataFileImpl>(), parent)
{ }

QmlGeoprocessingDataFile::QmlGeoprocessingDataFile(
    const std::shared_ptr<QGVImpl::GeoprocessingDataFileImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{
    connectFetch();
}

QmlGeoprocessingDataFile::~QmlGeoprocessingDataFile() = default;

void QmlGeoprocessingDataFile::connectFetch()
{
    auto *impl = rtGeoprocessingDataFileImpl();
    if (!impl)
        return;
    connect(impl, &QGVImpl::GeoprocessingDataFileImpl::fetchFileCompleted, this,
        [this](const QUuid &, const QString &path) {
            m_fetchFileStatus
                = path.isEmpty() ? GpdTaskStatus::TaskStatusErrored : GpdTaskStatus::TaskStatusCompleted;
            emit fetchFileStatusChanged();
        });
}

QGVImpl::GeoprocessingDataFileImpl *QmlGeoprocessingDataFile::rtGeoprocessingDataFileImpl() const
{
    return implAs<QGVImpl::GeoprocessingDataFileImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingDataFileImpl>
QmlGeoprocessingDataFile::rtGeoprocessingDataFileImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingDataFileImpl>();
}

QString QmlGeoprocessingDataFile::fetchFile(const QUrl &filePath)
{
    if (refuseWhileInProgress(this, m_fetchFileStatus, operationInProgressText(QStringLiteral("fetchFile")),
            QML_GEOPROCESSING(), Q_FUNC_INFO))
        return invalidTaskId();
    auto *impl = rtGeoprocessingDataFileImpl();
    // A web URL is no place to write to: the core gets an empty path and fails the fetch.
    const auto watcher = impl ? impl->fetchFile(filePath.toLocalFile()) : nullptr;
    // A watcher that is not valid counts as none: the fetch would never report its end.
    const QString taskId
        = trackTask(watcher, &m_fetchFileStatus, [this]() { emit fetchFileStatusChanged(); });
    emit fetchFileStatusChanged();
    return taskId;
}

bool QmlGeoprocessingDataFile::cancelTask(const QString &taskId)
{
    const bool cancelled = cancelTask_(taskId);
    return cancelled;
}

const QGVImpl::RemoteResourceImpl *QmlGeoprocessingDataFile::rtRemoteResourceImpl() const
{
    return rtGeoprocessingDataFileImpl();
}

QGVImpl::RemoteResourceImpl *QmlGeoprocessingDataFile::rtRemoteResourceImpl()
{
    return rtGeoprocessingDataFileImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlGeoprocessingDataFile::rtRemoteResourceImplSP()
{
    return rtGeoprocessingDataFileImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlGeoprocessingDataFile::rtRemoteResourceImplSP() const
{
    return rtGeoprocessingDataFileImplSP();
}

QUrl QmlGeoprocessingDataFile::url() const
{
    const auto *impl = rtGeoprocessingDataFileImpl();
    return impl ? impl->url() : QUrl();
}

void QmlGeoprocessingDataFile::setUrl(const QUrl &url)
{
    auto *impl = rtGeoprocessingDataFileImpl();
    if (!impl || impl->url() == url)
        return;
    impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlGeoprocessingDataFile::credential() const
{
    return QmlRemoteLayerSupport::credential(rtGeoprocessingDataFileImpl());
}

void QmlGeoprocessingDataFile::setCredential(QmlCredential *credential)
{
    if (m_fetchFileStatus == GpdTaskStatus::TaskStatusInProgress) {
        setRefusal(QML_GEOPROCESSING(), Q_FUNC_INFO,
            QStringLiteral("Cannot change credential after when a fetch is in progress"));
        return;
    }
    QmlRemoteLayerSupport::setCredential(rtGeoprocessingDataFileImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlGeoprocessingDataFile::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtGeoprocessingDataFileImpl());
}

void QmlGeoprocessingDataFile::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtGeoprocessingDataFileImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

QUrl QmlGeoprocessingDataFile::inputFilePath() const
{
    const auto *impl = rtGeoprocessingDataFileImpl();
    return impl ? impl->inputFilePath() : QUrl();
}

void QmlGeoprocessingDataFile::setInputFilePath(const QUrl &path)
{
    auto *impl = rtGeoprocessingDataFileImpl();
    if (!impl || impl->inputFilePath() == path)
        return;
    impl->setInputFilePath(path);
    emit inputFilePathChanged();
}

QString QmlGeoprocessingDataFile::uploadId() const
{
    const auto *impl = rtGeoprocessingDataFileImpl();
    return impl ? impl->uploadId() : QString();
}

void QmlGeoprocessingDataFile::setUploadId(const QString &uploadId)
{
    auto *impl = rtGeoprocessingDataFileImpl();
    if (!impl || impl->uploadId() == uploadId)
        return;
    impl->setUploadId(uploadId);
    emit uploadIdChanged();
}

QQmlListProperty<QObject> QmlGeoprocessingDataFile::dataFileObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingDataFile::appendDataFileObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeoprocessingDataFile::appendDataFileObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *file = qobject_cast<QmlGeoprocessingDataFile *>(list->object);
    if (!file || !child)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(child))
        file->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        file->setRequestConfiguration(configuration);
    QmlObject::objectAppend(list, child);
}

QmlGeoprocessingRaster::QmlGeoprocessingRaster(QObject *parent)
    : QmlGeoprocessingDataFile(std::make_shared<QGVImpl::GeoprocessingRasterImpl>(), parent)
{ }

QmlGeoprocessingRaster::QmlGeoprocessingRaster(
    const std::shared_ptr<QGVImpl::GeoprocessingRasterImpl> &impl, QObject *parent)
    : QmlGeoprocessingDataFile(impl, parent)
{ }

QmlGeoprocessingRaster::~QmlGeoprocessingRaster() = default;

QGVImpl::GeoprocessingRasterImpl *QmlGeoprocessingRaster::rtGeoprocessingRasterImpl() const
{
    return implAs<QGVImpl::GeoprocessingRasterImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingRasterImpl> QmlGeoprocessingRaster::rtGeoprocessingRasterImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingRasterImpl>();
}

QString QmlGeoprocessingRaster::format() const
{
    const auto *impl = rtGeoprocessingRasterImpl();
    return impl ? impl->format() : QString();
}

void QmlGeoprocessingRaster::setFormat(const QString &format)
{
    auto *impl = rtGeoprocessingRasterImpl();
    if (!impl || impl->format() == format)
        return;
    impl->setFormat(format);
    emit formatChanged();
}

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
    connect(impl, &QGVImpl::GeoprocessingFeaturesImpl::fetchOutputFeaturesCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::FeatureSetImpl> &features) {
            // The core reports a failed fetch (with its error first) by an empty answer.
            m_fetched = features;
            m_fetchStatus = features ? GpdTaskStatus::TaskStatusCompleted : GpdTaskStatus::TaskStatusErrored;
            emit fetchOutputFeaturesStatusChanged();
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

QString QmlGeoprocessingFeatures::fetchOutputFeatures()
{
    if (refuseWhileInProgress(this, m_fetchStatus,
            operationInProgressText(QStringLiteral("fetchOutputFeatures")), QML_GEOPROCESSING(), Q_FUNC_INFO))
        return invalidTaskId();
    auto *impl = rtGeoprocessingFeaturesImpl();
    const auto watcher = impl ? impl->fetchOutputFeatures() : nullptr;
    const QString taskId
        = trackTask(watcher, &m_fetchStatus, [this]() { emit fetchOutputFeaturesStatusChanged(); });
    emit fetchOutputFeaturesStatusChanged();
    return taskId;
}

bool QmlGeoprocessingFeatures::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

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
    if (m_fetchStatus == GpdTaskStatus::TaskStatusInProgress) {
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

void QmlGeoprocessingFeatures::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtGeoprocessingFeaturesImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

QmlObject *QmlGeoprocessingFeatures::features() const
{
    const auto *impl = rtGeoprocessingFeaturesImpl();
    return impl ? QmlFeatureSetFactory::create(impl->features()) : nullptr;
}

void QmlGeoprocessingFeatures::setFeatures(QmlObject *features)
{
    if (auto *impl = rtGeoprocessingFeaturesImpl())
        impl->setFeatures(QmlFeatureSetFactory::toFeatureSetImpl(features));
    emit featuresChanged();
}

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

void QmlGeoprocessingFeatures::appendFeaturesObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *owner = qobject_cast<QmlGeoprocessingFeatures *>(list->object);
    if (!owner || !child)
        return;
    auto *object = qobject_cast<QmlObject *>(child);
    if (object && dynamic_cast<QmlFeatureSet *>(child))
        owner->setFeatures(object);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        owner->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        owner->setRequestConfiguration(configuration);
    QmlObject::objectAppend(list, child);
}
