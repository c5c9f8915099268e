/*
 * Loads one road network from a SQLite file into memory and answers geometric questions about it.
 * The open function checks the tables, then reads the network row, attributes, travel modes, nodes
 * and edges in that order, because later steps use what earlier ones stored. It then builds a
 * graph with two arcs per edge and a grid of path segments for nearest-edge searches. Locating,
 * interpolating and cutting paths work on this memory alone, while admitted opens the file again
 * to run a where clause. The loading steps return false with the error text set, and open then
 * returns null.
 */
#include "NetworkDatabase.h"

#include "GeoPackageGeometry.h"
#include "GeometryModel.h"
#include "NetworkTopology.h"
#include "SpatialReferenceImpl.h"
#include "SqlText.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"
#include "UntrustedSqlite.h"

#include <GeographicLib/Geodesic.hpp>
#include <QFileInfo>
#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace QGVImpl {

namespace {

// 16 MiB, or 16777216 bytes: the longest string, blob or row SQLite will handle on the loading
// connection.
constexpr int networkValueLimit = 16 << 20;
// Unset minutes: the length at 50 km/h.
constexpr double networkMetresPerMinute = 50000.0 / 60.0;
// Units of the built-in Length and Minutes costs, which readAttributes adds when the file declares
// no attributes.
constexpr int networkUnitMeters = 8;
constexpr int networkUnitMinutes = 13;

// The message belongs to the connection and changes with later calls on it, so take it right after
// the failure and before closing the connection.
QString networkSqlError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Views do not count as tables here. A query that cannot run also gives false, the same answer as
// for an absent table.
bool networkTableExists(sqlite3 *db, const char *table)
{
    SqliteStatement statement(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    return statement.ok() && statement.bindText(1, QString::fromLatin1(table))
        && statement.step() == SQLITE_ROW;
}

// The nearest point of segment a-b to p, as the fraction along it.
double networkSegmentFraction(const QPointF &a, const QPointF &b, const QPointF &p)
{
    // Projects p on the line through a and b, then clamps to the segment. With a (0,0) and b
    // (10,0), p (3,4) gives 30 / 100 = 0.3, and p (12,5) gives 1.2, clamped to 1.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double squared = dx * dx + dy * dy;
    // Both ends coincide, so there is no direction to project on, and the division below would be
    // by zero.
    if (squared <= 0)
        return 0;
    const double t = ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / squared;
    return std::min(1.0, std::max(0.0, t));
}

} // namespace

// Builds the grid that locate searches. It needs all edges read, at least one of them, with two or
// more points each; readEdges sees to that. For 100 segments over 1000 by 500 units, side is 10, a
// cell is 100 wide, and the grid has 11 columns and 6 rows.
void NetworkDatabase::indexSegments()
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    int segments = 0;
    for (const Edge &edge : qAsConst(m_edges)) {
        for (const QPointF &p : edge.path) {
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        segments += edge.path.size() - 1;
    }
    // About one segment per cell; a cell never smaller than the extent allows to count.
    const double width = std::max(maxX - minX, 1e-9);
    // A network along one horizontal or vertical line has no extent in one direction; the small
    // minimum keeps the cell size above zero.
    const double height = std::max(maxY - minY, 1e-9);
    const double side = std::max(1.0, std::sqrt(double(segments)));
    m_cell = std::max({ width / side, height / side, 1e-9 });
    // The cap keeps the grid to at most 4096 by 4096 cells, however many segments there are.
    m_columns = std::min(4096, int(width / m_cell) + 1);
    m_rows = std::min(4096, int(height / m_cell) + 1);
    // When the cap cut the columns or rows, the cells must grow so that the grid still spans the
    // whole extent.
    m_cell = std::max({ m_cell, width / m_columns, height / m_rows });
    m_origin = QPointF(minX, minY);
    // Stored row by row: the cell at column c and row r is at r * m_columns + c, here and in
    // locate.
    m_cells = QVector<QVector<QPair<int, int>>>(m_columns * m_rows);
    // Clamped, so that a coordinate on the far border falls in the last cell and not past it.
    auto cellOf = [this](double value, double origin, int count) {
        return std::max(0, std::min(count - 1, int(std::floor((value - origin) / m_cell))));
    };
    // A segment is named by the pair (e, i): edge e, from path point i - 1 to point i. Hence i
    // starts at 1.
    for (int e = 0; e < m_edges.size(); ++e) {
        const Edge &edge = m_edges.at(e);
        for (int i = 1; i < edge.path.size(); ++i) {
            const QPointF a = edge.path.at(i - 1);
            const QPointF b = edge.path.at(i);
            const int c0 = cellOf(std::min(a.x(), b.x()), minX, m_columns);
            const int c1 = cellOf(std::max(a.x(), b.x()), minX, m_columns);
            const int r0 = cellOf(std::min(a.y(), b.y()), minY, m_rows);
            const int r1 = cellOf(std::max(a.y(), b.y()), minY, m_rows);
            // A segment over many cells is looked at every time instead: a file of long diagonals cannot
            // make the index grow with the square of its size.
            if ((r1 - r0 + 1) * (c1 - c0 + 1) > 64) {
                // A box of 8 by 8 cells still goes into the grid; one of 9 by 8, 72 cells, comes
                // here. Such a segment is in no cell, so locate must go through this list as well.
                m_wide.append(qMakePair(e, i));
                continue;
            }
            // Entered in every cell of its bounding box, even those the line itself misses. A
            // search may therefore meet the same segment several times, which does not change its
            // result.
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c)
                    m_cells[r * m_columns + c].append(qMakePair(e, i));
            }
        }
    }
}

