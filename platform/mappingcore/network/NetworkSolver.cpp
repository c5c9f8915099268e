/*
 * Turns a network, a travel mode and barriers into one weight per direction of each edge, then
 * answers cheapest-path questions from those weights. The constructor settles the weights once,
 * and the query methods are const and only read them. Any part of an edge is priced by
 * pieceWeight, so searches, path rebuilding and target costs agree on partial edges, closures and
 * added costs. leg runs its own two-sided search on reusable per-thread labels, while nodeCosts
 * and costs use the Boost search from one origin. directions then turns the pieces of finished
 * legs into text steps. A solver must be checked with isValid before it is queried.
 */
#include "NetworkSolver.h"

#include "NetworkTopology.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/reverse_graph.hpp>
#include <boost/property_map/function_property_map.hpp>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace QGVImpl {

namespace {

// Whether segments a-b and c-d meet.
bool networkSegmentsMeet(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    // Sign of the area spanned at o: positive when q lies left of the line from o to p, negative
    // when right, zero when all three are in line.
    auto cross = [](const QPointF &o, const QPointF &p, const QPointF &q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    // Only a bounding-box test, so it proves q is on the segment only together with a zero cross
    // product.
    auto within = [](const QPointF &o, const QPointF &p, const QPointF &q) {
        return std::min(o.x(), p.x()) <= q.x() && q.x() <= std::max(o.x(), p.x())
            && std::min(o.y(), p.y()) <= q.y() && q.y() <= std::max(o.y(), p.y());
    };
    // Each segment must have the other's ends on opposite sides. For (0,0)-(2,2) and (0,2)-(2,0)
    // the four values are -4, 4, 4 and -4, so they cross.
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Touching ends and overlapping collinear segments count as meeting too; the strict sign test
    // above misses them because one of the products is zero.
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c))
        || (d4 == 0 && within(a, b, d));
}

// Even-odd test: counts the ring sides crossed by a ray running from p towards larger x. An empty
// ring contains nothing, and the ring may be given with or without a repeated closing vertex.
bool networkInRing(const QVector<QPointF> &ring, const QPointF &p)
{
    bool inside = false;
    for (int i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF &a = ring.at(i);
        const QPointF &b = ring.at(j);
        // A vertex level with p counts as below for both of its sides, so the ray does not count
        // it twice. The same comparison guarantees different y values, which keeps the division
        // from hitting zero. In the square from (0,0) to (2,2), p = (1,1) passes only the side at
        // x = 2, one flip, so it is inside.
        if ((a.y() > p.y()) != (b.y() > p.y())
            && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

bool networkPathMeets(const QVector<QPointF> &path, const NetworkSolver::Barrier &barrier)
{
    for (const auto &part : barrier.parts) {
        // Works on a copy so that an area's ring can be closed with its first vertex. If the ring
        // is closed already, this only adds a zero-length side, which does no harm.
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
    // Reached only when no side was crossed, so the path lies wholly inside or wholly outside and
    // its first point decides for all of it. An odd number of containing rings means inside; a
    // point in a hole is in two rings, outer and inner, and counts as outside.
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
    // atan2 of cross and dot product gives the signed angle without normalising the vectors. From
    // (1,0) to (0,1) it is atan2(1, 0), which is 90 degrees to the left.
    const double angle = std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y());
    return qRadiansToDegrees(angle);
}

} // namespace

// The order matters: base costs and closures first, then barriers on top of them, and the arc
// weights last because they are read through pieceWeight.
NetworkSolver::NetworkSolver(std::shared_ptr<const NetworkDatabase> network,
    const NetworkDatabase::TravelMode &mode, const QVector<Barrier> &barriers)
    : m_network(std::move(network))
{
    const NetworkDatabase &db = *m_network;
    m_impedance = db.costIndex(mode.impedance);
    // The weight arrays are still empty on this return, so callers must check isValid before using
    // isOpen, pieceWeight or the searches.
    if (m_impedance < 0) {
        m_error = QStringLiteral("The network has no cost attribute %1").arg(mode.impedance);
        return;
    }
    m_time = db.costIndex(mode.timeAttribute);
    const int edges = db.edges().size();
    m_forward.fill(0, edges);
    m_backward.fill(0, edges);
    QVector<int> closing;
    // Restrictions the network does not know are skipped rather than reported.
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
            // The sign of oneway tells which direction stays open: above zero shuts travel against
            // the edge, below zero shuts travel along it, and zero shuts neither. Any other
            // restriction shuts both.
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
            // A point barrier affects just the one edge it is located on. The negated comparison
            // also turns away a distance that is not a number.
            const Location at = db.locate(barrier.parts.first().first());
            // As far from the network as inputs are located.
            if (at.edge < 0 || !(at.distance <= 5000))
                continue;
            // A restriction closes the whole edge, not only the part beyond the point. An added
            // cost keeps its fraction, so that only pieces passing that spot pay it; requiring it
            // to be positive keeps it from making a weight negative, which Dijkstra cannot handle.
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
                // Scales of overlapping barriers multiply: a base of 10 under scales 2 and 1.5
                // becomes 30. Costs added by point barriers are kept apart and are not scaled.
                m_forward[e] *= barrier.scale;
                m_backward[e] *= barrier.scale;
            }
        }
    }
    // Arc 2e runs along edge e and arc 2e + 1 against it, so edge 3 owns arcs 6 and 7. The
    // searches and path rebuilding recover the edge as arc / 2 and the direction as arc % 2, so
    // this numbering has to match the topology's.
    m_weights.assign(2 * edges, unreachable);
    for (int e = 0; e < edges; ++e) {
        m_weights[2 * e] = pieceWeight(e, 0, 1);
        m_weights[2 * e + 1] = pieceWeight(e, 1, 0);
    }
}

