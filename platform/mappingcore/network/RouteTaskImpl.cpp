#include "RouteTaskImpl.h"

#include "BarrierImpl.h"
#include "ErrorImpl.h"
#include "GeometryEngineImpl.h"
#include "NetworkSolver.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "RouteParametersImpl.h"
#include "RouteResultImpl.h"
#include "RouteTaskInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"
#include "TravelModeImpl.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace QGVImpl {

namespace {

constexpr int routeMessageStreetName = 9;
constexpr int routeLocatedOnClosest = 1;
constexpr int routeNotLocated = 0;
// Up to this many free stops every order is tried.
constexpr int routeExactSequenceLimit = 8;

struct RouteStopInput
{
    NetworkTaskImpl::Input input;
    QString routeName;
};

struct RouteSolved
{
    QVector<int> order; // indexes of the stops, in visiting order
    QVector<NetworkSolver::Leg> legs;
    QVector<NetworkSolver::Maneuver> maneuvers;
};

struct RouteWork
{
    QString error;
    QVector<NetworkDatabase::Location> locations; // per stop
    QVector<RouteSolved> routes;
    int timeIndex = -1;
};

// The order of the stops (indexes into matrix) with the least total cost, the first and last kept where
// asked.
QVector<int> routeBestSequence(const QVector<QVector<double>> &matrix, bool keepFirst, bool keepLast)
{
    const int count = matrix.size();
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    auto total = [&matrix](const QVector<int> &sequence) {
        double sum = 0;
        for (int i = 1; i < sequence.size(); ++i)
            sum += matrix.at(sequence.at(i - 1)).at(sequence.at(i));
        return sum;
    };
    const int begin = keepFirst ? 1 : 0;
    const int end = keepLast ? count - 1 : count;
    if (end - begin <= 1)
        return order;
    if (end - begin <= routeExactSequenceLimit) {
        QVector<int> best = order;
        double bestCost = total(order);
        QVector<int> candidate = order;
        std::sort(candidate.begin() + begin, candidate.begin() + end);
        do {
            const double cost = total(candidate);
            if (cost < bestCost) {
                bestCost = cost;
                best = candidate;
            }
        } while (std::next_permutation(candidate.begin() + begin, candidate.begin() + end));
        return best;
    }
    // Nearest neighbour from the first stop, then 2-opt over the free part.
    QVector<int> sequence;
    QVector<bool> used(count, false);
    int current = keepFirst ? 0 : order.at(begin);
    sequence.append(current);
    used[current] = true;
    if (keepLast)
        used[count - 1] = true;
    while (sequence.size() < (keepLast ? count - 1 : count)) {
        int next = -1;
        for (int j = 0; j < count; ++j) {
            if (!used.at(j) && (next < 0 || matrix.at(current).at(j) < matrix.at(current).at(next)))
                next = j;
        }
        used[next] = true;
        sequence.append(next);
        current = next;
    }
    if (keepLast)
        sequence.append(count - 1);
    for (bool improved = true; improved;) {
        improved = false;
        for (int i = begin; i < end - 1; ++i) {
            for (int k = i + 1; k < end; ++k) {
                QVector<int> swapped = sequence;
                std::reverse(swapped.begin() + i, swapped.begin() + k + 1);
                if (total(swapped) + 1e-12 < total(sequence)) {
                    sequence = swapped;
                    improved = true;
                }
            }
        }
    }
    return sequence;
}

RouteWork routeSolve(const std::shared_ptr<const NetworkDatabase> &network,
    const std::shared_ptr<const NetworkSolver> &shared, const QVector<RouteStopInput> &stops,
    bool bestSequence, bool keepFirst, bool keepLast, bool directions, const TaskCancel &cancel)
{
    RouteWork work;
    const NetworkSolver &solver = *shared;
    if (!solver.isValid()) {
        work.error = solver.error();
        return work;
    }
    work.timeIndex = solver.timeIndex();
    if (stops.size() < 2) {
        work.error = QStringLiteral("A route needs at least two stops");
        return work;
    }
    const auto &edges = network->edges();
    auto open = [&solver, &edges](const NetworkDatabase::Edge &edge) {
        return solver.isOpen(static_cast<int>(&edge - edges.constData()));
    };
    for (const auto &stop : stops) {
        const auto location = NetworkTaskImpl::locate(*network, stop.input, open);
        work.locations.append(location);
        if (location.edge < 0) {
            work.error = QStringLiteral("Stop %1 is not located on the network").arg(stop.input.name);
            return work;
        }
    }
    // One route per route name, in the order the names first appear.
    QStringList names;
    QVector<QVector<int>> groups;
    for (int i = 0; i < stops.size(); ++i) {
        int group = names.indexOf(stops.at(i).routeName);
        if (group < 0) {
            names.append(stops.at(i).routeName);
            groups.append(QVector<int>());
            group = groups.size() - 1;
        }
        groups[group].append(i);
    }
    for (const auto &group : qAsConst(groups)) {
        if (cancel.isCancelled())
            return work;
        if (group.size() < 2) {
            work.error = QStringLiteral("Route %1 has only one stop").arg(stops.at(group.first()).input.name);
            return work;
        }
        RouteSolved route;
        route.order = group;
        if (bestSequence && group.size() >= 3) {
            QVector<QVector<double>> matrix;
            QVector<NetworkDatabase::Location> targets;
            for (int index : group)
                targets.append(work.locations.at(index));
            for (int index : group)
                matrix.append(solver.costs(work.locations.at(index), targets, false));
            const QVector<int> sequence = routeBestSequence(matrix, keepFirst, keepLast);
            route.order.clear();
            for (int position : sequence)
                route.order.append(group.at(position));
        }
        QStringList stopNames;
        for (int i = 0; i < route.order.size(); ++i) {
            stopNames.append(stops.at(route.order.at(i)).input.name);
            if (i == 0)
                continue;
            NetworkSolver::Leg leg;
            if (!solver.leg(
                    work.locations.at(route.order.at(i - 1)), work.locations.at(route.order.at(i)), &leg)) {
                work.error = QStringLiteral("No route between %1 and %2")
                                 .arg(stops.at(route.order.at(i - 1)).input.name,
                                     stops.at(route.order.at(i)).input.name);
                return work;
            }
            route.legs.append(leg);
        }
        if (directions)
            route.maneuvers = solver.directions(route.legs, stopNames);
        work.routes.append(route);
    }
    return work;
}

std::shared_ptr<GeometryImpl> routeOutput(
    const std::shared_ptr<GeometryImpl> &geometry, const std::shared_ptr<SpatialReferenceImpl> &output)
{
    if (!geometry || !output || SpatialReferenceImpl::equal(output, geometry->spatialReference()))
        return geometry;
    auto projected = GeometryEngineImpl::instance()->project(geometry, output);
    return projected ? projected : geometry;
}

std::shared_ptr<PolylineImpl> routePolyline(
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
    if (vertices.size() == 1)
        vertices.append(vertices.first());
    return std::make_shared<PolylineImpl>(GeometryModel::polyline({ vertices }, false, false), reference);
}

} // namespace

