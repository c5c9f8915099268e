/*
 * Finds places for texts, field values and suggestions, and addresses for places, in a local
 * locator file or through an HTTP service. Loading decides which: a file sets m_local, a service
 * sets m_online, and the operations branch on m_online first. Local operations gather their inputs
 * at the call and search in a callback given to TaskWatcherImpl::start; online ones post JSON to a
 * path below the locator's URL. Both return a watcher and answer through the same completion
 * signals, matched by task id. Automatic suggestion is built on suggest(), delayed by a timer.
 */
#include "LocatorTaskImpl.h"

#include "CoreScheduler.h"
#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "GeocodeParametersImpl.h"
#include "GeocodeResultImpl.h"
#include "GeometryEngineImpl.h"
#include "LocalLocator.h"
#include "LocatorAttributeImpl.h"
#include "LocatorInfoImpl.h"
#include "OnlineLocatorJson.h"
#include "PointImpl.h"
#include "RequestConfigurationImpl.h"
#include "ReverseGeocodeParametersImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "SuggestParametersImpl.h"
#include "SuggestResultImpl.h"
#include "TaskWatcherImpl.h"

#include <QJsonDocument>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Field types of the core, as locator attributes give them.
constexpr int locatorTypeDouble = 6;
constexpr int locatorTypeText = 10;
// What a locator service may answer at most.
constexpr qint64 locatorAnswerLimit = 16 << 20;

// <url>/<name>, whatever the URL's path ends with.
QUrl locatorServiceUrl(QUrl url, const QString &name)
{
    // Trailing slashes are cut first so that exactly one separates path and name: "/a/loc//" with
    // "geocode" becomes "/a/loc/geocode", and an empty path becomes "/geocode". Only the path is
    // replaced, so a query in the locator's URL stays.
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + name);
    return url;
}

} // namespace

// One geocode or reverse geocode, its inputs copied when it starts.
struct LocatorTaskImpl::Search
{
    // Picks the completion signal and the result fields that only a reverse search has; input
    // picks the search itself. A suggestion search is therefore still a Kind::Geocode.
    Kind kind = Kind::Geocode;
    enum class Input { Text, Values, Suggestion, Point } input = Input::Text;
    QString text;
    QMap<QString, QString> values;
    QString suggestionKey;
    std::shared_ptr<PointImpl> location; // as given
    // Null when no usable location was given or it could not be projected; startGeocode reports
    // that as an error for Input::Point.
    std::shared_ptr<PointImpl> locatorLocation; // in the locator's spatial reference
    std::shared_ptr<GeometryImpl> searchArea; // in the locator's spatial reference
    // inArea is set here only to reject every point, when the search area could not be projected.
    // For a usable searchArea, runLocal adds the test to its own copy of the filter.
    LocalLocator::Filter filter;
    double maxDistance = 0;
    // Empty keeps all attributes.
    QStringList resultAttributeNames;
    // Null leaves the results in the locator's spatial reference.
    std::shared_ptr<SpatialReferenceImpl> output;
};

LocatorTaskImpl::LocatorTaskImpl(const QUrl &url)
    : m_suggestParameters(std::make_shared<SuggestParametersImpl>())
{
    m_resource.setUrl(url);
    m_suggestTimer.setSingleShot(true);
    m_suggestTimer.setInterval(300);
    connect(&m_suggestTimer, &QTimer::timeout, this, &LocatorTaskImpl::runAutomaticSuggest);
}

LocatorTaskImpl::~LocatorTaskImpl()
{
    // The table holds weak pointers, so a watcher that nobody keeps any more is passed over.
    for (const auto &running : qAsConst(m_running)) {
        if (auto watcher = running.lock())
            watcher->cancel();
    }
}

namespace {

// A task that failed to load takes a new URL or credential and is loaded again.
bool locatorChangeable(LoadStatus status)
{
    return status == LoadStatus::LoadStatusNotLoaded || status == LoadStatus::LoadStatusFailedToLoad;
}

} // namespace

bool LocatorTaskImpl::setUrl(const QUrl &url)
{
    // Refused while loading and once loaded, since the locator info and the open locator belong to
    // the URL they were loaded from.
    if (!locatorChangeable(loadStatus()))
        return false;
    m_resource.setUrl(url);
    return true;
}

bool LocatorTaskImpl::setCredential(const std::shared_ptr<CredentialImpl> &credential)
{
    if (!locatorChangeable(loadStatus()))
        return false;
    m_resource.setCredential(credential);
    return true;
}