bool NetworkSolver::isOpen(int edge) const
{
    // One finite direction is enough. An edge scaled to zero cost still counts as open.
    return std::isfinite(m_forward.at(edge)) || std::isfinite(m_backward.at(edge));
}

double NetworkSolver::pieceWeight(int edge, double from, double to) const
{
    // Staying put has no direction: a place on a node reaches the node whichever way the edge is open.
    if (from == to)
        return 0;
    const double base = to > from ? m_forward.at(edge) : m_backward.at(edge);
    // Tests for finite rather than for infinity because scaling a closed edge by 0 gives a value
    // that is not a number, and that edge must stay closed.
    if (!std::isfinite(base))
        return unreachable;
    // With a base of 10 and an added cost of 3 at fraction 0.5, going from 0.2 to 0.6 costs 0.4 *
    // 10 + 3 = 7, while going from 0.6 to 1 costs 4.
    double weight = std::abs(to - from) * base;
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    if (high > low && !m_added.isEmpty()) {
        const auto added = m_added.constFind(edge);
        for (const auto &cost : (added == m_added.constEnd() ? QVector<QPair<double, double>>() : *added)) {
            // Both ends are included, so a piece that starts or stops exactly at the barrier pays
            // its cost.
            if (cost.first >= low && cost.first <= high)
                weight += cost.second;
        }
    }
    return weight;
}

