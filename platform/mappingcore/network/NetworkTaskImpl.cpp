/*
 * Opens a local network database and translates between the objects of the public interface and
 * the plain values that the database and solver work with. loadContent must succeed first: it sets
 * the network, its spatial reference and the task's description, and without them the conversions
 * give null or little more than defaults. Inputs, travel modes, barriers and clauses are then
 * converted one by one, with geometry projected into the network's spatial reference, and
 * solverFor makes or reuses a solver for the result. Started tasks are held weakly, for cancelling
 * by id or when the task object goes away.
 */
#include "NetworkTaskImpl.h"

#include "BarrierImpl.h"
#include "CostAttributeImpl.h"
#include "ErrorImpl.h"
#include "GeodatabaseImpl.h"
#include "GeometryEngineImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "RouteTaskInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"
#include "TransportationNetworkDatasetImpl.h"
#include "TravelModeImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;

NetworkTaskImpl::NetworkTaskImpl() = default;

NetworkTaskImpl::~NetworkTaskImpl()
{
    for (const auto &running : qAsConst(m_running)) {
        if (auto watcher = running.lock())
            watcher->cancel();
    }
}

// Takes the source from the dataset first, then from a set path, then from the resource's URL.
// Each way out calls done exactly once, and the members are assigned only after the database has
// opened, so a failed load leaves them as they were.
void NetworkTaskImpl::loadContent(const LoadDone &done)
{
    QString path = m_path;
    QString name = m_networkName;
    if (m_dataset) {
        const auto geodatabase = m_dataset->geodatabase();
        if (!geodatabase) {
            done(std::make_shared<ErrorImpl>(
                QStringLiteral("The transportation network dataset has no geodatabase"),
                ExtendedErrorType::ExtendedErrorTypeNone, QString()));
            return;
        }
        path = geodatabase->path();
        name = m_dataset->name();
    } else if (path.isEmpty() || m_fromUrl) {
        // Reached without a path, or when m_fromUrl says that the URL decides, in which case it is
        // evaluated anew on each load.
        const QUrl url = m_resource.url();
        const QString scheme = url.scheme().toLower();
        // Tested ahead of isLocalFile(), which would refuse a web address as well but with the
        // less telling message below.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            done(std::make_shared<ErrorImpl>(
                QStringLiteral("Routing services are not supported by this core: ") + url.toString(),
                ExtendedErrorType::ExtendedErrorTypeNone, QString()));
            return;
        }
        // An empty URL ends here too, and the message then leaves out the colon and the address.
        if (!url.isLocalFile()) {
            done(std::make_shared<ErrorImpl>(
                QStringLiteral("No network database or dataset to load%1")
                    .arg(url.isEmpty() ? QString() : QStringLiteral(": ") + url.toString()),
                ExtendedErrorType::ExtendedErrorTypeNone, QString()));
            return;
        }
        path = url.toLocalFile();
    }
    QString why;
    auto network = NetworkDatabase::open(path, name, &why);
    if (!network) {
        done(std::make_shared<ErrorImpl>(why, ExtendedErrorType::ExtendedErrorTypeFileIOError, path));
        return;
    }
    // Replacing the network also retires the solver kept by solverFor, which compares it with the
    // network it was built for.
    m_network = network;
    m_spatialReference = std::make_shared<SpatialReferenceImpl>(network->srid());

    auto info = std::make_shared<RouteTaskInfoImpl>();
    info->setNetworkName(network->name());
    RouteTaskInfoImpl::CostAttributes costs;
    for (const auto &attribute : network->costs())
        costs.insert(attribute.name, std::make_shared<CostAttributeImpl>(attribute.unit, QVariantMap()));
    info->setCostAttributes(costs);
    RouteTaskInfoImpl::RestrictionAttributes restrictions;
    // Each restriction gets the same parameter name, and "Prohibited" is the one usage value
    // announced for it below.
    for (const auto &attribute : network->restrictions())
        restrictions.insert(attribute.name,
            std::make_shared<RestrictionAttributeImpl>(QStringLiteral("Restriction Usage"), QVariantMap()));
    info->setRestrictionAttributes(restrictions);
    info->setSupportedRestrictionUsageParameterValues({ QStringLiteral("Prohibited") });
    RouteTaskInfoImpl::TravelModes modes;
    for (const auto &mode : network->travelModes()) {
        // The modes become objects of their own, so callers who change them do not touch the
        // network's data.
        auto travelMode = std::make_shared<TravelModeImpl>();
        travelMode->setName(mode.name);
        travelMode->setType(mode.type);
        travelMode->setDescription(mode.description);
        travelMode->setImpedanceAttributeName(mode.impedance);
        travelMode->setTimeAttributeName(mode.timeAttribute);
        travelMode->setDistanceAttributeName(mode.distanceAttribute);
        travelMode->setRestrictionAttributeNames(mode.restrictions);
        travelMode->setUTurnPolicy(mode.uturnPolicy);
        travelMode->setUseHierarchy(mode.useHierarchy);
        modes.append(travelMode);
    }
    info->setTravelModes(modes);
    info->setDefaultTravelModeName(network->defaultTravelMode());
    info->setOutputSpatialReference(m_spatialReference);
    // Stored only when completely filled, and before done, whose receiver may read the description
    // straight away.
    m_info = info;
    done(nullptr);
}