// The position found is also the position in each edge's costs, since readEdge appends them in the
// order of m_costs. Names compare by case, and -1 means there is no such cost.
int NetworkDatabase::costIndex(const QString &name) const
{
    for (int i = 0; i < m_costs.size(); ++i) {
        if (m_costs.at(i).name == name)
            return i;
    }
    return -1;
}

// Works like costIndex; the position matches each edge's closed list.
int NetworkDatabase::restrictionIndex(const QString &name) const
{
    for (int i = 0; i < m_restrictions.size(); ++i) {
        if (m_restrictions.at(i).name == name)
            return i;
    }
    return -1;
}

// Distinct source names in the order in which the edges first use them.
QStringList NetworkDatabase::sources() const
{
    QStringList names;
    for (const Edge &edge : m_edges) {
        if (!names.contains(edge.source))
            names.append(edge.source);
    }
    return names;
}

// Needs m_geographic, which readNetwork sets before any edge is read. On a geographic network x is
// longitude and y latitude, and GeographicLib takes latitude first, hence the swapped arguments.
double NetworkDatabase::metres(const QPointF &a, const QPointF &b) const
{
    if (!m_geographic)
        return std::hypot(b.x() - a.x(), b.y() - a.y());
    double distance = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.y(), a.x(), b.y(), b.x(), distance);
    return distance;
}

// The fraction is a share of the path's length in coordinate units, as summed in along, not of its
// metres. With along 0, 3, 7 and fraction 0.5 the target is 3.5, which lies 0.5 / 4 = 0.125 into
// the second piece.
QPointF NetworkDatabase::pointAt(const Edge &edge, double fraction) const
{
    const double total = edge.along.isEmpty() ? 0 : edge.along.last();
    // A path without length has one place to offer: its first point, or a default point when it is
    // empty.
    if (edge.path.size() < 2 || total <= 0)
        return edge.path.value(0);
    const double target = std::min(1.0, std::max(0.0, fraction)) * total;
    for (int i = 1; i < edge.path.size(); ++i) {
        if (edge.along.at(i) >= target) {
            const double piece = edge.along.at(i) - edge.along.at(i - 1);
            // Repeated points make a piece of zero length, which must not be divided by.
            const double t = piece > 0 ? (target - edge.along.at(i - 1)) / piece : 0;
            const QPointF a = edge.path.at(i - 1);
            const QPointF b = edge.path.at(i);
            return a + (b - a) * t;
        }
    }
    return edge.path.last();
}