namespace {

// Ends a search early.
struct NetworkSearchDone
{
};

// Records the arc each vertex was last reached by, and asks after each settled vertex whether to go on.
template<typename Graph, typename Settled>
class NetworkSearchVisitor : public boost::default_dijkstra_visitor
{
public:
    // Holds pointers because Boost passes visitors by value: every copy must write to the same
    // arcInto and see the live distances. The pointed-to objects must outlive the search.
    NetworkSearchVisitor(
        std::vector<int> *arcInto, const Settled *settled, const std::vector<double> *distance)
        : m_arcInto(arcInto)
        , m_settled(settled)
        , m_distance(distance)
    { }
    // Called only when a relaxation lowered the target's cost, so the last arc written is the one
    // on its cheapest path. The arc, unlike a predecessor vertex, also tells parallel edges apart.
    void edge_relaxed(const typename boost::graph_traits<Graph>::edge_descriptor &e, const Graph &g)
    {
        (*m_arcInto)[boost::target(e, g)] = g[e].arc;
    }
    // A vertex is examined when it leaves the queue, at which point its cost is final. Vertices
    // come in rising cost, so the first one refused means the remaining ones cost at least as
    // much; throwing is how a Boost search is left early.
    void examine_vertex(typename boost::graph_traits<Graph>::vertex_descriptor u, const Graph &)
    {
        if (!(*m_settled)(int(u), (*m_distance)[u]))
            throw NetworkSearchDone();
    }

private:
    std::vector<int> *m_arcInto;
    const Settled *m_settled;
    const std::vector<double> *m_distance;
};

// Dijkstra from several sources with their starting costs; settled(vertex, cost) returning false stops.
template<typename Graph, typename Settled>
void networkSearch(const Graph &graph, const std::vector<double> &weights,
    const QVector<QPair<int, double>> &sources, const Settled &settled, std::vector<double> *distance,
    std::vector<int> *arcInto)
{
    const auto vertices = boost::num_vertices(graph);
    distance->assign(vertices, NetworkSolver::unreachable);
    arcInto->assign(vertices, -1);
    std::vector<std::size_t> starts;
    for (const auto &source : sources) {
        // Closed starts are dropped. If both ends of an edge are the same node, the cheaper start
        // wins and the node is queued once.
        if (!std::isfinite(source.second) || source.second >= distance->at(source.first))
            continue;
        (*distance)[source.first] = source.second;
        if (std::find(starts.begin(), starts.end(), std::size_t(source.first)) == starts.end())
            starts.push_back(source.first);
    }
    if (starts.empty())
        return;
    using Edge = typename boost::graph_traits<Graph>::edge_descriptor;
    auto weight = boost::make_function_property_map<Edge, double>(
        [&graph, &weights](const Edge &e) { return weights[graph[e].arc]; });
    std::vector<std::size_t> predecessor(vertices);
    NetworkSearchVisitor<Graph, Settled> visitor(arcInto, &settled, distance);
    try {
        // The no_init form is needed because it keeps the starting costs set above; the usual call
        // would reset them. The predecessor map is there for Boost alone, as the results are read
        // from distance and arcInto.
        boost::dijkstra_shortest_paths_no_init(graph, starts.begin(), starts.end(),
            boost::make_iterator_property_map(predecessor.begin(), boost::get(boost::vertex_index, graph)),
            boost::make_iterator_property_map(distance->begin(), boost::get(boost::vertex_index, graph)),
            weight, boost::get(boost::vertex_index, graph), std::less<double>(),
            boost::closed_plus<double>(NetworkSolver::unreachable), 0.0, visitor);
    } catch (const NetworkSearchDone &) { }
}

// The labels of one side of a point-to-point search. Kept per thread and reused by the next search: a
// node's label counts only when its stamp is the search's, so nothing is cleared between searches.
struct NetworkLabels
{
    using Entry = std::pair<double, int>;
    std::vector<double> cost;
    std::vector<int> arc;
    std::vector<unsigned> stamp;
    unsigned current = 0;
    std::vector<Entry> heap; // smallest cost first; entries of a label since lowered are skipped

    void begin(std::size_t nodes)
    {
        // A network of another size gets new arrays. Stamps of 0 never match, because the counter
        // is at least 1 during a search.
        if (cost.size() != nodes) {
            cost.assign(nodes, 0);
            arc.assign(nodes, -1);
            stamp.assign(nodes, 0);
            current = 0;
        }
        // When the counter wraps round to 0, old stamps could equal a coming search number and
        // revive stale labels, so they are wiped and counting restarts at 1.
        if (++current == 0) {
            std::fill(stamp.begin(), stamp.end(), 0u);
            current = 1;
        }
        heap.clear();
    }
    bool has(int node) const { return stamp[node] == current; }
    double at(int node) const { return has(node) ? cost[node] : NetworkSolver::unreachable; }
    // Whether the node's label fell to value, reached by arc (-1 for a start).
    bool lower(int node, double value, int by)
    {
        // Strictly lower only, so an unreachable value is never stored and a node has no two heap
        // entries of equal cost.
        if (!(value < at(node)))
            return false;
        cost[node] = value;
        arc[node] = by;
        stamp[node] = current;
        heap.emplace_back(value, node);
        std::push_heap(heap.begin(), heap.end(), std::greater<Entry>());
        return true;
    }
    double top()
    {
        // Lowering a label leaves its older, dearer entry in the heap; it is dropped once it
        // surfaces. If a node goes from 9 to 6, the entry with 9 is discarded here.
        while (!heap.empty() && heap.front().first > cost[heap.front().second]) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<Entry>());
            heap.pop_back();
        }
        return heap.empty() ? NetworkSolver::unreachable : heap.front().first;
    }
    // Call top first: it clears outdated entries and shows whether anything is left. This method
    // checks neither.
    int pop()
    {
        std::pop_heap(heap.begin(), heap.end(), std::greater<Entry>());
        const int node = heap.back().second;
        heap.pop_back();
        return node;
    }
};

} // namespace