void LocatorTaskImpl::setRequestConfiguration(const std::shared_ptr<RequestConfigurationImpl> &configuration)
{
    m_resource.setRequestConfiguration(configuration);
}

// Chooses between service and file by the URL. Each path that ends here calls done exactly once,
// with an error or with null for success; the online path hands done on to the answer callback.
// Members are set only after the file has opened, so a failed open leaves them as they were.
void LocatorTaskImpl::loadContent(const LoadDone &done)
{
    const QUrl url = m_resource.url();
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) {
        loadOnline(done);
        return;
    }
    if (scheme != QLatin1String("file") || !url.isLocalFile()) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("Unsupported locator URL: ") + url.toString(),
            ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    QString why;
    auto local = LocalLocator::open(url.toLocalFile(), &why);
    if (!local) {
        done(std::make_shared<ErrorImpl>(
            why, ExtendedErrorType::ExtendedErrorTypeFileIOError, url.toLocalFile()));
        return;
    }
    // Set together with m_spatialReference: the rows' coordinates are in that reference, and
    // toLocator and toOutput convert to and from it.
    m_local = local;
    m_spatialReference = std::make_shared<SpatialReferenceImpl>(local->srid());

    LocatorInfoImpl::Values info;
    info.name = local->name();
    info.description = local->description();
    info.version = local->version();
    info.spatialReference = m_spatialReference;
    // The column name serves as display name too, and no attribute is required, so a search may
    // give any subset of the columns.
    auto attribute = [](const QString &name, int type) {
        return std::make_shared<LocatorAttributeImpl>(name, name, type, false);
    };
    // The label can be searched but is not a result attribute, because a result carries it as a
    // field of its own. With seven text columns this makes 1 + 7 = 8 search attributes and 7 + 2 =
    // 9 result attributes.
    info.searchAttributes.append(attribute(QStringLiteral("label"), locatorTypeText));
    for (const QString &column : LocalLocator::textColumns()) {
        info.searchAttributes.append(attribute(column, locatorTypeText));
        info.resultAttributes.append(attribute(column, locatorTypeText));
    }
    info.resultAttributes.append(attribute(QStringLiteral("score"), locatorTypeDouble));
    info.resultAttributes.append(attribute(QStringLiteral("distance"), locatorTypeDouble));
    info.supportsAddresses = true;
    info.supportsSuggestions = true;
    // Only a file with categories can tell points of interest from plain addresses.
    info.supportsPoi = local->hasCategories();
    m_locatorInfo = std::make_shared<LocatorInfoImpl>(info);
    done(nullptr);
}

void LocatorTaskImpl::loadOnline(const LoadDone &done)
{
    // The request ends with the load: a cancelled load drops it.
    auto *request = new QObject(this);
    m_loadRequest = request;
    ServiceRequest::get(request, m_resource.url(), &m_resource, locatorAnswerLimit,
        [this, request, done](const ServiceRequest::Answer &answer) {
            // Deferred because this callback still runs on the request's behalf; the captures used
            // below must outlive it.
            request->deleteLater();
            if (!answer.ok()) {
                done(std::make_shared<ErrorImpl>(
                    answer.error, ExtendedErrorType::ExtendedErrorTypeNetworkError, QString()));
                return;
            }
            LocatorInfoImpl::Values info;
            QString why;
            if (!OnlineLocatorJson::readDescription(answer.body, &info, &why)) {
                done(std::make_shared<ErrorImpl>(why, ExtendedErrorType::ExtendedErrorTypeNone, QString()));
                return;
            }
            // A service that gives no name is shown under its host.
            if (info.name.isEmpty())
                info.name = m_resource.url().host();
            m_spatialReference = info.spatialReference;
            m_locatorInfo = std::make_shared<LocatorInfoImpl>(info);
            // Set only once the description has been read. From here on the operations go to the
            // service and never look at m_local.
            m_online = true;
            done(nullptr);
        });
}

void LocatorTaskImpl::cancelContent()
{
    // The pointer is null when a file is being loaded or the request has already gone, and
    // deleting null does nothing.
    delete m_loadRequest.data();
}