RouteTaskImpl::RouteTaskImpl()
{
    qRegisterMetaType<std::shared_ptr<RouteParametersImpl>>();
    qRegisterMetaType<std::shared_ptr<RouteResultImpl>>();
}

RouteTaskImpl::~RouteTaskImpl() = default;

std::shared_ptr<RouteTaskImpl> RouteTaskImpl::instance()
{
    static std::shared_ptr<RouteTaskImpl> task = std::make_shared<RouteTaskImpl>();
    return task;
}

std::shared_ptr<RouteParametersImpl> RouteTaskImpl::defaultParameters() const
{
    if (!network())
        return nullptr;
    auto parameters = std::make_shared<RouteParametersImpl>();
    parameters->setOutputSpatialReference(spatialReference());
    for (const auto &mode : info()->travelModes()) {
        if (mode->name() == info()->defaultTravelModeName()) {
            // A copy: changing the parameters' travel mode leaves the description alone.
            auto copy = std::make_shared<TravelModeImpl>();
            copy->setName(mode->name());
            copy->setType(mode->type());
            copy->setDescription(mode->description());
            copy->setImpedanceAttributeName(mode->impedanceAttributeName());
            copy->setTimeAttributeName(mode->timeAttributeName());
            copy->setDistanceAttributeName(mode->distanceAttributeName());
            copy->setRestrictionAttributeNames(mode->restrictionAttributeNames());
            copy->setUTurnPolicy(mode->uTurnPolicy());
            copy->setUseHierarchy(mode->useHierarchy());
            parameters->setTravelMode(copy);
        }
    }
    return parameters;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createDefaultParameters()
{
    QPointer<RouteTaskImpl> self(this);
    auto watcher = TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        const auto parameters = self->defaultParameters();
        if (!parameters)
            self->reportError(QStringLiteral("The route task is not loaded"));
        emit self->createDefaultParametersCompleted(taskId, parameters);
    });
    remember(watcher);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createParameters(
    const std::shared_ptr<FeatureCollectionImpl> &)
{
    QPointer<RouteTaskImpl> self(this);
    auto watcher = TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        self->reportError(QStringLiteral("Route parameters from a feature collection are not supported yet"));
        emit self->createParametersCompleted(taskId, nullptr);
    });
    remember(watcher);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createParametersWithPortalItem(
    const std::shared_ptr<PortalItemImpl> &)
{
    QPointer<RouteTaskImpl> self(this);
    auto watcher = TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        self->reportError(QStringLiteral("Route parameters from a portal item are not supported yet"));
        emit self->createParametersWithPortalItemCompleted(taskId, nullptr);
    });
    remember(watcher);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::createRouteResult(const std::shared_ptr<PortalItemImpl> &)
{
    QPointer<RouteTaskImpl> self(this);
    auto watcher = TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        self->reportError(QStringLiteral("Route results from a portal item are not supported yet"));
        emit self->createRouteResultCompleted(taskId, nullptr);
    });
    remember(watcher);
    return watcher;
}

