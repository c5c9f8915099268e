#pragma once

#include "FacilityParametersImpl.h"
#include "RouteResultImpl.h"

#include <QHash>
#include <QPair>
#include <QVector>

#include <cmath>
#include <limits>

namespace QGVImpl {

class NetworkLocationImpl;
class PolygonImpl;

// A route between a facility and an incident, in the travel direction of the solve.
class ClosestFacilityRouteImpl : public RouteImpl
{
    Q_OBJECT

public:
    ClosestFacilityRouteImpl() = default;
    ~ClosestFacilityRouteImpl() override = default;

    QGV_NETWORK_VALUE(int, departureCurbApproach, setDepartureCurbApproach, 0)
    QGV_NETWORK_VALUE(int, arrivalCurbApproach, setArrivalCurbApproach, 0)
};

// The answer of a closest facility solve: per incident the facilities found, cheapest first, and the route
// of each such pair. Indexes outside the lists give no route, an empty ranking and NaN costs.
class ClosestFacilityResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ClosestFacilityResultImpl() = default;
    ~ClosestFacilityResultImpl() override = default;

    std::shared_ptr<ClosestFacilityRouteImpl> route(int facilityIndex, int incidentIndex) const
    {
        return m_routes.value(qMakePair(facilityIndex, incidentIndex));
    }
    void setRoute(
        int facilityIndex, int incidentIndex, const std::shared_ptr<ClosestFacilityRouteImpl> &route)
    {
        m_routes.insert(qMakePair(facilityIndex, incidentIndex), route);
    }
    QList<int> rankedFacilityIndexes(int incidentIndex) const { return m_ranked.value(incidentIndex); }
    void setRankedFacilityIndexes(int incidentIndex, const QList<int> &ranked)
    {
        m_ranked.insert(incidentIndex, ranked);
    }
    // One value per incident: the cost of the route from or to the facility, NaN where there is none.
    QList<double> facilityCosts(const QString &attributeName, int facilityIndex) const
    {
        QList<double> costs;
        if (facilityIndex < 0 || facilityIndex >= m_facilities.size())
            return costs;
        for (int incident = 0; incident < m_incidents.size(); ++incident) {
            const auto found = m_routes.value(qMakePair(facilityIndex, incident));
            costs.append(found ? found->cost(attributeName) : std::numeric_limits<double>::quiet_NaN());
        }
        return costs;
    }

    QGV_NETWORK_VALUE(ClosestFacilityParametersImpl::Facilities, facilities, setFacilities, {})
    QGV_NETWORK_VALUE(ClosestFacilityParametersImpl::Incidents, incidents, setIncidents, {})
    QGV_NETWORK_VALUE(ClosestFacilityParametersImpl::PointBarriers, pointBarriers, setPointBarriers, {})
    QGV_NETWORK_VALUE(
        ClosestFacilityParametersImpl::PolylineBarriers, polylineBarriers, setPolylineBarriers, {})
    QGV_NETWORK_VALUE(ClosestFacilityParametersImpl::PolygonBarriers, polygonBarriers, setPolygonBarriers, {})
    QGV_NETWORK_VALUE(QStringList, messages, setMessages, {})
    QGV_NETWORK_VALUE(QString, directionsLanguage, setDirectionsLanguage, QStringLiteral("en"))

private:
    QHash<QPair<int, int>, std::shared_ptr<ClosestFacilityRouteImpl>> m_routes;
    QHash<int, QList<int>> m_ranked;
};

// The area reached from a facility between two cutoffs of the impedance (from 0 for disks).
class ServiceAreaPolygonImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ServiceAreaPolygonImpl() = default;
    ~ServiceAreaPolygonImpl() override = default;

    QGV_NETWORK_VALUE(double, fromImpedanceCutoff, setFromImpedanceCutoff, 0)
    QGV_NETWORK_VALUE(double, toImpedanceCutoff, setToImpedanceCutoff, 0)
    QGV_NETWORK_VALUE(std::shared_ptr<PolygonImpl>, geometry, setGeometry, nullptr)
};

// A reached part of an edge, with the cumulative costs from the facility at its ends (NaN for an attribute
// the solve did not accumulate).
class ServiceAreaPolylineImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ServiceAreaPolylineImpl() = default;
    ~ServiceAreaPolylineImpl() override = default;

    double fromCumulativeCost(const QString &attributeName) const
    {
        return m_fromCosts.value(attributeName, std::numeric_limits<double>::quiet_NaN());
    }
    double toCumulativeCost(const QString &attributeName) const
    {
        return m_toCosts.value(attributeName, std::numeric_limits<double>::quiet_NaN());
    }
    void setCumulativeCosts(const QHash<QString, double> &from, const QHash<QString, double> &to)
    {
        m_fromCosts = from;
        m_toCosts = to;
    }

    QGV_NETWORK_VALUE(
        std::shared_ptr<NetworkLocationImpl>, fromNetworkLocation, setFromNetworkLocation, nullptr)
    QGV_NETWORK_VALUE(std::shared_ptr<NetworkLocationImpl>, toNetworkLocation, setToNetworkLocation, nullptr)
    QGV_NETWORK_VALUE(std::shared_ptr<PolylineImpl>, geometry, setGeometry, nullptr)

private:
    QHash<QString, double> m_fromCosts;
    QHash<QString, double> m_toCosts;
};

// The answer of a service area solve: polygons and lines per facility index (empty outside the list).
class ServiceAreaResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Polygons = QList<std::shared_ptr<ServiceAreaPolygonImpl>>;
    using Polylines = QList<std::shared_ptr<ServiceAreaPolylineImpl>>;

    ServiceAreaResultImpl() = default;
    ~ServiceAreaResultImpl() override = default;

    Polygons resultPolygons(int facilityIndex) const { return m_polygons.value(facilityIndex); }
    void setResultPolygons(int facilityIndex, const Polygons &polygons)
    {
        m_polygons.insert(facilityIndex, polygons);
    }
    Polylines resultPolylines(int facilityIndex) const { return m_polylines.value(facilityIndex); }
    void setResultPolylines(int facilityIndex, const Polylines &polylines)
    {
        m_polylines.insert(facilityIndex, polylines);
    }

    QGV_NETWORK_VALUE(ServiceAreaParametersImpl::Facilities, facilities, setFacilities, {})
    QGV_NETWORK_VALUE(ServiceAreaParametersImpl::PointBarriers, pointBarriers, setPointBarriers, {})
    QGV_NETWORK_VALUE(ServiceAreaParametersImpl::PolylineBarriers, polylineBarriers, setPolylineBarriers, {})
    QGV_NETWORK_VALUE(ServiceAreaParametersImpl::PolygonBarriers, polygonBarriers, setPolygonBarriers, {})
    QGV_NETWORK_VALUE(QStringList, messages, setMessages, {})

private:
    QHash<int, Polygons> m_polygons;
    QHash<int, Polylines> m_polylines;
};

} // namespace QGVImpl