// Posts one operation and returns its watcher at once. The answer callback holds the watcher,
// while the watcher holds the request only through a QPointer, so the two do not keep each other
// alive. The answer is parsed on arrival, but its signals are sent from a second, posted step.
std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::askOnline(
    Kind kind, const QString &path, const QJsonObject &body)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    // The request lives as long as this object: cancelling the operation deletes it, which aborts it.
    QPointer<QObject> request = new QObject(this);
    auto watcher = std::make_shared<TaskWatcherImpl>([request]() { delete request.data(); });
    // The request is a child of this object and is deleted with it, after which no answer can end
    // the watcher; the destroyed signal does so instead.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    const QUuid taskId = watcher->taskId();
    QPointer<LocatorTaskImpl> self(this);
    ServiceRequest::post(request, locatorServiceUrl(m_resource.url(), path), &m_resource,
        QJsonDocument(body).toJson(QJsonDocument::Compact), locatorAnswerLimit,
        [self, request, watcher, taskId, kind](const ServiceRequest::Answer &answer) {
            // The QPointer may already be null if the operation was cancelled.
            if (request)
                request->deleteLater();
            QString error = answer.error;
            GeocodeResults results;
            SuggestResults suggestions;
            // A transport error skips the parsing; otherwise the reader may fill in error itself,
            // so one test further down covers both.
            if (error.isEmpty()) {
                if (kind == Kind::Suggest)
                    OnlineLocatorJson::readSuggestions(answer.body, &suggestions, &error);
                else
                    OnlineLocatorJson::readResults(answer.body, &results, &error);
            }
            // Delivered through the scheduler like every completion of the core.
            CoreScheduler::post(
                self,
                [self, watcher, taskId, kind, error, results, suggestions]() {
                    // Between the answer and this step the task may have been destroyed or the
                    // operation cancelled. A watcher that is already done gets no signals unless
                    // deliverCancelled() asks for them.
                    if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                        return;
                    // A failure emits the error first and then still the completion signal with an
                    // empty list, so a caller waiting for its task id always gets an end.
                    if (!error.isEmpty())
                        self->reportError(error);
                    if (kind == Kind::Suggest)
                        emit self->suggestCompleted(taskId, error.isEmpty() ? suggestions : SuggestResults());
                    else if (kind == Kind::Reverse)
                        emit self->reverseGeocodeCompleted(
                            taskId, error.isEmpty() ? results : GeocodeResults());
                    else
                        emit self->geocodeCompleted(taskId, error.isEmpty() ? results : GeocodeResults());
                    // Must follow the completion signal: runAutomaticSuggest takes a task that
                    // ends while its watcher is still held as cancelled, and would drop the
                    // results.
                    watcher->finish();
                },
                taskId);
        });
    remember(watcher);
    return watcher;
}

void LocatorTaskImpl::reportError(const QString &message, const QString &additional)
{
    emit errorOccurred(
        std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeNone, additional));
}

void LocatorTaskImpl::remember(const std::shared_ptr<TaskWatcherImpl> &watcher)
{
    // An invalid watcher stands for an operation that was never started, so there is nothing to
    // cancel later.
    if (!watcher || !watcher->isValid())
        return;
    // Ended operations leave the table as they finish.
    for (auto it = m_running.begin(); it != m_running.end();) {
        // The sweep runs on each new operation, which keeps the table from growing with finished
        // tasks. erase() returns the next entry, so the iterator advances by itself only for
        // entries that stay.
        auto held = it->lock();
        if (!held || held->isDone())
            it = m_running.erase(it);
        else
            ++it;
    }
    m_running.insert(watcher->taskId(), watcher);
}

bool LocatorTaskImpl::cancelTask(const QUuid &taskId)
{
    const auto it = m_running.find(taskId);
    if (it == m_running.end())
        return false;
    auto watcher = it->lock();
    // Removed before cancel(), because listeners of the cancellation may call back into this
    // object and change the table, which would invalidate the iterator.
    m_running.erase(it);
    // False as well when the watcher has gone; otherwise the watcher says whether it could be
    // cancelled.
    return watcher && watcher->cancel();
}

std::shared_ptr<PointImpl> LocatorTaskImpl::toLocator(const std::shared_ptr<PointImpl> &point) const
{
    // Null stays null, and without a loaded spatial reference the point passes unchanged.
    if (!point || !m_spatialReference)
        return point;
    const auto given = point->spatialReference();
    // A point without a spatial reference is taken in the locator's.
    if (!given || SpatialReferenceImpl::equal(given, m_spatialReference))
        return std::make_shared<PointImpl>(point->x(), point->y(), m_spatialReference);
    // Null when the projection fails. Callers treat that as no location: a preferred location is
    // dropped, a reverse search reports an error.
    return std::dynamic_pointer_cast<PointImpl>(
        GeometryEngineImpl::instance()->project(point, m_spatialReference));
}