bool NetworkSolver::leg(const Location &from, const Location &to, Leg *result) const
{
    if (from.edge < 0 || to.edge < 0)
        return false;
    const auto &edges = m_network->edges();
    const auto &start = edges.at(from.edge);
    const auto &end = edges.at(to.edge);
    // The cheapest way found so far: straight along one edge, or into the destination's edge from one end.
    double best = from.edge == to.edge ? pieceWeight(from.edge, from.fraction, to.fraction) : unreachable;
    const double fromStart = pieceWeight(to.edge, 0, to.fraction);
    const double fromEnd = pieceWeight(to.edge, 1, to.fraction);

    // Bidirectional Dijkstra: forward from the ends of the origin's edge, backward (over the arcs in) from
    // the ends of the destination's edge with the cost of going on to the destination. best is the
    // cheapest way through a node labelled by both sides; once the two smallest open labels add up to at
    // least that, no cheaper way is left.
    const NetworkTopology &topology = m_network->topology();
    // One pair of labels per thread lets several threads call this const method at once without
    // sharing state.
    static thread_local NetworkLabels forwardLabels;
    static thread_local NetworkLabels backwardLabels;
    NetworkLabels &ahead = forwardLabels;
    NetworkLabels &behind = backwardLabels;
    ahead.begin(topology.outFirst.size() - 1);
    behind.begin(topology.outFirst.size() - 1);
    int meet = -1;
    // Ties keep the way already found, so travel straight along a shared edge wins over an equally
    // cheap detour through a node.
    const auto through = [&](int node) {
        const double cost = ahead.at(node) + behind.at(node);
        if (cost < best) {
            best = cost;
            meet = node;
        }
    };
    ahead.lower(start.to, pieceWeight(from.edge, from.fraction, 1), -1);
    ahead.lower(start.from, pieceWeight(from.edge, from.fraction, 0), -1);
    behind.lower(end.from, fromStart, -1);
    behind.lower(end.to, fromEnd, -1);
    // Covers edges that share a node, where both sides already hold labels before any arc is
    // followed. Without it, a search that stops at once could miss that way.
    for (const int node : { start.to, start.from })
        through(node);
    for (;;) {
        const double forwardTop = ahead.top();
        const double backwardTop = behind.top();
        // With best at 12 and tops of 7 and 5, the sum is not below 12 and the search ends. An
        // exhausted side reports unreachable, which also ends it, since the other side's labels
        // have been checked as nodes were reached.
        if (!(forwardTop + backwardTop < best))
            break;
        const bool forward = forwardTop <= backwardTop;
        NetworkLabels &side = forward ? ahead : behind;
        const NetworkLabels &other = forward ? behind : ahead;
        const int node = side.pop();
        const double cost = side.cost[node];
        const std::vector<int> &first = forward ? topology.outFirst : topology.inFirst;
        const std::vector<int> &arcs = forward ? topology.outArc : topology.inArc;
        const std::vector<int> &nodes = forward ? topology.outNode : topology.inNode;
        for (int i = first[node], last = first[node + 1]; i < last; ++i) {
            const int next = nodes[i];
            // lower must come first, as it stores the label that through then adds up. The meeting
            // point is checked on each lowering, not when a node is popped, because the best
            // meeting node need not be popped by both sides.
            if (side.lower(next, cost + m_weights[arcs[i]], arcs[i]) && other.has(next))
                through(next);
        }
    }
    if (!std::isfinite(best))
        return false;

    Leg leg;
    leg.impedance = best;
    // No meeting node means the straight way along the shared edge was never beaten.
    if (meet < 0) {
        leg.pieces.append(Piece { from.edge, from.fraction, to.fraction });
    } else {
        QVector<Piece> path;
        // Back from the meeting node to an end of the origin's edge, then on to one of the destination's.
        int vertex = meet;
        // The forward labels lead from the meeting node back to the origin, so pieces are gathered
        // in reverse and flipped afterwards. The guard bounds the walk by the number of edges.
        for (int guard = edges.size(); ahead.arc[vertex] >= 0 && guard >= 0; --guard) {
            const int arc = ahead.arc[vertex];
            const auto &edge = edges.at(arc / 2);
            const bool forward = arc % 2 == 0;
            path.append(Piece { arc / 2, forward ? 0.0 : 1.0, forward ? 1.0 : 0.0 });
            vertex = forward ? edge.from : edge.to;
        }
        // The node tells which end of the origin's edge was used, except on an edge that starts
        // and ends at the same node; there the cheaper direction decides, matching the start label
        // that lower kept.
        const bool viaEnd = vertex == start.to
            && (vertex != start.from
                || pieceWeight(from.edge, from.fraction, 1) <= pieceWeight(from.edge, from.fraction, 0));
        path.append(Piece { from.edge, from.fraction, viaEnd ? 1.0 : 0.0 });
        std::reverse(path.begin(), path.end());
        vertex = meet;
        // Each backward label holds the arc to take next towards the destination, so these pieces
        // are already in travel order.
        for (int guard = edges.size(); behind.arc[vertex] >= 0 && guard >= 0; --guard) {
            const int arc = behind.arc[vertex];
            const auto &edge = edges.at(arc / 2);
            const bool forward = arc % 2 == 0;
            path.append(Piece { arc / 2, forward ? 0.0 : 1.0, forward ? 1.0 : 0.0 });
            vertex = forward ? edge.to : edge.from;
        }
        const bool enterAtStart = vertex == end.from && (vertex != end.to || fromStart <= fromEnd);
        path.append(Piece { to.edge, enterAtStart ? 0.0 : 1.0, to.fraction });
        leg.pieces = path;
    }
    // These sums use the edges' own costs. Barrier scales and added costs appear in impedance
    // only: half of an edge costing 10 under scale 2 has impedance 10 but adds 5 here.
    leg.costs.fill(0, m_network->costs().size());
    QVector<Piece> moving;
    for (const Piece &piece : qAsConst(leg.pieces)) {
        // A place exactly on a node yields a zero-length piece; dropping it spares directions from
        // handling steps without movement. Two equal places leave a leg with no pieces.
        if (piece.from == piece.to)
            continue;
        moving.append(piece);
        const auto &edge = edges.at(piece.edge);
        const double share = std::abs(piece.to - piece.from);
        leg.metres += share * edge.metres;
        for (int k = 0; k < leg.costs.size(); ++k)
            leg.costs[k] += share * edge.costs.at(k);
    }
    leg.pieces = moving;
    *result = leg;
    return true;
}

