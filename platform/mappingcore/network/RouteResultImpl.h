/*
 * Carries the answer of a route solve as a tree of value objects: a result holds routes, a route
 * holds its stops and maneuvers, and a maneuver holds its events and messages. The completion part
 * of RouteTaskImpl::solveRouteWith builds the result and its routes, and parents share their
 * children through shared pointers. Nothing is computed here, so values that depend on each other,
 * such as total, travel and wait time, agree only as far as whoever sets them keeps them so.
 */
#pragma once

#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <cmath>
#include <limits>
#include <memory>

namespace QGVImpl {

class GeometryImpl;
class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class PointImpl;
class PolylineImpl;
class StopImpl;

// A text of a direction step or event; type is a direction message type number (9 the street name).
class DirectionMessageImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // There is no default constructor, so a message has its text and type from the start. The
    // initialisers name members that QGV_NETWORK_VALUE makes from the getter names; renaming a
    // getter there means renaming it here.
    DirectionMessageImpl(const QString &text, int type)
        : m_text(text)
        , m_directionMessageType(type)
    { }
    ~DirectionMessageImpl() override = default;

    QGV_NETWORK_VALUE(QString, text, setText, {})
    QGV_NETWORK_VALUE(int, directionMessageType, setDirectionMessageType, 0)
};

using DirectionMessages = QList<std::shared_ptr<DirectionMessageImpl>>;

// An event along a direction step.
class DirectionEventImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DirectionEventImpl() = default;
    ~DirectionEventImpl() override = default;

    QGV_NETWORK_VALUE(QDateTime, estimatedArrivalTime, setEstimatedArrivalTime, {})
    QGV_NETWORK_VALUE(double, estimatedArrivalTimeShift, setEstimatedArrivalTimeShift, 0)
    QGV_NETWORK_VALUE(std::shared_ptr<PointImpl>, geometry, setGeometry, nullptr)
    QGV_NETWORK_VALUE(QString, eventText, setEventText, {})
    QGV_NETWORK_VALUE(DirectionMessages, eventMessages, setEventMessages, {})
};

using DirectionEvents = QList<std::shared_ptr<DirectionEventImpl>>;

// One step of the directions; type is a direction maneuver type number (18 depart, 1 stop, 5 turn left...).
class DirectionManeuverImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DirectionManeuverImpl() = default;
    ~DirectionManeuverImpl() override = default;

    // duration and length belong to this one step, while the totals of the whole route are kept in
    // RouteImpl.
    QGV_NETWORK_VALUE(QDateTime, estimatedArrivalTime, setEstimatedArrivalTime, {})
    QGV_NETWORK_VALUE(double, estimatedArrivalTimeShift, setEstimatedArrivalTimeShift, 0)
    QGV_NETWORK_VALUE(std::shared_ptr<GeometryImpl>, geometry, setGeometry, nullptr)
    QGV_NETWORK_VALUE(QString, directionText, setDirectionText, {})
    QGV_NETWORK_VALUE(double, duration, setDuration, 0)
    QGV_NETWORK_VALUE(double, length, setLength, 0)
    QGV_NETWORK_VALUE(DirectionEvents, directionEvents, setDirectionEvents, {})
    QGV_NETWORK_VALUE(DirectionMessages, maneuverMessages, setManeuverMessages, {})
    QGV_NETWORK_VALUE(int, directionManeuverType, setDirectionManeuverType, 0)
    QGV_NETWORK_VALUE(int, fromLevel, setFromLevel, 0)
    QGV_NETWORK_VALUE(int, toLevel, setToLevel, 0)
};

using DirectionManeuvers = QList<std::shared_ptr<DirectionManeuverImpl>>;
using Stops = QList<std::shared_ptr<StopImpl>>;

// One solved route: its stops in visiting order, times in minutes, length in metres, costs per attribute.
class RouteImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RouteImpl() = default;
    ~RouteImpl() override = default;

    // NaN for an attribute the network does not have.
    double cost(const QString &attributeName) const
    {
        // NaN sets an unknown attribute apart from a real cost of 0. It compares unequal to
        // everything, itself included, so callers have to test it with std::isnan.
        return m_costs.value(attributeName, std::numeric_limits<double>::quiet_NaN());
    }
    // Replaces the whole table. The solve passes the sums reached at the last stop, keyed by
    // attribute name.
    void setCosts(const QHash<QString, double> &costs) { m_costs = costs; }

    // As the solve fills them, totalTime is travelTime plus waitTime and endTime lies that many
    // minutes after startTime. With 30 minutes of travel and 8 of waiting the total is 38;
    // violationTime is reported beside it and not added. The stops stay empty when the parameters
    // do not ask for them.
    QGV_NETWORK_VALUE(DirectionManeuvers, directionManeuvers, setDirectionManeuvers, {})
    QGV_NETWORK_VALUE(QDateTime, startTime, setStartTime, {})
    QGV_NETWORK_VALUE(double, startTimeShift, setStartTimeShift, 0)
    QGV_NETWORK_VALUE(QDateTime, endTime, setEndTime, {})
    QGV_NETWORK_VALUE(double, endTimeShift, setEndTimeShift, 0)
    QGV_NETWORK_VALUE(std::shared_ptr<PolylineImpl>, routeGeometry, setRouteGeometry, nullptr)
    QGV_NETWORK_VALUE(QString, routeName, setRouteName, {})
    QGV_NETWORK_VALUE(Stops, stops, setStops, {})
    QGV_NETWORK_VALUE(double, totalLength, setTotalLength, 0)
    QGV_NETWORK_VALUE(double, totalTime, setTotalTime, 0)
    QGV_NETWORK_VALUE(double, travelTime, setTravelTime, 0)
    QGV_NETWORK_VALUE(double, violationTime, setViolationTime, 0)
    QGV_NETWORK_VALUE(double, waitTime, setWaitTime, 0)

private:
    // Written out by hand because the comma in the type would split it into two arguments of
    // QGV_NETWORK_VALUE.
    QHash<QString, double> m_costs;
};

using Routes = QList<std::shared_ptr<RouteImpl>>;

// The answer of a route solve.
class RouteResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RouteResultImpl() = default;
    ~RouteResultImpl() override = default;

    // The solve sets routes when either routes or stops are asked for, since the stops are reached
    // through their route. The barrier lists repeat the solve's inputs, each set only if its
    // return flag is on.
    QGV_NETWORK_VALUE(QStringList, messages, setMessages, {})
    QGV_NETWORK_VALUE(Routes, routes, setRoutes, {})
    QGV_NETWORK_VALUE(QString, directionsLanguage, setDirectionsLanguage, QStringLiteral("en"))
    QGV_NETWORK_VALUE(QList<std::shared_ptr<PointBarrierImpl>>, pointBarriers, setPointBarriers, {})
    QGV_NETWORK_VALUE(QList<std::shared_ptr<PolylineBarrierImpl>>, polylineBarriers, setPolylineBarriers, {})
    QGV_NETWORK_VALUE(QList<std::shared_ptr<PolygonBarrierImpl>>, polygonBarriers, setPolygonBarriers, {})
};

} // namespace QGVImpl
