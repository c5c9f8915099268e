/*
 * Holds the settings and inputs of one route solve as plain values with defaults. RouteTaskImpl
 * fills an object from a feature collection or a route document, or hands out one with the
 * network's reference and travel mode set; solveRoute then reads the lists, the tables and the
 * flags. The solve takes its flags and clauses when solveRouteWith runs, after inputs from tables
 * have been read. The two preserve flags matter only together with findBestSequence, and an
 * invalid startTime makes the solve start at the current UTC time.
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

class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class SpatialReferenceImpl;
class StopImpl;
class TravelModeImpl;

// What one route solve takes. The route task's defaults: metric directions in English, TrueShapeWithMeasures,
// routes, stops and directions returned, no barriers, the network's reference and default travel mode.
class RouteParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Stops = QList<std::shared_ptr<StopImpl>>;
    using PointBarriers = QList<std::shared_ptr<PointBarrierImpl>>;
    using PolylineBarriers = QList<std::shared_ptr<PolylineBarrierImpl>>;
    using PolygonBarriers = QList<std::shared_ptr<PolygonBarrierImpl>>;

    RouteParametersImpl() = default;
    ~RouteParametersImpl() override = default;

    // Empty for a source it holds none for.
    QString searchWhereClause(const QString &sourceName) const { return m_whereClauses.value(sourceName); }
    void setSearchWhereClause(const QString &sourceName, const QString &clause)
    {
        // A second clause for the same source replaces the first. An empty clause is stored too,
        // but admittedBy leaves it out, so that source admits all its edges.
        m_whereClauses.insert(sourceName, clause);
    }
    // Passed whole to NetworkTaskImpl::admittedBy, which turns the clauses into sets of edge ids
    // before the worker starts.
    QHash<QString, QString> searchWhereClauses() const { return m_whereClauses; }
    // The inputs read from feature tables when a solve starts.
    NetworkSolveInputs::Tables tables() const { return m_tables; }

    // The last of these macros leaves the class in private access, so a public method added below
    // them needs its own public label.
    QGV_NETWORK_INPUT_LIST(
        Stops, stops, setStops, clearStops, setStopsWithFeatureTable, NetworkSolveInputs::Stops)
    QGV_NETWORK_BARRIER_LISTS
    QGV_NETWORK_VALUE(QStringList, accumulateAttributeNames, setAccumulateAttributeNames, {})
    QGV_NETWORK_VALUE(int, directionsDistanceUnits, setDirectionsDistanceUnits, 1)
    QGV_NETWORK_VALUE(QString, directionsLanguage, setDirectionsLanguage, QStringLiteral("en"))
    QGV_NETWORK_VALUE(int, directionsStyle, setDirectionsStyle, 0)
    QGV_NETWORK_VALUE(QDateTime, startTime, setStartTime, {})
    QGV_NETWORK_VALUE(
        std::shared_ptr<SpatialReferenceImpl>, outputSpatialReference, setOutputSpatialReference, nullptr)
    QGV_NETWORK_VALUE(int, routeShapeType, setRouteShapeType, 2)
    QGV_NETWORK_VALUE(std::shared_ptr<TravelModeImpl>, travelMode, setTravelMode, nullptr)
    QGV_NETWORK_VALUE(bool, findBestSequence, setFindBestSequence, false)
    QGV_NETWORK_VALUE(bool, preserveFirstStop, setPreserveFirstStop, true)
    QGV_NETWORK_VALUE(bool, preserveLastStop, setPreserveLastStop, true)
    QGV_NETWORK_VALUE(bool, returnDirections, setReturnDirections, true)
    QGV_NETWORK_VALUE(bool, returnPointBarriers, setReturnPointBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolygonBarriers, setReturnPolygonBarriers, false)
    QGV_NETWORK_VALUE(bool, returnPolylineBarriers, setReturnPolylineBarriers, false)
    QGV_NETWORK_VALUE(bool, returnRoutes, setReturnRoutes, true)
    QGV_NETWORK_VALUE(bool, returnStops, setReturnStops, true)

private:
    QHash<QString, QString> m_whereClauses;
    // Handed by solveOver to startWithTables, which reads these before solveRouteWith gets the
    // complete inputs.
    NetworkSolveInputs::Tables m_tables;
};

} // namespace QGVImpl
