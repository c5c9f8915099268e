#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QList>
#include <QQmlListProperty>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class GeocodeResultImpl;
class LocatorTaskImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlGeocodeParameters;
class QmlGeocodeResult;
class QmlLocatorInfo;
class QmlPoint;
class QmlRequestConfiguration;
class QmlReverseGeocodeParameters;
class QmlSuggestListModel;
class QmlSuggestResult;

// Geocoding through a locator ("LocatorTask"): text, search values or a suggestion to places, and points to
// places. One operation of the eight at a time, all under geocodeStatus; a failure reported by the core
// before its empty completion ends the operation Errored, an empty result without one Completed.
// url and credential are fixed while the task loads or is loaded; requestConfiguration (from 100.1) is not.
class QmlLocatorTask : public QmlObject, public QmlLoadable, public QmlCancelable, public QmlRemoteResource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlLocatorInfo *locatorInfo READ locatorInfo NOTIFY locatorInfoChanged)
    Q_PROPERTY(QmlEnums::TaskStatus geocodeStatus READ geocodeStatus NOTIFY geocodeStatusChanged)
    Q_PROPERTY(
        QQmlListProperty<QmlGeocodeResult> geocodeResults READ geocodeResults NOTIFY geocodeStatusChanged)
    Q_PROPERTY(QmlSuggestListModel *suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ taskObjects)

public:
    Q_INVOKABLE explicit QmlLocatorTask(QObject *parent = nullptr);
    // Over a core task handed out elsewhere; every wrapper of it keeps its own status and results.
    QmlLocatorTask(const std::shared_ptr<QGVImpl::LocatorTaskImpl> &impl, QObject *parent);
    ~QmlLocatorTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::LocatorTaskImpl *rtLocatorTaskImpl() const { return m_task.get(); }
    std::shared_ptr<QGVImpl::LocatorTaskImpl> rtLocatorTaskImplSP() const { return m_task; }
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QObject *qobject() override { return this; }

    QUrl url() const override;
    void setUrl(const QUrl &url);
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    // A new object on every read; null when the task has none.
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *configuration) override;
    QmlError *loadError() const;
    QmlEnums::LoadStatus loadStatus() const override;
    // Null until loaded; a new object on every read.
    QmlLocatorInfo *locatorInfo() const;
    QmlEnums::TaskStatus geocodeStatus() const { return m_geocodeStatus; }
    // Count and element access only; a new wrapper on every element read.
    QQmlListProperty<QmlGeocodeResult> geocodeResults();
    // The same model on every read, made on the first.
    QmlSuggestListModel *suggestions();
    QQmlListProperty<QObject> taskObjects();

    Q_INVOKABLE void load() override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void retryLoad() override;
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE QString geocode(const QString &searchText);
    Q_INVOKABLE QString geocodeWithParameters(const QString &searchText, QmlGeocodeParameters *parameters);
    Q_INVOKABLE QString geocodeWithSearchValues(const QVariantMap &searchValues);
    Q_INVOKABLE QString geocodeWithSearchValuesAndParameters(
        const QVariantMap &searchValues, QmlGeocodeParameters *parameters);
    Q_INVOKABLE QString geocodeWithSuggestResult(QmlSuggestResult *suggestResult);
    Q_INVOKABLE QString geocodeWithSuggestResultAndParameters(
        QmlSuggestResult *suggestResult, QmlGeocodeParameters *parameters);
    Q_INVOKABLE QString reverseGeocode(QmlPoint *location);
    Q_INVOKABLE QString reverseGeocodeWithParameters(
        QmlPoint *location, QmlReverseGeocodeParameters *parameters);

    void emitLoadablePropertiesChanged() override;

signals:
    void urlChanged();
    void credentialChanged();
    void locatorInfoChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void geocodeStatusChanged();
    void suggestionsChanged();
    Q_REVISION(1) void requestConfigurationChanged();

private:
    void connectTask();
    // The one-at-a-time rule of all eight operations.
    bool refused(const char *function);
    QString start(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher);
    void completed(const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::GeocodeResultImpl>> &results);
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::LocatorTaskImpl> m_task;
    QmlEnums::TaskStatus m_geocodeStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QList<std::shared_ptr<QGVImpl::GeocodeResultImpl>> m_results;
    QmlSuggestListModel *m_suggestions = nullptr;
    QUuid m_running;
    // The core reports a failure just before the empty completion of the same delivery.
    bool m_errorBeforeCompletion = false;
};
