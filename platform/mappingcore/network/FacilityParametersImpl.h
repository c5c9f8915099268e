/*
 * Holds the settings of one closest facility solve and of one service area solve. Both classes are
 * plain holders: callers fill in facilities, barriers, limits and output switches, and the result
 * classes reuse the list types declared here. An input can come as a list of objects or from a
 * feature table, and the table inputs are read back together through tables(). Most properties are
 * declared by macros that take the type, the getter, the setter and the default.
 */
#pragma once

#include "NetworkTableInput.h"
#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// Declarations are enough here because the lists and properties hold these types through
// shared_ptr; code that looks inside one needs its full header.
class FacilityImpl;
class IncidentImpl;
class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class ServiceAreaFacilityImpl;
class SpatialReferenceImpl;
class TravelModeImpl;

// What one closest facility solve takes. Defaults: one facility per incident, no cutoff (0), from the
// facilities, true-shape routes with metric English directions, the network's reference and travel mode.
class ClosestFacilityParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Facilities = QList<std::shared_ptr<FacilityImpl>>;
    using Incidents = QList<std::shared_ptr<IncidentImpl>>;
    using PointBarriers = QList<std::shared_ptr<PointBarrierImpl>>;
    using PolylineBarriers = QList<std::shared_ptr<PolylineBarrierImpl>>;
    using PolygonBarriers = QList<std::shared_ptr<PolygonBarrierImpl>>;

    // A new object needs no further setup: both hashes of clauses and tables start empty, and the
    // other values take the defaults given to the macros below.
    ClosestFacilityParametersImpl() = default;
    ~ClosestFacilityParametersImpl() override = default;

    // Empty for a source it holds none for.
    QString searchWhereClause(const QString &sourceName) const { return m_whereClauses.value(sourceName); }
    // One clause is kept per source, so a second call for the same source replaces the first. An
    // empty clause is stored too, and then differs from an unset one in searchWhereClauses() but
    // not in searchWhereClause().
    void setSearchWhereClause(const QString &sourceName, const QString &clause)
    {
        m_whereClauses.insert(sourceName, clause);
    }
    // Returned by value, so changing the returned hash does not change these parameters.
    QHash<QString, QString> searchWhereClauses() const { return m_whereClauses; }
    // The inputs read from feature tables when a solve starts.
    NetworkSolveInputs::Tables tables() const { return m_tables; }

    // The last argument tells which input a table stands for. It differs from the one the service
    // area parameters pass, since the facilities there are of another type.
    QGV_NETWORK_INPUT_LIST(Facilities, facilities, setFacilities, clearFacilities,
        setFacilitiesWithFeatureTable, NetworkSolveInputs::Facilities)
    QGV_NETWORK_INPUT_LIST(Incidents, incidents, setIncidents, clearIncidents, setIncidentsWithFeatureTable,
        NetworkSolveInputs::Incidents)
    QGV_NETWORK_BARRIER_LISTS
    QGV_NETWORK_VALUE(QStringList, accumulateAttributeNames, setAccumulateAttributeNames, {})
    QGV_NETWORK_VALUE(std::shared_ptr<TravelModeImpl>, travelMode, setTravelMode, nullptr)
    QGV_NETWORK_VALUE(int, defaultTargetFacilityCount, setDefaultTargetFacilityCount, 1)
    QGV_NETWORK_VALUE(double, defaultImpedanceCutoff, setDefaultImpedanceCutoff, 0)
    QGV_NETWORK_VALUE(QDateTime, startTime, setStartTime, {})
    QGV_NETWORK_VALUE(int, startTimeUsage, setStartTimeUsage, 0)
    QGV_NETWORK_VALUE(int, travelDirection, setTravelDirection, 0)
    QGV_NETWORK_VALUE(int, routeShapeType, setRouteShapeType, 2)
    QGV_NETWORK_VALUE(
        std::shared_ptr<SpatialReferenceImpl>, outputSpatialReference, setOutputSpatialReference, nullptr)
    QGV_NETWORK_VALUE(bool, returnPointBarriers, setReturnPointBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolylineBarriers, setReturnPolylineBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolygonBarriers, setReturnPolygonBarriers, false)
    QGV_NETWORK_VALUE(bool, returnDirections, setReturnDirections, true)
    QGV_NETWORK_VALUE(bool, returnRoutes, setReturnRoutes, true)
    QGV_NETWORK_VALUE(QString, directionsLanguage, setDirectionsLanguage, QStringLiteral("en"))
    QGV_NETWORK_VALUE(int, directionsStyle, setDirectionsStyle, 0)
    QGV_NETWORK_VALUE(int, directionsDistanceUnits, setDirectionsDistanceUnits, 1)