// Gathers both ways of placing an input, the network location and the point; locate() later
// chooses between them.
NetworkTaskImpl::Input NetworkTaskImpl::inputOf(const NetworkInputImpl &input) const
{
    Input plain;
    plain.name = input.name();
    plain.addedCosts = input.addedCosts();
    if (const auto location = input.networkLocation()) {
        if (const auto position = location->sourceObjectPosition()) {
            // Only a positive id counts as a location. Otherwise objectId keeps its default and
            // the point has to serve.
            if (position->sourceObjectId() > 0) {
                plain.objectId = position->sourceObjectId();
                plain.position = position->position();
            }
        }
    }
    if (const auto point = toNetwork(input.geometry())) {
        // Coordinates may be NaN or infinite, for an empty point for instance; hasPoint is then
        // false and the point must not be used.
        plain.hasPoint = std::isfinite(point->x()) && std::isfinite(point->y());
        plain.point = QPointF(point->x(), point->y());
    }
    return plain;
}

// Null without a point, before a load, or when the projection gives no point. The result can be
// the given object itself, so callers must not change it.
std::shared_ptr<PointImpl> NetworkTaskImpl::toNetwork(const std::shared_ptr<PointImpl> &point) const
{
    if (!point || !m_spatialReference)
        return nullptr;
    const auto given = point->spatialReference();
    // A point without a spatial reference is taken in the network's.
    if (!given || SpatialReferenceImpl::equal(given, m_spatialReference))
        return point;
    return std::dynamic_pointer_cast<PointImpl>(
        GeometryEngineImpl::instance()->project(point, m_spatialReference));
}

// The same rule as toNetwork for geometry of any kind, used for the barriers.
std::shared_ptr<GeometryImpl> NetworkTaskImpl::toNetworkGeometry(
    const std::shared_ptr<GeometryImpl> &geometry) const
{
    if (!geometry || !m_spatialReference)
        return nullptr;
    const auto given = geometry->spatialReference();
    if (!given || SpatialReferenceImpl::equal(given, m_spatialReference))
        return geometry;
    return GeometryEngineImpl::instance()->project(geometry, m_spatialReference);
}

// Starts from the network's default mode and lays the given one over it. A mode that only has the
// name "Walk" thus keeps the default's impedance, time and distance attributes.
NetworkDatabase::TravelMode NetworkTaskImpl::travelModeOf(const std::shared_ptr<TravelModeImpl> &mode) const
{
    NetworkDatabase::TravelMode chosen;
    if (m_network) {
        for (const auto &candidate : m_network->travelModes()) {
            if (candidate.name == m_network->defaultTravelMode())
                chosen = candidate;
        }
    }
    if (!mode)
        return chosen;
    if (!mode->name().isEmpty())
        chosen.name = mode->name();
    if (!mode->impedanceAttributeName().isEmpty())
        chosen.impedance = mode->impedanceAttributeName();
    if (!mode->timeAttributeName().isEmpty())
        chosen.timeAttribute = mode->timeAttributeName();
    if (!mode->distanceAttributeName().isEmpty())
        chosen.distanceAttribute = mode->distanceAttributeName();
    // Taken over even when empty, unlike the names above: an empty list is how a caller lifts the
    // default mode's restrictions.
    chosen.restrictions = mode->restrictionAttributeNames();
    return chosen;
}

