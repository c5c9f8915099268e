/*
 * Lets QML describe a file parameter and download it to a local path. The properties read and
 * write the core implementation; the wrapper itself keeps just the state of the fetch. Both
 * constructors end in connectFetch, so the completion signal is linked before fetchFile can be
 * called. fetchFile then starts the core task and returns its id, and the completion handler later
 * sets the final status. While that status is in progress, a second fetch and a change of
 * credential are refused.
 */
#include "QmlGeoprocessingDataFile.h"

#include "GeoprocessingParameterImpl.h"
#include "QmlCredential.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using GpdTaskStatus = QmlEnums::TaskStatus;

// Delegates to the constructor below rather than to the base class, so that a parameter made in
// QML gets its fetch connection too.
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

// Must run once per wrapper: a second connection would run the handler twice for one completed
// fetch.
void QmlGeoprocessingDataFile::connectFetch()
{
    auto *impl = rtGeoprocessingDataFileImpl();
    if (!impl)
        return;
    // Passing this as the context object makes Qt drop the connection when the wrapper is
    // destroyed, so the lambda never runs on a dead object.
    connect(impl, &QGVImpl::GeoprocessingDataFileImpl::fetchFileCompleted, this,
        [this](const QUuid &, const QString &path) {
            // Success is told by the path alone: "/tmp/out.zip" gives Completed, an empty path
            // gives Errored. The status is stored before the signal, since handlers read it back
            // at once.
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
    // This check comes before the core is asked for anything, because one status field serves the
    // one running fetch.
    if (refuseWhileInProgress(this, m_fetchFileStatus, operationInProgressText(QStringLiteral("fetchFile")),
            QML_GEOPROCESSING(), Q_FUNC_INFO))
        return invalidTaskId();
    auto *impl = rtGeoprocessingDataFileImpl();
    // A web URL is no place to write to: the core gets an empty path and fails the fetch.
    const auto watcher = impl ? impl->fetchFile(filePath.toLocalFile()) : nullptr;
    // A watcher that is not valid counts as none: the fetch would never report its end.
    const QString taskId
        = trackTask(watcher, &m_fetchFileStatus, [this]() { emit fetchFileStatusChanged(); });
    // Sent after trackTask has been given the status field, so that a handler reads the state that
    // belongs to this call.
    emit fetchFileStatusChanged();
    return taskId;
}

bool QmlGeoprocessingDataFile::cancelTask(const QString &taskId)
{
    const bool cancelled = cancelTask_(taskId);
    return cancelled;
}

// The four overloads that follow give the same implementation under its RemoteResourceImpl base,
// as raw or shared pointer, so that code for remote resources can work on this parameter.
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
    // An equal URL is dropped without a signal, which keeps a binding that writes back what it
    // read from looping.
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
    // A running fetch keeps the credential it started with: the call records a refusal and leaves
    // before the store and the signal, so QML sees no change.
    if (m_fetchFileStatus == GpdTaskStatus::TaskStatusInProgress) {
        setRefusal(QML_GEOPROCESSING(), Q_FUNC_INFO,
            QStringLiteral("Cannot change credential after when a fetch is in progress"));
        return;
    }
    QmlRemoteLayerSupport::setCredential(rtGeoprocessingDataFileImpl(), credential);
    // The old and new credential are not compared, so an accepted call signals even when the same
    // credential is set again.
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

// An empty id is a value like others here: it replaces a stored "abc" and signals, but does
// nothing when the stored id is already empty.
void QmlGeoprocessingDataFile::setUploadId(const QString &uploadId)
{
    auto *impl = rtGeoprocessingDataFileImpl();
    if (!impl || impl->uploadId() == uploadId)
        return;
    impl->setUploadId(uploadId);
    emit uploadIdChanged();
}

// The list carries this as its object and no data pointer, so appendDataFileObject must find its
// way back through list->object. Count, access and clear come from QmlObject.
QQmlListProperty<QObject> QmlGeoprocessingDataFile::dataFileObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingDataFile::appendDataFileObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Called by the QML engine for a child declared inside the element. A credential or request
// configuration also goes through its setter, so nesting it works like assigning the property.
void QmlGeoprocessingDataFile::appendDataFileObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *file = qobject_cast<QmlGeoprocessingDataFile *>(list->object);
    if (!file || !child)
        return;
    if (auto *credential = qobject_cast<QmlCredential *>(child))
        file->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        file->setRequestConfiguration(configuration);
    // Runs for other kinds of children too, so that what was declared can be found again in the
    // objects list.
    QmlObject::objectAppend(list, child);
}
