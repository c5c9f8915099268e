#pragma once

#include "NetworkDatabase.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>
#include <vector>

namespace QGVImpl {

// Shortest paths over one network for one travel mode, on plain values only (runs on the core's workers).
//
// Dijkstra on the travel mode's impedance, from and to positions along edges, with the costs of a partly
// travelled edge pro rata: bidirectional between the two places of a leg, Boost.Graph's from one place to
// every node. The travel mode's restrictions close edges; a restriction over the
// column oneway closes the wrong direction only. Barriers: a restriction barrier closes the edges it lies
// on or crosses, a cost point barrier adds its cost when passed, and line and area barriers scale the
// impedance of the edges they cross.
class NetworkSolver
{
public:
    using Location = NetworkDatabase::Location;
    static constexpr double unreachable = std::numeric_limits<double>::infinity();

    // One travelled part of an edge, from one fraction of its path to another (decreasing when travelled
    // against the edge's direction).
    struct Piece
    {
        int edge = -1;
        double from = 0;
        double to = 0;
    };
    struct Leg
    {
        QVector<Piece> pieces;
        double impedance = 0;
        double metres = 0;
        QVector<double> costs; // per cost attribute of the network
    };
    struct Barrier
    {
        enum class Kind { Point, Line, Area } kind = Kind::Point;
        QVector<QVector<QPointF>> parts; // in the network's reference; a point is one part of one vertex
        bool restriction = true;
        double addedCost = 0; // of a cost point barrier, in the impedance
        double scale = 1; // of a cost line or area barrier
    };
    // One step of the directions.
    struct Maneuver
    {
        int type = 0;
        QString text;
        QString street;
        double metres = 0;
        double minutes = 0;
        double startMinutes = 0; // from the start of the route
        QVector<QPointF> path;
    };

    // False with *error set for an impedance the network does not have.
    NetworkSolver(std::shared_ptr<const NetworkDatabase> network, const NetworkDatabase::TravelMode &mode,
        const QVector<Barrier> &barriers = {});

    bool isValid() const { return m_impedance >= 0; }
    QString error() const { return m_error; }
    const NetworkDatabase &network() const { return *m_network; }
    int impedanceIndex() const { return m_impedance; }
    int timeIndex() const { return m_time; }

    // Whether the edge may be located on (not closed both ways).
    bool isOpen(int edge) const;
    // The cheapest leg; false when none exists.
    bool leg(const Location &from, const Location &to, Leg *result) const;
    // The impedance from one location to each target (to it from each, when reverse), unreachable where
    // there is no path; cutoff (when positive) stops the search beyond it.
    QVector<double> costs(
        const Location &origin, const QVector<Location> &targets, bool reverse, double cutoff = 0) const;
    // The impedance of every node from the origin (to the origin, when reverse), unreachable where none;
    // the search stops beyond cutoff when positive.
    QVector<double> nodeCosts(const Location &origin, bool reverse, double cutoff) const;
    // As nodeCosts, and the given cost attributes summed along those cheapest paths: per node, one value
    // per entry of attributes (unreachable where the node is).
    QVector<double> nodeCosts(const Location &origin, bool reverse, double cutoff,
        const QVector<int> &attributes, QVector<QVector<double>> *accumulated) const;
    double forward(int edge) const { return m_forward.at(edge); }
    double backward(int edge) const { return m_backward.at(edge); }
    // The impedance of travelling an edge from one fraction to another, with the added costs passed.
    double pieceWeight(int edge, double from, double to) const;

    // Turn-by-turn directions of consecutive legs between named stops.
    QVector<Maneuver> directions(const QVector<Leg> &legs, const QStringList &stopNames) const;

private:
    std::shared_ptr<const NetworkDatabase> m_network;
    int m_impedance = -1;
    int m_time = -1;
    QString m_error;
    QVector<double> m_forward;
    QVector<double> m_backward;
    std::vector<double> m_weights; // per arc of the topology
    // Added costs of cost point barriers, by edge: (fraction, cost).
    QHash<int, QVector<QPair<double, double>>> m_added;
};

} // namespace QGVImpl
