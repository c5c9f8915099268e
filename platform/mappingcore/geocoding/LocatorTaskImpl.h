#pragma once

#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {

class CredentialImpl;
class ErrorImpl;
class GeocodeParametersImpl;
class GeocodeResultImpl;
class GeometryImpl;
class LocalLocator;
class LocatorInfoImpl;
class OnlineLocator;
class PointImpl;
class RequestConfigurationImpl;
class ReverseGeocodeParametersImpl;
class SpatialReferenceImpl;
class SuggestParametersImpl;
class SuggestResultImpl;
class TaskWatcherImpl;

// Geocoding through a locator the URL names: a file: URL of a locator file (LocalLocator), or an http(s)
// URL of a locator service. Any other URL fails to load with "Unsupported locator URL: <url>".
//
// A locator service speaks JSON (OnlineLocatorJson) through the core's ServiceRequest: GET <url> describes
// it; POST <url>/geocode, <url>/reverse and <url>/suggest answer. Requests use the request configuration's
// timeout; the credential goes to the locator's own host only; answers are read up to 16 MiB. An HTTP
// status other than 2xx, a network failure or an answer that cannot be read is an error.
//
// Every operation answers a watcher and completes queued through the core's scheduler. A failure is
// reported through errorOccurred() first, then the operation completes with an empty result.
//
// Suggestions as the user types: setSuggestSearchText() starts a request suggestTimerThreshold ms after the
// last change; a newer text drops the answer of a running request; an empty text completes at once with none.
class LocatorTaskImpl : public LoadableImpl
{
    Q_OBJECT

public:
    using GeocodeResults = QList<std::shared_ptr<GeocodeResultImpl>>;
    using SuggestResults = QList<std::shared_ptr<SuggestResultImpl>>;

    explicit LocatorTaskImpl(const QUrl &url = QUrl());
    ~LocatorTaskImpl() override;

    QUrl url() const { return m_resource.url(); }
    // The URL, credential and request configuration as the core's requests read them.
    RemoteResourceImpl *remoteResource() { return &m_resource; }
    const RemoteResourceImpl *remoteResource() const { return &m_resource; }
    // Not while loading or loaded; false then.
    bool setUrl(const QUrl &url);
    std::shared_ptr<CredentialImpl> credential() const { return m_resource.credential(); }
    bool setCredential(const std::shared_ptr<CredentialImpl> &credential);
    std::shared_ptr<RequestConfigurationImpl> requestConfiguration() const
    {
        return m_resource.requestConfiguration();
    }
    void setRequestConfiguration(const std::shared_ptr<RequestConfigurationImpl> &configuration);

    // Null until loaded.
    std::shared_ptr<LocatorInfoImpl> locatorInfo() const { return m_locatorInfo; }

    std::shared_ptr<TaskWatcherImpl> geocode(const QString &searchText);
    std::shared_ptr<TaskWatcherImpl> geocodeWithParameters(
        const QString &searchText, const std::shared_ptr<GeocodeParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> geocodeWithSearchValues(const QVariantMap &searchValues);
    std::shared_ptr<TaskWatcherImpl> geocodeWithSearchValuesAndParameters(
        const QVariantMap &searchValues, const std::shared_ptr<GeocodeParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> geocodeWithSuggestResult(
        const std::shared_ptr<SuggestResultImpl> &suggestResult);
    std::shared_ptr<TaskWatcherImpl> geocodeWithSuggestResultAndParameters(
        const std::shared_ptr<SuggestResultImpl> &suggestResult,
        const std::shared_ptr<GeocodeParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> reverseGeocode(const std::shared_ptr<PointImpl> &location);
    std::shared_ptr<TaskWatcherImpl> reverseGeocodeWithParameters(const std::shared_ptr<PointImpl> &location,
        const std::shared_ptr<ReverseGeocodeParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> suggest(
        const QString &searchText, const std::shared_ptr<SuggestParametersImpl> &parameters);

    // Cancels a running operation of this task; false for an unknown or finished one.
    bool cancelTask(const QUuid &taskId);

    // The suggestion machinery.
    QString suggestSearchText() const { return m_suggestText; }
    void setSuggestSearchText(const QString &text);
    int suggestTimerThreshold() const { return m_suggestTimer.interval(); }
    void setSuggestTimerThreshold(int milliseconds);
    std::shared_ptr<SuggestParametersImpl> suggestParameters() const { return m_suggestParameters; }
    void setSuggestParameters(const std::shared_ptr<SuggestParametersImpl> &parameters);
    bool isSuggestInProgress() const { return m_suggestInProgress; }
    SuggestResults suggestResults() const { return m_suggestResults; }

signals:
    void geocodeCompleted(const QUuid &taskId, const QGVImpl::LocatorTaskImpl::GeocodeResults &results);
    void reverseGeocodeCompleted(
        const QUuid &taskId, const QGVImpl::LocatorTaskImpl::GeocodeResults &results);
    void suggestCompleted(const QUuid &taskId, const QGVImpl::LocatorTaskImpl::SuggestResults &results);
    void suggestSearchTextChanged();
    void suggestInProgressChanged();
    void suggestResultsChanged();
    void automaticSuggestCompleted();

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;

private:
    enum class Kind { Geocode, Reverse, Suggest };
    struct Search;
    std::shared_ptr<Search> prepareGeocode(const std::shared_ptr<GeocodeParametersImpl> &parameters) const;
    std::shared_ptr<TaskWatcherImpl> startGeocode(const std::shared_ptr<Search> &search);
    GeocodeResults runLocal(const Search &search);
    void remember(const std::shared_ptr<TaskWatcherImpl> &watcher);
    std::shared_ptr<GeocodeResultImpl> makeResult(
        const Search &search, int row, double score, double distance) const;
    std::shared_ptr<PointImpl> toLocator(const std::shared_ptr<PointImpl> &point) const;
    std::shared_ptr<PointImpl> toOutput(
        double x, double y, const std::shared_ptr<SpatialReferenceImpl> &output) const;
    void loadOnline(const LoadDone &done);
    std::shared_ptr<TaskWatcherImpl> askOnline(Kind kind, const QString &path, const QJsonObject &body);
    void runAutomaticSuggest();
    void setSuggestInProgress(bool inProgress);
    void reportError(const QString &message, const QString &additional = QString());

    // The URL, credential and request configuration, as the core's requests read them.
    RemoteResourceImpl m_resource;
    bool m_online = false;
    QPointer<QObject> m_loadRequest;
    std::shared_ptr<LocatorInfoImpl> m_locatorInfo;
    std::shared_ptr<LocalLocator> m_local;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    QHash<QUuid, std::weak_ptr<TaskWatcherImpl>> m_running;

    QString m_suggestText;
    QTimer m_suggestTimer;
    std::shared_ptr<SuggestParametersImpl> m_suggestParameters;
    std::shared_ptr<TaskWatcherImpl> m_suggestWatcher;
    bool m_suggestInProgress = false;
    SuggestResults m_suggestResults;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(QGVImpl::LocatorTaskImpl::GeocodeResults)
Q_DECLARE_METATYPE(QGVImpl::LocatorTaskImpl::SuggestResults)