private:
    // Source name to clause, matched by exact, case-sensitive name.
    QHash<QString, QString> m_whereClauses;
    // Shared by the table setters of this class, which is why each passes its own kind of input.
    NetworkSolveInputs::Tables m_tables;
};

// What one service area solve takes. Defaults: cutoffs 5, 10 and 15 of the impedance, from the facilities,
// polygons (not lines) buffered 100 m at standard detail, overlapping, as rings; the network's reference and
// travel mode.
class ServiceAreaParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Facilities = QList<std::shared_ptr<ServiceAreaFacilityImpl>>;
    using PointBarriers = QList<std::shared_ptr<PointBarrierImpl>>;
    using PolylineBarriers = QList<std::shared_ptr<PolylineBarrierImpl>>;
    using PolygonBarriers = QList<std::shared_ptr<PolygonBarrierImpl>>;

    // Starts with no facilities, no barriers and no tables; a solve needs at least the facilities
    // filled in.
    ServiceAreaParametersImpl() = default;
    ~ServiceAreaParametersImpl() override = default;

    // The inputs read from feature tables when a solve starts.
    NetworkSolveInputs::Tables tables() const { return m_tables; }

    // Further down, the default cutoffs stand in parentheses because the preprocessor would
    // otherwise split the braced list at its commas and pass too many macro arguments. Any new
    // default that contains a comma needs the same.
    QGV_NETWORK_INPUT_LIST(Facilities, facilities, setFacilities, clearFacilities,
        setFacilitiesWithFeatureTable, NetworkSolveInputs::ServiceAreaFacilities)
    QGV_NETWORK_BARRIER_LISTS
    QGV_NETWORK_VALUE(QStringList, accumulateAttributeNames, setAccumulateAttributeNames, {})
    QGV_NETWORK_VALUE(std::shared_ptr<TravelModeImpl>, travelMode, setTravelMode, nullptr)
    QGV_NETWORK_VALUE(QDateTime, startTime, setStartTime, {})
    QGV_NETWORK_VALUE(
        std::shared_ptr<SpatialReferenceImpl>, outputSpatialReference, setOutputSpatialReference, nullptr)
    QGV_NETWORK_VALUE(
        QList<double>, defaultImpedanceCutoffs, setDefaultImpedanceCutoffs, (QList<double> { 5, 10, 15 }))
    QGV_NETWORK_VALUE(int, travelDirection, setTravelDirection, 0)
    QGV_NETWORK_VALUE(double, polygonBufferDistance, setPolygonBufferDistance, 100)
    QGV_NETWORK_VALUE(int, polygonDetail, setPolygonDetail, 1)
    QGV_NETWORK_VALUE(int, geometryAtOverlap, setGeometryAtOverlap, 0)
    QGV_NETWORK_VALUE(int, geometryAtCutoff, setGeometryAtCutoff, 0)
    QGV_NETWORK_VALUE(bool, returnPointBarriers, setReturnPointBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolylineBarriers, setReturnPolylineBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolygonBarriers, setReturnPolygonBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolylines, setReturnPolylines, false)
    QGV_NETWORK_VALUE(bool, returnPolygons, setReturnPolygons, true)

private:
    // Separate from the typed lists, so that a solve can tell inputs it has yet to read from
    // objects it was given.
    NetworkSolveInputs::Tables m_tables;
};

} // namespace QGVImpl