// An input with an object id is placed by that id alone. If the id has no edge or the position is
// not finite, the result is a default Location; the point is not tried instead, and open is not
// asked.
NetworkDatabase::Location NetworkTaskImpl::locate(const NetworkDatabase &network, const Input &input,
    const std::function<bool(const NetworkDatabase::Edge &)> &open)
{
    if (input.objectId > 0) {
        NetworkDatabase::Location given;
        const int edge = network.edgeIndex(input.objectId);
        if (edge >= 0 && std::isfinite(input.position)) {
            given.edge = edge;
            // Positions outside the edge are moved to its ends: 1.3 becomes 1 and -0.2 becomes 0.
            given.fraction = std::min(1.0, std::max(0.0, input.position));
            given.point = network.pointAt(network.edges().at(edge), given.fraction);
            given.distance = input.hasPoint ? network.metres(input.point, given.point) : 0;
        }
        return given;
    }
    if (!input.hasPoint)
        return NetworkDatabase::Location();
    NetworkDatabase::Location found = network.locate(input.point, open);
    // Written as a negation so that a NaN distance is refused too. A distance equal to the limit
    // still passes. Only the edge is reset; the point and distance found stay in the result.
    if (found.edge >= 0 && !(found.distance <= locateLimitMetres))
        found.edge = -1;
    return found;
}

std::shared_ptr<const NetworkSolver> NetworkTaskImpl::solverFor(
    const NetworkDatabase::TravelMode &mode, const QVector<NetworkSolver::Barrier> &barriers)
{
    // The arc weights of a travel mode without barriers serve every later solve with that mode.
    const QStringList modeKey { mode.impedance, mode.timeAttribute,
        mode.restrictions.join(QLatin1Char(',')) };
    // The name is not part of the key, so modes that differ only in name share a solver. The
    // restrictions count in their order: "A,B" and "B,A" are different keys. Anything else of the
    // mode that affects the arc weights has to join the key.
    if (barriers.isEmpty() && m_solver && m_solverNetwork == m_network && m_solverMode == modeKey)
        return m_solver;
    auto solver = std::make_shared<const NetworkSolver>(m_network, mode, barriers);
    // A solver with barriers is not kept, so it does not push out the reusable one. Replacing the
    // kept solver does not disturb solves that still hold the old one, as it is shared.
    if (barriers.isEmpty()) {
        m_solver = solver;
        m_solverNetwork = m_network;
        m_solverMode = modeKey;
    }
    return solver;
}

// Null before a load, or when no mode of the description bears the default name.
std::shared_ptr<TravelModeImpl> NetworkTaskImpl::defaultTravelMode() const
{
    if (!m_info)
        return nullptr;
    for (const auto &mode : m_info->travelModes()) {
        if (mode->name() != m_info->defaultTravelModeName())
            continue;
        // A copy: changing the parameters' travel mode leaves the description alone.
        auto copy = std::make_shared<TravelModeImpl>();
        // These are the properties that loadContent sets; one added there has to be copied here as
        // well.
        copy->setName(mode->name());
        copy->setType(mode->type());
        copy->setDescription(mode->description());
        copy->setImpedanceAttributeName(mode->impedanceAttributeName());
        copy->setTimeAttributeName(mode->timeAttributeName());
        copy->setDistanceAttributeName(mode->distanceAttributeName());
        copy->setRestrictionAttributeNames(mode->restrictionAttributeNames());
        copy->setUTurnPolicy(mode->uTurnPolicy());
        copy->setUseHierarchy(mode->useHierarchy());
        return copy;
    }
    return nullptr;
}