std::shared_ptr<PointImpl> LocatorTaskImpl::toOutput(
    double x, double y, const std::shared_ptr<SpatialReferenceImpl> &output) const
{
    auto point = std::make_shared<PointImpl>(x, y, m_spatialReference);
    if (!output || SpatialReferenceImpl::equal(output, m_spatialReference))
        return point;
    auto projected
        = std::dynamic_pointer_cast<PointImpl>(GeometryEngineImpl::instance()->project(point, output));
    // A failed projection falls back to the locator's coordinates instead of losing the result, so
    // callers must read the spatial reference from the point and not assume the requested one.
    return projected ? projected : point;
}

std::shared_ptr<GeocodeResultImpl> LocatorTaskImpl::makeResult(
    const Search &search, int rowIndex, double score, double distance) const
{
    // rowIndex is the match's index into rows(), not the row's id from the file.
    const LocalLocator::Row &row = m_local->rows().at(rowIndex);
    GeocodeResultImpl::Values values;
    values.label = row.label;
    values.score = score;
    values.displayLocation = toOutput(row.x, row.y, search.output);
    if (row.hasRoute)
        values.routeLocation = toOutput(row.routeX, row.routeY, search.output);
    // The location as the caller gave it, not the copy projected for the search.
    if (search.kind == Kind::Reverse)
        values.inputLocation = search.location;
    QVariantMap attributes;
    // texts has the order of textColumns(), so one index serves for both the name and the value.
    for (int i = 0; i < LocalLocator::textColumns().size(); ++i)
        attributes.insert(LocalLocator::textColumns().at(i), row.texts.at(i));
    attributes.insert(QStringLiteral("score"), score);
    if (search.kind == Kind::Reverse)
        attributes.insert(QStringLiteral("distance"), distance);
    // A filter, not a request: with the names "city" and "score" those two stay, and a name that
    // no attribute has adds nothing. The score and label fields of the result are not affected.
    if (!search.resultAttributeNames.isEmpty()) {
        for (auto it = attributes.begin(); it != attributes.end();) {
            if (search.resultAttributeNames.contains(it.key()))
                ++it;
            else
                it = attributes.erase(it);
        }
    }
    values.attributes = attributes;
    return std::make_shared<GeocodeResultImpl>(values);
}

LocatorTaskImpl::GeocodeResults LocatorTaskImpl::runLocal(const Search &search)
{
    GeocodeResults results;
    // Copied because search is const and the area test is added to it. If the area could not be
    // projected, searchArea is null and the reject-all test set by prepareGeocode stays in force.
    LocalLocator::Filter filter = search.filter;
    if (search.searchArea) {
        // The test captures shared pointers rather than this, so it does not depend on the task's
        // lifetime.
        const auto area = search.searchArea;
        const auto spatialReference = m_spatialReference;
        filter.inArea = [area, spatialReference](double x, double y) {
            return GeometryEngineImpl::instance()->intersects(
                area, std::make_shared<PointImpl>(x, y, spatialReference));
        };
    }
    QList<LocalLocator::Match> matches;
    switch (search.input) {
    case Search::Input::Text:
        matches = m_local->geocode(search.text, filter);
        break;
    case Search::Input::Values:
        matches = m_local->geocode(search.values, filter);
        break;
    case Search::Input::Suggestion:
        matches = m_local->geocodeSuggestion(search.suggestionKey, filter);
        break;
    case Search::Input::Point:
        if (search.locatorLocation) {
            // Only the limit, the distance and the categories take part here; the country code,
            // minimum score and area of the filter are not passed on.
            matches = m_local->reverse(search.locatorLocation->x(), search.locatorLocation->y(),
                search.filter.maxResults, search.maxDistance, search.filter.categories);
        }
        break;
    }
    for (const auto &match : qAsConst(matches))
        results.append(makeResult(search, match.row, match.score, match.distance));
    return results;
}

