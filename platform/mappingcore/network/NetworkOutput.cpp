/*
 * Turns solver results and located positions into the geometry, maneuver and location objects of
 * the implementation layer. Legs are flattened into one point path, which becomes a polyline in
 * the network's own reference; projection to the requested reference comes last, once a shape
 * exists. Maneuvers go through the same polyline and projection steps, with arrival times derived
 * from a start time.
 */
#include "NetworkOutput.h"

#include "GeometryEngineImpl.h"
#include "NetworkLocationImpl.h"
#include "PointImpl.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"

#include <cmath>

namespace QGVImpl {

namespace {

constexpr int outputMessageStreetName = 9;

} // namespace

// Null geometry comes back as null, and a failed projection returns the geometry unprojected, so
// the result's own spatial reference says which one it is in.
std::shared_ptr<GeometryImpl> NetworkOutput::toOutput(
    const std::shared_ptr<GeometryImpl> &geometry, const std::shared_ptr<SpatialReferenceImpl> &output)
{
    if (!geometry || !output || SpatialReferenceImpl::equal(output, geometry->spatialReference()))
        return geometry;
    auto projected = GeometryEngineImpl::instance()->project(geometry, output);
    return projected ? projected : geometry;
}

std::shared_ptr<PolylineImpl> NetworkOutput::polyline(
    const QVector<QPointF> &path, const std::shared_ptr<SpatialReferenceImpl> &reference)
{
    GeometryModel::Path vertices;
    for (const QPointF &point : path) {
        Vertex vertex;
        vertex.x = point.x();
        vertex.y = point.y();
        if (vertices.isEmpty() || vertices.last() != vertex)
            vertices.append(vertex);
    }
    // A path whose points all coincide has collapsed to one vertex above; doubling it keeps a
    // two-vertex, zero-length line. An empty path stays empty.
    if (vertices.size() == 1)
        vertices.append(vertices.first());
    return std::make_shared<PolylineImpl>(GeometryModel::polyline({ vertices }, false, false), reference);
}

QVector<QPointF> NetworkOutput::path(const NetworkDatabase &network, const QVector<NetworkSolver::Leg> &legs)
{
    QVector<QPointF> points;
    for (const auto &leg : legs) {
        for (const auto &piece : leg.pieces) {
            const auto segment = network.pathBetween(network.edges().at(piece.edge), piece.from, piece.to);
            // Each later piece starts where the previous one ended, across legs too, so its first
            // point is dropped without comparison: pieces of 3 and 4 points give 6.
            points += points.isEmpty() ? segment : segment.mid(1);
        }
    }
    return points;
}

QDateTime NetworkOutput::after(const QDateTime &start, double minutes)
{
    // Rounds to whole milliseconds: 1.5 minutes adds 90000.
    return start.addMSecs(qint64(std::llround(minutes * 60000.0)));
}

DirectionManeuvers NetworkOutput::maneuvers(const QVector<NetworkSolver::Maneuver> &steps,
    const QDateTime &start, const std::shared_ptr<SpatialReferenceImpl> &reference,
    const std::shared_ptr<SpatialReferenceImpl> &output)
{
    DirectionManeuvers maneuvers;
    for (const auto &step : steps) {
        auto maneuver = std::make_shared<DirectionManeuverImpl>();
        maneuver->setDirectionManeuverType(step.type);
        maneuver->setDirectionText(step.text);
        maneuver->setLength(step.metres);
        maneuver->setDuration(step.minutes);
        // startMinutes is an offset from the start, not from the previous step: 08:00 with 12.5
        // gives 08:12:30.
        maneuver->setEstimatedArrivalTime(after(start, step.startMinutes));
        std::shared_ptr<GeometryImpl> shape;
        // A step without points leaves the shape null, which toOutput passes through.
        if (step.path.size() == 1)
            shape = std::make_shared<PointImpl>(step.path.first().x(), step.path.first().y(), reference);
        else if (step.path.size() > 1)
            shape = polyline(step.path, reference);
        maneuver->setGeometry(toOutput(shape, output));
        DirectionMessages messages;
        if (!step.street.isEmpty())
            messages.append(std::make_shared<DirectionMessageImpl>(step.street, outputMessageStreetName));
        maneuver->setManeuverMessages(messages);
        maneuvers.append(maneuver);
    }
    return maneuvers;
}

std::shared_ptr<NetworkLocationImpl> NetworkOutput::networkLocation(
    const NetworkDatabase &network, const NetworkDatabase::Location &location)
{
    // An edge of -1 means nothing was located; it must be caught before indexing the edges.
    if (location.edge < 0)
        return nullptr;
    const auto &edge = network.edges().at(location.edge);
    auto position = std::make_shared<SourceObjectPositionImpl>();
    position->setSourceObjectId(edge.id);
    position->setPosition(location.fraction);
    auto networkLocation = std::make_shared<NetworkLocationImpl>();
    networkLocation->setSourceName(edge.source);
    networkLocation->setOnRightSideOfSource(location.rightSide);
    networkLocation->setSourceObjectPosition(position);
    return networkLocation;
}

} // namespace QGVImpl