QVector<NetworkSolver::Barrier> RouteTaskImpl::barriersOf(
    const RouteParametersImpl &parameters, const NetworkDatabase::TravelMode &mode) const
{
    QVector<NetworkSolver::Barrier> barriers;
    auto parts = [this](const std::shared_ptr<GeometryImpl> &geometry) {
        QVector<QVector<QPointF>> result;
        const auto inNetwork = toNetworkGeometry(geometry);
        if (!inNetwork)
            return result;
        for (const auto &part : inNetwork->model().parts()) {
            QVector<QPointF> points;
            for (const Vertex &vertex : part) {
                if (vertex.hasXY())
                    points.append(QPointF(vertex.x, vertex.y));
            }
            if (!points.isEmpty())
                result.append(points);
        }
        return result;
    };
    for (const auto &given : parameters.pointBarriers()) {
        if (!given)
            continue;
        NetworkSolver::Barrier barrier;
        barrier.parts = parts(given->geometry());
        barrier.restriction = given->barrierType() == 0;
        barrier.addedCost = given->addedCost(mode.impedance);
        barriers.append(barrier);
    }
    for (const auto &given : parameters.polylineBarriers()) {
        if (!given)
            continue;
        NetworkSolver::Barrier barrier;
        barrier.kind = NetworkSolver::Barrier::Kind::Line;
        barrier.parts = parts(given->geometry());
        barrier.restriction = given->barrierType() == 0;
        barrier.scale = given->scaleFactorForCost(mode.impedance);
        barriers.append(barrier);
    }
    for (const auto &given : parameters.polygonBarriers()) {
        if (!given)
            continue;
        NetworkSolver::Barrier barrier;
        barrier.kind = NetworkSolver::Barrier::Kind::Area;
        barrier.parts = parts(given->geometry());
        barrier.restriction = given->barrierType() == 0;
        barrier.scale = given->scaleFactorForCost(mode.impedance);
        barriers.append(barrier);
    }
    return barriers;
}