// Runs a prepared search under a new watcher. Whether a locator is loaded is checked when the
// callback runs, and each error path still emits the completion signal with an empty list, as the
// online path does.
std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::startGeocode(const std::shared_ptr<Search> &search)
{
    QPointer<LocatorTaskImpl> self(this);
    auto watcher = TaskWatcherImpl::start(this, [self, search](const QUuid &taskId) {
        if (!self)
            return;
        GeocodeResults results;
        if (!self->m_local) {
            self->reportError(QStringLiteral("The locator is not loaded"));
        } else if (search->input == Search::Input::Point && !search->locatorLocation) {
            self->reportError(
                QStringLiteral("The location cannot be brought into the locator's spatial reference"));
        } else {
            results = self->runLocal(*search);
        }
        if (search->kind == Kind::Reverse)
            emit self->reverseGeocodeCompleted(taskId, results);
        else
            emit self->geocodeCompleted(taskId, results);
    });
    remember(watcher);
    return watcher;
}

namespace {

// Takes any parameter type with these three getters, here those of geocode and suggest. Reverse
// parameters name their categories featureTypes() and are copied by hand.
template<typename Parameters>
void locatorFilterFrom(const Parameters &parameters, LocalLocator::Filter *filter)
{
    filter->maxResults = parameters.maxResults();
    filter->countryCode = parameters.countryCode();
    filter->categories = parameters.categories();
}

} // namespace

