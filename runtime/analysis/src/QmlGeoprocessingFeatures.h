/*
 * Declares a feature parameter that can hold its features directly or name a URL to fetch them
 * from. It joins three roles: a geoprocessing parameter, a source of cancelable tasks and a remote
 * resource with credential and request configuration. A script sets the URL, calls
 * fetchOutputFeatures, waits for the status signal and then reads the result. The result property
 * has no signal of its own but shares that of the status.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlGeoprocessingParameter.h"
#include "QmlRemoteResource.h"

namespace QGVImpl {
class FeatureSetImpl;
class GeoprocessingFeaturesImpl;
} // namespace QGVImpl

// Features a geoprocessing job takes or gives ("GeoprocessingFeatures"): a feature set, or a URL of the
// service whose features fetchOutputFeatures reads.
class QmlGeoprocessingFeatures : public QmlGeoprocessingParameter,
                                 public QmlCancelable,
                                 public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlObject *features READ features WRITE setFeatures NOTIFY featuresChanged)
    Q_PROPERTY(bool canFetchOutputFeatures READ canFetchOutputFeatures CONSTANT)
    Q_PROPERTY(QmlEnums::TaskStatus fetchOutputFeaturesStatus READ fetchOutputFeaturesStatus NOTIFY
            fetchOutputFeaturesStatusChanged)
    Q_PROPERTY(QmlObject *fetchOutputFeaturesResult READ fetchOutputFeaturesResult NOTIFY
            fetchOutputFeaturesStatusChanged)
    Q_PROPERTY(
        QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged REVISION 1)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ featuresObjects)

public:
    Q_INVOKABLE explicit QmlGeoprocessingFeatures(QObject *parent = nullptr);
    // Shares an existing implementation with its other holders and does not copy it.
    QmlGeoprocessingFeatures(
        const std::shared_ptr<QGVImpl::GeoprocessingFeaturesImpl> &impl, QObject *parent);
    ~QmlGeoprocessingFeatures() override;

    QGVImpl::GeoprocessingFeaturesImpl *rtGeoprocessingFeaturesImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingFeaturesImpl> rtGeoprocessingFeaturesImplSP() const;

    // The returned id is the argument for cancelTask; the features themselves come through
    // fetchOutputFeaturesResult.
    Q_INVOKABLE QString fetchOutputFeatures();
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    // Gives code that holds just the QmlRemoteResource side a way to the QObject, which that
    // interface is not.
    QObject *qobject() override { return this; }
    QUrl url() const override;
    void setUrl(const QUrl &url);
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    QmlObject *features() const;
    // Takes a QmlObject because that is the type QML can pass; the feature set inside it is found
    // by the factory.
    void setFeatures(QmlObject *features);
    bool canFetchOutputFeatures() const;
    QmlEnums::TaskStatus fetchOutputFeaturesStatus() const { return m_fetchStatus; }
    // The features the last fetch read; null before one completes.
    QmlObject *fetchOutputFeaturesResult() const;

    QQmlListProperty<QObject> featuresObjects();

signals:
    void urlChanged();
    void fetchOutputFeaturesStatusChanged();
    void featuresChanged();
    // Tied to revision 1 like its property, so imports registered without that revision see
    // neither.
    Q_REVISION(1) void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();

private:
    // Called from the constructor that both ways of creation pass through, so there is one
    // connection per wrapper.
    void connectFetch();
    static void appendFeaturesObject(QQmlListProperty<QObject> *list, QObject *child);

    // Written by the completion handler and handed by address to trackTask, so it must live as
    // long as the wrapper that runs the task.
    QmlEnums::TaskStatus m_fetchStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Holds the last answer, so the features outlive the task that read them. A failed fetch
    // empties it, so the result of an earlier success is gone then.
    std::shared_ptr<QGVImpl::FeatureSetImpl> m_fetched;
};