// Cuts out the part between two fractions, running from the first to the second. With along 0, 3,
// 7, going from 1 to 0.25 collects the points at 1.75, 3 and 7 and then reverses them. There are
// at least two points in the result, equal ones when both fractions are the same.
QVector<QPointF> NetworkDatabase::pathBetween(const Edge &edge, double from, double to) const
{
    const double total = edge.along.isEmpty() ? 0 : edge.along.last();
    const double low = std::min(from, to) * total;
    const double high = std::max(from, to) * total;
    QVector<QPointF> path;
    path.append(pointAt(edge, std::min(from, to)));
    for (int i = 1; i + 1 < edge.path.size(); ++i) {
        // Strict comparisons, because the cut points are added separately and a vertex lying
        // exactly on one would appear twice.
        if (edge.along.at(i) > low && edge.along.at(i) < high)
            path.append(edge.path.at(i));
    }
    path.append(pointAt(edge, std::max(from, to)));
    if (from > to)
        std::reverse(path.begin(), path.end());
    return path;
}

// Finds the admitted edge nearest to the point; an empty admit function lets every edge through.
// Candidates are compared by squared distance in coordinate units, and the distance in metres is
// worked out once at the end. If no edge is admitted, the location is returned as constructed.
NetworkDatabase::Location NetworkDatabase::locate(
    const QPointF &point, const std::function<bool(const Edge &)> &admit) const
{
    Location best;
    double bestSquared = std::numeric_limits<double>::infinity();
    auto consider = [&](int e, int i) {
        const Edge &edge = m_edges.at(e);
        if (admit && !admit(edge))
            return;
        // From a to b is the edge's own direction, so the fraction and the side found below are
        // relative to it, whichever way it is travelled.
        const QPointF a = edge.path.at(i - 1);
        const QPointF b = edge.path.at(i);
        const double t = networkSegmentFraction(a, b, point);
        // At a vertex exactly, so that a place on a node is at the very end of the edge, not a hair off it.
        const QPointF nearest = t <= 0 ? a : t >= 1 ? b : a + (b - a) * t;
        const double dx = point.x() - nearest.x();
        const double dy = point.y() - nearest.y();
        const double squared = dx * dx + dy * dy;
        // On a tie the lower edge index wins, so at a node shared by edges 4 and 7 the answer is
        // edge 4. This keeps the result independent of the order in which cells are visited.
        if (squared < bestSquared || (squared == bestSquared && e < best.edge)) {
            bestSquared = squared;
            best.edge = e;
            const double total = edge.along.last();
            // At the last vertex the fraction is set to exactly 1, as rounding in the formula
            // below could leave it slightly off.
            if (total > 0 && t >= 1 && i == edge.path.size() - 1)
                best.fraction = 1;
            else
                best.fraction = total > 0
                    ? (edge.along.at(i - 1) + t * (edge.along.at(i) - edge.along.at(i - 1))) / total
                    : 0;
            best.point = nearest;
            // The point is on the right of the edge's direction when the turn to it is clockwise.
            best.rightSide
                = (b.x() - a.x()) * (point.y() - a.y()) - (b.y() - a.y()) * (point.x() - a.x()) < 0;
        }
    };
    for (const auto &segment : m_wide)
        consider(segment.first, segment.second);
    // Rings of cells around the point's cell, until no nearer segment can lie further out.
    const double px = std::isfinite(point.x()) ? (point.x() - m_origin.x()) / m_cell : 0;
    const double py = std::isfinite(point.y()) ? (point.y() - m_origin.y()) / m_cell : 0;
    // Clamped before the conversion, because a double beyond the range of int has no defined
    // result. The values -1 and m_columns stand for just outside the grid. A point further out is
    // even farther from the cells not yet seen, so the stopping test below still holds.
    const int column = int(std::max(-1.0, std::min(double(m_columns), std::floor(px))));
    const int row = int(std::max(-1.0, std::min(double(m_rows), std::floor(py))));
    // Enough rings to cross the whole grid from a start just outside it, so the loop ends even if
    // nothing is admitted.
    const int rings = std::max(m_columns, m_rows) + 2;
    for (int ring = 0; ring <= rings; ++ring) {
        // Everything within ring - 1 cells of the point's cell has been seen.
        const double reach = (ring - 1) * m_cell;
        // With cells of 100 and ring 3 next, reach is 200, so a best distance of 150 ends the
        // search. Ring 1 is still scanned after a hit in ring 0, since the point may lie close to
        // the border of its cell.
        if (ring > 0 && reach > 0 && bestSquared <= reach * reach)
            break;
        for (int r = row - ring; r <= row + ring; ++r) {
            if (r < 0 || r >= m_rows)
                continue;
            for (int c = column - ring; c <= column + ring; ++c) {
                // Visits the outline of the square alone, as the inner cells belong to earlier
                // rings: 16 cells for ring 2, not 25.
                if (c < 0 || c >= m_columns || (std::abs(r - row) != ring && std::abs(c - column) != ring))
                    continue;
                for (const auto &segment : m_cells.at(r * m_columns + c))
                    consider(segment.first, segment.second);
            }
        }
    }
    if (best.edge >= 0)
        best.distance = metres(point, best.point);
    return best;
}