// Copies the parameters into a Search at the time of the call, so setting them anew afterwards
// does not alter a search on its way. Null parameters mean the defaults of a new
// GeocodeParametersImpl. The caller still has to set input and the matching value.
std::shared_ptr<LocatorTaskImpl::Search> LocatorTaskImpl::prepareGeocode(
    const std::shared_ptr<GeocodeParametersImpl> &parameters) const
{
    auto search = std::make_shared<Search>();
    const auto given = parameters ? parameters : std::make_shared<GeocodeParametersImpl>();
    locatorFilterFrom(*given, &search->filter);
    // NaN counts as unset. Left in, it would make every comparison with a score false.
    search->filter.minScore = std::isnan(given->minScore()) ? 0 : given->minScore();
    search->resultAttributeNames = given->resultAttributeNames();
    search->output = given->outputSpatialReference();
    if (auto preferred = toLocator(given->preferredSearchLocation())) {
        search->filter.hasPreferred = true;
        search->filter.preferredX = preferred->x();
        search->filter.preferredY = preferred->y();
    }
    if (auto area = given->searchArea()) {
        // An area without a spatial reference is taken to be in the locator's, as points are in
        // toLocator.
        if (m_spatialReference && area->spatialReference()
            && !SpatialReferenceImpl::equal(area->spatialReference(), m_spatialReference))
            area = GeometryEngineImpl::instance()->project(area, m_spatialReference);
        search->searchArea = area;
        // An area that cannot be projected matches nothing rather than everything.
        if (!area)
            search->filter.inArea = [](double, double) { return false; };
    }
    return search;
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::geocode(const QString &searchText)
{
    return geocodeWithParameters(searchText, nullptr);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::geocodeWithParameters(
    const QString &searchText, const std::shared_ptr<GeocodeParametersImpl> &parameters)
{
    // The service gets the text and parameters as JSON and does the matching and filtering, so no
    // Search is prepared.
    if (m_online) {
        return askOnline(Kind::Geocode, QStringLiteral("geocode"),
            { { QStringLiteral("text"), searchText },
                { QStringLiteral("parameters"), OnlineLocatorJson::geocodeParameters(parameters) } });
    }
    auto search = prepareGeocode(parameters);
    search->input = Search::Input::Text;
    search->text = searchText;
    return startGeocode(search);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::geocodeWithSearchValues(const QVariantMap &searchValues)
{
    return geocodeWithSearchValuesAndParameters(searchValues, nullptr);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::geocodeWithSearchValuesAndParameters(
    const QVariantMap &searchValues, const std::shared_ptr<GeocodeParametersImpl> &parameters)
{
    if (m_online) {
        QJsonObject values;
        // Values travel as text whatever their type: a house number given as the integer 12 is
        // sent as "12".
        for (auto it = searchValues.cbegin(); it != searchValues.cend(); ++it)
            values.insert(it.key(), it.value().toString());
        return askOnline(Kind::Geocode, QStringLiteral("geocode"),
            { { QStringLiteral("values"), values },
                { QStringLiteral("parameters"), OnlineLocatorJson::geocodeParameters(parameters) } });
    }
    auto search = prepareGeocode(parameters);
    search->input = Search::Input::Values;
    // Converted as for the service, since the local search compares text tokens.
    for (auto it = searchValues.cbegin(); it != searchValues.cend(); ++it)
        search->values.insert(it.key(), it.value().toString());
    return startGeocode(search);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::geocodeWithSuggestResult(
    const std::shared_ptr<SuggestResultImpl> &suggestResult)
{
    return geocodeWithSuggestResultAndParameters(suggestResult, nullptr);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::geocodeWithSuggestResultAndParameters(
    const std::shared_ptr<SuggestResultImpl> &suggestResult,
    const std::shared_ptr<GeocodeParametersImpl> &parameters)
{
    if (m_online) {
        return askOnline(Kind::Geocode, QStringLiteral("geocode"),
            { { QStringLiteral("suggestion"), suggestResult ? suggestResult->key() : QString() },
                { QStringLiteral("parameters"), OnlineLocatorJson::geocodeParameters(parameters) } });
    }
    auto search = prepareGeocode(parameters);
    search->input = Search::Input::Suggestion;
    // A null suggestion becomes an empty key, which is looked up like any other.
    search->suggestionKey = suggestResult ? suggestResult->key() : QString();
    return startGeocode(search);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::reverseGeocode(const std::shared_ptr<PointImpl> &location)
{
    return reverseGeocodeWithParameters(location, nullptr);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::reverseGeocodeWithParameters(
    const std::shared_ptr<PointImpl> &location,
    const std::shared_ptr<ReverseGeocodeParametersImpl> &parameters)
{
    if (m_online) {
        // No location is sent as JSON null, leaving it to the service to answer; the local path
        // reports an error of its own.
        QJsonValue point = QJsonValue::Null;
        if (location)
            point = QJsonDocument::fromJson(location->toJson().toUtf8()).object();
        return askOnline(Kind::Reverse, QStringLiteral("reverse"),
            { { QStringLiteral("location"), point },
                { QStringLiteral("parameters"), OnlineLocatorJson::reverseGeocodeParameters(parameters) } });
    }
    auto search = std::make_shared<Search>();
    search->kind = Kind::Reverse;
    search->input = Search::Input::Point;
    const auto given = parameters ? parameters : std::make_shared<ReverseGeocodeParametersImpl>();
    search->filter.maxResults = given->maxResults();
    search->filter.categories = given->featureTypes();
    // NaN counts as unset, and 0 means no distance limit to LocalLocator::reverse.
    search->maxDistance = std::isnan(given->maxDistance()) ? 0 : given->maxDistance();
    search->resultAttributeNames = given->resultAttributeNames();
    search->output = given->outputSpatialReference();
    search->location = location;
    // Without a usable point locatorLocation stays null, which startGeocode reports when the
    // search runs.
    if (location && !location->isEmpty())
        search->locatorLocation = toLocator(location);
    return startGeocode(search);
}

std::shared_ptr<TaskWatcherImpl> LocatorTaskImpl::suggest(
    const QString &searchText, const std::shared_ptr<SuggestParametersImpl> &parameters)
{
    if (m_online) {
        return askOnline(Kind::Suggest, QStringLiteral("suggest"),
            { { QStringLiteral("text"), searchText },
                { QStringLiteral("parameters"), OnlineLocatorJson::suggestParameters(parameters) } });
    }
    // minScore keeps its default of 0, as suggest parameters are not asked for one.
    LocalLocator::Filter filter;
    const auto given = parameters ? parameters : std::make_shared<SuggestParametersImpl>();
    locatorFilterFrom(*given, &filter);
    if (auto preferred = toLocator(given->preferredSearchLocation())) {
        filter.hasPreferred = true;
        filter.preferredX = preferred->x();
        filter.preferredY = preferred->y();
    }
    std::shared_ptr<GeometryImpl> area = given->searchArea();
    if (area && m_spatialReference && area->spatialReference()
        && !SpatialReferenceImpl::equal(area->spatialReference(), m_spatialReference))
        area = GeometryEngineImpl::instance()->project(area, m_spatialReference);
    // Asks for the area as given, not the projected one. If projecting returned null the test is
    // still installed and rejects every point, where leaving it out would lift the restriction.
    if (given->searchArea()) {
        const auto spatialReference = m_spatialReference;
        filter.inArea = [area, spatialReference](double x, double y) {
            return area
                && GeometryEngineImpl::instance()->intersects(
                    area, std::make_shared<PointImpl>(x, y, spatialReference));
        };
    }
    QPointer<LocatorTaskImpl> self(this);
    // Text and filter are captured by value, so the request keeps what was given at the call.
    auto watcher = TaskWatcherImpl::start(this, [self, searchText, filter](const QUuid &taskId) {
        if (!self)
            return;
        SuggestResults results;
        if (!self->m_local) {
            self->reportError(QStringLiteral("The locator is not loaded"));
        } else {
            for (const auto &suggestion : self->m_local->suggest(searchText, filter))
                results.append(std::make_shared<SuggestResultImpl>(
                    suggestion.label, suggestion.key, suggestion.collection));
        }
        emit self->suggestCompleted(taskId, results);
    });
    remember(watcher);
    return watcher;
}

void LocatorTaskImpl::setSuggestSearchText(const QString &text)
{
    // Setting the same text again neither restarts the timer nor drops a running request.
    if (text == m_suggestText)
        return;
    m_suggestText = text;
    emit suggestSearchTextChanged();
    // A newer text drops the answer of the running request.
    if (m_suggestWatcher) {
        m_suggestWatcher->cancel();
        m_suggestWatcher.reset();
    }
    // Nothing to ask for: the pending timer is stopped and the results are cleared at once, with
    // the same completion signal as a real answer. For other texts the old results stay until new
    // ones arrive.
    if (text.isEmpty()) {
        m_suggestTimer.stop();
        setSuggestInProgress(false);
        m_suggestResults.clear();
        emit suggestResultsChanged();
        emit automaticSuggestCompleted();
        return;
    }
    // Restarts a timer that is already running, so only a pause in typing sends a request: with
    // 300 ms and texts set at 0, 100 and 200 ms, one request starts at about 500 ms.
    m_suggestTimer.start();
}

void LocatorTaskImpl::setSuggestTimerThreshold(int milliseconds)
{
    // A negative threshold becomes 0, which fires as soon as the event loop is reached.
    m_suggestTimer.setInterval(qMax(0, milliseconds));
}

void LocatorTaskImpl::setSuggestParameters(const std::shared_ptr<SuggestParametersImpl> &parameters)
{
    m_suggestParameters = parameters ? parameters : std::make_shared<SuggestParametersImpl>();
}

// Sends the current text through suggest() and waits for its answer with two connections: one
// takes the results, the other notices an end without results. Both are made after suggest()
// returns, so suggest() must not emit its completion before returning.
void LocatorTaskImpl::runAutomaticSuggest()
{
    setSuggestInProgress(true);
    auto watcher = suggest(m_suggestText, m_suggestParameters);
    if (!watcher || !watcher->isValid()) {
        setSuggestInProgress(false);
        return;
    }
    m_suggestWatcher = watcher;
    const QUuid taskId = watcher->taskId();
    // Shared because the handle is known only after connect() returns, while both handlers need it
    // to disconnect the first.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &LocatorTaskImpl::suggestCompleted, this,
        [this, taskId, connection](const QUuid &completed, const SuggestResults &results) {
            // suggestCompleted also reports suggest() calls made directly by others, so only this
            // request's id counts.
            if (completed != taskId)
                return;
            disconnect(*connection);
            // A newer text may have replaced or cleared the watcher; its results must not be
            // overwritten by this late answer.
            if (!m_suggestWatcher || m_suggestWatcher->taskId() != taskId)
                return;
            // Cleared before the signals below, so that the task's end finds no watcher to reset
            // and a listener may set a new text.
            m_suggestWatcher.reset();
            m_suggestResults = results;
            setSuggestInProgress(false);
            emit suggestResultsChanged();
            emit automaticSuggestCompleted();
        });
    connect(watcher.get(), &TaskWatcherImpl::taskCompleted, this, [this, connection, taskId]() {
        disconnect(*connection);
        // Cancelled: a newer text took over, or the request was dropped.
        if (m_suggestWatcher && m_suggestWatcher->taskId() == taskId) {
            m_suggestWatcher.reset();
            setSuggestInProgress(false);
        }
    });
}

void LocatorTaskImpl::setSuggestInProgress(bool inProgress)
{
    // The signal goes out only on a real change, so callers may set the flag without checking it
    // first.
    if (m_suggestInProgress == inProgress)
        return;
    m_suggestInProgress = inProgress;
    emit suggestInProgressChanged();
}

} // namespace QGVImpl
