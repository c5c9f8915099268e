/*
 * Turns the rows of feature tables into the input objects of a network solve, and lets a solve
 * wait until those tables are read. Given tables, startWithTables starts one read for each:
 * readTable loads the table if need be, queryTable fetches its features, and
 * NetworkSolveInputs::take converts them. The answers meet in one shared state that counts the
 * reads still open and keeps the first error. The last answer either reports that error or starts
 * the solve under the id of the watcher already handed out. An answer may arrive while its read is
 * still being started, so that state must be complete beforehand.
 */
#include "NetworkTableInput.h"

#include "AttributeListImpl.h"
#include "BarrierImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "QueryParametersImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureTableImpl.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace QGVImpl {

namespace {

using Qelvo::TerrikRuntime::LoadStatus;

// A feature's values by field name without regard to case; null values left out.
class FeatureFields
{
public:
    // Keys are stored in lower case, so has() and value() must be asked with lower-case names.
    // Names that differ only in case share one key, and the later one wins.
    explicit FeatureFields(const FeatureImpl &feature)
    {
        if (const auto attributes = feature.attributes()) {
            for (const QString &name : attributes->attributeNames()) {
                const QVariant value = attributes->attributeValue(name);
                if (value.isValid() && !value.isNull())
                    m_values.insert(name.toLower(), value);
            }
        }
    }
    bool has(const char *name) const { return m_values.contains(QLatin1String(name)); }
    QVariant value(const char *name) const { return m_values.value(QLatin1String(name)); }
    // "Attr_<name>" numbers, by the cost attribute's name as the field gives it.
    QHash<QString, double> costs(const FeatureImpl &feature) const
    {
        // Goes back to the feature's attributes because m_values has lost the case of the names:
        // "Attr_TravelTime" must give "TravelTime", not "traveltime".
        QHash<QString, double> costs;
        const auto attributes = feature.attributes();
        for (const QString &name : attributes ? attributes->attributeNames() : QStringList()) {
            bool number = false;
            const double value = attributes->attributeValue(name).toDouble(&number);
            // Text that reads as a number counts too. The size check drops a field called just
            // "Attr_", which would give a cost without a name.
            if (number && name.startsWith(QLatin1String("Attr_"), Qt::CaseInsensitive) && name.size() > 5)
                costs.insert(name.mid(5), value);
        }
        return costs;
    }

private:
    QHash<QString, QVariant> m_values;
};

// A new input of the feature's geometry with its name; null with *error = what for another geometry.
template<typename Input, typename Geometry>
std::shared_ptr<Input> inputOf(
    const FeatureImpl &feature, const FeatureFields &fields, const QString &what, QString *error)
{
    // The cast also gives null when the feature has no geometry, so a missing geometry and one of
    // the wrong kind end in the same error.
    auto geometry = std::dynamic_pointer_cast<Geometry>(feature.geometry());
    if (!geometry) {
        *error = what;
        return nullptr;
    }
    auto input = std::make_shared<Input>();
    input->setGeometry(geometry);
    if (fields.has("name"))
        input->setName(fields.value("name").toString());
    return input;
}

// inputOf for the point inputs, with their curb approach and added costs.
template<typename Input>
std::shared_ptr<Input> pointInputOf(
    const FeatureImpl &feature, const FeatureFields &fields, const QString &what, QString *error)
{
    auto input = inputOf<Input, PointImpl>(feature, fields, what, error);
    if (!input)
        return nullptr;
    if (fields.has("curbapproach"))
        input->setCurbApproach(fields.value("curbapproach").toInt());
    const auto costs = fields.costs(feature);
    for (auto cost = costs.constBegin(); cost != costs.constEnd(); ++cost)
        input->setAddedCost(cost.key(), cost.value());
    return input;
}

// inputOf for the line and area barriers, with their type and scale factors.
template<typename Input, typename Geometry>
std::shared_ptr<Input> scalingInputOf(
    const FeatureImpl &feature, const FeatureFields &fields, const QString &what, QString *error)
{
    auto input = inputOf<Input, Geometry>(feature, fields, what, error);
    if (!input)
        return nullptr;
    if (fields.has("barriertype"))
        input->setBarrierType(fields.value("barriertype").toInt());
    const auto costs = fields.costs(feature);
    for (auto cost = costs.constBegin(); cost != costs.constEnd(); ++cost)
        input->setScaleFactorForCost(cost.key(), cost.value());
    return input;
}

// Skips what is not a number: "5, 10,,x,15" gives 5, 10 and 15. A plain numeric field works as
// well, as its text is a list of one. A comma always separates, so "2,5" is 2 and 5.
QList<double> cutoffsOf(const QVariant &value)
{
    QList<double> cutoffs;
    for (const QString &part : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool number = false;
        const double cutoff = part.trimmed().toDouble(&number);
        if (number)
            cutoffs.append(cutoff);
    }
    return cutoffs;
}

} // namespace