// An empty networkName picks the network if the file holds just one. The error pointer must not be
// null, as failures write to it. The connection lives for this call; the returned network keeps
// the path and its own copy of the data.
std::shared_ptr<const NetworkDatabase> NetworkDatabase::open(
    const QString &path, const QString &networkName, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        *error = QStringLiteral("Network database not found: ") + path;
        return nullptr;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Cannot open the network database: ") + networkSqlError(db);
        // SQLite usually hands out a connection even when opening fails, and it has to be closed.
        // The message above is read first because it belongs to that connection.
        sqlite3_close(db);
        return nullptr;
    }
    // Closes the connection on each return from here on.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(db, sqlite3_close);
    // The file comes from outside: its schema is not trusted and nothing may write behind SQLite's back.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(db);
    // Set before the first query, so that it holds for everything the readers step through.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, networkValueLimit);

    std::shared_ptr<NetworkDatabase> network(new NetworkDatabase);
    network->m_path = path;
    QHash<qint64, int> nodeIndex;
    // The order matters: readNetwork sets the name that the other queries bind, the attributes
    // give the costs that travel modes and edges refer to, and the nodes give edges their ends.
    // The first failure skips the rest and keeps its message.
    if (!checkSchema(db, path, error) || !network->readNetwork(db, networkName, error)
        || !network->readAttributes(db, error) || !network->readTravelModes(db, error)
        || !network->readNodes(db, &nodeIndex, error) || !network->readEdges(db, nodeIndex, error))
        return nullptr;
    // Graph vertices are positions in m_nodes. Each edge gets two arcs, even if it is one-way:
    // edge 3 has arc 6 along its direction and arc 7 against it, so half the number, rounded down,
    // is the edge and an odd number means backwards.
    auto topology = std::make_shared<NetworkTopology>(network->m_nodes.size());
    for (int e = 0; e < network->m_edges.size(); ++e) {
        const Edge &edge = network->m_edges.at(e);
        boost::add_edge(edge.from, edge.to, NetworkArcProperty { 2 * e }, topology->graph);
        boost::add_edge(edge.to, edge.from, NetworkArcProperty { 2 * e + 1 }, topology->graph);
    }
    topology->index();
    network->m_topology = topology;
    network->indexSegments();
    return network;
}

bool NetworkDatabase::checkSchema(sqlite3 *db, const QString &path, QString *error)
{
    // A damaged file fails its first read.
    SqliteStatement probe(db, "SELECT count(*) FROM sqlite_master");
    if (!probe.ok() || probe.step() != SQLITE_ROW) {
        *error = QStringLiteral("Cannot read the network database: ") + networkSqlError(db);
        return false;
    }
    // These three tables are required. Those for attributes and travel modes may be missing, and
    // their readers then fall back on built-in values.
    for (const char *table : { "qgv_network_datasets", "qgv_network_nodes", "qgv_network_edges" }) {
        if (!networkTableExists(db, table)) {
            *error = QStringLiteral("Not a network database (no table %1): %2")
                         .arg(QString::fromLatin1(table), path);
            return false;
        }
    }
    return true;
}

