#pragma once

#include "NetworkValue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {

class FacilityImpl;
class FeatureImpl;
class IncidentImpl;
class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class QueryParametersImpl;
class ServiceAreaFacilityImpl;
class StopImpl;
class TaskWatcherImpl;
class TerrikFeatureTableImpl;

// An input list that the parameters take from a feature table: the table's features that the query
// answers, read when a solve starts (so later edits of the table count).
struct NetworkTableInput
{
    std::shared_ptr<TerrikFeatureTableImpl> table;
    std::shared_ptr<QueryParametersImpl> query;
};

// The input lists of a solve, the given ones or those read from tables.
//
// Fields of a feature, by name without regard to case (a field that is absent or null leaves the default):
// - every input: its point, line or area geometry (another kind, or none, fails the solve naming the
//   feature), "Name", "CurbApproach" (stops, facilities, incidents, point barriers), "Attr_<cost>" as the
//   added cost of that cost attribute (stops, facilities, incidents, point barriers) or its scale factor
//   (line and area barriers);
// - stops: "RouteName", "TimeWindowStart" and "TimeWindowEnd" (date-times), "StopType";
// - facilities and incidents: "ImpedanceCutoff"; incidents also "TargetFacilityCount";
// - service area facilities: "ImpedanceCutoffs", numbers separated by commas;
// - barriers: "BarrierType".
struct NetworkSolveInputs
{
    enum Kind {
        Stops,
        Facilities,
        Incidents,
        ServiceAreaFacilities,
        PointBarriers,
        PolylineBarriers,
        PolygonBarriers
    };
    using Tables = QHash<int, NetworkTableInput>;

    QList<std::shared_ptr<StopImpl>> stops;
    QList<std::shared_ptr<FacilityImpl>> facilities;
    QList<std::shared_ptr<IncidentImpl>> incidents;
    QList<std::shared_ptr<ServiceAreaFacilityImpl>> serviceAreaFacilities;
    QList<std::shared_ptr<PointBarrierImpl>> pointBarriers;
    QList<std::shared_ptr<PolylineBarrierImpl>> polylineBarriers;
    QList<std::shared_ptr<PolygonBarrierImpl>> polygonBarriers;

    // Adds the inputs made of the features read for a kind to its list (empty: parameters hold either the
    // list or the table); false with *error for a feature that does not fit.
    bool take(int kind, const QString &tableName, const QList<std::shared_ptr<FeatureImpl>> &features,
        QString *error);
};

// An input list of parameters that may instead come from a feature table: setting the one drops the other.
// The class declares `NetworkSolveInputs::Tables m_tables`.
#define QGV_NETWORK_INPUT_LIST(Type, getter, setter, clearer, setterWithTable, kind)                         \
public:                                                                                                      \
    void clearer()                                                                                           \
    {                                                                                                        \
        setter({});                                                                                          \
    }                                                                                                        \
    void setterWithTable(const std::shared_ptr<TerrikFeatureTableImpl> &table,                               \
        const std::shared_ptr<QueryParametersImpl> &query)                                                   \
    {                                                                                                        \
        m_##getter.clear();                                                                                  \
        m_tables.insert(kind, NetworkTableInput { table, query });                                           \
    }                                                                                                        \
    QGV_NETWORK_VALUE_THEN(Type, getter, setter, Type(), m_tables.remove(kind);)

// The three barrier lists every kind of parameters has.
#define QGV_NETWORK_BARRIER_LISTS                                                                            \
    QGV_NETWORK_INPUT_LIST(PointBarriers, pointBarriers, setPointBarriers, clearPointBarriers,               \
        setPointBarriersWithFeatureTable, NetworkSolveInputs::PointBarriers)                                 \
    QGV_NETWORK_INPUT_LIST(PolylineBarriers, polylineBarriers, setPolylineBarriers, clearPolylineBarriers,   \
        setPolylineBarriersWithFeatureTable, NetworkSolveInputs::PolylineBarriers)                           \
    QGV_NETWORK_INPUT_LIST(PolygonBarriers, polygonBarriers, setPolygonBarriers, clearPolygonBarriers,       \
        setPolygonBarriersWithFeatureTable, NetworkSolveInputs::PolygonBarriers)

// Starts a solve over its inputs. Without tables it is the solve's own operation; with tables the answer is
// a watcher of its own: the tables are loaded when they are not, queried, their features made inputs, and
// then solve runs with answerAs set to that watcher's id, which its completion must carry. A table that
// cannot be read ends the operation with failed(taskId, why).
using NetworkSolveStart = std::function<std::shared_ptr<TaskWatcherImpl>(
    const NetworkSolveInputs &inputs, const QUuid &answerAs)>;
std::shared_ptr<TaskWatcherImpl> startWithTables(QObject *owner, const NetworkSolveInputs &given,
    const NetworkSolveInputs::Tables &tables, const NetworkSolveStart &solve,
    const std::function<void(const QUuid &taskId, const QString &why)> &failed);

} // namespace QGVImpl
