#pragma once

#include <boost/graph/adjacency_list.hpp>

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
};

} // namespace QGVImpl
