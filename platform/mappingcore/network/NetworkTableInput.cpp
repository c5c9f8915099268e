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

#include <utility>

namespace QGVImpl {

namespace {

using Qelvo::TerrikRuntime::LoadStatus;

// A feature's values by field name without regard to case; null values left out.
class FeatureFields
{
public:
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
        QHash<QString, double> costs;
        const auto attributes = feature.attributes();
        for (const QString &name : attributes ? attributes->attributeNames() : QStringList()) {
            bool number = false;
            const double value = attributes->attributeValue(name).toDouble(&number);
            if (number && name.startsWith(QLatin1String("Attr_"), Qt::CaseInsensitive) && name.size() > 5)
                costs.insert(name.mid(5), value);
        }
        return costs;
    }

private:
    QHash<QString, QVariant> m_values;
};

template<typename Input>
void takeCommon(Input &input, const FeatureFields &fields)
{
    if (fields.has("name"))
        input.setName(fields.value("name").toString());
}

template<typename Input>
void takeCurbApproach(Input &input, const FeatureFields &fields)
{
    if (fields.has("curbapproach"))
        input.setCurbApproach(fields.value("curbapproach").toInt());
}

template<typename Input, typename Geometry>
bool makeInput(const FeatureImpl &feature, const QString &what, std::shared_ptr<Input> *made, QString *error)
{
    auto geometry = std::dynamic_pointer_cast<Geometry>(feature.geometry());
    if (!geometry) {
        *error = what;
        return false;
    }
    *made = std::make_shared<Input>();
    (*made)->setGeometry(geometry);
    return true;
}

template<typename Input>
void takeAddedCosts(Input &input, const FeatureImpl &feature, const FeatureFields &fields)
{
    const auto costs = fields.costs(feature);
    for (auto cost = costs.constBegin(); cost != costs.constEnd(); ++cost)
        input.setAddedCost(cost.key(), cost.value());
}

template<typename Input>
void takeScales(Input &input, const FeatureImpl &feature, const FeatureFields &fields)
{
    const auto costs = fields.costs(feature);
    for (auto cost = costs.constBegin(); cost != costs.constEnd(); ++cost)
        input.setScaleFactorForCost(cost.key(), cost.value());
}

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

bool NetworkSolveInputs::take(
    int kind, const QString &tableName, const QList<std::shared_ptr<FeatureImpl>> &features, QString *error)
{
    const char *shapes[] = { "a point", "a point", "a point", "a point", "a point", "a line", "an area" };
    QList<std::shared_ptr<StopImpl>> stopList;
    QList<std::shared_ptr<FacilityImpl>> facilityList;
    QList<std::shared_ptr<IncidentImpl>> incidentList;
    QList<std::shared_ptr<ServiceAreaFacilityImpl>> areaFacilityList;
    QList<std::shared_ptr<PointBarrierImpl>> pointList;
    QList<std::shared_ptr<PolylineBarrierImpl>> lineList;
    QList<std::shared_ptr<PolygonBarrierImpl>> areaList;
    for (int index = 0; index < features.size(); ++index) {
        const auto &feature = features.at(index);
        if (!feature)
            continue;
        const FeatureFields fields(*feature);
        const QString what
            = QStringLiteral("Feature %1 of the table %2 is not %3")
                  .arg(fields.has("name") ? fields.value("name").toString() : QString::number(index + 1),
                      tableName, QLatin1String(shapes[kind]));
        switch (kind) {
        case Stops: {
            std::shared_ptr<StopImpl> stop;
            if (!makeInput<StopImpl, PointImpl>(*feature, what, &stop, error))
                return false;
            takeCommon(*stop, fields);
            takeCurbApproach(*stop, fields);
            takeAddedCosts(*stop, *feature, fields);
            if (fields.has("routename"))
                stop->setRouteName(fields.value("routename").toString());
            if (fields.has("timewindowstart"))
                stop->setTimeWindowStart(fields.value("timewindowstart").toDateTime());
            if (fields.has("timewindowend"))
                stop->setTimeWindowEnd(fields.value("timewindowend").toDateTime());
            if (fields.has("stoptype"))
                stop->setStopType(fields.value("stoptype").toInt());
            stopList.append(stop);
            break;
        }
        case Facilities: {
            std::shared_ptr<FacilityImpl> facility;
            if (!makeInput<FacilityImpl, PointImpl>(*feature, what, &facility, error))
                return false;
            takeCommon(*facility, fields);
            takeCurbApproach(*facility, fields);
            takeAddedCosts(*facility, *feature, fields);
            if (fields.has("impedancecutoff"))
                facility->setImpedanceCutoff(fields.value("impedancecutoff").toDouble());
            facilityList.append(facility);
            break;
        }
        case Incidents: {
            std::shared_ptr<IncidentImpl> incident;
            if (!makeInput<IncidentImpl, PointImpl>(*feature, what, &incident, error))
                return false;
            takeCommon(*incident, fields);
            takeCurbApproach(*incident, fields);
            takeAddedCosts(*incident, *feature, fields);
            if (fields.has("impedancecutoff"))
                incident->setImpedanceCutoff(fields.value("impedancecutoff").toDouble());
            if (fields.has("targetfacilitycount"))
                incident->setTargetFacilityCount(fields.value("targetfacilitycount").toInt());
            incidentList.append(incident);
            break;
        }
        case ServiceAreaFacilities: {
            std::shared_ptr<ServiceAreaFacilityImpl> facility;
            if (!makeInput<ServiceAreaFacilityImpl, PointImpl>(*feature, what, &facility, error))
                return false;
            takeCommon(*facility, fields);
            takeCurbApproach(*facility, fields);
            takeAddedCosts(*facility, *feature, fields);
            if (fields.has("impedancecutoffs"))
                facility->setImpedanceCutoffs(cutoffsOf(fields.value("impedancecutoffs")));
            areaFacilityList.append(facility);
            break;
        }
        case PointBarriers: {
            std::shared_ptr<PointBarrierImpl> barrier;
            if (!makeInput<PointBarrierImpl, PointImpl>(*feature, what, &barrier, error))
                return false;
            takeCommon(*barrier, fields);
            takeCurbApproach(*barrier, fields);
            takeAddedCosts(*barrier, *feature, fields);
            if (fields.has("barriertype"))
                barrier->setBarrierType(fields.value("barriertype").toInt());
            pointList.append(barrier);
            break;
        }
        case PolylineBarriers: {
            std::shared_ptr<PolylineBarrierImpl> barrier;
            if (!makeInput<PolylineBarrierImpl, PolylineImpl>(*feature, what, &barrier, error))
                return false;
            takeCommon(*barrier, fields);
            takeScales(*barrier, *feature, fields);
            if (fields.has("barriertype"))
                barrier->setBarrierType(fields.value("barriertype").toInt());
            lineList.append(barrier);
            break;
        }
        case PolygonBarriers: {
            std::shared_ptr<PolygonBarrierImpl> barrier;
            if (!makeInput<PolygonBarrierImpl, PolygonImpl>(*feature, what, &barrier, error))
                return false;
            takeCommon(*barrier, fields);
            takeScales(*barrier, *feature, fields);
            if (fields.has("barriertype"))
                barrier->setBarrierType(fields.value("barriertype").toInt());
            areaList.append(barrier);
            break;
        }
        default:
            break;
        }
    }
    switch (kind) {
    case Stops:
        stops = stopList;
        break;
    case Facilities:
        facilities = facilityList;
        break;
    case Incidents:
        incidents = incidentList;
        break;
    case ServiceAreaFacilities:
        serviceAreaFacilities = areaFacilityList;
        break;
    case PointBarriers:
        pointBarriers = pointList;
        break;
    case PolylineBarriers:
        polylineBarriers = lineList;
        break;
    case PolygonBarriers:
        polygonBarriers = areaList;
        break;
    default:
        break;
    }
    return true;
}

namespace {

using TableAnswer
    = std::function<void(const QList<std::shared_ptr<FeatureImpl>> &features, const QString &error)>;

// Queries a loaded table; the query's features with their geometry, or why there are none.
void queryTable(QObject *context, const NetworkTableInput &input, const TableAnswer &answer)
{
    const auto table = input.table;
    auto lastError = std::make_shared<QString>();
    auto failedAt = QObject::connect(table.get(), &ObjectImpl::errorOccurred, context,
        [lastError](const std::shared_ptr<ErrorImpl> &error) {
            if (error)
                *lastError = error->message();
        });
    auto done = std::make_shared<QMetaObject::Connection>();
    auto taskId = std::make_shared<QUuid>();
    *done = QObject::connect(table.get(), &FeatureTableImpl::queryFeaturesCompleted, context,
        [table, answer, lastError, failedAt, done, taskId](
            const QUuid &completed, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            if (completed != *taskId)
                return;
            QObject::disconnect(*done);
            QObject::disconnect(failedAt);
            QList<std::shared_ptr<FeatureImpl>> features;
            for (auto iterator = result ? result->iterator() : nullptr; iterator && iterator->hasNext();)
                features.append(iterator->next());
            answer(features,
                result ? QString()
                       : QStringLiteral("The features of the table %1 could not be read: %2")
                             .arg(table->tableName(), *lastError));
        });
    // The inputs need their geometry; the query is left as it was given.
    const bool returnGeometry = input.query->isReturnGeometry();
    input.query->setReturnGeometry(true);
    const auto watcher = table->queryFeatures(input.query);
    input.query->setReturnGeometry(returnGeometry);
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
    auto loaded = std::make_shared<QMetaObject::Connection>();
    *loaded = QObject::connect(table.get(), &LoadableImpl::doneLoading, context,
        [context, input, answer, loaded](const std::shared_ptr<ErrorImpl> &error) {
            QObject::disconnect(*loaded);
            if (input.table->loadStatus() != LoadStatus::LoadStatusLoaded) {
                answer({},
                    QStringLiteral("The table %1 could not be loaded%2")
                        .arg(input.table->tableName(),
                            error ? QStringLiteral(": ") + error->message() : QString()));
                return;
            }
            queryTable(context, input, answer);
        });
    if (table->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        table->retryLoad();
    else if (table->loadStatus() != LoadStatus::LoadStatusLoading)
        table->load();
}

} // namespace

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
        std::weak_ptr<TaskWatcherImpl> solving;
        // Held while the tables are read; the solve's own watcher holds it after.
        std::shared_ptr<TaskWatcherImpl> watcher;
    };
    auto reading = std::make_shared<Reading>();
    reading->inputs = given;
    reading->pending = tables.size();
    auto watcher = std::make_shared<TaskWatcherImpl>([reading]() {
        if (auto solving = reading->solving.lock())
            solving->cancel();
    });
    reading->watcher = watcher;
    QPointer<QObject> self(owner);
    for (auto table = tables.constBegin(); table != tables.constEnd(); ++table) {
        const int kind = table.key();
        const QString name = table->table ? table->table->tableName() : QString();
        readTable(owner, table.value(),
            [self, reading, kind, name, solve, failed](
                const QList<std::shared_ptr<FeatureImpl>> &features, const QString &error) {
                if (reading->error.isEmpty()) {
                    if (!error.isEmpty())
                        reading->error = error;
                    else
                        reading->inputs.take(kind, name, features, &reading->error);
                }
                if (--reading->pending > 0)
                    return;
                const auto watcher = std::exchange(reading->watcher, nullptr);
                if (!self || !watcher || watcher->isDone())
                    return;
                if (!reading->error.isEmpty()) {
                    failed(watcher->taskId(), reading->error);
                    watcher->finish();
                    return;
                }
                const auto solving = solve(reading->inputs, watcher->taskId());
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
