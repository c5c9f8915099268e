#pragma once

#include "NetworkSolver.h"
#include "RouteResultImpl.h"
#include "StopImpl.h"

#include <QDateTime>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class NetworkLocationImpl;
class PolylineImpl;
class SpatialReferenceImpl;

// What the three network analyses hand back from plain solver values: shapes, directions and locations.
namespace NetworkOutput {

constexpr int notLocated = 0;
constexpr int locatedOnClosest = 1;

// The geometry in the output reference (as it is when there is none or it cannot be projected).
std::shared_ptr<GeometryImpl> toOutput(
    const std::shared_ptr<GeometryImpl> &geometry, const std::shared_ptr<SpatialReferenceImpl> &output);
// A one-part polyline through the points, repeated points dropped; a single point gives a zero-length line.
std::shared_ptr<PolylineImpl> polyline(
    const QVector<QPointF> &path, const std::shared_ptr<SpatialReferenceImpl> &reference);
// The points travelled along legs, in order.
QVector<QPointF> path(const NetworkDatabase &network, const QVector<NetworkSolver::Leg> &legs);
// The direction maneuvers of solver steps, timed from start.
DirectionManeuvers maneuvers(const QVector<NetworkSolver::Maneuver> &steps, const QDateTime &start,
    const std::shared_ptr<SpatialReferenceImpl> &reference,
    const std::shared_ptr<SpatialReferenceImpl> &output);
// The network location of a located place; null when not located.
std::shared_ptr<NetworkLocationImpl> networkLocation(
    const NetworkDatabase &network, const NetworkDatabase::Location &location);
QDateTime after(const QDateTime &start, double minutes);

// A copy of an input as the solve hands it back: its values and where it was located.
template<typename Input>
std::shared_ptr<Input> locatedCopy(
    const NetworkInputImpl &given, const NetworkDatabase &network, const NetworkDatabase::Location &location)
{
    auto copy = std::make_shared<Input>();
    copy->setName(given.name());
    copy->setCurbApproach(given.curbApproach());
    copy->setGeometry(given.geometry());
    const auto added = given.addedCosts();
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        copy->setAddedCost(it.key(), it.value());
    copy->setLocationStatus(location.edge >= 0 ? locatedOnClosest : notLocated);
    copy->setDistanceToNetworkLocation(location.edge >= 0 ? location.distance : 0);
    copy->setNetworkLocation(
        location.edge >= 0 ? networkLocation(network, location) : given.networkLocation());
    return copy;
}

} // namespace NetworkOutput

} // namespace QGVImpl