QVector<NetworkSolver::Barrier> NetworkTaskImpl::barriersOf(
    const QList<std::shared_ptr<PointBarrierImpl>> &points,
    const QList<std::shared_ptr<PolylineBarrierImpl>> &lines,
    const QList<std::shared_ptr<PolygonBarrierImpl>> &areas, const NetworkDatabase::TravelMode &mode) const
{
    QVector<NetworkSolver::Barrier> barriers;
    // Gives the geometry's parts in network coordinates. Vertices without x and y are left out,
    // then parts with no vertex left; a geometry that is missing or cannot be projected gives no
    // parts.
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
    for (const auto &given : points) {
        if (!given)
            continue;
        NetworkSolver::Barrier barrier;
        barrier.parts = parts(given->geometry());
        barrier.restriction = given->barrierType() == 0;
        // Only the cost of the mode's impedance attribute matters to the solver. With the
        // impedance "Minutes", an added cost given for "Metres" has no effect here; the scale
        // factors below follow the same rule.
        barrier.addedCost = given->addedCost(mode.impedance);
        barriers.append(barrier);
    }
    for (const auto &given : lines) {
        if (!given)
            continue;
        NetworkSolver::Barrier barrier;
        barrier.kind = NetworkSolver::Barrier::Kind::Line;
        barrier.parts = parts(given->geometry());
        // Type 0 closes the barrier to travel as a restriction; the scale is passed along for the
        // other types.
        barrier.restriction = given->barrierType() == 0;
        barrier.scale = given->scaleFactorForCost(mode.impedance);
        barriers.append(barrier);
    }
    for (const auto &given : areas) {
        if (!given)
            continue;
        NetworkSolver::Barrier barrier;
        barrier.kind = NetworkSolver::Barrier::Kind::Area;
        barrier.parts = parts(given->geometry());
        barrier.restriction = given->barrierType() == 0;
        barrier.scale = given->scaleFactorForCost(mode.impedance);
        // A barrier is added even when it has no parts, so the list is then not empty and
        // solverFor builds a new solver.
        barriers.append(barrier);
    }
    return barriers;
}

// Before a load nothing is checked and the answer is true. On failure, sets already inserted for
// earlier clauses remain in admitted, so callers should use it only after true.
bool NetworkTaskImpl::admittedBy(
    const QHash<QString, QString> &clauses, Admitted *admitted, QString *error) const
{
    if (!m_network)
        return true;
    for (auto it = clauses.cbegin(); it != clauses.cend(); ++it) {
        // A blank clause leaves no entry, whereas a clause that nothing satisfies leaves an empty
        // set. Readers of admitted have to tell the two apart.
        if (it.value().trimmed().isEmpty())
            continue;
        QSet<qint64> ids;
        if (!m_network->admitted(it.key(), it.value(), &ids, error))
            return false;
        admitted->insert(it.key(), ids);
    }
    return true;
}

void NetworkTaskImpl::reportError(const QString &message)
{
    emit errorOccurred(
        std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

// Makes a started task known to cancelTask and the destructor. Each call first clears out entries
// that are done or gone, which keeps the list from growing.
void NetworkTaskImpl::remember(const std::shared_ptr<TaskWatcherImpl> &watcher)
{
    if (!watcher || !watcher->isValid())
        return;
    for (auto it = m_running.begin(); it != m_running.end();) {
        auto held = it->lock();
        if (!held || held->isDone())
            it = m_running.erase(it);
        else
            ++it;
    }
    m_running.insert(watcher->taskId(), watcher);
}

// True only if the task was remembered, is still alive and its own cancel() agrees. The entry goes
// in any case, so a second call with the same id returns false.
bool NetworkTaskImpl::cancelTask(const QUuid &taskId)
{
    const auto it = m_running.find(taskId);
    if (it == m_running.end())
        return false;
    // Locked before the erase, which invalidates the iterator. The entry is gone before cancel()
    // runs, so whatever that sets off finds m_running already up to date.
    auto watcher = it->lock();
    m_running.erase(it);
    return watcher && watcher->cancel();
}

} // namespace QGVImpl