std::shared_ptr<TaskWatcherImpl> RouteTaskImpl::solveRoute(
    const std::shared_ptr<RouteParametersImpl> &parameters)
{
    QPointer<RouteTaskImpl> self(this);
    const auto network = this->network();
    if (!network || !parameters) {
        const QString why = network ? QStringLiteral("No route parameters")
                                    : QStringLiteral("The route task is not loaded");
        auto watcher = TaskWatcherImpl::start(this, [self, why](const QUuid &taskId) {
            if (!self)
                return;
            self->reportError(why);
            emit self->solveRouteCompleted(taskId, nullptr);
        });
        remember(watcher);
        return watcher;
    }

    // Inputs are copied now; the solve runs on a worker over plain values.
    const RouteParametersImpl::Stops stops = parameters->stops();
    QVector<RouteStopInput> inputs;
    for (const auto &stop : stops) {
        if (stop)
            inputs.append(RouteStopInput { inputOf(*stop), stop->routeName() });
    }
    const NetworkDatabase::TravelMode mode = travelModeOf(parameters->travelMode());
    const QVector<NetworkSolver::Barrier> barriers = barriersOf(*parameters, mode);
    // The arc weights of a travel mode without barriers serve every later solve with that mode.
    const QStringList modeKey { mode.impedance, mode.timeAttribute,
        mode.restrictions.join(QLatin1Char(',')) };
    std::shared_ptr<const NetworkSolver> solver;
    if (barriers.isEmpty() && m_solver && m_solverNetwork == network && m_solverMode == modeKey) {
        solver = m_solver;
    } else {
        solver = std::make_shared<const NetworkSolver>(network, mode, barriers);
        if (barriers.isEmpty()) {
            m_solver = solver;
            m_solverNetwork = network;
            m_solverMode = modeKey;
        }
    }
    const bool bestSequence = parameters->findBestSequence();
    const bool keepFirst = parameters->preserveFirstStop();
    const bool keepLast = parameters->preserveLastStop();
    const bool directions = parameters->returnDirections();
    const bool returnStops = parameters->returnStops();
    const bool returnRoutes = parameters->returnRoutes();
    const QDateTime start
        = parameters->startTime().isValid() ? parameters->startTime() : QDateTime::currentDateTimeUtc();
    const auto output = parameters->outputSpatialReference();
    const auto reference = spatialReference();

    auto watcher = TaskWatcherImpl::startWork<RouteWork>(
        this,
        [network, solver, inputs, bestSequence, keepFirst, keepLast, directions](const TaskCancel &cancel) {
            return routeSolve(network, solver, inputs, bestSequence, keepFirst, keepLast, directions, cancel);
        },
        [self, stops, inputs, network, start, output, reference, returnStops, returnRoutes,
            returnPointBarriers = parameters->returnPointBarriers(),
            pointBarriers = parameters->pointBarriers(),
            returnPolylineBarriers = parameters->returnPolylineBarriers(),
            polylineBarriers = parameters->polylineBarriers(),
            returnPolygonBarriers = parameters->returnPolygonBarriers(),
            polygonBarriers = parameters->polygonBarriers()](const QUuid &taskId, RouteWork &work) {
            if (!self)
                return;
            if (!work.error.isEmpty()) {
                self->reportError(work.error);
                emit self->solveRouteCompleted(taskId, nullptr);
                return;
            }
            const auto &costs = network->costs();
            const int time = work.timeIndex;
            auto result = std::make_shared<RouteResultImpl>();
            Routes routes;
            for (const RouteSolved &solved : qAsConst(work.routes)) {
                auto route = std::make_shared<RouteImpl>();
                QHash<QString, double> cumulative;
                for (const auto &attribute : costs)
                    cumulative.insert(attribute.name, 0);
                double minutes = 0;
                double wait = 0;
                double violation = 0;
                Stops solvedStops;
                QVector<QPointF> path;
                double metres = 0;
                for (int i = 0; i < solved.order.size(); ++i) {
                    const int index = solved.order.at(i);
                    const auto &given = stops.at(index);
                    const auto &location = work.locations.at(index);
                    if (i > 0) {
                        const auto &leg = solved.legs.at(i - 1);
                        for (int k = 0; k < costs.size(); ++k)
                            cumulative[costs.at(k).name] += leg.costs.at(k);
                        minutes += time >= 0 ? leg.costs.at(time) : 0;
                        metres += leg.metres;
                        for (const auto &piece : leg.pieces) {
                            const auto segment
                                = network->pathBetween(network->edges().at(piece.edge), piece.from, piece.to);
                            path += path.isEmpty() ? segment : segment.mid(1);
                        }
                    }
                    auto stop = std::make_shared<StopImpl>();
                    stop->setName(given->name());
                    stop->setRouteName(given->routeName());
                    stop->setGeometry(given->geometry());
                    stop->setCurbApproach(given->curbApproach());
                    stop->setStopType(given->stopType());
                    stop->setTimeWindowStart(given->timeWindowStart());
                    stop->setTimeWindowEnd(given->timeWindowEnd());
                    stop->setSequence(i + 1);
                    stop->setLocationStatus(location.edge >= 0 ? routeLocatedOnClosest : routeNotLocated);
                    stop->setDistanceToNetworkLocation(location.distance);
                    if (location.edge >= 0) {
                        auto position = std::make_shared<SourceObjectPositionImpl>();
                        position->setSourceObjectId(network->edges().at(location.edge).id);
                        position->setPosition(location.fraction);
                        auto networkLocation = std::make_shared<NetworkLocationImpl>();
                        networkLocation->setSourceName(network->edges().at(location.edge).source);
                        networkLocation->setOnRightSideOfSource(location.rightSide);
                        networkLocation->setSourceObjectPosition(position);
                        stop->setNetworkLocation(networkLocation);
                    }
                    const QDateTime arrival
                        = start.addMSecs(qint64(std::llround((minutes + wait) * 60000.0)));
                    stop->setArrivalTime(arrival);
                    double stopWait = 0;
                    if (given->timeWindowStart().isValid() && arrival < given->timeWindowStart())
                        stopWait = arrival.msecsTo(given->timeWindowStart()) / 60000.0;
                    double stopViolation = 0;
                    if (given->timeWindowEnd().isValid() && arrival > given->timeWindowEnd())
                        stopViolation = given->timeWindowEnd().msecsTo(arrival) / 60000.0;
                    stop->setWaitTime(stopWait);
                    stop->setViolationTime(stopViolation);
                    wait += stopWait;
                    violation += stopViolation;
                    const double added = time >= 0 ? given->addedCost(costs.at(time).name) : 0;
                    wait += added;
                    stop->setDepartureTime(start.addMSecs(qint64(std::llround((minutes + wait) * 60000.0))));
                    stop->setCumulativeCosts(cumulative);
                    solvedStops.append(stop);
                }
                const auto geometry = routePolyline(path, reference);
                route->setRouteGeometry(
                    std::dynamic_pointer_cast<PolylineImpl>(routeOutput(geometry, output)));
                route->setCosts(cumulative);
                route->setStartTime(start);
                route->setEndTime(start.addMSecs(qint64(std::llround((minutes + wait) * 60000.0))));
                route->setTotalLength(metres);
                route->setTravelTime(minutes);
                route->setTotalTime(minutes + wait);
                route->setWaitTime(wait);
                route->setViolationTime(violation);
                const QString first = solvedStops.first()->name();
                const QString last = solvedStops.last()->name();
                route->setRouteName(first + QStringLiteral(" - ") + last);
                DirectionManeuvers maneuvers;
                for (const auto &step : solved.maneuvers) {
                    auto maneuver = std::make_shared<DirectionManeuverImpl>();
                    maneuver->setDirectionManeuverType(step.type);
                    maneuver->setDirectionText(step.text);
                    maneuver->setLength(step.metres);
                    maneuver->setDuration(step.minutes);
                    maneuver->setEstimatedArrivalTime(
                        start.addMSecs(qint64(std::llround(step.startMinutes * 60000.0))));
                    std::shared_ptr<GeometryImpl> shape;
                    if (step.path.size() == 1)
                        shape = std::make_shared<PointImpl>(
                            step.path.first().x(), step.path.first().y(), reference);
                    else if (step.path.size() > 1)
                        shape = routePolyline(step.path, reference);
                    maneuver->setGeometry(routeOutput(shape, output));
                    DirectionMessages messages;
                    if (!step.street.isEmpty())
                        messages.append(
                            std::make_shared<DirectionMessageImpl>(step.street, routeMessageStreetName));
                    maneuver->setManeuverMessages(messages);
                    maneuvers.append(maneuver);
                }
                route->setDirectionManeuvers(maneuvers);
                if (returnStops)
                    route->setStops(solvedStops);
                routes.append(route);
            }
            if (returnRoutes || returnStops)
                result->setRoutes(routes);
            if (returnPointBarriers)
                result->setPointBarriers(pointBarriers);
            if (returnPolylineBarriers)
                result->setPolylineBarriers(polylineBarriers);
            if (returnPolygonBarriers)
                result->setPolygonBarriers(polygonBarriers);
            emit self->solveRouteCompleted(taskId, result);
        });
    remember(watcher);
    return watcher;
}

} // namespace QGVImpl