// Appends feature by feature, so after a failure the inputs made before the bad feature stay in
// the list; startWithTables then drops the whole solve. kind must be a value of Kind, because it
// indexes shapes before the switch looks at it, and error must not be null.
bool NetworkSolveInputs::take(
    int kind, const QString &tableName, const QList<std::shared_ptr<FeatureImpl>> &features, QString *error)
{
    // Follows the order of Kind: five point kinds, then the line and the area. A new Kind needs
    // its entry at the same position.
    const char *shapes[] = { "a point", "a point", "a point", "a point", "a point", "a line", "an area" };
    for (int index = 0; index < features.size(); ++index) {
        const auto &feature = features.at(index);
        if (!feature)
            continue;
        const FeatureFields fields(*feature);
        // A feature without a name is called by its position counted from 1, null features
        // included, so index 0 is "Feature 1". All texts go in with one arg call, which leaves a
        // "%2" inside a feature's name as it is.
        const QString what
            = QStringLiteral("Feature %1 of the table %2 is not %3")
                  .arg(fields.has("name") ? fields.value("name").toString() : QString::number(index + 1),
                      tableName, QLatin1String(shapes[kind]));
        switch (kind) {
        case Stops: {
            auto stop = pointInputOf<StopImpl>(*feature, fields, what, error);
            if (!stop)
                return false;
            if (fields.has("routename"))
                stop->setRouteName(fields.value("routename").toString());
            // Text that cannot be read as a date-time sets an invalid QDateTime instead of failing
            // the feature.
            if (fields.has("timewindowstart"))
                stop->setTimeWindowStart(fields.value("timewindowstart").toDateTime());
            if (fields.has("timewindowend"))
                stop->setTimeWindowEnd(fields.value("timewindowend").toDateTime());
            if (fields.has("stoptype"))
                stop->setStopType(fields.value("stoptype").toInt());
            stops.append(stop);
            break;
        }
        case Facilities: {
            auto facility = pointInputOf<FacilityImpl>(*feature, fields, what, error);
            if (!facility)
                return false;
            if (fields.has("impedancecutoff"))
                facility->setImpedanceCutoff(fields.value("impedancecutoff").toDouble());
            facilities.append(facility);
            break;
        }
        case Incidents: {
            auto incident = pointInputOf<IncidentImpl>(*feature, fields, what, error);
            if (!incident)
                return false;
            if (fields.has("impedancecutoff"))
                incident->setImpedanceCutoff(fields.value("impedancecutoff").toDouble());
            if (fields.has("targetfacilitycount"))
                incident->setTargetFacilityCount(fields.value("targetfacilitycount").toInt());
            incidents.append(incident);
            break;
        }
        case ServiceAreaFacilities: {
            auto facility = pointInputOf<ServiceAreaFacilityImpl>(*feature, fields, what, error);
            if (!facility)
                return false;
            // A field that is present but holds no number sets an empty list, unlike an absent
            // field, which leaves the facility's default.
            if (fields.has("impedancecutoffs"))
                facility->setImpedanceCutoffs(cutoffsOf(fields.value("impedancecutoffs")));
            serviceAreaFacilities.append(facility);
            break;
        }
        case PointBarriers: {
            auto barrier = pointInputOf<PointBarrierImpl>(*feature, fields, what, error);
            if (!barrier)
                return false;
            // Read here because pointInputOf also serves inputs that have no barrier type; for
            // lines and areas scalingInputOf does it.
            if (fields.has("barriertype"))
                barrier->setBarrierType(fields.value("barriertype").toInt());
            pointBarriers.append(barrier);
            break;
        }
        case PolylineBarriers: {
            auto barrier = scalingInputOf<PolylineBarrierImpl, PolylineImpl>(*feature, fields, what, error);
            if (!barrier)
                return false;
            polylineBarriers.append(barrier);
            break;
        }
        case PolygonBarriers: {
            auto barrier = scalingInputOf<PolygonBarrierImpl, PolygonImpl>(*feature, fields, what, error);
            if (!barrier)
                return false;
            polygonBarriers.append(barrier);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

namespace {

using TableAnswer
    = std::function<void(const QList<std::shared_ptr<FeatureImpl>> &features, const QString &error)>;

// Queries a loaded table; the query's features with their geometry, or why there are none.
void queryTable(QObject *context, const NetworkTableInput &input, const TableAnswer &answer)
{
    // The completion handler captures the table, which keeps it alive until the query has answered
    // and the handler is disconnected.
    const auto table = input.table;
    // Collects the text of the table's latest error, since the completion signal only tells of a
    // failure by a null result.
    auto lastError = std::make_shared<QString>();
    auto failedAt = QObject::connect(table.get(), &ObjectImpl::errorOccurred, context,
        [lastError](const std::shared_ptr<ErrorImpl> &error) {
            if (error)
                *lastError = error->message();
        });
    // The handler must disconnect itself, but its connection exists only after connect has
    // returned, hence the shared holder that is filled afterwards.
    auto done = std::make_shared<QMetaObject::Connection>();
    // Filled once queryFeatures has returned, so this relies on the completion signal coming later
    // than that; before then no id would match.
    auto taskId = std::make_shared<QUuid>();
    *done = QObject::connect(table.get(), &FeatureTableImpl::queryFeaturesCompleted, context,
        [table, answer, lastError, failedAt, done, taskId](
            const QUuid &completed, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            // The signal belongs to the table, so queries started by others arrive here too and
            // must be passed over.
            if (completed != *taskId)
                return;
            QObject::disconnect(*done);
            QObject::disconnect(failedAt);
            QList<std::shared_ptr<FeatureImpl>> features;
            for (auto iterator = result ? result->iterator() : nullptr; iterator && iterator->hasNext();)
                features.append(iterator->next());
            // An empty error text means success, so a query that matches nothing is a valid answer
            // with no features.
            answer(features,
                result ? QString()
                       : QStringLiteral("The features of the table %1 could not be read: %2")
                             .arg(table->tableName(), *lastError));
        });
    // The inputs need their geometry; the query is left as it was given.
    const bool returnGeometry = input.query->isReturnGeometry();
    // The flag is on just for the call, so queryFeatures has to take its settings from the query
    // before it returns.
    input.query->setReturnGeometry(true);
    const auto watcher = table->queryFeatures(input.query);
    input.query->setReturnGeometry(returnGeometry);
    // No completion will follow a query that did not start, so both handlers are removed and the
    // answer is given within this call.
    if (!watcher || !watcher->isValid()) {
        QObject::disconnect(*done);
        QObject::disconnect(failedAt);
        answer({}, QStringLiteral("The features of the table %1 could not be read").arg(table->tableName()));
        return;
    }
    *taskId = watcher->taskId();
}

// Loads the table first when it is not loaded.
void readTable(QObject *context, const NetworkTableInput &input, const TableAnswer &answer)
{
    const auto table = input.table;
    if (!table || !input.query) {
        answer({}, QStringLiteral("No feature table to read"));
        return;
    }
    if (table->loadStatus() == LoadStatus::LoadStatusLoaded) {
        queryTable(context, input, answer);
        return;
    }
    // Connected before the load starts, so that a doneLoading emitted from within load() or
    // retryLoad() is not missed.
    auto loaded = std::make_shared<QMetaObject::Connection>();
    *loaded = QObject::connect(table.get(), &LoadableImpl::doneLoading, context,
        [context, input, answer, loaded](const std::shared_ptr<ErrorImpl> &error) {
            QObject::disconnect(*loaded);
            // The status decides, not the error argument, which only adds its message to the text.
            if (input.table->loadStatus() != LoadStatus::LoadStatusLoaded) {
                answer({},
                    QStringLiteral("The table %1 could not be loaded%2")
                        .arg(input.table->tableName(),
                            error ? QStringLiteral(": ") + error->message() : QString()));
                return;
            }
            queryTable(context, input, answer);
        });
    // A failed table needs retryLoad. One that is already loading gets no call at all: the handler
    // above waits for the load in progress.
    if (table->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        table->retryLoad();
    else if (table->loadStatus() != LoadStatus::LoadStatusLoading)
        table->load();
}

} // namespace

// If the reads all answer at once, failed or solve runs before this returns, and so before the
// caller holds the watcher.
std::shared_ptr<TaskWatcherImpl> startWithTables(QObject *owner, const NetworkSolveInputs &given,
    const NetworkSolveInputs::Tables &tables, const NetworkSolveStart &solve,
    const std::function<void(const QUuid &taskId, const QString &why)> &failed)
{
    if (tables.isEmpty())
        return solve(given, QUuid());

    struct Reading
    {
        NetworkSolveInputs inputs;
        int pending = 0;
        QString error;
        // Weak to avoid a cycle: the solve's watcher holds the outer watcher through its
        // taskCompleted handler, and the outer one holds this struct through its cancel function.
        std::weak_ptr<TaskWatcherImpl> solving;
        // Held while the tables are read; the solve's own watcher holds it after.
        std::shared_ptr<TaskWatcherImpl> watcher;
    };
    auto reading = std::make_shared<Reading>();
    reading->inputs = given;
    // Set to the full count before the first read. With two tables and a first answer within the
    // call, it goes from 2 to 1 and the solve still waits; counting up would start it too early.
    reading->pending = tables.size();
    auto watcher = std::make_shared<TaskWatcherImpl>([reading]() {
        if (auto solving = reading->solving.lock())
            solving->cancel();
        // Let go of the watcher once its cancel has returned, also when the reads never answer (their
        // owner gone).
        QTimer::singleShot(0, [reading]() { reading->watcher.reset(); });
    });
    // A deliberate cycle that keeps the watcher alive even if the caller drops it. The last answer
    // or a cancel breaks it.
    reading->watcher = watcher;
    QPointer<QObject> self(owner);
    for (auto table = tables.constBegin(); table != tables.constEnd(); ++table) {
        const int kind = table.key();
        const QString name = table->table ? table->table->tableName() : QString();
        readTable(owner, table.value(),
            [self, reading, kind, name, solve, failed](
                const QList<std::shared_ptr<FeatureImpl>> &features, const QString &error) {
                // After the first error later features are ignored, but their answers still count
                // down. The tables come in hash order, so which of several errors is kept is not
                // fixed.
                if (reading->error.isEmpty()) {
                    if (!error.isEmpty())
                        reading->error = error;
                    else
                        reading->inputs.take(kind, name, features, &reading->error);
                }
                if (--reading->pending > 0)
                    return;
                // Ends the cycle while a local reference keeps the watcher for the steps below.
                // Null means that a cancel has let go of it, and then no solve may start.
                const auto watcher = std::exchange(reading->watcher, nullptr);
                if (!self || !watcher || watcher->isDone())
                    return;
                // The failure is reported before finish(), so the reason is out before the task
                // counts as completed.
                if (!reading->error.isEmpty()) {
                    failed(watcher->taskId(), reading->error);
                    watcher->finish();
                    return;
                }
                const auto solving = solve(reading->inputs, watcher->taskId());
                // A solve that did not start or is already done will send no taskCompleted to wait
                // for, so the outer watcher is finished at once.
                if (!solving || !solving->isValid() || solving->isDone()) {
                    watcher->finish();
                    return;
                }
                reading->solving = solving;
                QObject::connect(solving.get(), &TaskWatcherImpl::taskCompleted, solving.get(),
                    [watcher]() { watcher->finish(); });
            });
    }
    return watcher;
}

} // namespace QGVImpl