// Goes through all rows even after a match, because the names are needed to count the networks and
// to list them in the messages.
bool NetworkDatabase::readNetwork(sqlite3 *db, const QString &networkName, QString *error)
{
    auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    SqliteStatement rows(db, "SELECT name, alias, srid, default_travel_mode FROM qgv_network_datasets");
    if (!rows.ok())
        return fail(QStringLiteral("Cannot read the networks: ") + networkSqlError(db));
    QStringList names;
    bool found = false;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        const QString name = rows.text(0);
        names.append(name);
        // With an empty networkName each row matches and overwrites the one before; the count
        // check below then refuses a file with more than one network.
        if (name == networkName || networkName.isEmpty()) {
            found = true;
            m_name = name;
            m_alias = rows.text(1);
            // A network without a reference is taken as 4326, WGS 84 longitude and latitude.
            m_srid = rows.isNull(2) ? 4326 : static_cast<int>(rows.integer(2));
            m_defaultTravelMode = rows.text(3);
        }
    }
    // Tested before the other checks, or a read that broke off would be reported as a missing
    // network.
    if (rc != SQLITE_DONE)
        return fail(QStringLiteral("Cannot read the networks: ") + networkSqlError(db));
    if (names.isEmpty())
        return fail(QStringLiteral("The database holds no network: ") + m_path);
    if (networkName.isEmpty() && names.size() > 1)
        return fail(QStringLiteral("The database holds several networks; choose one by networkName: ")
            + names.join(QStringLiteral(", ")));
    if (!found)
        return fail(QStringLiteral("No network named %1; the database holds: %2")
                        .arg(networkName, names.join(QStringLiteral(", "))));
    // Built from the number alone to learn whether it is known and whether coordinates are angles,
    // which decides how metres measures.
    const SpatialReferenceImpl reference(m_srid);
    if (reference.wkid() <= 0)
        return fail(QStringLiteral("Unknown spatial reference of the network: %1").arg(m_srid));
    m_geographic = reference.isGeographic();
    return true;
}

// Sorts the declared attributes into costs and restrictions. Their order here fixes the order of
// the values on every edge.
bool NetworkDatabase::readAttributes(sqlite3 *db, QString *error)
{
    auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    if (networkTableExists(db, "qgv_network_attributes")) {
        SqliteStatement rows(
            db, "SELECT name, usage, unit, column_name FROM qgv_network_attributes WHERE network = ?");
        if (!rows.ok() || !rows.bindText(1, m_name))
            return fail(QStringLiteral("Cannot read the network attributes: ") + networkSqlError(db));
        while (rows.step() == SQLITE_ROW) {
            Attribute attribute { rows.text(0), false, static_cast<int>(rows.integer(2)), rows.text(3) };
            const QString usage = rows.text(1).toLower();
            if (attribute.name.isEmpty() || attribute.column.isEmpty())
                return fail(QStringLiteral("A network attribute without a name or column"));
            if (usage == QLatin1String("restriction")) {
                attribute.restriction = true;
                m_restrictions.append(attribute);
            } else if (usage == QLatin1String("cost")) {
                m_costs.append(attribute);
            } else {
                return fail(
                    QStringLiteral("Unknown usage of network attribute %1: %2").arg(attribute.name, usage));
            }
        }
    }
    // The built-in set applies when nothing at all was declared. Its columns length, minutes and
    // oneway must then exist in the edge table, since readEdges checks them like declared ones.
    if (m_costs.isEmpty() && m_restrictions.isEmpty()) {
        m_costs = { { QStringLiteral("Length"), false, networkUnitMeters, QStringLiteral("length") },
            { QStringLiteral("Minutes"), false, networkUnitMinutes, QStringLiteral("minutes") } };
        m_restrictions = { { QStringLiteral("Oneway"), true, 0, QStringLiteral("oneway") } };
    }
    return true;
}