QVector<double> NetworkSolver::nodeCosts(const Location &origin, bool reverse, double cutoff) const
{
    return nodeCosts(origin, reverse, cutoff, {}, nullptr);
}

QVector<double> NetworkSolver::nodeCosts(const Location &origin, bool reverse, double cutoff,
    const QVector<int> &attributes, QVector<QVector<double>> *accumulated) const
{
    std::vector<double> distance;
    std::vector<int> arcInto;
    QVector<double> result(m_network->nodes().size(), unreachable);
    if (accumulated)
        accumulated->fill(QVector<double>(attributes.size(), unreachable), result.size());
    if (origin.edge < 0)
        return result;
    const auto &edges = m_network->edges();
    const auto &edge = edges.at(origin.edge);
    // A cutoff of zero or less means no limit.
    const auto settled = [cutoff](int, double cost) { return cutoff <= 0 || cost <= cutoff; };
    // In reverse the costs run towards the origin, so the starts are priced from the edge's ends
    // to the origin, and the graph is turned round while its arcs keep their numbers and weights.
    // Forward, an origin at fraction 0.25 of an edge costing 8 both ways starts with 6 at its end
    // node and 2 at its start node.
    if (reverse) {
        const QVector<QPair<int, double>> sources { qMakePair(edge.from,
                                                        pieceWeight(origin.edge, 0, origin.fraction)),
            qMakePair(edge.to, pieceWeight(origin.edge, 1, origin.fraction)) };
        networkSearch(boost::make_reverse_graph(m_network->topology().graph), m_weights, sources, settled,
            &distance, &arcInto);
    } else {
        const QVector<QPair<int, double>> sources { qMakePair(edge.to,
                                                        pieceWeight(origin.edge, origin.fraction, 1)),
            qMakePair(edge.from, pieceWeight(origin.edge, origin.fraction, 0)) };
        networkSearch(m_network->topology().graph, m_weights, sources, settled, &distance, &arcInto);
    }
    // Nodes that were reached but not settled when the search stopped may hold costs above the
    // cutoff, and these are cleared.
    for (int n = 0; n < result.size(); ++n)
        result[n] = cutoff > 0 && distance.at(n) > cutoff ? unreachable : distance.at(n);
    if (!accumulated || attributes.isEmpty())
        return result;
    // Along the tree of the search: a node's sums are its parent's plus the arc's edge; the two ends of the
    // origin's edge start with their share of it.
    QVector<char> done(result.size(), 0);
    QVector<int> chain;
    // Each walk climbs towards the origin and stops at a node whose sums are known or at a root
    // without an arc, so shared stretches are summed once.
    for (int n = 0; n < result.size(); ++n) {
        if (!std::isfinite(result.at(n)) || done.at(n))
            continue;
        chain.clear();
        int vertex = n;
        while (!done.at(vertex) && arcInto.at(vertex) >= 0) {
            chain.append(vertex);
            done[vertex] = 1; // guards against a cycle of zero-cost arcs
            const int arc = arcInto.at(vertex);
            const auto &along = edges.at(arc / 2);
            const bool forward = arc % 2 == 0;
            // The arc leads to the node in a forward search and away from it in a reverse one, so
            // the end nearer the origin swaps with reverse.
            vertex = forward != reverse ? along.from : along.to;
        }
        QVector<double> &root = (*accumulated)[vertex];
        if (!done.at(vertex)) {
            const double share = (vertex == edge.from) ? origin.fraction : 1 - origin.fraction;
            for (int k = 0; k < attributes.size(); ++k)
                root[k] = share * edge.costs.at(attributes.at(k));
            done[vertex] = 1;
        }
        // Runs from the root outwards because a node's sums need its parent's. The parent is the
        // next chain entry, or the vertex where the walk stopped for the last one.
        for (int i = chain.size() - 1; i >= 0; --i) {
            const int node = chain.at(i);
            const auto &along = edges.at(arcInto.at(node) / 2);
            const QVector<double> &parent = accumulated->at(i + 1 < chain.size() ? chain.at(i + 1) : vertex);
            QVector<double> sums(attributes.size());
            for (int k = 0; k < attributes.size(); ++k)
                sums[k] = parent.at(k) + along.costs.at(attributes.at(k));
            (*accumulated)[node] = sums;
        }
    }
    return result;
}

