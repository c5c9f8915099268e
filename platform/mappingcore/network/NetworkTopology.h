#pragma once

#include <boost/graph/adjacency_list.hpp>
#include <boost/range/iterator_range.hpp>

#include <vector>

namespace QGVImpl {

// The arcs of a network as a Boost graph over its node indexes: edge e gives arc 2e (from -> to) and arc
// 2e + 1 (to -> from), walkable both ways for searches towards a place. Made once when the network is read;
// the solvers weigh the arcs by their travel mode.
struct NetworkArcProperty
{
    int arc = 0;
};

using NetworkGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS,
    boost::no_property, NetworkArcProperty>;

struct NetworkTopology
{
    explicit NetworkTopology(int nodes)
        : graph(nodes)
    { }
    NetworkGraph graph;

    // The same arcs as flat arrays, for the point-to-point search: node n's arcs out are outArc[i] for i
    // from outFirst[n] to outFirst[n + 1], leading to outNode[i]; likewise the arcs in, from inNode[i].
    std::vector<int> outFirst, outArc, outNode;
    std::vector<int> inFirst, inArc, inNode;

    // Fills the arrays from the graph, once its arcs are all added.
    void index()
    {
        const auto nodes = boost::num_vertices(graph);
        outFirst.assign(nodes + 1, 0);
        inFirst.assign(nodes + 1, 0);
        outArc.clear();
        outNode.clear();
        inArc.clear();
        inNode.clear();
        for (std::size_t n = 0; n < nodes; ++n) {
            for (const auto &e : boost::make_iterator_range(boost::out_edges(n, graph))) {
                outArc.push_back(graph[e].arc);
                outNode.push_back(int(boost::target(e, graph)));
            }
            for (const auto &e : boost::make_iterator_range(boost::in_edges(n, graph))) {
                inArc.push_back(graph[e].arc);
                inNode.push_back(int(boost::source(e, graph)));
            }
            outFirst[n + 1] = int(outArc.size());
            inFirst[n + 1] = int(inArc.size());
        }
    }
};

} // namespace QGVImpl