// Must run after readAttributes, as each mode's impedance is looked up among the costs.
bool NetworkDatabase::readTravelModes(sqlite3 *db, QString *error)
{
    if (networkTableExists(db, "qgv_network_travel_modes")) {
        SqliteStatement rows(db,
            "SELECT name, type, description, impedance, time_attribute, distance_attribute, restrictions,"
            " uturn_policy, use_hierarchy FROM qgv_network_travel_modes WHERE network = ?");
        if (!rows.ok() || !rows.bindText(1, m_name)) {
            *error = QStringLiteral("Cannot read the travel modes: ") + networkSqlError(db);
            return false;
        }
        while (rows.step() == SQLITE_ROW) {
            TravelMode mode;
            mode.name = rows.text(0);
            mode.type = rows.text(1);
            mode.description = rows.text(2);
            mode.impedance = rows.text(3);
            mode.timeAttribute = rows.text(4);
            mode.distanceAttribute = rows.text(5);
            // A comma-separated list: "Oneway, Private" gives the two names without the space.
            for (const QString &name : rows.text(6).split(QLatin1Char(','), Qt::SkipEmptyParts))
                mode.restrictions.append(name.trimmed());
            mode.uturnPolicy = static_cast<int>(rows.integer(7));
            mode.useHierarchy = rows.integer(8) != 0;
            if (costIndex(mode.impedance) < 0) {
                *error = QStringLiteral("Travel mode %1 has an unknown impedance: %2")
                             .arg(mode.name, mode.impedance);
                return false;
            }
            m_travelModes.append(mode);
        }
    }
    // Without declared modes there is one driving mode, which goes by Minutes if that cost exists
    // and else by the first cost.
    if (m_travelModes.isEmpty()) {
        TravelMode mode;
        mode.name = QStringLiteral("Driving");
        mode.type = QStringLiteral("AUTOMOBILE");
        mode.impedance
            = costIndex(QStringLiteral("Minutes")) >= 0 ? QStringLiteral("Minutes") : m_costs.value(0).name;
        mode.timeAttribute = QStringLiteral("Minutes");
        mode.distanceAttribute = QStringLiteral("Length");
        if (restrictionIndex(QStringLiteral("Oneway")) >= 0)
            mode.restrictions = QStringList { QStringLiteral("Oneway") };
        m_travelModes.append(mode);
    }
    // The first mode serves when the network row names no default.
    if (m_defaultTravelMode.isEmpty())
        m_defaultTravelMode = m_travelModes.first().name;
    return true;
}

// Fills nodeIndex, which turns a node's id in the file into its position in m_nodes; readEdge
// needs it to resolve the ends of edges.
bool NetworkDatabase::readNodes(sqlite3 *db, QHash<qint64, int> *nodeIndex, QString *error)
{
    SqliteStatement rows(db, "SELECT id, x, y FROM qgv_network_nodes WHERE network = ?");
    if (!rows.ok() || !rows.bindText(1, m_name)) {
        *error = QStringLiteral("Cannot read the network nodes: ") + networkSqlError(db);
        return false;
    }
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        const QPointF point(rows.real(1), rows.real(2));
        // An infinite coordinate would spoil the extent from which the grid is laid out.
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
            *error = QStringLiteral("Node %1 has no position").arg(rows.integer(0));
            return false;
        }
        // The size before appending is the position the node is about to get, so the third row is
        // stored under 2.
        nodeIndex->insert(rows.integer(0), m_nodes.size());
        m_nodes.append(point);
    }
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("Cannot read the network nodes: ") + networkSqlError(db);
        return false;
    }
    return true;
}

