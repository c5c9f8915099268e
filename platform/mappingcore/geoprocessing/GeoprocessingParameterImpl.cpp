/*
 * Holds the typed values a geoprocessing tool takes and gives, and downloads those that come as a
 * URL. The constructors fix the type number that the base class reports, and linear units are
 * translated to and from core unit ids through one table. Files and features are fetched the same
 * way: the URL is resolved against the base URL, requested, and the result or error goes through
 * gppDeliver, which emits the signals later and then finishes the watcher. A relative URL
 * therefore needs its base URL set before the fetch.
 */
#include "GeoprocessingParameterImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "GeoprocessingJson.h"
#include "LinearUnitImpl.h"
#include "ServiceRequest.h"
#include "TaskWatcherImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryFile>

namespace QGVImpl {

namespace {

// Service unit -> core unit id (EPSG); 0 where the core has no such unit.
const int gppLinearUnitIds[] = { 1033, 0, 9036, 9001, 1025, 0, 9030, 9003, 0, 9035, 0 };

std::shared_ptr<ErrorImpl> gppError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// A watcher whose end arrives through deliver on owner's thread, queued; nothing when it was cancelled.
template<typename Owner>
void gppDeliver(const QPointer<Owner> &self, const std::shared_ptr<TaskWatcherImpl> &watcher,
    std::function<void(Owner *, const QUuid &)> deliver)
{
    // Read once here, so that deliver's signals and the posted call carry the same task id.
    const QUuid taskId = watcher->taskId();
    CoreScheduler::post(
        self,
        [self, watcher, taskId, deliver]() {
            // The owner may be destroyed, or the watcher done, between posting and running. A done
            // watcher still gets its signals when the scheduler says that cancelled tasks are to
            // be delivered.
            if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                return;
            // The signals go out before the watcher finishes, so code woken by the watcher finds
            // the results already in place.
            deliver(self.data(), taskId);
            watcher->finish();
        },
        taskId);
}

} // namespace

// The type is not checked and has no setter, so it stays as it was made for the life of the
// object.
GeoprocessingParameterImpl::GeoprocessingParameterImpl(int parameterType)
    : m_parameterType(parameterType)
{ }

GeoprocessingParameterImpl::~GeoprocessingParameterImpl() = default;

GeoprocessingBooleanImpl::GeoprocessingBooleanImpl(bool value)
    : GeoprocessingParameterImpl(GeoprocessingType::Boolean)
    , m_value(value)
{ }

GeoprocessingDateImpl::GeoprocessingDateImpl(const QDateTime &value)
    : GeoprocessingParameterImpl(GeoprocessingType::Date)
    , m_value(value)
{ }

GeoprocessingDoubleImpl::GeoprocessingDoubleImpl(double value)
    : GeoprocessingParameterImpl(GeoprocessingType::Double)
    , m_value(value)
{ }

GeoprocessingLongImpl::GeoprocessingLongImpl(qint32 value)
    : GeoprocessingParameterImpl(GeoprocessingType::Long)
    , m_value(value)
{ }

GeoprocessingStringImpl::GeoprocessingStringImpl(const QString &value)
    : GeoprocessingParameterImpl(GeoprocessingType::String)
    , m_value(value)
{ }

GeoprocessingLinearUnitImpl::GeoprocessingLinearUnitImpl()
    : GeoprocessingParameterImpl(GeoprocessingType::LinearUnit)
{ }

// The unit number is stored unchecked; one outside 0 to 10 simply has no core unit, so
// linearUnit() gives null for it.
GeoprocessingLinearUnitImpl::GeoprocessingLinearUnitImpl(double distance, int unit)
    : GeoprocessingParameterImpl(GeoprocessingType::LinearUnit)
    , m_distance(distance)
    , m_unit(unit)
{ }

// A null unit and a unit missing from the table both end as -1, for which linearUnit() is null in
// turn.
GeoprocessingLinearUnitImpl::GeoprocessingLinearUnitImpl(
    double distance, const std::shared_ptr<LinearUnitImpl> &linearUnit)
    : GeoprocessingParameterImpl(GeoprocessingType::LinearUnit)
    , m_distance(distance)
    , m_unit(linearUnit ? unitForLinearUnitId(linearUnit->unitId()) : -1)
{ }

// Makes a new object on each call. Unit 3 gives the core unit with id 9001; unit 1 has 0 in the
// table and gives null.
std::shared_ptr<LinearUnitImpl> GeoprocessingLinearUnitImpl::linearUnit() const
{
    const int id = linearUnitIdFor(m_unit);
    return id ? std::make_shared<LinearUnitImpl>(id) : nullptr;
}

// The range check matches the table's 11 entries, so the unknown unit -1 may be passed and gives
// 0. The bounds here and in unitForLinearUnitId() must change together with the table.
int GeoprocessingLinearUnitImpl::linearUnitIdFor(int unit)
{
    return unit >= 0 && unit <= 10 ? gppLinearUnitIds[unit] : 0;
}

// Searches the same table backwards: id 9036 is found at index 2, so the unit is 2.
int GeoprocessingLinearUnitImpl::unitForLinearUnitId(int linearUnitId)
{
    for (int unit = 0; unit <= 10; ++unit) {
        // Without the test for 0, an id of 0 would match the first empty entry and come back as
        // unit 1 instead of -1.
        if (linearUnitId != 0 && gppLinearUnitIds[unit] == linearUnitId)
            return unit;
    }
    return -1;
}

GeoprocessingUnknownParameterImpl::GeoprocessingUnknownParameterImpl(const QJsonValue &raw)
    : GeoprocessingParameterImpl(GeoprocessingType::Unknown)
    , m_raw(raw)
{ }

GeoprocessingMultiValueImpl::GeoprocessingMultiValueImpl(int valueParameterType)
    : GeoprocessingParameterImpl(GeoprocessingType::MultiValue)
    , m_valueParameterType(valueParameterType)
{ }

GeoprocessingDataFileImpl::GeoprocessingDataFileImpl()
    : GeoprocessingParameterImpl(GeoprocessingType::DataFile)
{ }

// Lets a derived kind report its own type number while it keeps the upload id, file path and
// fetching of a data file.
GeoprocessingDataFileImpl::GeoprocessingDataFileImpl(int parameterType)
    : GeoprocessingParameterImpl(parameterType)
{ }

GeoprocessingDataFileImpl::~GeoprocessingDataFileImpl() = default;

std::shared_ptr<TaskWatcherImpl> GeoprocessingDataFileImpl::fetchFile(const QString &path)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // gppDeliver does nothing once this object is gone, so its destruction has to finish the
    // watcher, or a waiting caller would wait on.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<GeoprocessingDataFileImpl> self(this);
    // Errors found at once also go through gppDeliver, so the caller already holds the watcher,
    // and with it the task id, when the signals arrive.
    const auto fail = [self, watcher](const QString &message) {
        gppDeliver<GeoprocessingDataFileImpl>(
            self, watcher, [message](GeoprocessingDataFileImpl *file, const QUuid &taskId) {
                emit file->errorOccurred(gppError(message));
                emit file->fetchFileCompleted(taskId, QString());
            });
    };
    // answerUrl() takes text, so the URL is passed fully encoded to keep its escapes, such as %20,
    // through the second parsing.
    const QUrl source = GeoprocessingJson::answerUrl(m_baseUrl, url().toString(QUrl::FullyEncoded));
    if (source.isEmpty()) {
        fail(QStringLiteral("The data file has no http or https URL to fetch: %1")
                 .arg(ServiceRequest::displayUrl(url())));
        return watcher;
    }
    if (path.isEmpty()) {
        fail(QStringLiteral("No local file path to fetch the file into"));
        return watcher;
    }
    const QString target = path;
    // This object as the resource: its credential goes to the file's own host only.
    ServiceRequest::get(this, source, this, GeoprocessingJson::MaxAnswerBytes,
        [self, watcher, target, fail](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                fail(QStringLiteral("Cannot fetch the file: ") + answer.error);
                return;
            }
            // QSaveFile writes beside the target and renames on commit: a failure leaves it as it was.
            QSaveFile file(target);
            // A short write counts as a failure as well, and commit() comes last because only it
            // puts the new content in the target's place.
            if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size()
                || !file.commit()) {
                fail(QStringLiteral("Cannot write the file %1: %2").arg(target, file.errorString()));
                return;
            }
            gppDeliver<GeoprocessingDataFileImpl>(
                self, watcher, [target](GeoprocessingDataFileImpl *owner, const QUuid &taskId) {
                    emit owner->fetchFileCompleted(taskId, target);
                });
        });
    return watcher;
}

