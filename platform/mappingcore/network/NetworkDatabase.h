#pragma once

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

struct sqlite3;

namespace QGVImpl {

struct NetworkTopology;
class SqliteStatement;

// One network of a network database, read whole into plain values: immutable once opened, so solves on
// the core's workers share it.
//
// A network database is an SQLite file (a geodatabase or a bare file), opened read-only with the feature
// store's untrusted-file settings (untrusted schema, defensive mode; names from the file are only bound):
//   qgv_network_datasets(name TEXT PRIMARY KEY, alias TEXT, srid INTEGER, default_travel_mode TEXT)
//       one row per network; no srid means 4326.
//   qgv_network_nodes(network TEXT, id INTEGER, x REAL, y REAL, PRIMARY KEY(network, id))
//   qgv_network_edges(network TEXT, id INTEGER, source TEXT NOT NULL DEFAULT 'Streets', name TEXT,
//       from_node INTEGER, to_node INTEGER, oneway INTEGER NOT NULL DEFAULT 0, length REAL, minutes REAL,
//       geometry BLOB, PRIMARY KEY(network, id))
//       oneway 1 allows only from -> to, -1 only to -> from. geometry is a GeoPackage LINESTRING blob, NULL
//       for the straight segment between the nodes. length NULL is the geodesic length in metres for a
//       geographic srid, the planar length otherwise; minutes NULL is the length at 50 km/h.
//   qgv_network_attributes(network, name, usage, unit, column_name)
//       usage "cost" or "restriction"; unit an attribute unit number (8 metres, 13 minutes, ...). A cost
//       reads a numeric edge column; a restriction closes edges whose column is non-zero, except that a
//       restriction over the column oneway closes the wrong direction only.
//   qgv_network_travel_modes(network, name, type, description, impedance, time_attribute,
//       distance_attribute, restrictions, uturn_policy, use_hierarchy), restrictions comma-separated.
// Without attribute rows the network has the costs "Length" (unit 8, column length) and "Minutes" (unit 13,
// column minutes) and the restriction "Oneway"; without travel mode rows one mode "Driving" (impedance and
// time Minutes, distance Length, restrictions Oneway).
class NetworkDatabase
{
public:
    struct Attribute
    {
        QString name;
        bool restriction = false;
        int unit = 0;
        QString column;
    };
    struct TravelMode
    {
        QString name;
        QString type;
        QString description;
        QString impedance;
        QString timeAttribute;
        QString distanceAttribute;
        QStringList restrictions;
        int uturnPolicy = 0;
        bool useHierarchy = false;
    };
    struct Edge
    {
        qint64 id = 0;
        QString source;
        QString name;
        int from = 0; // node indexes
        int to = 0;
        int oneway = 0;
        QVector<QPointF> path; // from the from node to the to node
        QVector<double> along; // planar distance of each path vertex from the start
        double metres = 0;
        QVector<double> costs; // per cost attribute, whole edge
        QVector<bool> closed; // per restriction attribute
    };
    // Where a point lies on the network.
    struct Location
    {
        int edge = -1;
        double fraction = 0; // along the edge's path, from its from node
        double distance = 0; // metres from the point to the network
        bool rightSide = false;
        QPointF point;
    };

    // Null with *error set for a file or network that cannot be read.
    static std::shared_ptr<const NetworkDatabase> open(
        const QString &path, const QString &networkName, QString *error);

    QString name() const { return m_name; }
    QString alias() const { return m_alias; }
    int srid() const { return m_srid; }
    bool isGeographic() const { return m_geographic; }
    QString defaultTravelMode() const { return m_defaultTravelMode; }
    const QVector<Attribute> &costs() const { return m_costs; }
    const QVector<Attribute> &restrictions() const { return m_restrictions; }
    const QVector<TravelMode> &travelModes() const { return m_travelModes; }
    const QVector<QPointF> &nodes() const { return m_nodes; }
    const QVector<Edge> &edges() const { return m_edges; }
    int costIndex(const QString &name) const;
    int restrictionIndex(const QString &name) const;
    QStringList sources() const;
    // The index of the edge with that id, -1 when none.
    int edgeIndex(qint64 id) const { return m_edgeById.value(id, -1); }

    // The nearest position on an edge of an admitted source (all when admit is empty).
    Location locate(const QPointF &point, const std::function<bool(const Edge &)> &admit = {}) const;
    // The point at a fraction of an edge's path, and the part of the path between two fractions (in the
    // order given).
    QPointF pointAt(const Edge &edge, double fraction) const;
    QVector<QPointF> pathBetween(const Edge &edge, double from, double to) const;
    // The arcs as a graph (NetworkTopology.h).
    const NetworkTopology &topology() const { return *m_topology; }
    // Metres between two points of the network's reference.
    double metres(const QPointF &a, const QPointF &b) const;
    // The ids of the edges of a source that a where clause over the edge table's columns admits. The clause
    // is checked as the feature store checks its where clauses (one expression, reads of the edge table and
    // plain functions only) and read from the file again; false with *error when it is refused or fails.
    bool admitted(const QString &source, const QString &clause, QSet<qint64> *ids, QString *error) const;

private:
    NetworkDatabase() = default;
    // The steps of open(): each false with *error when the file does not read as a network.
    static bool checkSchema(sqlite3 *db, const QString &path, QString *error);
    bool readNetwork(sqlite3 *db, const QString &networkName, QString *error);
    bool readAttributes(sqlite3 *db, QString *error);
    bool readTravelModes(sqlite3 *db, QString *error);
    bool readNodes(sqlite3 *db, QHash<qint64, int> *nodeIndex, QString *error);
    bool readEdges(sqlite3 *db, const QHash<qint64, int> &nodeIndex, QString *error);
    bool readEdge(const SqliteStatement &rows, const QHash<QString, int> &columns,
        const QHash<qint64, int> &nodeIndex, Edge *edge, QString *error) const;
    static bool readEdgePath(const SqliteStatement &rows, int column, Edge *edge);
    void indexSegments();

    QString m_path;
    QString m_name;
    QString m_alias;
    int m_srid = 4326;
    bool m_geographic = true;
    QString m_defaultTravelMode;
    QVector<Attribute> m_costs;
    QVector<Attribute> m_restrictions;
    QVector<TravelMode> m_travelModes;
    QVector<QPointF> m_nodes;
    QVector<Edge> m_edges;
    QHash<qint64, int> m_edgeById;
    std::shared_ptr<const NetworkTopology> m_topology;
    // Segments by cell of a uniform grid over the extent, for locating: (edge, segment index).
    QPointF m_origin;
    double m_cell = 1;
    int m_columns = 1;
    int m_rows = 1;
    QVector<QVector<QPair<int, int>>> m_cells;
    QVector<QPair<int, int>> m_wide;
};

} // namespace QGVImpl