// Checks the columns once, before any row, so that readEdge can rely on finding those it must
// have.
bool NetworkDatabase::readEdges(sqlite3 *db, const QHash<qint64, int> &nodeIndex, QString *error)
{
    auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    // Every column of the row, so that attributes may name any of them.
    SqliteStatement rows(db, "SELECT * FROM qgv_network_edges WHERE network = ?");
    if (!rows.ok() || !rows.bindText(1, m_name))
        return fail(QStringLiteral("Cannot read the network edges: ") + networkSqlError(db));
    // Keyed in lower case, because SQLite column names ignore case and attributes may spell them
    // differently.
    QHash<QString, int> columns;
    for (int c = 0; c < sqlite3_column_count(rows.get()); ++c)
        columns.insert(QString::fromUtf8(sqlite3_column_name(rows.get(), c)).toLower(), c);
    // Other columns such as source, name, oneway, geometry and length are optional, and readEdge
    // has a substitute for each.
    for (const char *needed : { "id", "from_node", "to_node" }) {
        if (!columns.contains(QString::fromLatin1(needed)))
            return fail(
                QStringLiteral("The network edges have no column %1").arg(QString::fromLatin1(needed)));
    }
    for (const auto *attributes : { &m_costs, &m_restrictions }) {
        for (const Attribute &attribute : *attributes) {
            if (!columns.contains(attribute.column.toLower()))
                return fail(QStringLiteral("Network attribute %1 names an absent edge column: %2")
                                .arg(attribute.name, attribute.column));
        }
    }
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        Edge edge;
        if (!readEdge(rows, columns, nodeIndex, &edge, error))
            return false;
        // Entered after readEdge has succeeded, which looks in this index for an id that was
        // already used.
        m_edgeById.insert(edge.id, m_edges.size());
        m_edges.append(edge);
    }
    if (rc != SQLITE_DONE)
        return fail(QStringLiteral("Cannot read the network edges: ") + networkSqlError(db));
    if (m_edges.isEmpty())
        return fail(QStringLiteral("Network %1 has no edges").arg(m_name));
    return true;
}

// Fills one edge from the current row without changing the network. The steps build on each other:
// the ends supply a missing geometry, the path gives the lengths, and the length stands in for
// missing costs.
bool NetworkDatabase::readEdge(const SqliteStatement &rows, const QHash<QString, int> &columns,
    const QHash<qint64, int> &nodeIndex, Edge *edge, QString *error) const
{
    auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    // Gives -1 for an absent column, so optional columns are tested before they are read.
    auto column = [&columns](const QString &name) { return columns.value(name.toLower(), -1); };
    edge->id = rows.integer(column(QStringLiteral("id")));
    const int source = column(QStringLiteral("source"));
    edge->source = source >= 0 && !rows.isNull(source) ? rows.text(source) : QStringLiteral("Streets");
    const int name = column(QStringLiteral("name"));
    edge->name = name >= 0 ? rows.text(name) : QString();
    const qint64 fromId = rows.integer(column(QStringLiteral("from_node")));
    const qint64 toId = rows.integer(column(QStringLiteral("to_node")));
    if (!nodeIndex.contains(fromId) || !nodeIndex.contains(toId))
        return fail(QStringLiteral("Edge %1 names an absent node").arg(edge->id));
    if (m_edgeById.contains(edge->id))
        return fail(QStringLiteral("Edge %1 appears twice").arg(edge->id));
    edge->from = nodeIndex.value(fromId);
    edge->to = nodeIndex.value(toId);
    const int oneway = column(QStringLiteral("oneway"));
    // Reduced to -1, 0 or 1: a 7 becomes 1. Clamping comes before the narrowing to int, which
    // could otherwise drop the high bits of a large value and lose its sign.
    edge->oneway
        = oneway >= 0 ? static_cast<int>(std::max<qint64>(-1, std::min<qint64>(1, rows.integer(oneway)))) : 0;

    const int geometry = column(QStringLiteral("geometry"));
    if (geometry >= 0 && !rows.isNull(geometry)) {
        if (!readEdgePath(rows, geometry, edge))
            return fail(QStringLiteral("Edge %1 has a geometry that is not a line string").arg(edge->id));
    } else {
        // Without a geometry the edge is a straight line between its nodes.
        edge->path = { m_nodes.at(edge->from), m_nodes.at(edge->to) };
    }
    // One entry per path point with the length up to it: (0,0), (3,4), (3,10) give 0, 5, 11. These
    // are coordinate units, for fractions along the edge, while geodesic adds up metres.
    edge->along.append(0);
    double geodesic = 0;
    for (int i = 1; i < edge->path.size(); ++i) {
        const QPointF a = edge->path.at(i - 1);
        const QPointF b = edge->path.at(i);
        edge->along.append(edge->along.last() + std::hypot(b.x() - a.x(), b.y() - a.y()));
        geodesic += metres(a, b);
    }
    const int length = column(QStringLiteral("length"));
    // A stored length takes precedence over the measured one.
    edge->metres = length >= 0 && !rows.isNull(length) ? rows.real(length) : geodesic;
    for (const Attribute &attribute : qAsConst(m_costs)) {
        const int c = column(attribute.column);
        double value = rows.real(c);
        if (rows.isNull(c)) {
            // Chosen by the column, not by the attribute's name. A missing length becomes the
            // edge's metres, and missing minutes follow from them: 2500 m at 50 km/h is 3 minutes.
            // Other missing costs count as 0.
            if (attribute.column.compare(QLatin1String("length"), Qt::CaseInsensitive) == 0)
                value = edge->metres;
            else if (attribute.column.compare(QLatin1String("minutes"), Qt::CaseInsensitive) == 0)
                value = edge->metres / networkMetresPerMinute;
            else
                value = 0;
        }
        if (!std::isfinite(value) || value < 0)
            return fail(QStringLiteral("Edge %1 has a cost %2 that is negative or not a number")
                            .arg(edge->id)
                            .arg(attribute.name));
        edge->costs.append(value);
    }
    // Any value but 0 closes the edge for that restriction. The list runs parallel to
    // m_restrictions, as restrictionIndex expects.
    for (const Attribute &attribute : qAsConst(m_restrictions))
        edge->closed.append(rows.integer(column(attribute.column)) != 0);
    return true;
}

