#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class GeocodeResultImpl;
class LocatorTaskImpl;
} // namespace QGVImpl

class QmlGeocodeParameters;
class QmlLocatorInfo;
class QmlPoint;

// Geocoding through a locator ("LocatorTask"): text to places and points to places. One geocode and one
// reverse geocode at a time; a failure reported by the core before its empty completion ends the operation
// Errored, an empty result without one Completed.
class QmlLocatorTask : public QmlObject, public QmlLoadable, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlLocatorInfo *locatorInfo READ locatorInfo NOTIFY locatorInfoChanged)
    Q_PROPERTY(QmlEnums::TaskStatus geocodeStatus READ geocodeStatus NOTIFY geocodeStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus reverseGeocodeStatus READ reverseGeocodeStatus NOTIFY
            reverseGeocodeStatusChanged)
    Q_PROPERTY(QVariantList geocodeResults READ geocodeResults NOTIFY geocodeResultsChanged)

public:
    Q_INVOKABLE explicit QmlLocatorTask(QObject *parent = nullptr);
    ~QmlLocatorTask() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QObject *qobject() override { return this; }

    QUrl url() const;
    void setUrl(const QUrl &url);
    QmlError *loadError() const;
    QmlEnums::LoadStatus loadStatus() const override;
    // Null until loaded; a new object on every read.
    QmlLocatorInfo *locatorInfo() const;
    QmlEnums::TaskStatus geocodeStatus() const { return m_geocodeStatus; }
    QmlEnums::TaskStatus reverseGeocodeStatus() const { return m_reverseGeocodeStatus; }
    // A new list of new wrappers on every read.
    QVariantList geocodeResults() const;

    Q_INVOKABLE void load() override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void retryLoad() override;
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE QString geocode(const QString &searchText);
    Q_INVOKABLE QString geocodeWithParameters(const QString &searchText, QmlGeocodeParameters *parameters);
    Q_INVOKABLE QString geocodeWithSearchValues(const QVariantMap &searchValues);
    Q_INVOKABLE QString reverseGeocode(QmlPoint *point);

    void emitLoadablePropertiesChanged() override;

signals:
    void urlChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void locatorInfoChanged();
    void geocodeStatusChanged();
    void reverseGeocodeStatusChanged();
    void geocodeResultsChanged();

private:
    enum class Operation { Geocode, Reverse };
    QString start(Operation operation, const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher);
    void completed(Operation operation, const QUuid &taskId,
        const QList<std::shared_ptr<QGVImpl::GeocodeResultImpl>> &results);

    std::shared_ptr<QGVImpl::LocatorTaskImpl> m_task;
    QmlEnums::TaskStatus m_geocodeStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_reverseGeocodeStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QUuid m_runningGeocode;
    QUuid m_runningReverse;
    // The core reports a failure just before the empty completion of the same delivery.
    bool m_errorBeforeCompletion = false;
    QList<std::shared_ptr<QGVImpl::GeocodeResultImpl>> m_results;
};
