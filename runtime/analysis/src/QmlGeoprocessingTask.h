/*
 * Declares the QML face of a core geoprocessing task, with loading, cancelling and remote access
 * coming from separate bases. From QML one sets the url, and the credential before loading, then
 * calls createDefaultParameters, waits for its status, reads the result and passes it to
 * createJob. The private fields hold the core task and the state of that single asynchronous
 * operation.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <memory>

namespace QGVImpl {
class GeoprocessingParametersImpl;
class GeoprocessingTaskImpl;
} // namespace QGVImpl

class QmlError;
class QmlGeoprocessingJob;
class QmlGeoprocessingParameters;
class QmlGeoprocessingTaskInfo;

// A tool of a geoprocessing service ("GeoprocessingTask"): loads the tool's description, makes default
// parameters and turns parameters into jobs.
class QmlGeoprocessingTask : public QmlObject,
                             public QmlLoadable,
                             public QmlCancelable,
                             public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged REVISION 1)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged REVISION 1)
    Q_PROPERTY(QmlGeoprocessingTaskInfo *geoprocessingTaskInfo READ geoprocessingTaskInfo NOTIFY
            geoprocessingTaskInfoChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus createDefaultParametersStatus READ createDefaultParametersStatus NOTIFY
            createDefaultParametersStatusChanged REVISION 1)
    Q_PROPERTY(QmlGeoprocessingParameters *createDefaultParametersResult READ createDefaultParametersResult
            NOTIFY createDefaultParametersStatusChanged REVISION 1)
    Q_PROPERTY(
        QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged REVISION 1)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlGeoprocessingTask(QObject *parent = nullptr);
    // The core task must not be null, since most methods use it without a test.
    QmlGeoprocessingTask(const std::shared_ptr<QGVImpl::GeoprocessingTaskImpl> &impl, QObject *parent);
    ~QmlGeoprocessingTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Gives null when the parameters are null.
    Q_INVOKABLE QmlGeoprocessingJob *createJob(QmlGeoprocessingParameters *parameters);
    Q_REVISION(1) Q_INVOKABLE void cancelLoad() override;
    Q_REVISION(1) Q_INVOKABLE void load() override;
    Q_REVISION(1) Q_INVOKABLE void retryLoad() override;
    // Returns at once with the id that cancelTask takes, or with an invalid id if a run is still
    // in progress. The outcome arrives through the status and result properties.
    Q_REVISION(1) Q_INVOKABLE QString createDefaultParameters();
    Q_REVISION(1) Q_INVOKABLE bool cancelTask(const QString &taskId) override;

    // These four overrides give the same core task, seen as a remote resource; the variants differ
    // in constness and in whether they share ownership.
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    // Only the first base can be a QObject, so code that holds one of the other bases needs this
    // to reach signals and properties.
    QObject *qobject() override { return this; }
    void emitLoadablePropertiesChanged() override;
    QUrl url() const override;
    // Writing the current url again does nothing and emits nothing.
    void setUrl(const QUrl &url);
    QmlEnums::LoadStatus loadStatus() const override;
    QmlCredential *credential() const override;
    // Refused once the task is loaded, so set it before load.
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    QmlError *loadError() const;
    QmlGeoprocessingTaskInfo *geoprocessingTaskInfo() const;
    QmlEnums::TaskStatus createDefaultParametersStatus() const { return m_defaultsStatus; }
    QmlGeoprocessingParameters *createDefaultParametersResult() const;

    QQmlListProperty<QObject> taskObjects();

signals:
    void urlChanged();
    Q_REVISION(1) void loadErrorChanged();
    Q_REVISION(1) void loadStatusChanged();
    Q_REVISION(1) void geoprocessingTaskInfoChanged();
    // Notifies both the status and the result, so both must be up to date before it is emitted.
    Q_REVISION(1) void createDefaultParametersStatusChanged();
    Q_REVISION(1) void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();

private:
    // Called once, from the constructor; a second call would connect the handlers twice and emit
    // each completion twice.
    void connectTask();
    // Static because the list property takes a plain function pointer and no object.
    static void appendTaskObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::GeoprocessingTaskImpl> m_impl;
    // The in-progress value has two uses: it refuses a second run, and it decides whether a
    // reported error belongs to this operation.
    QmlEnums::TaskStatus m_defaultsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Shared with the core and replaced at each completion, also by null; starting a new run does
    // not clear it.
    std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> m_defaults;
    // An error the core reported while default parameters were being made: their empty end is a failure.
    bool m_defaultsFailed = false;
};