// Accepts a single line of two or more finite points. A failure may leave some points in the edge,
// so the caller must drop it.
bool NetworkDatabase::readEdgePath(const SqliteStatement &rows, int column, Edge *edge)
{
    // Copies the bytes, since SQLite's pointer lasts no longer than the current row.
    const QByteArray blob(static_cast<const char *>(sqlite3_column_blob(rows.get(), column)),
        sqlite3_column_bytes(rows.get(), column));
    GeometryModel model;
    int srs = 0;
    if (!GeoPackageGeometry::decode(blob, &model, &srs) || model.dimension() != 1 || model.parts().size() != 1
        || model.parts().first().size() < 2)
        return false;
    for (const Vertex &vertex : model.parts().first()) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
            return false;
        edge->path.append(QPointF(vertex.x, vertex.y));
    }
    return true;
}

// Adds the ids of the source's edges that satisfy the clause to those already in ids. These are
// the ids from the file, not positions in m_edges. If it returns false, ids may hold part of the
// matches and should not be used.
bool NetworkDatabase::admitted(
    const QString &source, const QString &clause, QSet<qint64> *ids, QString *error) const
{
    QString why;
    // Checked before the clause is put between the parentheses below, because text that closed
    // them early would change the rest of the query.
    if (!SqlText::isOneExpression(clause, &why)) {
        *error = QStringLiteral("The search where clause of %1 is not valid: %2").arg(source, why);
        return false;
    }
    // A connection of its own for each call, as the one used for loading was closed when open
    // returned.
    sqlite3 *db = openUntrustedSqlite(m_path, &why);
    if (!db) {
        *error = QStringLiteral("Cannot open the network database: ") + why;
        return false;
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(db, sqlite3_close);
    // Own lines, so that a trailing line comment ends before the closing parenthesis.
    const QByteArray sql
        = (QStringLiteral("SELECT id FROM qgv_network_edges WHERE network = ?1 AND source = ?2 AND (\n")
            + clause + QStringLiteral("\n)"))
              .toUtf8();
    SqlText::ReadAuthorization authorization { QByteArrayLiteral("qgv_network_edges"), {} };
    // SQLite consults the authorizer while it compiles a statement, so it is set for just that
    // step. It points to a local variable and is taken off again before that goes away.
    sqlite3_set_authorizer(db, SqlText::authorizeRead, &authorization);
    SqliteStatement statement(db, sql.constData());
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (!statement.ok() || !sqlite3_stmt_readonly(statement.get()) || !statement.bindText(1, m_name)
        || !statement.bindText(2, source)) {
        *error = QStringLiteral("The search where clause of %1 is not valid: %2")
                     .arg(source, networkSqlError(db));
        return false;
    }
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        ids->insert(statement.integer(0));
    // A clause can compile and still fail on some row, so the end of the rows is told apart from
    // an error.
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("The search where clause of %1 failed: %2").arg(source, networkSqlError(db));
        return false;
    }
    return true;
}

} // namespace QGVImpl