QVector<double> NetworkSolver::costs(
    const Location &origin, const QVector<Location> &targets, bool reverse, double cutoff) const
{
    QVector<double> result(targets.size(), unreachable);
    if (origin.edge < 0)
        return result;
    // Searches without a limit and applies the cutoff to the complete cost of each target below,
    // including the part on its own edge.
    const QVector<double> nodes = nodeCosts(origin, reverse, 0);
    for (int i = 0; i < targets.size(); ++i) {
        const Location &target = targets.at(i);
        if (target.edge < 0)
            continue;
        const auto &edge = m_network->edges().at(target.edge);
        double cost;
        if (reverse) {
            cost = std::min(pieceWeight(target.edge, target.fraction, 1) + nodes.at(edge.to),
                pieceWeight(target.edge, target.fraction, 0) + nodes.at(edge.from));
            // On the origin's own edge the direct stretch may be cheaper than any way through a
            // node, and the node costs do not contain it.
            if (target.edge == origin.edge)
                cost = std::min(cost, pieceWeight(target.edge, target.fraction, origin.fraction));
        } else {
            cost = std::min(nodes.at(edge.from) + pieceWeight(target.edge, 0, target.fraction),
                nodes.at(edge.to) + pieceWeight(target.edge, 1, target.fraction));
            if (target.edge == origin.edge)
                cost = std::min(cost, pieceWeight(target.edge, origin.fraction, target.fraction));
        }
        result[i] = cutoff > 0 && cost > cutoff ? unreachable : cost;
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
        // Without a time attribute all durations are zero, and the steps still come out.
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
            // Consecutive edges with the same street name merge into one step. An arrival, type 1,
            // as the last maneuver marks the start of a new leg, which first needs its departure.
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
                // Compares the last segment of the previous piece with the first of this one. The
                // first step of a leg has no previous piece and gets the plain wording. A left
                // turn of 90 degrees falls in the band up to 135 and gives type 5.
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
            // Taken after the appends above, since those may move the elements. Merged edges add
            // up in this entry.
            Maneuver &current = maneuvers.last();
            current.metres += metres;
            current.minutes += minutes;
            if (current.path.isEmpty())
                current.path = path;
            else
                current.path += path.mid(1);
            // The next piece measures its turn against this path, and elapsed carries on across
            // legs so that later start times count from the beginning of the route.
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