GeoprocessingRasterImpl::GeoprocessingRasterImpl()
    : GeoprocessingDataFileImpl(GeoprocessingType::Raster)
{ }

GeoprocessingFeaturesImpl::GeoprocessingFeaturesImpl()
    : GeoprocessingParameterImpl(GeoprocessingType::Features)
{ }

GeoprocessingFeaturesImpl::~GeoprocessingFeaturesImpl() = default;

std::shared_ptr<TaskWatcherImpl> GeoprocessingFeaturesImpl::fetchOutputFeatures()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<GeoprocessingFeaturesImpl> self(this);
    // Completion is signalled with a null feature set, and features() keeps what it held before
    // the failed fetch.
    const auto fail = [self, watcher](const QString &message) {
        gppDeliver<GeoprocessingFeaturesImpl>(
            self, watcher, [message](GeoprocessingFeaturesImpl *owner, const QUuid &taskId) {
                emit owner->errorOccurred(gppError(message));
                emit owner->fetchOutputFeaturesCompleted(taskId, nullptr);
            });
    };
    const QUrl source = GeoprocessingJson::answerUrl(m_baseUrl, url().toString(QUrl::FullyEncoded));
    if (source.isEmpty()) {
        fail(QStringLiteral("The features have no http or https URL to fetch: %1")
                 .arg(ServiceRequest::displayUrl(url())));
        return watcher;
    }
    ServiceRequest::get(this, source, this, GeoprocessingJson::MaxAnswerBytes,
        [self, watcher, fail](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                fail(QStringLiteral("Cannot fetch the features: ") + answer.error);
                return;
            }
            QJsonParseError parse;
            const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parse);
            // Valid JSON is not enough: an array such as [] is refused too, since readFeatureSet()
            // takes an object.
            if (parse.error != QJsonParseError::NoError || !document.isObject()) {
                fail(QStringLiteral("The features are not a JSON object"));
                return;
            }
            const auto features = GeoprocessingJson::readFeatureSet(document.object());
            gppDeliver<GeoprocessingFeaturesImpl>(
                self, watcher, [features](GeoprocessingFeaturesImpl *owner, const QUuid &taskId) {
                    // Stored on delivery rather than on arrival of the answer, so an undelivered
                    // cancelled fetch leaves features() alone. It is set before the signal so that
                    // a handler reading features() sees the new set.
                    owner->setFeatures(features);
                    emit owner->fetchOutputFeaturesCompleted(taskId, features);
                });
        });
    return watcher;
}

} // namespace QGVImpl
