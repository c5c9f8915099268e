#include "NetworkSolver.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>

#include <QtMath>

#include <cmath>

namespace QGVImpl {

namespace {

// One arc of the search graph: a whole edge in one direction, or the part of an edge between a position
// and a node (or two positions).
struct NetworkArc
{
    int u = 0;
    int v = 0;
    double weight = 0;
    int edge = -1;
    double from = 0;
    double to = 0;
};

struct NetworkArcProperty
{
    double weight = 0;
    int arc = 0;
};

using NetworkGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    NetworkArcProperty>;
using NetworkGraphEdge = boost::graph_traits<NetworkGraph>::edge_descriptor;

// Whether segments a-b and c-d meet.
bool networkSegmentsMeet(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    auto cross = [](const QPointF &o, const QPointF &p, const QPointF &q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    auto within = [](const QPointF &o, const QPointF &p, const QPointF &q) {
        return std::min(o.x(), p.x()) <= q.x() && q.x() <= std::max(o.x(), p.x())
            && std::min(o.y(), p.y()) <= q.y() && q.y() <= std::max(o.y(), p.y());
    };
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c))
        || (d4 == 0 && within(a, b, d));
}

bool networkInRing(const QVector<QPointF> &ring, const QPointF &p)
{
    bool inside = false;
    for (int i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF &a = ring.at(i);
        const QPointF &b = ring.at(j);
        if ((a.y() > p.y()) != (b.y() > p.y())
            && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

bool networkPathMeets(const QVector<QPointF> &path, const NetworkSolver::Barrier &barrier)
{
    for (const auto &part : barrier.parts) {
        QVector<QPointF> lines = part;
        if (barrier.kind == NetworkSolver::Barrier::Kind::Area && !part.isEmpty())
            lines.append(part.first());
        for (int i = 1; i < path.size(); ++i) {
            for (int j = 1; j < lines.size(); ++j) {
                if (networkSegmentsMeet(path.at(i - 1), path.at(i), lines.at(j - 1), lines.at(j)))
                    return true;
            }
        }
    }
    if (barrier.kind == NetworkSolver::Barrier::Kind::Area && !path.isEmpty()) {
        int inside = 0;
        for (const auto &ring : barrier.parts)
            inside += networkInRing(ring, path.first()) ? 1 : 0;
        return inside % 2 == 1;
    }
    return false;
}

// Turn angle in degrees from direction a to direction b: positive to the left.
double networkTurn(const QPointF &a, const QPointF &b)
{
    const double angle = std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y());
    return qRadiansToDegrees(angle);
}

} // namespace

NetworkSolver::NetworkSolver(std::shared_ptr<const NetworkDatabase> network,
    const NetworkDatabase::TravelMode &mode, const QVector<Barrier> &barriers)
    : m_network(std::move(network))
{
    const NetworkDatabase &db = *m_network;
    m_impedance = db.costIndex(mode.impedance);
    if (m_impedance < 0) {
        m_error = QStringLiteral("The network has no cost attribute %1").arg(mode.impedance);
        return;
    }
    m_time = db.costIndex(mode.timeAttribute);
    const int edges = db.edges().size();
    m_forward.fill(0, edges);
    m_backward.fill(0, edges);
    QVector<int> closing;
    for (const QString &name : mode.restrictions) {
        const int index = db.restrictionIndex(name);
        if (index >= 0)
            closing.append(index);
    }
    for (int e = 0; e < edges; ++e) {
        const auto &edge = db.edges().at(e);
        double forward = edge.costs.at(m_impedance);
        double backward = forward;
        for (int r : qAsConst(closing)) {
            if (!edge.closed.at(r))
                continue;
            if (db.restrictions().at(r).column.compare(QLatin1String("oneway"), Qt::CaseInsensitive) == 0) {
                if (edge.oneway > 0)
                    backward = unreachable;
                else if (edge.oneway < 0)
                    forward = unreachable;
            } else {
                forward = backward = unreachable;
            }
        }
        m_forward[e] = forward;
        m_backward[e] = backward;
    }
    for (const Barrier &barrier : barriers) {
        if (barrier.kind == Barrier::Kind::Point) {
            if (barrier.parts.isEmpty() || barrier.parts.first().isEmpty())
                continue;
            const Location at = db.locate(barrier.parts.first().first());
            if (at.edge < 0)
                continue;
            if (barrier.restriction)
                m_forward[at.edge] = m_backward[at.edge] = unreachable;
            else if (std::isfinite(barrier.addedCost) && barrier.addedCost > 0)
                m_added[at.edge].append(qMakePair(at.fraction, barrier.addedCost));
            continue;
        }
        for (int e = 0; e < edges; ++e) {
            if (!networkPathMeets(db.edges().at(e).path, barrier))
                continue;
            if (barrier.restriction) {
                m_forward[e] = m_backward[e] = unreachable;
            } else if (std::isfinite(barrier.scale) && barrier.scale >= 0) {
                m_forward[e] *= barrier.scale;
                m_backward[e] *= barrier.scale;
            }
        }
    }
}

bool NetworkSolver::isOpen(int edge) const
{
    return std::isfinite(m_forward.at(edge)) || std::isfinite(m_backward.at(edge));
}

namespace {

// The arcs and the search over them; vertices 0..n-1 are the network's nodes, the rest are positions.
class NetworkSearch
{
public:
    NetworkSearch(const NetworkSolver &solver, const QHash<int, QVector<QPair<double, double>>> &added)
        : m_solver(solver)
        , m_added(added)
        , m_vertices(solver.network().nodes().size())
    {
        const auto &edges = solver.network().edges();
        m_arcs.reserve(edges.size() * 2 + 8);
        for (int e = 0; e < edges.size(); ++e) {
            addArc(edges.at(e).from, edges.at(e).to, e, 0, 1);
            addArc(edges.at(e).to, edges.at(e).from, e, 1, 0);
        }
    }

    int addVertex() { return m_vertices++; }
    // Arcs from a position to the ends of its edge.
    void leaving(const NetworkSolver::Location &at, int vertex)
    {
        const auto &edge = m_solver.network().edges().at(at.edge);
        addArc(vertex, edge.to, at.edge, at.fraction, 1);
        addArc(vertex, edge.from, at.edge, at.fraction, 0);
    }
    // Arcs from the ends of its edge to a position.
    void entering(const NetworkSolver::Location &at, int vertex)
    {
        const auto &edge = m_solver.network().edges().at(at.edge);
        addArc(edge.from, vertex, at.edge, 0, at.fraction);
        addArc(edge.to, vertex, at.edge, 1, at.fraction);
    }
    // The direct arc between two positions on one edge.
    void direct(const NetworkSolver::Location &from, int u, const NetworkSolver::Location &to, int v)
    {
        if (from.edge == to.edge)
            addArc(u, v, from.edge, from.fraction, to.fraction);
    }

    // Distances from the source; with reverse, over the arcs turned around (distances to the source).
    void run(int source, bool reverse)
    {
        NetworkGraph graph(m_vertices);
        for (int i = 0; i < m_arcs.size(); ++i) {
            const NetworkArc &arc = m_arcs.at(i);
            if (reverse)
                boost::add_edge(arc.v, arc.u, NetworkArcProperty { arc.weight, i }, graph);
            else
                boost::add_edge(arc.u, arc.v, NetworkArcProperty { arc.weight, i }, graph);
        }
        m_distance.assign(m_vertices, NetworkSolver::unreachable);
        std::vector<std::size_t> predecessor(m_vertices);
        m_arcInto.assign(m_vertices, -1);
        std::vector<NetworkGraphEdge> into(m_vertices);
        std::vector<char> reached(m_vertices, 0);
        auto recordArc = boost::make_dijkstra_visitor(boost::record_edge_predecessors(
            boost::make_iterator_property_map(into.begin(), boost::get(boost::vertex_index, graph)),
            boost::on_edge_relaxed()));
        boost::dijkstra_shortest_paths(graph, source,
            boost::predecessor_map(boost::make_iterator_property_map(
                                       predecessor.begin(), boost::get(boost::vertex_index, graph)))
                .distance_map(boost::make_iterator_property_map(
                    m_distance.begin(), boost::get(boost::vertex_index, graph)))
                .weight_map(boost::get(&NetworkArcProperty::weight, graph))
                .distance_inf(NetworkSolver::unreachable)
                .visitor(recordArc));
        for (int v = 0; v < m_vertices; ++v) {
            if (v != source && std::isfinite(m_distance.at(v)) && predecessor.at(v) != std::size_t(v))
                m_arcInto[v] = graph[into.at(v)].arc;
        }
    }

    double distance(int vertex) const { return m_distance.at(vertex); }
    // The arcs from the source to the vertex, in travel order (of a forward search).
    QVector<NetworkArc> path(int vertex) const
    {
        QVector<NetworkArc> arcs;
        int guard = m_vertices;
        while (m_arcInto.at(vertex) >= 0 && guard-- > 0) {
            const NetworkArc &arc = m_arcs.at(m_arcInto.at(vertex));
            arcs.prepend(arc);
            vertex = arc.u;
        }
        return arcs;
    }

private:
    void addArc(int u, int v, int edge, double from, double to)
    {
        const double base = to >= from ? m_solver.forward(edge) : m_solver.backward(edge);
        if (!std::isfinite(base))
            return;
        double weight = std::abs(to - from) * base;
        const double low = std::min(from, to);
        const double high = std::max(from, to);
        for (const auto &cost : m_added.value(edge)) {
            if (cost.first >= low && cost.first <= high && high > low)
                weight += cost.second;
        }
        m_arcs.append(NetworkArc { u, v, weight, edge, from, to });
    }

    const NetworkSolver &m_solver;
    const QHash<int, QVector<QPair<double, double>>> &m_added;
    int m_vertices = 0;
    QVector<NetworkArc> m_arcs;
    std::vector<double> m_distance;
    std::vector<int> m_arcInto;
};

} // namespace

bool NetworkSolver::leg(const Location &from, const Location &to, Leg *result) const
{
    if (from.edge < 0 || to.edge < 0)
        return false;
    NetworkSearch search(*this, m_added);
    const int origin = search.addVertex();
    const int target = search.addVertex();
    search.leaving(from, origin);
    search.entering(to, target);
    search.direct(from, origin, to, target);
    search.run(origin, false);
    if (!std::isfinite(search.distance(target)))
        return false;
    Leg leg;
    leg.impedance = search.distance(target);
    leg.costs.fill(0, m_network->costs().size());
    for (const NetworkArc &arc : search.path(target)) {
        if (arc.from == arc.to)
            continue;
        leg.pieces.append(Piece { arc.edge, arc.from, arc.to });
        const auto &edge = m_network->edges().at(arc.edge);
        const double share = std::abs(arc.to - arc.from);
        leg.metres += share * edge.metres;
        for (int k = 0; k < leg.costs.size(); ++k)
            leg.costs[k] += share * edge.costs.at(k);
    }
    *result = leg;
    return true;
}

QVector<double> NetworkSolver::costs(
    const Location &origin, const QVector<Location> &targets, bool reverse, double cutoff) const
{
    QVector<double> result(targets.size(), unreachable);
    if (origin.edge < 0)
        return result;
    NetworkSearch search(*this, m_added);
    const int source = search.addVertex();
    if (reverse)
        search.entering(origin, source);
    else
        search.leaving(origin, source);
    QVector<int> vertices;
    for (const Location &target : targets) {
        const int vertex = search.addVertex();
        vertices.append(vertex);
        if (target.edge < 0)
            continue;
        if (reverse) {
            search.leaving(target, vertex);
            search.direct(target, vertex, origin, source);
        } else {
            search.entering(target, vertex);
            search.direct(origin, source, target, vertex);
        }
    }
    search.run(source, reverse);
    for (int i = 0; i < targets.size(); ++i) {
        const double cost = targets.at(i).edge < 0 ? unreachable : search.distance(vertices.at(i));
        result[i] = cutoff > 0 && cost > cutoff ? unreachable : cost;
    }
    return result;
}

QVector<double> NetworkSolver::nodeCosts(const Location &origin, bool reverse, double cutoff) const
{
    const int nodes = m_network->nodes().size();
    QVector<double> result(nodes, unreachable);
    if (origin.edge < 0)
        return result;
    NetworkSearch search(*this, m_added);
    const int source = search.addVertex();
    if (reverse)
        search.entering(origin, source);
    else
        search.leaving(origin, source);
    search.run(source, reverse);
    for (int n = 0; n < nodes; ++n) {
        const double cost = search.distance(n);
        result[n] = cutoff > 0 && cost > cutoff ? unreachable : cost;
    }
    return result;
}

QVector<NetworkSolver::Maneuver> NetworkSolver::directions(
    const QVector<Leg> &legs, const QStringList &stopNames) const
{
    QVector<Maneuver> maneuvers;
    const NetworkDatabase &db = *m_network;
    double elapsed = 0;
    auto minutesOf = [this](const Piece &piece) {
        const auto &edge = m_network->edges().at(piece.edge);
        return m_time >= 0 ? std::abs(piece.to - piece.from) * edge.costs.at(m_time) : 0.0;
    };
    for (int l = 0; l < legs.size(); ++l) {
        const Leg &leg = legs.at(l);
        Maneuver depart;
        depart.type = 18;
        depart.text = QStringLiteral("Start at ") + stopNames.value(l);
        depart.startMinutes = elapsed;
        QVector<QPointF> previous;
        QString street;
        for (const Piece &piece : leg.pieces) {
            const auto &edge = db.edges().at(piece.edge);
            const QVector<QPointF> path = db.pathBetween(edge, piece.from, piece.to);
            const double metres = std::abs(piece.to - piece.from) * edge.metres;
            const double minutes = minutesOf(piece);
            if (maneuvers.isEmpty() || maneuvers.last().type == 1 || edge.name != street) {
                if (maneuvers.isEmpty() || maneuvers.last().type == 1) {
                    if (depart.path.isEmpty())
                        depart.path = { path.first() };
                    maneuvers.append(depart);
                }
                Maneuver step;
                step.street = edge.name;
                step.startMinutes = elapsed;
                const QString on = edge.name.isEmpty() ? QStringLiteral("the road") : edge.name;
                if (previous.size() >= 2 && path.size() >= 2) {
                    const double turn = networkTurn(
                        previous.last() - previous.at(previous.size() - 2), path.at(1) - path.first());
                    const double magnitude = std::abs(turn);
                    const bool left = turn > 0;
                    if (magnitude <= 10) {
                        step.type = 2;
                        step.text = QStringLiteral("Continue on ") + on;
                    } else if (magnitude <= 45) {
                        step.type = left ? 3 : 4;
                        step.text = QStringLiteral("Bear %1 on %2")
                                        .arg(left ? QStringLiteral("left") : QStringLiteral("right"), on);
                    } else if (magnitude <= 135) {
                        step.type = left ? 5 : 6;
                        step.text = QStringLiteral("Turn %1 on %2")
                                        .arg(left ? QStringLiteral("left") : QStringLiteral("right"), on);
                    } else if (magnitude <= 175) {
                        step.type = left ? 7 : 8;
                        step.text = QStringLiteral("Make a sharp %1 on %2")
                                        .arg(left ? QStringLiteral("left") : QStringLiteral("right"), on);
                    } else {
                        step.type = 9;
                        step.text = QStringLiteral("Make a U-turn on ") + on;
                    }
                } else {
                    step.type = 2;
                    step.text = QStringLiteral("Go on ") + on;
                }
                maneuvers.append(step);
                street = edge.name;
            }
            Maneuver &current = maneuvers.last();
            current.metres += metres;
            current.minutes += minutes;
            if (current.path.isEmpty())
                current.path = path;
            else
                current.path += path.mid(1);
            previous = path;
            elapsed += minutes;
        }
        if (maneuvers.isEmpty() || maneuvers.last().type == 1) {
            // A leg that does not move: the stop is where the last one was.
            maneuvers.append(depart);
        }
        Maneuver arrive;
        arrive.type = 1;
        arrive.text = QStringLiteral("Arrive at ") + stopNames.value(l + 1);
        arrive.startMinutes = elapsed;
        const QPointF end = previous.isEmpty() ? maneuvers.last().path.value(0) : previous.last();
        arrive.path = { end };
        maneuvers.append(arrive);
    }
    return maneuvers;
}

} // namespace QGVImpl
