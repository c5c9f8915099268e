/*
 * Declares a file parameter that is also a cancelable task source and a remote resource. Its data
 * sits in the shared core implementation, and the three bases reach it in their own ways: the
 * parameter base holds it, the remote resource overrides expose it to networking code, and the
 * cancelable base tracks the task that fetchFile starts. The end of a fetch shows in
 * fetchFileStatus, not in the return value of fetchFile.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlGeoprocessingParameter.h"
#include "QmlRemoteResource.h"

namespace QGVImpl {
class GeoprocessingDataFileImpl;
} // namespace QGVImpl

// A file a geoprocessing job takes or gives ("GeoprocessingDataFile"): a URL of the service, an upload id or
// a local file. fetchFile downloads an output's URL; the credential is locked while it runs.
class QmlGeoprocessingDataFile : public QmlGeoprocessingParameter,
                                 public QmlCancelable,
                                 public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(
        QUrl inputFilePath READ inputFilePath WRITE setInputFilePath NOTIFY inputFilePathChanged REVISION 1)
    Q_PROPERTY(QString uploadId READ uploadId WRITE setUploadId NOTIFY uploadIdChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus fetchFileStatus READ fetchFileStatus NOTIFY fetchFileStatusChanged)
    Q_PROPERTY(
        QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged REVISION 1)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ dataFileObjects)

public:
    Q_INVOKABLE explicit QmlGeoprocessingDataFile(QObject *parent = nullptr);
    // Wraps an implementation that already exists and shares its ownership, so changes made here
    // reach other holders of it.
    QmlGeoprocessingDataFile(
        const std::shared_ptr<QGVImpl::GeoprocessingDataFileImpl> &impl, QObject *parent);
    ~QmlGeoprocessingDataFile() override;

    QGVImpl::GeoprocessingDataFileImpl *rtGeoprocessingDataFileImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingDataFileImpl> rtGeoprocessingDataFileImplSP() const;

    // Starts the download and returns without the file: the returned id names the task, and
    // fetchFileStatusChanged tells when to look at the status.
    Q_INVOKABLE QString fetchFile(const QUrl &filePath);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    // QmlRemoteResource is a plain interface beside the QObject base, so its users get the QObject
    // from here, for instance to connect signals.
    QObject *qobject() override { return this; }
    QUrl url() const override;
    void setUrl(const QUrl &url);
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    QUrl inputFilePath() const;
    void setInputFilePath(const QUrl &path);
    QString uploadId() const;
    void setUploadId(const QString &uploadId);
    QmlEnums::TaskStatus fetchFileStatus() const { return m_fetchFileStatus; }

    QQmlListProperty<QObject> dataFileObjects();

signals:
    void urlChanged();
    // Revision 1 members are visible to QML where the imported type registration includes that
    // revision. The signal and its property must carry the same number.
    Q_REVISION(1) void uploadIdChanged();
    Q_REVISION(1) void inputFilePathChanged();
    void fetchFileStatusChanged();
    Q_REVISION(1) void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();

private:
    void connectFetch();
    // Static because QQmlListProperty takes plain function pointers; the owner is taken from the
    // list argument instead.
    static void appendDataFileObject(QQmlListProperty<QObject> *list, QObject *child);

    // Starts as ready and serves as the lock for fetchFile and setCredential. A path that left it
    // in progress after a fetch ended would block both for good.
    QmlEnums::TaskStatus m_fetchFileStatus = QmlEnums::TaskStatus::TaskStatusReady;
};
