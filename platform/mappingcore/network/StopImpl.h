#pragma once

#include "NetworkLocationImpl.h"
#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <cmath>
#include <limits>
#include <memory>

namespace QGVImpl {

class PointImpl;

// What every located input of the network analyses has: a name, a point, where it lies on the network once
// located, and costs added when it is visited. addedCost of an unknown attribute is 0.
class NetworkInputImpl : public ObjectImpl
{
    Q_OBJECT

public:
    NetworkInputImpl() = default;
    ~NetworkInputImpl() override = default;

    double addedCost(const QString &attributeName) const { return m_addedCosts.value(attributeName, 0); }
    void setAddedCost(const QString &attributeName, double cost) { m_addedCosts.insert(attributeName, cost); }
    QHash<QString, double> addedCosts() const { return m_addedCosts; }

    QGV_NETWORK_VALUE(QString, name, setName, {})
    QGV_NETWORK_VALUE(int, curbApproach, setCurbApproach, 0)
    QGV_NETWORK_VALUE(std::shared_ptr<PointImpl>, geometry, setGeometry, nullptr)
    QGV_NETWORK_VALUE(std::shared_ptr<NetworkLocationImpl>, networkLocation, setNetworkLocation, nullptr)
    QGV_NETWORK_VALUE(double, distanceToNetworkLocation, setDistanceToNetworkLocation, 0)
    QGV_NETWORK_VALUE(int, locationStatus, setLocationStatus, 0)

private:
    QHash<QString, double> m_addedCosts;
};

// A place a route visits; the solve fills the results of the copies it hands back.
class StopImpl : public NetworkInputImpl
{
    Q_OBJECT

public:
    StopImpl() = default;
    ~StopImpl() override = default;

    // NaN for an attribute the route does not have.
    double cumulativeCost(const QString &attributeName) const
    {
        return m_cumulativeCosts.value(attributeName, std::numeric_limits<double>::quiet_NaN());
    }
    void setCumulativeCosts(const QHash<QString, double> &costs) { m_cumulativeCosts = costs; }

    QGV_NETWORK_VALUE(int, arrivalCurbApproach, setArrivalCurbApproach, 0)
    QGV_NETWORK_VALUE(int, departureCurbApproach, setDepartureCurbApproach, 0)
    QGV_NETWORK_VALUE(double, currentBearing, setCurrentBearing, std::numeric_limits<double>::quiet_NaN())
    QGV_NETWORK_VALUE(
        double, currentBearingTolerance, setCurrentBearingTolerance, std::numeric_limits<double>::quiet_NaN())
    QGV_NETWORK_VALUE(QDateTime, arrivalTime, setArrivalTime, {})
    QGV_NETWORK_VALUE(double, arrivalTimeShift, setArrivalTimeShift, 0)
    QGV_NETWORK_VALUE(QDateTime, departureTime, setDepartureTime, {})
    QGV_NETWORK_VALUE(double, departureTimeShift, setDepartureTimeShift, 0)
    QGV_NETWORK_VALUE(QDateTime, timeWindowStart, setTimeWindowStart, {})
    QGV_NETWORK_VALUE(QDateTime, timeWindowEnd, setTimeWindowEnd, {})
    QGV_NETWORK_VALUE(
        double, navigationLatency, setNavigationLatency, std::numeric_limits<double>::quiet_NaN())
    QGV_NETWORK_VALUE(double, navigationSpeed, setNavigationSpeed, std::numeric_limits<double>::quiet_NaN())
    QGV_NETWORK_VALUE(QString, routeName, setRouteName, {})
    QGV_NETWORK_VALUE(int, sequence, setSequence, 0)
    QGV_NETWORK_VALUE(double, violationTime, setViolationTime, 0)
    QGV_NETWORK_VALUE(double, waitTime, setWaitTime, 0)
    QGV_NETWORK_VALUE(int, stopType, setStopType, 0)

private:
    QHash<QString, double> m_cumulativeCosts;
};

// A place the closest facility solve measures from; a NaN cutoff leaves the parameters' one.
class FacilityImpl : public NetworkInputImpl
{
    Q_OBJECT

public:
    FacilityImpl() = default;
    ~FacilityImpl() override = default;

    QGV_NETWORK_VALUE(double, impedanceCutoff, setImpedanceCutoff, std::numeric_limits<double>::quiet_NaN())
};

// A place the closest facility solve finds facilities for; a count of 0 and a NaN cutoff leave the
// parameters' ones.
class IncidentImpl : public NetworkInputImpl
{
    Q_OBJECT

public:
    IncidentImpl() = default;
    ~IncidentImpl() override = default;

    QGV_NETWORK_VALUE(int, targetFacilityCount, setTargetFacilityCount, 0)
    QGV_NETWORK_VALUE(double, impedanceCutoff, setImpedanceCutoff, std::numeric_limits<double>::quiet_NaN())
};

// A place whose reachable areas the service area solve gives; no cutoffs leave the parameters' ones.
class ServiceAreaFacilityImpl : public NetworkInputImpl
{
    Q_OBJECT

public:
    ServiceAreaFacilityImpl() = default;
    ~ServiceAreaFacilityImpl() override = default;

    QGV_NETWORK_VALUE(QList<double>, impedanceCutoffs, setImpedanceCutoffs, {})
};

} // namespace QGVImpl
