/*
 * Tests the QML routing tasks (routes, closest facilities, service areas) on small street grids
 * written to SQLite files. The expected costs are not stored here: the peer functions run networkx
 * in Python on the same file, and a test that needs them is skipped when it prints nothing.
 * makeRoot builds a QML object with a task, its default parameters and helper functions, and the
 * tests call these by name. Solves answer through the event loop, so a test starts one, waits for
 * the status to leave InProgress, then reads the result. Grid formulas appear in several places
 * and have to agree.
 */
#include "FeatureCollectionImpl.h"
#include "FeatureImpl.h"
#include "FeatureServiceJson.h"
#include "FeatureTableImpl.h"
#include "PortalItemImpl.h"
#include "QmlEnums.h"
#include "QmlFacilityParameters.h"
#include "QmlFacilityResults.h"
#include "QmlFeatureCollection.h"
#include "QmlGeometry.h"
#include "QmlNetworkLocation.h"
#include "QmlPortalItem.h"
#include "QmlQueryParameters.h"
#include "QmlRouteParameters.h"
#include "QmlRouteResult.h"
#include "QmlRouteTaskUtility.h"
#include "QmlTerrikFeatureTable.h"
#include "TerrikFeatureTableImpl.h"
#include "TerrikStore.h"
#include "TestPython.h"
#include "TestQml.h"

#include <QFile>
#include <QProcess>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cmath>
#include <random>

using TaskStatus = QmlEnums::TaskStatus;

namespace {

// The null UUID as text. The operations return it when they started nothing, and the tests compare
// with it to tell a refusal from a start.
const QString invalidId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// Runs SQL on a new database file with the sqlite3 program; the program's error text, empty on success.
QString runSql(const QString &path, const QString &sql)
{
    // The text is one argument to the program, so it may hold several statements, and no shell
    // reads it. The program creates the file when it does not exist; writeInputStore also uses
    // this function to add a table to an existing store.
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-bail"), path, sql });
    // A program that cannot be started ends up here too, so the result is not empty and does not
    // pass for success.
    if (!process.waitForFinished(30000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(process.readAllStandardError()).trimmed();
}

// A 4 x 4 street grid "Town" in web mercator metres, 100 m apart: node r*4+c+1 at (100c, 100r). Rows are
// "Row <r> Street", columns "Column <c> Avenue"; lengths and minutes are uneven so that paths do not tie.
// Edge 5 (Row 1, node 6 -> 7) is one-way forward, edge 17 (Column 0, node 5 -> 9) one-way backward.
QString gridSchemaSql()
{
    // The three tables of a network with one network in them, Town, in the spatial reference 3857.
    // Nodes and edges are keyed by network and id together. The default travel mode is left null.
    // Both the small grid and the random grid start from this text, so a change of schema reaches
    // both.
    return QStringLiteral(
        "CREATE TABLE qgv_network_datasets(name TEXT PRIMARY KEY, alias TEXT, srid INTEGER, "
        "default_travel_mode "
        "TEXT);"
        "CREATE TABLE qgv_network_nodes(network TEXT, id INTEGER, x REAL, y REAL, PRIMARY KEY(network, id));"
        "CREATE TABLE qgv_network_edges(network TEXT, id INTEGER, source TEXT NOT NULL DEFAULT 'Streets', "
        "name "
        "TEXT, from_node INTEGER, to_node INTEGER, oneway INTEGER NOT NULL DEFAULT 0, length REAL, minutes "
        "REAL, "
        "geometry BLOB, PRIMARY KEY(network, id));"
        "INSERT INTO qgv_network_datasets VALUES ('Town', 'Town streets', 3857, NULL);");
}

QString gridSql()
{
    // Node numbers start at 1 and run along each row: row 1, column 2 is node 1*4+2+1 = 7, at x
    // 200 and y 100. The geometry of the edges is not filled in, and the tests place their points
    // as if each street were a straight line between its nodes.
    QString sql = gridSchemaSql();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            sql += QStringLiteral("INSERT INTO qgv_network_nodes VALUES ('Town', %1, %2, %3);")
                       .arg(r * 4 + c + 1)
                       .arg(c * 100)
                       .arg(r * 100);
    }
    // Shared with the function below, which counts it up for each edge made. The ids therefore
    // follow the order of the calls: 1 to 12 for the rows, then 13 to 24 for the columns. Other
    // functions turn an id back into nodes with formulas that rely on this order.
    int id = 0;
    auto edge = [&](int from, int to, const QString &name, int oneway) {
        ++id;
        // Lengths lie between 100 and 122. Edge 5 has 185 % 23 = 1 and so a length of 101.
        // serviceAreaLinesAccumulate repeats this formula, so the two have to change together.
        const double length = 100 + (id * 37) % 23;
        // Minutes lie between 0.5 and 1.499. Edge 5 gives 25*7919 + 5*131 = 198630, of which the
        // last three digits count: 0.5 + 0.630 = 1.13. Whole-number arithmetic keeps the values
        // the same on every run.
        const double minutes = 0.5 + ((id * id * 7919 + id * 131) % 1000) / 1000.0;
        // Both numbers are written with three decimals, which is exact for these values. The
        // solver and the peer read the same text from the file, so their sums start from equal
        // numbers.
        sql += QStringLiteral(
            "INSERT INTO qgv_network_edges(network, id, name, from_node, to_node, oneway, length, "
            "minutes) VALUES ('Town', %1, '%2', %3, %4, %5, %6, %7);")
                   .arg(id)
                   .arg(name)
                   .arg(from)
                   .arg(to)
                   .arg(oneway)
                   .arg(length, 0, 'f', 3)
                   .arg(minutes, 0, 'f', 3);
    };
    for (int r = 0; r < 4; ++r) {
        // The last argument is worked out before the function raises id, so id + 1 is the number
        // of the edge about to be made. At row 1, column 1 that is 5, the edge from node 6 to node
        // 7, which gets oneway 1 and can be travelled in that direction alone.
        for (int c = 0; c < 3; ++c)
            edge(r * 4 + c + 1, r * 4 + c + 2, QStringLiteral("Row %1 Street").arg(r), id + 1 == 5 ? 1 : 0);
    }
    for (int c = 0; c < 4; ++c) {
        // Columns are numbered from 13, three edges each. The edge with id 17 comes at column 1,
        // row 1: it runs from node 6 to node 10, and its oneway of -1 allows travel from 10 to 6
        // alone.
        for (int r = 0; r < 3; ++r)
            edge(r * 4 + c + 1, (r + 1) * 4 + c + 1, QStringLiteral("Column %1 Avenue").arg(c),
                id + 1 == 17 ? -1 : 0);
    }
    return sql;
}

// The peer: networkx's cheapest path by minutes between two nodes of the grid, honouring one-way streets,
// without the closed edge; "minutes length edge,edge,...", or an empty text when networkx is not there.
// Python that builds networkx's graph of the grid (argv[1]) as g, honouring one-way streets, without the edge
// of id argv[2]; it ends quietly when networkx is not there.
const char *const peerGraph
    = "import sqlite3, sys\n"
      "try:\n"
      "    import networkx as nx\n"
      "except ImportError:\n"
      "    sys.exit(0)\n"
      "db = sqlite3.connect(sys.argv[1])\n"
      "g = nx.DiGraph()\n"
      "for i, a, b, w, m, l in db.execute('SELECT id, from_node, to_node, oneway, minutes, "
      "length FROM qgv_network_edges'):\n"
      "    if i == int(sys.argv[2]):\n"
      "        continue\n"
      "    if w != -1: g.add_edge(a, b, minutes=m, length=l, id=i)\n"
      "    if w != 1: g.add_edge(b, a, minutes=m, length=l, id=i)\n";

// What the peer prints for a script over peerGraph and its further arguments; empty without networkx.
QString peerRun(const QString &script, const QStringList &arguments)
{
    // The script is joined to peerGraph, so it finds the graph ready as g. With -c the arguments
    // begin at sys.argv[1]: the database, then the edge to leave out, then whatever the script
    // itself reads from argv[3] on.
    QProcess process;
    process.start(TestPython::interpreter(),
        QStringList { QStringLiteral("-c"), QString::fromLatin1(peerGraph) + script } + arguments);
    // A run that does not end in a minute, or cannot start, gives the same empty text as a Python
    // without networkx. Callers treat them alike.
    if (!process.waitForFinished(60000))
        return QString();
    // Standard output alone is read, so messages that Python writes to standard error do not get
    // mixed into the numbers.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The peer: networkx's cheapest path by minutes between two nodes of the grid, without the closed edge;
// "minutes length edge,edge,...", or an empty text when networkx is not there.
QString peerPath(const QString &database, int from, int to, int closedEdge = 0)
{
    // A path of nodes is turned into steps by pairing it with itself moved by one, and the
    // minutes, lengths and ids of the steps are then put together. Edge ids start at 1, so the
    // default closedEdge of 0 leaves the graph whole. The text has three fields parted by spaces;
    // callers split it and take 0 for minutes, 1 for length and 2 for the edges.
    return peerRun(
        QStringLiteral("p = nx.dijkstra_path(g, int(sys.argv[3]), int(sys.argv[4]), weight='minutes')\n"
                       "steps = list(zip(p, p[1:]))\n"
                       "print('%.9f %.9f %s' % (sum(g[u][v]['minutes'] for u, v in steps), "
                       "sum(g[u][v]['length'] for u, v in steps), ','.join(str(g[u][v]['id']) for u, "
                       "v in steps)))\n"),
        { database, QString::number(closedEdge), QString::number(from), QString::number(to) });
}

// The peer's minutes from a node to every node it reaches; empty when networkx is not there.
QHash<int, double> peerCosts(const QString &database, int from)
{
    // The start node is in the answer too, with a cost of 0. A node that cannot be reached is
    // absent, so callers have to give their own default for it.
    QHash<int, double> costs;
    const QString printed
        = peerRun(QStringLiteral("for n, c in nx.single_source_dijkstra_path_length(g, int(sys.argv[3]), "
                                 "weight='minutes').items():\n"
                                 "    print('%d %.9f' % (n, c))\n"),
            { database, QStringLiteral("0"), QString::number(from) });
    // Skipping empty parts matters when nothing was printed: splitting an empty text would
    // otherwise give one empty line, and reading its second field would fail.
    for (const QString &line : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        costs.insert(fields.at(0).toInt(), fields.at(1).toDouble());
    }
    return costs;
}

// The peer's cheapest paths by minutes from a node: per node reached, its minutes and the length of that
// path.
QHash<int, QPair<double, double>> peerTree(const QString &database, int from)
{
    // The cheapest path is chosen by minutes, and the length is then summed along that same path.
    // It is not the shortest length to the node, and this is what a solver that accumulates a
    // second cost along its chosen path must give.
    QHash<int, QPair<double, double>> tree;
    const QString printed = peerRun(
        QStringLiteral("costs, paths = nx.single_source_dijkstra(g, int(sys.argv[3]), weight='minutes')\n"
                       "for n, p in paths.items():\n"
                       "    print('%d %.9f %.9f' % (n, costs[n], sum(g[u][v]['length'] for u, v in zip(p, "
                       "p[1:]))))\n"),
        { database, QStringLiteral("0"), QString::number(from) });
    for (const QString &line : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        tree.insert(fields.at(0).toInt(), qMakePair(fields.at(1).toDouble(), fields.at(2).toDouble()));
    }
    return tree;
}

// A random grid of randomGridSize x randomGridSize nodes 100 m apart (node r*size+c+1 at (100c, 100r)), rows
// first, then columns; a quarter of the streets one-way forward, a quarter backward, minutes at random. Edge
// 1 (node 1 -> 2) is one-way backward, so nodes 1 and 2 lie on a lowest-numbered edge closed in its own
// direction, as a place located on the node is; the seed gives many more such nodes. edgesAtNode gets each
// node's edges as (id, oneway).
constexpr int randomGridSize = 12;

QString randomGridSql(quint32 seed, QHash<int, QVector<QPair<int, int>>> *edgesAtNode)
{
    // The standard lays down the output of this generator for a given seed, and the draws below
    // use it directly with a remainder. The library's distributions may differ between
    // implementations, so using them could give another grid on another platform.
    std::mt19937 random(seed);
    QString sql = gridSchemaSql();
    const int size = randomGridSize;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c)
            sql += QStringLiteral("INSERT INTO qgv_network_nodes VALUES ('Town', %1, %2, %3);")
                       .arg(r * size + c + 1)
                       .arg(c * 100)
                       .arg(r * 100);
    }
    // As in gridSql, ids follow the order of the calls. There are 12 rows of 11 edges, so ids 1 to
    // 132 are rows and 133 to 264 are columns.
    int id = 0;
    auto edge = [&](int from, int to) {
        ++id;
        // Drawn for edge 1 as well, though its direction is then set by hand. Each edge thus uses
        // three draws, and a draw added, removed or moved changes the whole grid after it.
        const int draw = int(random() % 4);
        // Draw 0 gives a forward street and draw 1 a backward one; 2 and 3 leave both directions
        // open. Edge 1 is -1 whatever was drawn.
        const int oneway = id == 1 ? -1 : draw == 0 ? 1 : draw == 1 ? -1 : 0;
        // Between 0.2 and 1.199 minutes in steps of a thousandth, so three decimals hold the value
        // exactly.
        const double minutes = 0.2 + int(random() % 1000) / 1000.0;
        (*edgesAtNode)[from].append(qMakePair(id, oneway));
        (*edgesAtNode)[to].append(qMakePair(id, oneway));
        sql += QStringLiteral(
            "INSERT INTO qgv_network_edges(network, id, from_node, to_node, oneway, length, "
            "minutes) VALUES ('Town', %1, %2, %3, %4, %5, %6);")
                   .arg(id)
                   .arg(from)
                   .arg(to)
                   .arg(oneway)
                   .arg(100 + int(random() % 23))
                   .arg(minutes, 0, 'f', 3);
    };
    // The inner loop stops one column early, because an edge joins a node to the next one in its
    // row and the last node has none. The columns below do the same with rows.
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c + 1 < size; ++c)
            edge(r * size + c + 1, r * size + c + 2);
    }
    for (int c = 0; c < size; ++c) {
        for (int r = 0; r + 1 < size; ++r)
            edge(r * size + c + 1, (r + 1) * size + c + 1);
    }
    return sql;
}

// The reverse of the numbering in randomGridSql: node 14 gives 13 % 12 = 1 and 13 / 12 = 1, so the
// point (100, 100). Both divisions are of whole numbers. Nodes start at 1.
QPointF randomGridPoint(int node)
{
    return QPointF(((node - 1) % randomGridSize) * 100, ((node - 1) / randomGridSize) * 100);
}

// The peer's minutes of the cheapest path between every two nodes it connects: (from, to) -> minutes.
QHash<QPair<int, int>, double> peerAllPairs(const QString &database)
{
    // Asks for the costs from every node in one Python run, which saves starting the interpreter
    // once per pair. Each node is also paired with itself at cost 0. A pair that is absent has no
    // path, and the tests use that as the statement that no route may be found.
    QHash<QPair<int, int>, double> costs;
    const QString printed
        = peerRun(QStringLiteral("for a, reached in nx.all_pairs_dijkstra_path_length(g, weight='minutes'):\n"
                                 "    for b, c in reached.items():\n"
                                 "        print('%d %d %.9f' % (a, b, c))\n"),
            { database, QStringLiteral("0") });
    for (const QString &line : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        // A line that does not hold exactly three fields is passed over, so a line that was cut
        // short adds no false cost.
        if (fields.size() == 3)
            costs.insert(qMakePair(fields.at(0).toInt(), fields.at(1).toInt()), fields.at(2).toDouble());
    }
    return costs;
}

// One service area line: the edge id, the fractions of its ends and the named costs at them.
struct RouteTestAreaLine
{
    // The id of the street in the network database, from which routeTestGridNode works out the
    // nodes at its ends.
    int edge = 0;
    // A share of the edge, 0 at its from node and 1 at its to node. The line runs in the direction
    // of travel, so from is greater than to when the street is travelled against its own
    // direction; code that needs a range has to order the two first.
    double from = 0;
    double to = 0;
    // Minutes from the facility to the start and to the end of this line, not the minutes of the
    // line alone.
    double minutesFrom = 0;
    double minutesTo = 0;
    // NaN when the length was not among the attributes to accumulate, which
    // serviceAreaLinesAccumulate checks.
    double lengthFrom = 0;
    double lengthTo = 0;
};

// Copies the numbers out of the result's QML objects into plain values, so they stay usable after
// the next solve. The index is that of the facility in the order it was given; the lines keep the
// order of the result.
QVector<RouteTestAreaLine> routeTestAreaLines(QmlServiceAreaResult *result, int facility)
{
    QVector<RouteTestAreaLine> lines;
    for (const QVariant &item : result->resultPolylines(facility)) {
        auto *polyline = qobject_cast<QmlServiceAreaPolyline *>(item.value<QObject *>());
        if (!polyline)
            continue;
        // A network location holds its place in a nested object: the id of the edge and the
        // position along it. Both ends are read the same way, and the edge id is taken from the
        // start alone.
        auto *from = polyline->fromNetworkLocation()->property("sourceObjectPosition").value<QObject *>();
        auto *to = polyline->toNetworkLocation()->property("sourceObjectPosition").value<QObject *>();
        lines.append(RouteTestAreaLine { from->property("sourceObjectIdAsInt").toInt(),
            from->property("position").toDouble(), to->property("position").toDouble(),
            polyline->fromCumulativeCost(QStringLiteral("Minutes")),
            polyline->toCumulativeCost(QStringLiteral("Minutes")),
            polyline->fromCumulativeCost(QStringLiteral("Length")),
            polyline->toCumulativeCost(QStringLiteral("Length")) });
    }
    return lines;
}

// The node at one end of a grid edge (see gridSql): fraction 0 is its from node, 1 its to node.
int routeTestGridNode(int edge, double fraction)
{
    // Undoes the numbering of gridSql. Edge 5 has index 4, a row edge: 4/3*4 + 4%3 + 1 = 6, to
    // node 7. Edge 17 has index 16, a column edge: 4%3*4 + 4/3 + 1 = 6, to node 10.
    const int index = edge - 1;
    int from;
    int to;
    if (index < 12) {
        from = (index / 3) * 4 + index % 3 + 1;
        to = from + 1;
    } else {
        from = (index - 12) % 3 * 4 + (index - 12) / 3 + 1;
        to = from + 4;
    }
    // Ends are compared exactly, so a line that stops part of the way along a street gives 0. No
    // node has that number, so callers can tell the case.
    return fraction == 0 ? from : fraction == 1 ? to : 0;
}

QList<QObject *> listed(QObject *object, const char *property)
{
    // A null object or an unknown property gives an empty list, because an invalid reference
    // counts 0 elements. That lets callers chain it with value(0) and check once for null.
    QList<QObject *> elements;
    QQmlListReference list(object, property);
    for (int i = 0; i < list.count(); ++i)
        elements.append(list.at(i));
    return elements;
}

// An empty text when the object holds no error, so a test can compare it with the expected message
// in one step, also where no error is expected.
QString errorText(QObject *object)
{
    auto *error = object->property("error").value<QObject *>();
    return error ? error->property("message").toString() : QString();
}

// The tolerance is one millionth of b, but never less than one millionth: 400 allows 0.0004, while
// 0.5 still allows 0.000001. Without the lower bound a comparison with 0 would demand exact
// equality.
bool closeTo(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

// Waits up to ten seconds for the task's route solve to end; its status then.
int routeTestSolved(QObject *task)
{
    // To be called after a solve was started, as the status is then already InProgress. Called
    // earlier, it returns the status of the previous solve at once.
    constexpr int running = int(TaskStatus::TaskStatusInProgress);
    // The outcome of the wait is dropped on purpose: if the solve is still running after ten
    // seconds, the status returned is InProgress, and the caller's comparison reports it. It stops
    // at any end, so a solve that fails does not use up the whole time.
    static_cast<void>(
        QTest::qWaitFor([task]() { return task->property("solveRouteStatus").toInt() != running; }, 10000));
    return task->property("solveRouteStatus").toInt();
}

// The first route of the task's route solve once it ends; null when it did not complete or has none.
QObject *routeTestFirstRoute(QObject *task)
{
    // The status must be checked before the result is read. A null route can mean a failed solve
    // or a result without routes; callers that want the reason print errorText.
    if (routeTestSolved(task) != int(TaskStatus::TaskStatusCompleted))
        return nullptr;
    return listed(task->property("solveRouteResult").value<QObject *>(), "routes").value(0);
}

// A geodatabase at path with one empty point layer "inputs" (Name, RouteName) in web mercator; why not.
QString writeInputStore(const QString &path)
{
    // The layer is described in the JSON form of a feature service, then read and turned into a
    // store. It allows editing, since addInputs adds its points through the table, and it has the
    // two text fields that addInputs fills.
    const QByteArray description = "{\"id\": 0, \"name\": \"inputs\", \"geometryType\": \"point\", "
                                   "\"objectIdField\": \"objectid\", \"spatialReference\": {\"wkid\": 3857}, "
                                   "\"capabilities\": [\"Query\", \"Create\", \"Update\", \"Delete\"], "
                                   "\"fields\": [{\"name\": \"objectid\", \"type\": \"OID\"}, "
                                   "{\"name\": \"Name\", \"type\": \"Text\"}, "
                                   "{\"name\": \"RouteName\", \"type\": \"Text\"}]}";
    QGVImpl::FeatureServiceJson::Layer layer;
    QString error;
    // The second call runs only if the first has succeeded, as it needs the layer. The text "not
    // made" stands in for an empty reason, because an empty result means success to the caller.
    if (!QGVImpl::FeatureServiceJson::readLayer(description, &layer, &error)
        || !QGVImpl::TerrikStore::create(path, QStringLiteral("inputs"), layer, &error))
        return error.isEmpty() ? QStringLiteral("not made") : error;
    // A geodatabase of its own, not synced with a service.
    return runSql(path,
        QStringLiteral("CREATE TABLE qgv_geodatabase (service_url TEXT, sync_model INTEGER, sync_enabled "
                       "INTEGER, sync_id TEXT, generate_extent TEXT);"
                       "INSERT INTO qgv_geodatabase VALUES ('', 0, 0, NULL, NULL);"));
}

} // namespace

// The tests share two databases that initTestCase writes and the peer's costs on the second; they
// do not change them afterwards. Each test builds its own engine and root, so tasks and parameters
// do not carry over. The functions outside the slots section are helpers and are not run as tests.
class TestRouteTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void describesTheNetwork();
    void routesAsThePeer_data();
    void routesAsThePeer();
    void restrictionBarrierClosesAnEdge();
    void findsTheBestSequence();
    void operationRules();
    void failedSolvesEndErrored_data();
    void failedSolvesEndErrored();
    void badDatabasesFailToLoad_data();
    void badDatabasesFailToLoad();
    void notCreatable_data();
    void notCreatable();
    void versions_data();
    void versions();
    void sourceObjectIds_data();
    void sourceObjectIds();
    void stopFollowsItsPoint();
    void travelModeValues();
    void parametersFromAFeatureCollection();
    void routeDocuments_data();
    void routeDocuments();
    void searchWhereClauses_data();
    void searchWhereClauses();
    void closestFacilitiesAsThePeer();
    void serviceAreasAsThePeer();
    void serviceAreaLinesAccumulate();
    void serviceAreaSplitsAtTheBreaks();
    void facilityTaskRules_data();
    void facilityTaskRules();
    void facilityValues();
    void routeInputsFromAFeatureTable_data();
    void routeInputsFromAFeatureTable();
    void facilityInputsFromAFeatureTable_data();
    void facilityInputsFromAFeatureTable();
    void randomGridRoutesAsThePeer();
    void randomGridClosestFacilitiesAsThePeer();
    void randomGridServiceAreasAsThePeer();

private:
    // The "inputs" table of a new store (see writeInputStore) with points named at grid nodes, loaded; the
    // object that keeps its geodatabase, and the table and two queries as its properties "table", "named"
    // (Name <> 'Skip') and "all".
    QObject *makeInputTable(QQmlEngine &engine, QObject *root, const QList<QPair<QString, int>> &points);
    // Adds points named at grid nodes to the table, all of the route "Tour"; false when the edit fails.
    bool addInputs(QObject *root, QObject *table, const QList<QPair<QString, int>> &points);
    // A root with the task over the database, helpers to make stops and a solve; loaded and with default
    // parameters in `parameters`.
    QObject *makeRoot(QQmlEngine &engine, const QString &path, bool prepare = true,
        const QByteArray &taskType = "RouteTask");
    // Solves the service area task of root with facilities at the grid nodes; the result, null on failure.
    QmlServiceAreaResult *solveAreas(QObject *root, const QList<int> &nodes);

    // Places of the component at the random grid's nodes, named prefix + node.
    QVariantList placeOnRandomGrid(QObject *root, const char *component, const QString &prefix);

    // Removed with its contents when the test object is destroyed. Besides the two grids, tests
    // put their own files here, with names taken from the data row or from a new UUID so that they
    // do not meet.
    QTemporaryDir m_folder;
    // The small grid of gridSql. The peer and the tasks open the same file.
    QString m_path;
    // The random grid (see randomGridSql), the peer's costs on it (empty without networkx) and its nodes
    // whose lowest-numbered edge is closed in its own direction.
    QString m_randomPath;
    // Filled once and read by the three random grid tests. A lookup with value gives 0 for an
    // absent pair, so the tests ask contains first wherever a pair may lack a path.
    QHash<QPair<int, int>, double> m_randomPeer;
    QVector<int> m_againstNodes;
};

// Both grids must be written before the peer is asked, as it reads the random one. The seed 97
// settles which streets are one-way, and the later checks that there are at least 10 of the
// special nodes and a connected set of at least 40 depend on it.
void TestRouteTask::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_path = m_folder.filePath(QStringLiteral("town.sqlite"));
    QCOMPARE(runSql(m_path, gridSql()), QString());
    m_randomPath = m_folder.filePath(QStringLiteral("random.sqlite"));
    QHash<int, QVector<QPair<int, int>>> edgesAtNode;
    QCOMPARE(runSql(m_randomPath, randomGridSql(97, &edgesAtNode)), QString());
    for (auto it = edgesAtNode.constBegin(); it != edgesAtNode.constEnd(); ++it) {
        // Pairs compare by their first member, the edge id, and ids differ, so the smallest pair
        // is the edge with the lowest number. Its second member is the direction, and -1 means it
        // cannot be travelled from its from node to its to node.
        const auto lowest = *std::min_element(it.value().begin(), it.value().end());
        if (lowest.second == -1)
            m_againstNodes.append(it.key());
    }
    // A QHash is walked in no settled order, so the nodes are sorted to give the same list on each
    // run.
    std::sort(m_againstNodes.begin(), m_againstNodes.end());
    // No check on the result: without networkx it is empty, and the random grid tests skip
    // themselves instead of the whole run failing.
    m_randomPeer = peerAllPairs(m_randomPath);
}

// Gives one place per node in the order of the numbers, so the place at index f stands on node f +
// 1. The random grid tests use that rule to turn facility and incident indexes back into nodes.
// The component is named by the property of the root that holds it.
QVariantList TestRouteTask::placeOnRandomGrid(QObject *root, const char *component, const QString &prefix)
{
    QVariantList places;
    for (int node = 1; node <= randomGridSize * randomGridSize; ++node) {
        const QPointF at = randomGridPoint(node);
        QVariant placed;
        // The functions in the QML text have untyped parameters, so each argument has to be passed
        // as a QVariant; with another type the method would not be found.
        QMetaObject::invokeMethod(root, "placeAt", Q_RETURN_ARG(QVariant, placed),
            Q_ARG(QVariant, root->property(component)), Q_ARG(QVariant, prefix + QString::number(node)),
            Q_ARG(QVariant, at.x()), Q_ARG(QVariant, at.y()));
        places.append(placed);
    }
    return places;
}

// The caller owns the object returned, and null means the QML was not created. A task that does
// not load, or default parameters that do not come, give a warning but still a root, on which the
// caller's next checks fail. With prepare false the task is left unloaded, so that its url and
// network name can still be set.
QObject *TestRouteTask::makeRoot(
    QQmlEngine &engine, const QString &path, bool prepare, const QByteArray &taskType)
{
    QString errors;
    // The same QML serves the three kinds of task, with the type name put into the text. The
    // function node knows the 4 x 4 grid: id 7 gives x = 6 % 4 * 100 = 200 and y = 1 * 100. For
    // the random grid the tests call stop or placeAt with coordinates instead. The function solve
    // sets the stops anew on each call, replacing those set before.
    QObject *root = TestQml::create(engine,
        QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\nQtObject {\n"
                          " property var task: ")
            + taskType + QByteArrayLiteral(" { url: \"") + QUrl::fromLocalFile(path).toEncoded()
            + QByteArrayLiteral(
                "\" }\n"
                " property var parameters: null\n"
                " property Component stopComponent: Component { Stop {} }\n"
                " function point(x, y) { return TerrikRuntimeEnvironment.createObject(\"Point\", {x: x, y: "
                "y, "
                "spatialReference: TerrikRuntimeEnvironment.createObject(\"SpatialReference\", {wkid: "
                "3857})}); }\n"
                " function stop(name, x, y) { return stopComponent.createObject(null, {name: name, geometry: "
                "point(x, y)}); }\n"
                " function node(id) { return stop(\"Node \" + id, ((id - 1) % 4) * 100, Math.floor((id - 1) "
                "/ 4) * "
                "100); }\n"
                " function solve(stops) { parameters.setStops(stops); return task.solveRoute(parameters); }\n"
                " property Component facility: Component { Facility {} }\n"
                " property Component incident: Component { Incident {} }\n"
                " property Component areaFacility: Component { ServiceAreaFacility {} }\n"
                " function nodePoint(id) { return point(((id - 1) % 4) * 100, Math.floor((id - 1) / 4) * "
                "100); }\n"
                " function placeAt(component, name, x, y) { return component.createObject(null, {name: name, "
                "geometry: point(x, y)}); }\n"
                " function place(component, name, id) { return component.createObject(null, {name: name, "
                "geometry: nodePoint(id)}); }\n"
                " function covers(polygon, id) { return GeometryEngine.contains(polygon, nodePoint(id)); }\n"
                " property Component barrierComponent: Component { PointBarrier {} }\n"
                " function closeAt(x, y) { parameters.setPointBarriers([barrierComponent.createObject(null, "
                "{geometry: point(x, y)})]); }\n"
                "}"),
        &errors);
    if (!root) {
        qWarning() << errors;
        return nullptr;
    }
    // Used for databases that are meant to fail, where waiting for a load would only cost time.
    if (!prepare)
        return root;
    QObject *task = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(task, "load");
    // Zero is the load status of a task that is ready. The wait runs the event loop, through which
    // the answer comes.
    if (!QTest::qWaitFor([task]() { return task->property("loadStatus").toInt() == 0; }, 10000))
        qWarning() << "not loaded";
    QMetaObject::invokeMethod(task, "createDefaultParameters");
    if (!QTest::qWaitFor(
            [task]() { return task->property("createDefaultParametersStatus").toInt() == 2; }, 10000))
        qWarning() << "no default parameters";
    // Stored on the root because its functions solve and closeAt work on this property and not on
    // the task's result directly. It stays null when no parameters were made, which tests check
    // before they go on.
    root->setProperty("parameters", task->property("createDefaultParametersResult"));
    return root;
}

// Reads what the task learned from the database and the default parameters made from it. Then it
// checks how the parameters treat repeated writes.
void TestRouteTask::describesTheNetwork()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *info = task->property("routeTaskInfo").value<QObject *>();
    QVERIFY(info);
    QCOMPARE(info->property("networkName").toString(), QStringLiteral("Town"));
    const QVariantMap costs = info->property("costAttributes").toMap();
    // The map keeps its keys sorted, so the order of the names does not depend on the order of the
    // columns in the table.
    QCOMPARE(costs.keys(), QStringList({ QStringLiteral("Length"), QStringLiteral("Minutes") }));
    QCOMPARE(
        costs.value(QStringLiteral("Minutes")).value<QObject *>()->property("attributeUnit").toInt(), 13);
    // The same attribute objects on every read of one description.
    QCOMPARE(info->property("costAttributes").toMap().value(QStringLiteral("Length")).value<QObject *>(),
        costs.value(QStringLiteral("Length")).value<QObject *>());
    QCOMPARE(
        info->property("restrictionAttributes").toMap().keys(), QStringList { QStringLiteral("Oneway") });
    const QList<QObject *> modes = listed(info, "travelModes");
    // The database leaves the default travel mode null. The network still gets one mode, Driving,
    // which weighs paths by minutes, and this is why the peer also takes minutes as its weight.
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes.first()->property("impedanceAttributeName").toString(), QStringLiteral("Minutes"));
    QCOMPARE(info->property("defaultTravelModeName").toString(), QStringLiteral("Driving"));

    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    QCOMPARE(parameters->property("directionsDistanceUnits").toInt(), 1);
    QCOMPARE(parameters->property("routeShapeType").toInt(), 2);
    QVERIFY(parameters->property("returnDirections").toBool());
    auto *reference = parameters->property("outputSpatialReference").value<QObject *>();
    QVERIFY(reference);
    // The srid of the network, from its row in the datasets table.
    QCOMPARE(reference->property("wkid").toInt(), 3857);
    auto *mode = parameters->property("travelMode").value<QObject *>();
    QVERIFY(mode);
    QCOMPARE(mode->property("name").toString(), QStringLiteral("Driving"));
    // Writing the value held emits nothing; an object-valued write always emits.
    QSignalSpy sequence(parameters, SIGNAL(findBestSequenceChanged()));
    parameters->setProperty("findBestSequence", false);
    QCOMPARE(sequence.count(), 0);
    QSignalSpy travelMode(parameters, SIGNAL(travelModeChanged()));
    parameters->setProperty("travelMode", QVariant::fromValue(mode));
    parameters->setProperty("travelMode", QVariant::fromValue(mode));
    QCOMPARE(travelMode.count(), 2);
    // The clause is kept as text for its source and read back unchanged. Setting it does not check
    // it; a clause that is no valid expression fails later, in the solve (see searchWhereClauses).
    QMetaObject::invokeMethod(
        parameters, "setSearchWhereClause", Q_ARG(QString, "Streets"), Q_ARG(QString, "id > 2"));
    QString clause;
    QMetaObject::invokeMethod(
        parameters, "searchWhereClause", Q_RETURN_ARG(QString, clause), Q_ARG(QString, "Streets"));
    QCOMPARE(clause, QStringLiteral("id > 2"));
}

void TestRouteTask::routesAsThePeer_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("across the grid") << 1 << 16;
    // Edge 5 joins these two nodes but is open from 6 to 7 alone, so the route has to go round the
    // block instead of taking the single street.
    QTest::newRow("against the one-way row") << 7 << 6;
    QTest::newRow("against the one-way column") << 5 << 9;
    QTest::newRow("back down") << 15 << 2;
}

// Solves one route between two nodes and compares it with the peer's. The checks that need no peer
// come first, so they run on a machine without networkx too, where the test then ends as skipped.
void TestRouteTask::routesAsThePeer()
{
    QFETCH(int, from);
    QFETCH(int, to);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    // A real JavaScript array is passed here, while other tests pass a QVariantList. Its middle
    // element is a number, and the two stops counted later show that it was dropped without
    // failing the solve.
    QJSValue stops = engine->newArray(3);
    QVariant first;
    QVariant last;
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, from));
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, last), Q_ARG(QVariant, to));
    stops.setProperty(0, engine->toScriptValue(first));
    // Not a stop: left out of the stops.
    stops.setProperty(1, QJSValue(42));
    stops.setProperty(2, engine->toScriptValue(last));
    QVariant id;
    // The id proves that a solve has started. Its end is polled on the task's status, not on the
    // id.
    QVERIFY(QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, QVariant::fromValue(stops))));
    QVERIFY(id.toString() != invalidId);
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveRouteStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    auto *result = task->property("solveRouteResult").value<QObject *>();
    QVERIFY(result);
    const QList<QObject *> routes = listed(result, "routes");
    QCOMPARE(routes.size(), 1);
    QObject *route = routes.first();
    QCOMPARE(listed(route, "stops").size(), 2);
    // The stops were named by the function node, and the route takes the names of its first and
    // last stop.
    QCOMPARE(route->property("routeName").toString(), QStringLiteral("Node %1 - Node %2").arg(from).arg(to));
    auto *maneuvers = route->property("directionManeuvers").value<QObject *>();
    QVERIFY(maneuvers);
    // The same list model on each read of one route, so a view bound to it is not reset by a
    // second read.
    QCOMPARE(route->property("directionManeuvers").value<QObject *>(), maneuvers);
    const int count = maneuvers->property("count").toInt();
    // The departure, the arrival and at least one step between them. The last index used below is
    // therefore valid.
    QVERIFY(count >= 3);
    QmlDirectionManeuver *depart = nullptr;
    QmlDirectionManeuver *arrive = nullptr;
    QMetaObject::invokeMethod(maneuvers, "get", Q_RETURN_ARG(QmlDirectionManeuver *, depart), Q_ARG(int, 0));
    QMetaObject::invokeMethod(
        maneuvers, "get", Q_RETURN_ARG(QmlDirectionManeuver *, arrive), Q_ARG(int, count - 1));
    QVERIFY(depart && arrive);
    QCOMPARE(depart->property("directionManeuverType").toInt(), 18);
    QCOMPARE(depart->property("directionText").toString(), QStringLiteral("Start at Node %1").arg(from));
    QCOMPARE(arrive->property("directionManeuverType").toInt(), 1);
    QVERIFY(route->property("routeGeometry").value<QObject *>());

    // The text holds minutes, then length, then edge ids. The first two are compared with the
    // route's cost in Minutes, its total length and its travel time, which has to be equal to the
    // cost in Minutes.
    const QString peer = peerPath(m_path, from, to);
    if (peer.isEmpty())
        QSKIP("networkx is not installed");
    const QStringList values = peer.split(QLatin1Char(' '));
    double minutes = 0;
    QMetaObject::invokeMethod(route, "cost", Q_RETURN_ARG(double, minutes), Q_ARG(QString, "Minutes"));
    QVERIFY2(closeTo(minutes, values.at(0).toDouble()), qPrintable(QString::number(minutes) + " vs " + peer));
    QVERIFY2(closeTo(route->property("totalLength").toDouble(), values.at(1).toDouble()),
        qPrintable(route->property("totalLength").toString() + " vs " + peer));
    QVERIFY(closeTo(route->property("travelTime").toDouble(), values.at(0).toDouble()));
}

// Closes a street that the open route uses and expects the best way round it. The peer is needed
// from the start, because its path tells which street to close, so the test skips before it makes
// an engine.
void TestRouteTask::restrictionBarrierClosesAnEdge()
{
    const QString open = peerPath(m_path, 1, 16);
    if (open.isEmpty())
        QSKIP("networkx is not installed");
    // A barrier at the middle of an edge of the open path: the route is the peer's without that edge.
    const QStringList fields = open.split(QLatin1Char(' '));
    QCOMPARE(fields.size(), 3);
    const QStringList path = fields.at(2).split(QLatin1Char(','));
    // From node 1 to node 16 a path has at least six edges, so the one in the middle touches
    // neither stop. A barrier there cannot keep the stops from being located.
    const int closed = path.at(path.size() / 2).toInt();
    // The peer leaves the edge out in both directions, which is what a barrier in the middle of a
    // street must do.
    const QString peer = peerPath(m_path, 1, 16, closed);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    // The edge's ends: edges 1..12 run along rows, 13..24 along columns (see gridSql).
    const int row = closed <= 12 ? (closed - 1) / 3 : (closed - 13) % 3;
    // Edge 5 has row 4/3 = 1 and column 4%3 = 1, so the barrier goes to (150, 100). For a column
    // edge the two swap roles: 17 has row 4%3 = 1 and column 4/3 = 1, so (100, 150).
    const int column = closed <= 12 ? (closed - 1) % 3 : (closed - 13) / 3;
    const double x = column * 100 + (closed <= 12 ? 50 : 0);
    const double y = row * 100 + (closed <= 12 ? 0 : 50);
    // Has to come before solve, since the barriers are part of the parameters that solve hands
    // over.
    QMetaObject::invokeMethod(root.get(), "closeAt", Q_ARG(QVariant, x), Q_ARG(QVariant, y));
    QVariant first;
    QVariant last;
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, 1));
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, last), Q_ARG(QVariant, 16));
    QVariant id;
    QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, QVariantList({ first, last })));
    QObject *route = routeTestFirstRoute(task);
    QVERIFY(route);
    double minutes = 0;
    QMetaObject::invokeMethod(route, "cost", Q_RETURN_ARG(double, minutes), Q_ARG(QString, "Minutes"));
    QVERIFY2(closeTo(minutes, peer.split(QLatin1Char(' ')).at(0).toDouble()),
        qPrintable(QString::number(minutes) + " vs " + peer + " (open " + open + ")"));
    // Also checks that the barrier made a difference. If the way round cost as much as the open
    // path, a solver that ignored the barrier would pass the check above.
    QVERIFY2(!closeTo(minutes, fields.at(0).toDouble()), qPrintable(open + " / " + peer));
}

// Gives four stops in an order that need not be the cheapest and asks the solver to rearrange
// them. With the ends kept there are two orders to try, and the peer's costs for both tell which
// one has to win.
void TestRouteTask::findsTheBestSequence()
{
    // First and last kept, the two between in the cheaper of their two orders.
    auto legs = [this](const QList<int> &order) {
        // Adds the peer's cost of each leg in turn. Costs are not negative, so -1 is free to mean
        // that the peer gave nothing.
        double sum = 0;
        for (int i = 1; i < order.size(); ++i) {
            const QString peer = peerPath(m_path, order.at(i - 1), order.at(i));
            if (peer.isEmpty())
                return -1.0;
            sum += peer.split(QLatin1Char(' ')).at(0).toDouble();
        }
        return sum;
    };
    const double given = legs({ 1, 16, 2, 4 });
    const double swapped = legs({ 1, 2, 16, 4 });
    if (given < 0 || swapped < 0)
        QSKIP("networkx is not installed");
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    // Off by default (see describesTheNetwork), so without it the stops would be visited as given.
    root->property("parameters").value<QObject *>()->setProperty("findBestSequence", true);
    QVariantList stops;
    for (int node : { 1, 16, 2, 4 }) {
        QVariant stop;
        QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, stop), Q_ARG(QVariant, node));
        stops.append(stop);
    }
    QVariant id;
    QMetaObject::invokeMethod(root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, stops));
    QObject *route = routeTestFirstRoute(task);
    QVERIFY(route);
    double minutes = 0;
    QMetaObject::invokeMethod(route, "cost", Q_RETURN_ARG(double, minutes), Q_ARG(QString, "Minutes"));
    // The smaller of the two sums is the expected cost, whichever order it belongs to, so the test
    // need not know the winner.
    QVERIFY2(closeTo(minutes, std::min(given, swapped)),
        qPrintable(QStringLiteral("%1 vs %2 / %3").arg(minutes).arg(given).arg(swapped)));
    const QList<QObject *> solved = listed(route, "stops");
    QCOMPARE(solved.size(), 4);
    QCOMPARE(solved.first()->property("name").toString(), QStringLiteral("Node 1"));
    QCOMPARE(solved.last()->property("name").toString(), QStringLiteral("Node 4"));
    // The sequence counts from 1, so the stop at index 1 of the solved list is number 2. The list
    // is in the order of the visit.
    QCOMPARE(solved.at(1)->property("sequence").toInt(), 2);
    // Cumulative costs grow along the route and end at the route's.
    double before = 0;
    double after = 0;
    QMetaObject::invokeMethod(
        solved.at(1), "cumulativeCost", Q_RETURN_ARG(double, before), Q_ARG(QString, "Minutes"));
    QMetaObject::invokeMethod(
        solved.last(), "cumulativeCost", Q_RETURN_ARG(double, after), Q_ARG(QString, "Minutes"));
    QVERIFY(before > 0 && before < after);
    // The last stop's cumulative cost is the cost of the whole route, as no stop here has an added
    // cost.
    QVERIFY(closeTo(after, minutes));
}

// What the task accepts in which state: sources before loading, one solve at a time, and default
// parameters beside a solve. The refusals are checked in the same turn as the starts, before
// events are processed, so the first operation is sure to be still running.
void TestRouteTask::operationRules()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();

    // Sources are fixed once loaded.
    QSignalSpy urlChanged(task, SIGNAL(urlChanged()));
    // The file named here does not exist, which does not matter: the write is refused before it is
    // used. The url read back must be the old one.
    task->setProperty("url", QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("other.sqlite"))));
    QCOMPARE(urlChanged.count(), 0);
    QCOMPARE(task->property("url").toUrl(), QUrl::fromLocalFile(m_path));
    QCOMPARE(errorText(task), QStringLiteral("Cannot set url on RouteTask after it's loaded"));
    task->setProperty("networkName", QStringLiteral("Other"));
    QCOMPARE(errorText(task), QStringLiteral("Cannot set networkName on RouteTask after it's loaded"));

    QVariant first;
    QVariant last;
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, 1));
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, last), Q_ARG(QVariant, 11));
    QVariant id;
    QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, QVariantList({ first, last })));
    QVERIFY(id.toString() != invalidId);
    // Made after the first solve has started, so its own signal is not counted and the refused
    // solve must leave the count at 0.
    QSignalSpy status(task, SIGNAL(solveRouteStatusChanged()));
    // A second solve in the same turn is refused without a status signal; null is no solve at all.
    QVariant second;
    QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, second), Q_ARG(QVariant, QVariantList({ first, last })));
    QCOMPARE(second.toString(), invalidId);
    QCOMPARE(errorText(task),
        QStringLiteral(
            "There is a solveRoute operation currently in progress.Please try again after the current "
            "operation completes."));
    QCOMPARE(task->property("solveRouteStatus").toInt(), int(TaskStatus::TaskStatusInProgress));
    QCOMPARE(status.count(), 0);
    QString none;
    QMetaObject::invokeMethod(task, "solveRoute", Q_RETURN_ARG(QString, none),
        Q_ARG(QmlRouteParameters *, static_cast<QmlRouteParameters *>(nullptr)));
    QCOMPARE(none, invalidId);
    // Default parameters may be made beside a solve; a second in the same turn is refused.
    QString parametersId;
    // Its status is separate from that of the solve, so the two run side by side. A second call is
    // refused by this operation's own rule, and the message names the operation.
    QMetaObject::invokeMethod(task, "createDefaultParameters", Q_RETURN_ARG(QString, parametersId));
    QVERIFY(parametersId != invalidId);
    QMetaObject::invokeMethod(task, "createDefaultParameters", Q_RETURN_ARG(QString, none));
    QCOMPARE(none, invalidId);
    QCOMPARE(errorText(task),
        QStringLiteral(
            "There is a createDefaultParameters operation currently in progress.Please try again after the "
            "current operation completes."));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveRouteStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("createDefaultParametersStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    // Two reads of the result: two wrappers over one result.
    auto *a = task->property("solveRouteResult").value<QObject *>();
    auto *b = task->property("solveRouteResult").value<QObject *>();
    // Each read makes another wrapper, so scripts must not compare results by object. The number
    // of routes shows that both look at the same solve.
    QVERIFY(a && b && a != b);
    QCOMPARE(listed(a, "routes").size(), listed(b, "routes").size());
}

// The points are kept as coordinates, because stops can only be made once a root exists. The
// second case puts its far stop 90 km off in both directions, while the grid is 300 m wide.
void TestRouteTask::failedSolvesEndErrored_data()
{
    QTest::addColumn<QVariantList>("points");
    QTest::addColumn<QString>("message");
    QTest::newRow("no stops") << QVariantList() << QStringLiteral("A route needs at least two stops");
    QTest::newRow("far off the network") << QVariantList { QPointF(0, 0), QPointF(90000, 90000) }
                                         << QStringLiteral("Stop Far is not located on the network");
}

// A solve with bad input is still started; the fault comes out as the status Errored with a
// reason. The result must then be null.
void TestRouteTask::failedSolvesEndErrored()
{
    QFETCH(QVariantList, points);
    QFETCH(QString, message);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    QVariantList stops;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF point = points.at(i).toPointF();
        QVariant stop;
        // The first stop is called Near and the others Far, so the message has to name the stop at
        // fault and not just the first one.
        QMetaObject::invokeMethod(root.get(), "stop", Q_RETURN_ARG(QVariant, stop),
            Q_ARG(QVariant, i == 0 ? QStringLiteral("Near") : QStringLiteral("Far")),
            Q_ARG(QVariant, point.x()), Q_ARG(QVariant, point.y()));
        stops.append(stop);
    }
    QVariant id;
    QMetaObject::invokeMethod(root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, stops));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveRouteStatus").toInt(), int(TaskStatus::TaskStatusErrored), 10000);
    QCOMPARE(errorText(task), message);
    QVERIFY(!task->property("solveRouteResult").value<QObject *>());
}

// The sql column also selects how the file is made. A script is run by sqlite3, an empty text asks
// for a damaged file, and "http" means a service address with no file at all. In the second row
// edge 99 names node 77, while the grid ends at node 16.
void TestRouteTask::badDatabasesFailToLoad_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("networkName");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown network") << gridSql() << QStringLiteral("Village")
                                     << QStringLiteral("No network named Village; the database holds: Town");
    QTest::newRow("edge naming an absent node")
        << gridSql()
            + QStringLiteral(
                "INSERT INTO qgv_network_edges(network, id, from_node, to_node) VALUES ('Town', 99, 1, 77);")
        << QString() << QStringLiteral("Edge 99 names an absent node");
    QTest::newRow("not a network") << QStringLiteral("CREATE TABLE t(a);") << QString()
                                   << QStringLiteral(
                                          "Not a network database (no table qgv_network_datasets)");
    QTest::newRow("damaged file") << QString() << QString()
                                  << QStringLiteral("Cannot read the network database");
    QTest::newRow("service")
        << QStringLiteral("http") << QString()
        << QStringLiteral("Routing services are not supported by this core: http://127.0.0.1:9/route");
}

// Loads a task on a source that is not usable and checks the reason. The url and the network name
// are set on an unprepared root, as both would be refused after loading.
void TestRouteTask::badDatabasesFailToLoad()
{
    QFETCH(QString, sql);
    QFETCH(QString, networkName);
    QFETCH(QString, message);
    // The row's tag makes the file name, with spaces replaced, so rows do not write to each
    // other's file.
    const QString path
        = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".sqlite");
    QUrl url = QUrl::fromLocalFile(path);
    if (sql == QLatin1String("http")) {
        url = QUrl(QStringLiteral("http://127.0.0.1:9/route"));
    } else if (sql.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 16 bytes are the header of an SQLite file, so it passes as a database at first
        // sight and the damage shows when its content is read. The length is given because the
        // text holds a zero byte, at which a plain conversion would stop.
        file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
    } else {
        QCOMPARE(runSql(path, sql), QString());
    }
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, path, false));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    // Replaces the url that makeRoot put into the QML text. For the three rows with a script and
    // for the damaged file it is the same path; for the service it is the address.
    task->setProperty("url", url);
    task->setProperty("networkName", networkName);
    QMetaObject::invokeMethod(task, "load");
    // Two is the load status of a failure here, and the reason is read from loadError rather than
    // from error.
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 2, 10000);
    auto *error = task->property("loadError").value<QObject *>();
    QVERIFY(error);
    // The start of the message is compared, so a detail added after it does not matter. A failure
    // prints the whole text.
    QVERIFY2(error->property("message").toString().startsWith(message),
        qPrintable(error->property("message").toString()));
    QVERIFY(!task->property("routeTaskInfo").value<QObject *>());
}

void TestRouteTask::notCreatable_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type : { "CostAttribute", "RestrictionAttribute", "RouteParameters", "RouteResult",
             "Route", "RouteTaskInfo", "DirectionManeuver", "DirectionMessage", "DirectionEvent",
             "DirectionManeuverListModel", "ClosestFacilityParameters", "ServiceAreaParameters",
             "ClosestFacilityResult", "ClosestFacilityRoute", "ServiceAreaResult", "ServiceAreaPolygon",
             "ServiceAreaPolyline", "ClosestFacilityTaskInfo", "ServiceAreaTaskInfo" })
        QTest::newRow(type) << QString::fromLatin1(type);
}

// The message must be the one for a type that cannot be declared, and it must name the type. A
// null object alone could also come from a wrong version or a misspelt name.
void TestRouteTask::notCreatable()
{
    QFETCH(QString, type);
    auto engine = TestQml::newEngine();
    QString errors;
    QVERIFY(
        !TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.3\n" + type.toLatin1() + " {}", &errors));
    QVERIFY2(
        errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(type)), qPrintable(errors));
}

// Each row gives a piece of QML, the last import version that lacks what it uses and the first
// that has it. The two are one step apart, so a type or property registered too early or too late
// fails one half of the test.
void TestRouteTask::versions_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("lacking");
    QTest::addColumn<QString>("having");
    QTest::newRow("stop type") << QByteArray("Stop { stopType: Enums.StopTypeWaypoint }") << "100.0"
                               << "100.1";
    QTest::newRow("barrier name") << QByteArray("PointBarrier { name: \"Gate\" }") << "100.2"
                                  << "100.3";
    QTest::newRow("id as a number") << QByteArray("SourceObjectPosition { sourceObjectIdAsInt: 4 }")
                                    << "100.2"
                                    << "100.3";
    QTest::newRow("closest facility task") << QByteArray("ClosestFacilityTask {}") << "100.0"
                                           << "100.1";
    QTest::newRow("incident") << QByteArray("Incident {}") << "100.0"
                              << "100.1";
    QTest::newRow("service area network name")
        << QByteArray("ServiceAreaTask { networkName: \"Town\" }") << "100.1"
        << "100.2";
    QTest::newRow("parameters from an item")
        << QByteArray("RouteTask { onCreateParametersWithPortalItemStatusChanged: {} }") << "100.2"
        << "100.3";
}

void TestRouteTask::versions()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, lacking);
    QFETCH(QString, having);
    auto engine = TestQml::newEngine();
    QString errors;
    // The result is null for a type or property unknown to this version. The same source then
    // succeeds below, which shows that nothing but the version was at fault.
    QVERIFY(!TestQml::create(
        *engine, "import Qelvo.TerrikRuntime " + lacking.toLatin1() + "\n" + source, &errors));
    std::unique_ptr<QObject> object(
        TestQml::create(*engine, "import Qelvo.TerrikRuntime " + having.toLatin1() + "\n" + source, &errors));
    QVERIFY2(object, qPrintable(errors));
}

// Writes an id as text or as a number and gives the text expected back. The rows are the edges of
// the conversion between a 64-bit whole number and the double that scripts use.
void TestRouteTask::sourceObjectIds_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("overflow");
    // More than 32 bits hold, so the id must not pass through a plain int.
    QTest::newRow("eleven digits") << "sourceObjectId" << QVariant("12345678901") << "12345678901"
                                   << QString();
    QTest::newRow("not a number") << "sourceObjectId" << QVariant("abc") << "0" << QString();
    // This is 2^53 + 1, the first whole number that a double cannot hold. The text keeps it
    // exactly, the number reads as 2^53, and the loss is reported as an error.
    QTest::newRow("beyond a double") << "sourceObjectId" << QVariant("9007199254740993") << "9007199254740993"
                                     << "Overflow detected on property sourceObjectIdAsInt: 9007199254740993 "
                                        "truncated to 9007199254740992";
    // A fraction is rounded to the nearest whole number, not cut off.
    QTest::newRow("fraction") << "sourceObjectIdAsInt" << QVariant(12.6) << "13" << QString();
    QTest::newRow("NaN") << "sourceObjectIdAsInt" << QVariant(qQNaN()) << "0" << QString();
    QTest::newRow("infinity") << "sourceObjectIdAsInt" << QVariant(qInf()) << "0" << QString();
    // The largest signed 64-bit number is 2^63 - 1, so this value is one too many. It gives 0,
    // like NaN and infinity, for which there is no id either.
    QTest::newRow("2^63") << "sourceObjectIdAsInt" << QVariant(9223372036854775808.0) << "0" << QString();
}

// The object starts with the id 5, so each row, also those that end at 0, is a real change. Text
// and number are two views of one id, so a write to either must emit both signals once.
void TestRouteTask::sourceObjectIds()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, id);
    QFETCH(QString, overflow);
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> location(TestQml::create(*engine,
        "import Qelvo.TerrikRuntime 100.3\nNetworkLocation { SourceObjectPosition { sourceObjectId: \"5\" } "
        "}",
        &errors));
    QVERIFY2(location, qPrintable(errors));
    auto *position = location->property("sourceObjectPosition").value<QObject *>();
    QVERIFY(position);
    QCOMPARE(position->property("sourceObjectId").toString(), QStringLiteral("5"));
    QSignalSpy text(position, SIGNAL(sourceObjectIdChanged()));
    QSignalSpy number(position, SIGNAL(sourceObjectIdAsIntChanged()));
    position->setProperty(property.toLatin1(), value);
    QCOMPARE(text.count(), 1);
    QCOMPARE(number.count(), 1);
    QCOMPARE(position->property("sourceObjectId").toString(), id);
    const double read = position->property("sourceObjectIdAsInt").toDouble();
    // The expected text goes through a double as well, so for 2^53 + 1 both sides become 2^53 and
    // compare equal. The exact digits were already checked on the text.
    QCOMPARE(read, id.toDouble());
    QCOMPARE(errorText(position), overflow);
}

// A stop listens to the point it was given, and to no other. The signal count is followed through
// the steps: 2 after A twice, 3 after B, 3 after a change of A, 4 after a change of B, 5 after
// null, and still 5 after B changes again.
void TestRouteTask::stopFollowsItsPoint()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\nQtObject {\n"
        " property var a: Point { x: 1; y: 2 }\n property var b: Point { x: 3; y: 4 }\n"
        " property var stop: Stop { Point { x: 7; y: 8 } }\n}",
        &errors));
    QVERIFY2(root, qPrintable(errors));
    auto *stop = root->property("stop").value<QObject *>();
    auto *a = root->property("a").value<QObject *>();
    auto *b = root->property("b").value<QObject *>();
    // A Point declared inside is the geometry.
    QCOMPARE(stop->property("geometry").value<QObject *>()->property("x").toDouble(), 7.0);
    QSignalSpy geometry(stop, SIGNAL(geometryChanged()));
    stop->setProperty("geometry", QVariant::fromValue(a));
    stop->setProperty("geometry", QVariant::fromValue(a));
    QCOMPARE(geometry.count(), 2);
    stop->setProperty("geometry", QVariant::fromValue(b));
    QCOMPARE(geometry.count(), 3);
    // After A then B, a change of A leaves the stop alone; a change of B reaches it.
    QMetaObject::invokeMethod(a, "objectChanged");
    QCOMPARE(geometry.count(), 3);
    QMetaObject::invokeMethod(b, "objectChanged");
    QCOMPARE(geometry.count(), 4);
    QCOMPARE(stop->property("geometry").value<QObject *>()->property("x").toDouble(), 3.0);
    // Null drops the link: a later change of B cannot bring it back.
    stop->setProperty("geometry", QVariant::fromValue<QObject *>(nullptr));
    QMetaObject::invokeMethod(b, "objectChanged");
    QCOMPARE(geometry.count(), 5);
    QVERIFY(!stop->property("geometry").value<QObject *>());
    double added = 0;
    // Added costs are kept by attribute name on the stop and read back by the same name.
    QMetaObject::invokeMethod(stop, "setAddedCost", Q_ARG(QString, "Minutes"), Q_ARG(double, 5));
    QMetaObject::invokeMethod(stop, "addedCost", Q_RETURN_ARG(double, added), Q_ARG(QString, "Minutes"));
    QCOMPARE(added, 5.0);
}

// Two children declared without a property name are gathered in the list of values, in the order
// written.
void TestRouteTask::travelModeValues()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> mode(TestQml::create(*engine,
        "import Qelvo.TerrikRuntime 100.0\nTravelMode {\n"
        " AttributeParameterValue { attributeName: \"Minutes\"; parameterValue: 1 }\n"
        " AttributeParameterValue { attributeName: \"Length\"; parameterValue: 2 }\n}",
        &errors));
    QVERIFY2(mode, qPrintable(errors));
    const QList<QObject *> values = listed(mode.get(), "attributeParameterValues");
    QCOMPARE(values.size(), 2);
    QCOMPARE(values.at(0)->property("attributeName").toString(), QStringLiteral("Minutes"));
    QCOMPARE(values.at(1)->property("attributeName").toString(), QStringLiteral("Length"));
    QSignalSpy names(mode.get(), SIGNAL(restrictionAttributeNamesChanged()));
    mode->setProperty("restrictionAttributeNames", QStringList { "Oneway", "Gate" });
    mode->setProperty("restrictionAttributeNames", QStringList { "Oneway", "Gate" });
    mode->setProperty("restrictionAttributeNames", QStringList { "Gate", "Oneway" });
    // The lists are compared with their order. The first write changes the empty list, the second
    // is equal and emits nothing, and the third holds the same names in another order and counts
    // as a change.
    QCOMPARE(names.count(), 2);
}

// Stops from the table "Stops" by their field "Name", barriers from "PointBarriers"; other tables are left
// out.
void TestRouteTask::parametersFromAFeatureCollection()
{
    // A feature collection with two point tables. Home lies on node 1 and Work on node 16 of the
    // small grid. The table Shops has the same form as Stops, so nothing but its title keeps its
    // point from becoming a third stop.
    auto collection = QGVImpl::FeatureCollectionImpl::fromJson(QStringLiteral(
        "{\"type\": \"featureCollection\", \"tables\": ["
        "{\"title\": \"Stops\", \"geometryType\": 1, \"spatialReference\": {\"wkid\": 3857}, "
        "\"fields\": [{\"name\": \"Name\", \"type\": 7, \"length\": 20}], \"features\": ["
        "{\"attributes\": {\"Name\": \"Home\"}, \"geometry\": {\"type\": \"point\", \"x\": 0, \"y\": 0}},"
        "{\"attributes\": {\"Name\": \"Work\"}, \"geometry\": {\"type\": \"point\", \"x\": 300, \"y\": "
        "300}}]},"
        "{\"title\": \"Shops\", \"geometryType\": 1, \"spatialReference\": {\"wkid\": 3857}, "
        "\"fields\": [{\"name\": \"Name\", \"type\": 7}], \"features\": ["
        "{\"attributes\": {\"Name\": \"Shop\"}, \"geometry\": {\"type\": \"point\", \"x\": 100, \"y\": "
        "0}}]}]}"));
    QVERIFY(collection);
    // The wrapper is a local object whose address is handed to the task. It lives until the end of
    // the test, after the operation has completed.
    QmlFeatureCollection wrapper(collection, nullptr);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    QString id;
    QMetaObject::invokeMethod(
        task, "createParameters", Q_RETURN_ARG(QString, id), Q_ARG(QmlFeatureCollection *, &wrapper));
    QVERIFY(id != invalidId);
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("createParametersStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    // The parameters are solved directly through the task. The root's function solve would replace
    // the stops that came from the collection.
    auto *parameters
        = qobject_cast<QmlRouteParameters *>(task->property("createParametersResult").value<QObject *>());
    QVERIFY(parameters);
    QString solve;
    QMetaObject::invokeMethod(
        task, "solveRoute", Q_RETURN_ARG(QString, solve), Q_ARG(QmlRouteParameters *, parameters));
    QObject *route = routeTestFirstRoute(task);
    QVERIFY2(route, qPrintable(errorText(task)));
    QCOMPARE(route->property("routeName").toString(), QStringLiteral("Home - Work"));
    QCOMPARE(listed(route, "stops").size(), 2);
}

// Documents as a portal item would hold them. The mark @network@ is replaced by the url of the
// small grid when the row runs. An empty message means that the document is good; otherwise it is
// the start of the reason.
void TestRouteTask::routeDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("message");
    const QByteArray stops = "\"stops\": [{\"name\": \"A\", \"geometry\": {\"type\": \"point\", \"x\": 0, "
                             "\"y\": 0}}, {\"name\": "
                             "\"B\", \"geometry\": {\"type\": \"point\", \"x\": 300, \"y\": 300}}]";
    QTest::newRow("route") << "{\"network\": \"@network@\", \"networkName\": \"Town\", \"travelMode\": "
                              "\"Driving\", "
            + stops + "}" << QString();
    QTest::newRow("unknown travel mode")
        << "{\"network\": \"@network@\", \"travelMode\": \"Flying\", " + stops + "}"
        << "The network has no travel mode Flying";
    QTest::newRow("stop without a point")
        << QByteArray("{\"network\": \"@network@\", \"stops\": [{\"name\": \"A\"}]}")
        << "Stop 1 of the route document has no point";
    QTest::newRow("not a document") << QByteArray("[1, 2]") << "The route document is no JSON object";
    QTest::newRow("service") << "{\"network\": \"http://127.0.0.1:9/route\", " + stops + "}"
                             << "Routing services are not supported by this core";
}

// A portal item's route document: the utility solves it on the network it names (as networkx does), and a
// loaded route task makes parameters of it; a bad document ends Errored with its reason and no result.
void TestRouteTask::routeDocuments()
{
    // The same document goes two ways. The utility has no task and opens the network that the
    // document names; a loaded task uses its own network and takes the document for its parameters
    // alone.
    QFETCH(QByteArray, document);
    QFETCH(QString, message);
    const QString path
        = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(document).replace("@network@", QUrl::fromLocalFile(m_path).toEncoded()));
    // Closed before it is read, so that the buffered text has reached the file.
    file.close();
    auto item = std::make_shared<QGVImpl::PortalItemImpl>();
    // The item needs no portal: its data is read from the url set here, a local file.
    item->setDataUrl(QUrl::fromLocalFile(path));
    QmlPortalItem portalItem(item, nullptr);

    QmlRouteTaskUtility utility(nullptr);
    QSignalSpy status(&utility, SIGNAL(createRouteResultStatusChanged()));
    QVERIFY(utility.createRouteResult(&portalItem) != invalidId);
    // The first call is still running, so the second is refused with the null id. It adds no
    // status signal, which the count of 2 below, one for the start and one for the end, confirms.
    QCOMPARE(utility.createRouteResult(&portalItem), invalidId);
    QCOMPARE(errorText(&utility),
        QStringLiteral(
            "There is a createRouteResult operation currently in progress.Please try again after the "
            "current operation completes."));
    QTRY_VERIFY_WITH_TIMEOUT(utility.createRouteResultStatus() != TaskStatus::TaskStatusInProgress, 10000);
    QCOMPARE(status.count(), 2);
    auto *result = utility.createRouteResultResult();
    if (!message.isEmpty()) {
        QCOMPARE(utility.createRouteResultStatus(), TaskStatus::TaskStatusErrored);
        QVERIFY(!result);
        QVERIFY2(errorText(&utility).startsWith(message), qPrintable(errorText(&utility)));
    } else {
        QCOMPARE(utility.createRouteResultStatus(), TaskStatus::TaskStatusCompleted);
        QVERIFY(result);
        QObject *route = listed(result, "routes").value(0);
        QVERIFY(route);
        QCOMPARE(route->property("routeName").toString(), QStringLiteral("A - B"));
        const QString peer = peerPath(m_path, 1, 16);
        // The test is not skipped without the peer, since the error rows do not need it; just this
        // comparison is left out. Field 1 of the peer's text is the length.
        if (!peer.isEmpty())
            QVERIFY(closeTo(route->property("totalLength").toDouble(), peer.split(' ').at(1).toDouble()));
    }

    // The same document as parameters of a loaded task: its stops, the task's network.
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    QString id;
    QMetaObject::invokeMethod(task, "createParametersWithPortalItem", Q_RETURN_ARG(QString, id),
        Q_ARG(QmlPortalItem *, &portalItem));
    QVERIFY(id != invalidId);
    QTRY_VERIFY_WITH_TIMEOUT(task->property("createParametersWithPortalItemStatus").toInt()
            != int(TaskStatus::TaskStatusInProgress),
        10000);
    // A document that names a routing service fails in the utility, which would have to open it,
    // but gives good parameters to a task, which has its own network. The other faults, such as an
    // unknown travel mode or a stop without a point, fail in both.
    const bool parametersExpected = message.isEmpty() || message.startsWith(QLatin1String("Routing"));
    QCOMPARE(task->property("createParametersWithPortalItemStatus").toInt(),
        int(parametersExpected ? TaskStatus::TaskStatusCompleted : TaskStatus::TaskStatusErrored));
    QCOMPARE(
        bool(task->property("createParametersWithPortalItemResult").value<QObject *>()), parametersExpected);
}

// The first clause admits two-way avenues. The second would close an enclosing parenthesis and add
// statements of its own, the third looks into another table, and the fourth names a column that
// the edges do not have.
void TestRouteTask::searchWhereClauses_data()
{
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("message");
    QTest::newRow("avenues only") << "name LIKE 'Column%' AND oneway = 0" << QString();
    QTest::newRow("two statements") << "1); DELETE FROM qgv_network_nodes; SELECT (1"
                                    << "The search where clause of Streets is not valid";
    QTest::newRow("another table") << "id IN (SELECT id FROM qgv_network_nodes)"
                                   << "The search where clause of Streets is not valid";
    QTest::newRow("unknown column") << "speed > 3"
                                    << "The search where clause of Streets is not valid";
}

// A stop halfway along a street of row 0 is located on an avenue when the clause admits avenues only; a
// clause that is not one plain expression over the edges fails the solve.
void TestRouteTask::searchWhereClauses()
{
    QFETCH(QString, clause);
    QFETCH(QString, message);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters = root->property("parameters").value<QObject *>();
    // Accepted here whatever the text is. A bad clause shows in the solve, as the status and
    // message checked below.
    QMetaObject::invokeMethod(
        parameters, "setSearchWhereClause", Q_ARG(QString, "Streets"), Q_ARG(QString, clause));
    QVariant first;
    QVariant last;
    // The point (140, 0) lies on a street of row 0. Without a clause it would be located there, at
    // no distance.
    QMetaObject::invokeMethod(root.get(), "stop", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, "Mid"),
        Q_ARG(QVariant, 140), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, last), Q_ARG(QVariant, 16));
    QVariant id;
    QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, QVariantList({ first, last })));
    if (!message.isEmpty()) {
        QCOMPARE(routeTestSolved(task), int(TaskStatus::TaskStatusErrored));
        QVERIFY2(errorText(task).startsWith(message), qPrintable(errorText(task)));
        return;
    }
    QObject *route = routeTestFirstRoute(task);
    QVERIFY(route);
    // The avenues stand at x 0, 100, 200 and 300. From x 140 the one at 100 is 40 m away and the
    // one at 200 is 60 m away. The tolerance of half a metre leaves room for the way the distance
    // is measured.
    QObject *stop = listed(route, "stops").value(0);
    QVERIFY(stop);
    // Column 1 Avenue (edges 16 to 18) is the nearest avenue, 40 m away.
    QVERIFY2(std::abs(stop->property("distanceToNetworkLocation").toDouble() - 40) < 0.5,
        qPrintable(stop->property("distanceToNetworkLocation").toString()));
    auto *location = stop->property("networkLocation").value<QObject *>();
    QVERIFY(location);
    const int edge
        = location->property("sourceObjectPosition").value<QObject *>()->property("sourceObjectId").toInt();
    QVERIFY2(edge >= 16 && edge <= 18, qPrintable(QString::number(edge)));
}

// Facilities at three nodes, incidents at node 6 (all three sought) and at node 16 (one): the ranking and the
// routes follow networkx's costs from each facility.
void TestRouteTask::closestFacilitiesAsThePeer()
{
    // The order of this list gives the facility indexes: 0 for node 1, 1 for node 16 and 2 for
    // node 11. The peer's paths run from the facility to the incident; with one-way streets the
    // way back may cost something else.
    const QList<int> nodes { 1, 16, 11 };
    QList<QStringList> peer;
    for (int node : nodes) {
        const QString path = peerPath(m_path, node, 6);
        if (path.isEmpty())
            QSKIP("networkx is not installed");
        peer.append(path.split(QLatin1Char(' ')));
    }
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path, true, "ClosestFacilityTask"));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    QCOMPARE(parameters->property("defaultTargetFacilityCount").toInt(), 1);
    // The default would give each incident one facility. With 3 the incident at node 6 is served
    // by all three, so their order can be compared.
    parameters->setProperty("defaultTargetFacilityCount", 3);
    auto place = [&root](const char *component, const QString &name, int node) {
        QVariant placed;
        QMetaObject::invokeMethod(root.get(), "place", Q_RETURN_ARG(QVariant, placed),
            Q_ARG(QVariant, root->property(component)), Q_ARG(QVariant, name), Q_ARG(QVariant, node));
        return placed;
    };
    QVariantList facilities;
    for (int node : nodes)
        facilities.append(place("facility", QStringLiteral("F%1").arg(node), node));
    QVariant near = place("incident", QStringLiteral("Near"), 16);
    // The incident's own count goes before the default, so this one gets a single facility.
    near.value<QObject *>()->setProperty("targetFacilityCount", 1);
    // Stops and facilities are no incidents.
    QVariant stop;
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, stop), Q_ARG(QVariant, 2));
    QMetaObject::invokeMethod(parameters, "setFacilities", Q_ARG(QVariant, facilities));
    // A stop and a facility are mixed in, and the result has to list two incidents. After they are
    // dropped, index 0 is the incident at node 6 and index 1 the one at node 16.
    const QVariantList incidents { place("incident", QStringLiteral("Six"), 6), stop, facilities.first(),
        near };
    QMetaObject::invokeMethod(parameters, "setIncidents", Q_ARG(QVariant, incidents));
    QString id;
    QMetaObject::invokeMethod(task, "solveClosestFacility", Q_RETURN_ARG(QString, id),
        Q_ARG(QmlClosestFacilityParameters *, qobject_cast<QmlClosestFacilityParameters *>(parameters)));
    QVERIFY(id != invalidId);
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveClosestFacilityStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    auto *result = task->property("solveClosestFacilityResult").value<QObject *>();
    QVERIFY(result);
    QCOMPARE(listed(result, "incidents").size(), 2);
    const QList<QObject *> solvedFacilities = listed(result, "facilities");
    QCOMPARE(solvedFacilities.size(), 3);
    QCOMPARE(solvedFacilities.at(1)->property("locationStatus").toInt(), 1);

    QList<int> expected { 0, 1, 2 };
    // The indexes are sorted by the peer's minutes, which gives the ranking that the result must
    // report for the first incident.
    std::sort(expected.begin(), expected.end(),
        [&peer](int a, int b) { return peer.at(a).at(0).toDouble() < peer.at(b).at(0).toDouble(); });
    QList<int> ranked;
    QMetaObject::invokeMethod(
        result, "rankedFacilityIndexes", Q_RETURN_ARG(QList<int>, ranked), Q_ARG(int, 0));
    QCOMPARE(ranked, expected);
    for (int f = 0; f < nodes.size(); ++f) {
        QmlClosestFacilityRoute *route = nullptr;
        QMetaObject::invokeMethod(
            result, "route", Q_RETURN_ARG(QmlClosestFacilityRoute *, route), Q_ARG(int, f), Q_ARG(int, 0));
        QVERIFY(route);
        QVERIFY2(closeTo(route->property("totalLength").toDouble(), peer.at(f).at(1).toDouble()),
            qPrintable(route->property("totalLength").toString() + " vs " + peer.at(f).join(' ')));
        QVERIFY(closeTo(route->cost(QStringLiteral("Minutes")), peer.at(f).at(0).toDouble()));
        QList<double> costs;
        QMetaObject::invokeMethod(result, "facilityCosts", Q_RETURN_ARG(QList<double>, costs),
            Q_ARG(QString, "Minutes"), Q_ARG(int, f));
        // One cost per incident, in their order. For an incident that the facility does not serve
        // the entry is NaN, so the positions stay in step with the indexes.
        QCOMPARE(costs.size(), 2);
        QVERIFY(closeTo(costs.at(0), peer.at(f).at(0).toDouble()));
        // Only the facility on the spot serves the second incident.
        QCOMPARE(std::isnan(costs.at(1)), nodes.at(f) != 16);
    }
    QMetaObject::invokeMethod(
        result, "rankedFacilityIndexes", Q_RETURN_ARG(QList<int>, ranked), Q_ARG(int, 1));
    // The second incident stands on node 16, as does the facility with index 1, which therefore
    // wins at no cost.
    QCOMPARE(ranked, QList<int> { 1 });

    QmlClosestFacilityRoute *first = nullptr;
    QmlClosestFacilityRoute *again = nullptr;
    QMetaObject::invokeMethod(
        result, "route", Q_RETURN_ARG(QmlClosestFacilityRoute *, first), Q_ARG(int, 0), Q_ARG(int, 0));
    QMetaObject::invokeMethod(
        result, "route", Q_RETURN_ARG(QmlClosestFacilityRoute *, again), Q_ARG(int, 0), Q_ARG(int, 0));
    // Each call makes another wrapper, but one wrapper keeps its list of maneuvers, as a route of
    // the route task does.
    QVERIFY(first && again && first != again);
    auto *maneuvers = first->property("directionManeuvers").value<QObject *>();
    QVERIFY(maneuvers);
    QCOMPARE(first->property("directionManeuvers").value<QObject *>(), maneuvers);
    QmlDirectionManeuver *depart = nullptr;
    QMetaObject::invokeMethod(maneuvers, "get", Q_RETURN_ARG(QmlDirectionManeuver *, depart), Q_ARG(int, 0));
    QVERIFY(depart);
    QCOMPARE(depart->property("directionText").toString(), QStringLiteral("Start at F1"));
    QVERIFY(first->property("routeGeometry").value<QObject *>());
    QmlClosestFacilityRoute *none = nullptr;
    QMetaObject::invokeMethod(
        result, "route", Q_RETURN_ARG(QmlClosestFacilityRoute *, none), Q_ARG(int, 0), Q_ARG(int, 1));
    // Facility 0 was not chosen for the second incident, so there is no route to hand out and the
    // pointer is null.
    QVERIFY(!none);
}

// Areas of 2 and 4 minutes from node 6, buffered 10 m: the nodes networkx reaches within a cutoff lie in its
// area, the nodes clearly beyond it do not.
void TestRouteTask::serviceAreasAsThePeer()
{
    // Node 6 is an inner node of the grid, with streets on all four sides. The peer's costs from
    // it tell on which side of each cutoff a node has to lie.
    const QHash<int, double> peer = peerCosts(m_path, 6);
    if (peer.isEmpty())
        QSKIP("networkx is not installed");
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path, true, "ServiceAreaTask"));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    QCOMPARE(parameters->property("polygonBufferDistance").toDouble(), 100.0);
    parameters->setProperty("defaultImpedanceCutoffs", QVariant::fromValue(QList<double> { 2, 4 }));
    // The buffer widens the area by 10 m beyond the streets reached. That is a tenth of a street,
    // or at most 0.15 minutes at the slowest edge, so the tests below leave a gap of 0.3 minutes
    // after each cutoff. With the default of 100 m the area would take in the next nodes as well.
    parameters->setProperty("polygonBufferDistance", 10.0);
    parameters->setProperty("returnPolylines", true);
    QVariant facility;
    QMetaObject::invokeMethod(root.get(), "place", Q_RETURN_ARG(QVariant, facility),
        Q_ARG(QVariant, root->property("areaFacility")), Q_ARG(QVariant, QStringLiteral("Depot")),
        Q_ARG(QVariant, 6));
    QMetaObject::invokeMethod(parameters, "setFacilities", Q_ARG(QVariant, QVariantList { facility }));
    QString id;
    QMetaObject::invokeMethod(task, "solveServiceArea", Q_RETURN_ARG(QString, id),
        Q_ARG(QmlServiceAreaParameters *, qobject_cast<QmlServiceAreaParameters *>(parameters)));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveServiceAreaStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    auto *result
        = qobject_cast<QmlServiceAreaResult *>(task->property("solveServiceAreaResult").value<QObject *>());
    QVERIFY(result);
    const QVariantList polygons = result->resultPolygons(0);
    // One polygon per cutoff. The second is a ring that starts where the first ends, from 2 to 4
    // minutes. Index 1 names no facility and gives an empty list.
    QCOMPARE(polygons.size(), 2);
    QVERIFY(result->resultPolygons(1).isEmpty());
    auto *inner = polygons.at(0).value<QObject *>();
    auto *ring = polygons.at(1).value<QObject *>();
    QCOMPARE(inner->property("toImpedanceCutoff").toDouble(), 2.0);
    QCOMPARE(ring->property("fromImpedanceCutoff").toDouble(), 2.0);
    QCOMPARE(ring->property("toImpedanceCutoff").toDouble(), 4.0);
    // The polygon test is done by the geometry engine through the root's QML function, so no
    // geometry code is needed here.
    auto covers = [&root](QObject *polygon, int node) {
        QVariant inside;
        QMetaObject::invokeMethod(root.get(), "covers", Q_RETURN_ARG(QVariant, inside),
            Q_ARG(QVariant, polygon->property("geometry")), Q_ARG(QVariant, node));
        return inside.toBool();
    };
    int within = 0;
    for (int node = 1; node <= 16; ++node) {
        // A node that the peer does not reach counts as infinitely far, so it has to lie outside
        // both areas.
        const double cost = peer.value(node, qInf());
        const QString why = QStringLiteral("node %1 at %2 minutes").arg(node).arg(cost);
        if (cost <= 2) {
            ++within;
            QVERIFY2(covers(inner, node), qPrintable(why));
        } else if (cost > 2.3) {
            // Nodes between 2 and 2.3 minutes are not checked against the inner area, as the
            // buffer may or may not take them in.
            QVERIFY2(!covers(inner, node), qPrintable(why));
        }
        if (cost > 2.3 && cost <= 4)
            QVERIFY2(covers(ring, node), qPrintable(why));
        if (cost > 4.3)
            QVERIFY2(!covers(ring, node), qPrintable(why));
    }
    // Guards against a test that checks nothing: the facility's own node and at least one more
    // must lie within 2 minutes.
    QVERIFY(within >= 2);
    const QVariantList lines = result->resultPolylines(0);
    QVERIFY(!lines.isEmpty());
    for (const QVariant &line : lines) {
        auto *polyline = qobject_cast<QmlServiceAreaPolyline *>(line.value<QObject *>());
        QVERIFY(polyline);
        const double from = polyline->fromCumulativeCost(QStringLiteral("Minutes"));
        const double to = polyline->toCumulativeCost(QStringLiteral("Minutes"));
        // A line never gets cheaper along its way and does not pass the last cutoff. The tiny
        // allowance is for rounding where a street was cut exactly at the cutoff.
        QVERIFY2(from <= to + 1e-9 && to <= 4 + 1e-9, qPrintable(QStringLiteral("%1 %2").arg(from).arg(to)));
        QVERIFY(polyline->fromNetworkLocation());
    }
}

// Each call sets the facilities anew, so it may be called again on one root after other parameters
// were changed. The wait accepts Completed alone; it does not see the end of an earlier solve,
// because starting one turns the status to InProgress at once. A solve that fails gives null after
// ten seconds.
QmlServiceAreaResult *TestRouteTask::solveAreas(QObject *root, const QList<int> &nodes)
{
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters
        = qobject_cast<QmlServiceAreaParameters *>(root->property("parameters").value<QObject *>());
    if (!parameters)
        return nullptr;
    QVariantList facilities;
    for (int node : nodes) {
        QVariant facility;
        QMetaObject::invokeMethod(root, "place", Q_RETURN_ARG(QVariant, facility),
            Q_ARG(QVariant, root->property("areaFacility")),
            Q_ARG(QVariant, QStringLiteral("Node %1").arg(node)), Q_ARG(QVariant, node));
        facilities.append(facility);
    }
    QMetaObject::invokeMethod(parameters, "setFacilities", Q_ARG(QVariant, facilities));
    QString id;
    QMetaObject::invokeMethod(
        task, "solveServiceArea", Q_RETURN_ARG(QString, id), Q_ARG(QmlServiceAreaParameters *, parameters));
    constexpr int completed = int(TaskStatus::TaskStatusCompleted);
    if (!QTest::qWaitFor(
            [task]() { return task->property("solveServiceAreaStatus").toInt() == completed; }, 10000))
        return nullptr;
    return qobject_cast<QmlServiceAreaResult *>(task->property("solveServiceAreaResult").value<QObject *>());
}

// Minutes decide how far the area reaches, and length is summed along the way as a second cost.
// Polygons are turned off, since just the lines are read.
void TestRouteTask::serviceAreaLinesAccumulate()
{
    const QHash<int, QPair<double, double>> peer = peerTree(m_path, 6);
    if (peer.isEmpty())
        QSKIP("networkx is not installed");
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path, true, "ServiceAreaTask"));
    QVERIFY(root);
    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    parameters->setProperty("defaultImpedanceCutoffs", QVariant::fromValue(QList<double> { 4 }));
    parameters->setProperty("returnPolylines", true);
    parameters->setProperty("returnPolygons", false);
    parameters->setProperty("accumulateAttributeNames", QStringList { QStringLiteral("Length") });
    QmlServiceAreaResult *result = solveAreas(root.get(), { 6 });
    QVERIFY(result);
    const QVector<RouteTestAreaLine> lines = routeTestAreaLines(result, 0);
    QVERIFY(lines.size() >= 4);
    for (const RouteTestAreaLine &line : lines) {
        // Each line starts at a node (the facility stands on one), where both sums are the peer's.
        const int node = routeTestGridNode(line.edge, line.from);
        const QString why = QStringLiteral("edge %1 from node %2").arg(line.edge).arg(node);
        // If a line started between two nodes the number would be 0, which the peer does not know,
        // and this check would fail.
        QVERIFY2(peer.contains(node), qPrintable(why));
        QVERIFY2(closeTo(line.minutesFrom, peer.value(node).first), qPrintable(why));
        // The length belongs to the path that is cheapest in minutes, which is how peerTree sums
        // it. A shorter way that takes longer must not be reported.
        QVERIFY2(closeTo(line.lengthFrom, peer.value(node).second), qPrintable(why));
        // Along the line, the length grows by its share of the edge's (see gridSql).
        const double share = std::abs(line.to - line.from);
        QVERIFY2(closeTo(line.lengthTo - line.lengthFrom, share * (100 + (line.edge * 37) % 23)),
            qPrintable(why
                + QStringLiteral(": %1 to %2 over %3").arg(line.lengthFrom).arg(line.lengthTo).arg(share)));
        QVERIFY2(line.minutesTo >= line.minutesFrom, qPrintable(why));
    }

    // Not asked for, the length is not accumulated.
    parameters->setProperty("accumulateAttributeNames", QStringList());
    result = solveAreas(root.get(), { 6 });
    QVERIFY(result);
    const QVector<RouteTestAreaLine> bare = routeTestAreaLines(result, 0);
    // Leaving out the second cost must not change the area: the number of lines and the minutes
    // are the same as before, while the lengths become NaN.
    QCOMPARE(bare.size(), lines.size());
    QVERIFY(std::isnan(bare.first().lengthFrom));
    QVERIFY(closeTo(bare.first().minutesTo, lines.first().minutesTo));
}

// Two facilities in opposite corners share the streets between them. The first solve lets the
// areas overlap and gives each facility's cost everywhere; the second splits them, and the first
// serves as the measure of whether each piece went to the nearer one. No peer is needed.
void TestRouteTask::serviceAreaSplitsAtTheBreaks()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path, true, "ServiceAreaTask"));
    QVERIFY(root);
    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    // Far enough to reach the whole grid from either corner.
    parameters->setProperty("defaultImpedanceCutoffs", QVariant::fromValue(QList<double> { 100 }));
    parameters->setProperty("returnPolylines", true);
    parameters->setProperty("returnPolygons", false);
    QmlServiceAreaResult *result = solveAreas(root.get(), { 1, 16 });
    QVERIFY(result);
    // Overlapping, each facility's lines give its cost all over the grid.
    const QVector<RouteTestAreaLine> reach[2]
        = { routeTestAreaLines(result, 0), routeTestAreaLines(result, 1) };
    // The cost at a place on a street, read from the lines that cover it by going evenly from the
    // cost at the start to the cost at the end. For a line from 1 to 0 the place 0.25 is at share
    // 0.75. The cheapest line counts, since a street can be covered from both ends. Infinity means
    // no line covers the place.
    auto costAt = [&reach](int facility, int edge, double fraction) {
        double best = qInf();
        for (const RouteTestAreaLine &line : reach[facility]) {
            const double low = std::min(line.from, line.to);
            const double high = std::max(line.from, line.to);
            // Lines without any extent are passed over, which also keeps the division below from
            // dividing by zero. The small allowance accepts a place that lies on the very end of a
            // line.
            if (line.edge != edge || fraction < low - 1e-9 || fraction > high + 1e-9 || high <= low)
                continue;
            const double share = std::abs(fraction - line.from) / (high - low);
            best = std::min(best, line.minutesFrom + share * (line.minutesTo - line.minutesFrom));
        }
        return best;
    };

    parameters->setProperty(
        "geometryAtOverlap", int(QmlEnums::ServiceAreaOverlapGeometry::ServiceAreaOverlapGeometrySplit));
    result = solveAreas(root.get(), { 1, 16 });
    QVERIFY(result);
    QHash<int, double> covered; // per edge, the length of the lines over it, as a share of the edge
    for (int facility = 0; facility < 2; ++facility) {
        for (const RouteTestAreaLine &line : routeTestAreaLines(result, facility)) {
            covered[line.edge] += std::abs(line.to - line.from);
            // No place of a facility's line is reached cheaper from the other facility.
            for (double share : { 0.0, 0.5, 1.0 }) {
                const double fraction = line.from + share * (line.to - line.from);
                const double own = line.minutesFrom + share * (line.minutesTo - line.minutesFrom);
                const double other = costAt(1 - facility, line.edge, fraction);
                QVERIFY2(own <= other + 1e-6,
                    qPrintable(QStringLiteral("facility %1, edge %2 at %3: %4 against %5")
                                   .arg(facility)
                                   .arg(line.edge)
                                   .arg(fraction)
                                   .arg(own)
                                   .arg(other)));
            }
        }
    }
    // And together they cover every edge once.
    QCOMPARE(covered.size(), 24);
    for (auto it = covered.constBegin(); it != covered.constEnd(); ++it)
        QVERIFY2(
            closeTo(it.value(), 1), qPrintable(QStringLiteral("edge %1: %2").arg(it.key()).arg(it.value())));
}

// The kind of task and the name of its solve method. The names of the status, the result and the
// signal are built from that method name.
void TestRouteTask::facilityTaskRules_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("solve");
    QTest::newRow("closest facility") << QByteArray("ClosestFacilityTask") << "solveClosestFacility";
    QTest::newRow("service area") << QByteArray("ServiceAreaTask") << "solveServiceArea";
}

// The source is fixed once loaded; one solve at a time; a solve without the inputs it needs ends Errored.
void TestRouteTask::facilityTaskRules()
{
    // One body tests both kinds of task, so methods, properties and signals are looked up by names
    // put together at run time.
    QFETCH(QByteArray, type);
    QFETCH(QString, solve);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path, true, type));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *info
        = task->property(type == "ClosestFacilityTask" ? "closestFacilityTaskInfo" : "serviceAreaTaskInfo")
              .value<QObject *>();
    QVERIFY(info);
    QCOMPARE(info->property("networkName").toString(), QStringLiteral("Town"));
    QCOMPARE(info->property("costAttributes").toMap().keys(),
        QStringList({ QStringLiteral("Length"), QStringLiteral("Minutes") }));
    // Each description has the members of its kind only.
    QVERIFY(!info->property("findBestSequence").isValid());
    QCOMPARE(info->property("directionsLanguage").isValid(), type == "ClosestFacilityTask");
    task->setProperty("networkName", QStringLiteral("Other"));
    QCOMPARE(errorText(task),
        QStringLiteral("Cannot set networkName on %1 after it's loaded").arg(QString::fromLatin1(type)));
    task->setProperty("url", QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("other.sqlite"))));
    QCOMPARE(errorText(task),
        QStringLiteral("Cannot set url on %1 after it's loaded").arg(QString::fromLatin1(type)));
    QCOMPARE(task->property("url").toUrl(), QUrl::fromLocalFile(m_path));

    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    // The SIGNAL macro works on a literal and puts a "2" before the signature. The name is known
    // only at run time here, so the same text is built by hand.
    QSignalSpy status(task, QByteArray("2" + solve.toLatin1() + "StatusChanged()").constData());
    // A misspelt signal name would give a spy that never counts, so the spy is checked before its
    // counts are used.
    QVERIFY(status.isValid());
    QString id;
    // Q_ARG needs its type when the code is compiled. Here the type depends on the row, so the
    // argument is built from the type name and the address of the pointer variable. That variable
    // has to live until the call returns.
    QMetaObject::invokeMethod(task, solve.toLatin1(), Q_RETURN_ARG(QString, id),
        QGenericArgument(
            type == "ClosestFacilityTask" ? "QmlClosestFacilityParameters*" : "QmlServiceAreaParameters*",
            &parameters));
    QVERIFY(id != invalidId);
    QCOMPARE(status.count(), 1);
    QString second;
    QMetaObject::invokeMethod(task, solve.toLatin1(), Q_RETURN_ARG(QString, second),
        QGenericArgument(
            type == "ClosestFacilityTask" ? "QmlClosestFacilityParameters*" : "QmlServiceAreaParameters*",
            &parameters));
    // The refusal leaves the signal count at the 1 of the first start, and its message names the
    // operation that is running.
    QCOMPARE(second, invalidId);
    QCOMPARE(errorText(task),
        QStringLiteral(
            "There is a %1 operation currently in progress.Please try again after the current operation "
            "completes.")
            .arg(solve));
    QCOMPARE(status.count(), 1);
    // Without facilities the solve fails with its reason.
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property(solve.toLatin1() + "Status").toInt(), int(TaskStatus::TaskStatusErrored), 10000);
    // The solve was accepted and got an id although no facilities were set. The lack is found
    // while it runs and ends it as Errored, without a result.
    QVERIFY(errorText(task).contains(QStringLiteral("needs facilities")));
    QVERIFY(!task->property(solve.toLatin1() + "Result").value<QObject *>());
}

// Values of single objects, without a task or a network: the geometry declared inside a facility,
// the signals of the cutoffs, and an object made by its type name.
void TestRouteTask::facilityValues()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\nQtObject {\n"
        " property var facility: ServiceAreaFacility { Point { x: 7; y: 8 } }\n"
        " property var incident: Incident { targetFacilityCount: 2 }\n"
        " property var polygon: TerrikRuntimeEnvironment.createObject(\"ServiceAreaPolygon\")\n}",
        &errors));
    QVERIFY2(root, qPrintable(errors));
    auto *facility = root->property("facility").value<QObject *>();
    QCOMPARE(facility->property("geometry").value<QObject *>()->property("x").toDouble(), 7.0);
    QSignalSpy cutoffs(facility, SIGNAL(impedanceCutoffsChanged()));
    facility->setProperty("impedanceCutoffs", QVariant::fromValue(QList<double> { 10, 20 }));
    facility->setProperty("impedanceCutoffs", QVariant::fromValue(QList<double> { 10, 20 }));
    // An equal list emits nothing. The same numbers in another order are another list, so the next
    // write counts as the second change.
    QCOMPARE(cutoffs.count(), 1);
    facility->setProperty("impedanceCutoffs", QVariant::fromValue(QList<double> { 20, 10 }));
    QCOMPARE(cutoffs.count(), 2);
    auto *incident = root->property("incident").value<QObject *>();
    QCOMPARE(incident->property("targetFacilityCount").toInt(), 2);
    QSignalSpy cutoff(incident, SIGNAL(impedanceCutoffChanged()));
    incident->setProperty("impedanceCutoff", qQNaN());
    incident->setProperty("impedanceCutoff", qQNaN());
    // NaN is not equal to itself, so writing it twice emits twice.
    QCOMPARE(cutoff.count(), 2);
    // Made by type name: no core object, neutral values.
    auto *polygon = root->property("polygon").value<QObject *>();
    QVERIFY(polygon);
    QCOMPARE(polygon->property("toImpedanceCutoff").toDouble(), 0.0);
    QVERIFY(!polygon->property("geometry").value<QObject *>());
}

// Works on the table's core object, since the features are made in C++. The table has to be a
// QmlTerrikFeatureTable that is loaded, and the root supplies the point of each node. The new
// features follow those already there, and the tests rely on that order.
bool TestRouteTask::addInputs(QObject *root, QObject *table, const QList<QPair<QString, int>> &points)
{
    auto impl = qobject_cast<QmlTerrikFeatureTable *>(table)->rtTerrikFeatureTableImplSP();
    QList<std::shared_ptr<QGVImpl::FeatureImpl>> features;
    for (const auto &point : points) {
        QVariant geometry;
        QMetaObject::invokeMethod(
            root, "nodePoint", Q_RETURN_ARG(QVariant, geometry), Q_ARG(QVariant, point.second));
        features.append(impl->createFeature({ { QStringLiteral("Name"), point.first },
                                                { QStringLiteral("RouteName"), QStringLiteral("Tour") } },
            qobject_cast<QmlGeometry *>(geometry.value<QObject *>())->rtGeometryImplSP()));
    }
    // Listens before the edit is started, then waits for its end. The second argument of the
    // signal says whether the features were added, so a signal that reports a failure gives false
    // as well.
    QSignalSpy added(impl.get(), &QGVImpl::FeatureTableImpl::addFeaturesCompleted);
    impl->addFeatures(features);
    return added.wait(10000) && added.first().at(1).toBool();
}

// Returns null when the store or the QML could not be made. When the geodatabase or the table
// fails to load, or the points cannot be added, it returns the object with its property table
// still null. Callers therefore check both, and must keep the object as long as they use the
// table.
QObject *TestRouteTask::makeInputTable(
    QQmlEngine &engine, QObject *root, const QList<QPair<QString, int>> &points)
{
    // A new name for each call, as the data rows share one folder and each needs a store without
    // the points of the others.
    const QString path = m_folder.filePath(
        QStringLiteral("inputs-%1.geodatabase").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QString made = writeInputStore(path);
    if (!made.isEmpty()) {
        qWarning() << made;
        return nullptr;
    }
    QString errors;
    QObject *inputs = TestQml::create(engine,
        QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\nQtObject {\n"
                          " property var geodatabase: Geodatabase { path: \"")
            + QUrl::fromLocalFile(path).toEncoded()
            + QByteArrayLiteral("\" }\n"
                                " property var table: null\n"
                                " property var named: QueryParameters { whereClause: \"Name <> 'Skip'\" }\n"
                                " property var all: QueryParameters { whereClause: \"1 = 1\" }\n"
                                " property var bad: QueryParameters { whereClause: \"nosuch = 1\" }\n"
                                "}"),
        &errors);
    if (!inputs) {
        qWarning() << errors;
        return nullptr;
    }
    auto *geodatabase = inputs->property("geodatabase").value<QObject *>();
    // The geodatabase has to be loaded before its tables are known, and the table before features
    // can be added to it.
    QMetaObject::invokeMethod(geodatabase, "load");
    if (!QTest::qWaitFor(
            [geodatabase]() { return geodatabase->property("loadStatus").toInt() == 0; }, 10000)) {
        auto *error = geodatabase->property("loadError").value<QObject *>();
        qWarning() << "the geodatabase did not load:"
                   << (error ? error->property("message").toString() : QString());
        return inputs;
    }
    auto *table = geodatabase->property("geodatabaseFeatureTablesByTableName")
                      .toMap()
                      .value(QStringLiteral("inputs"))
                      .value<QObject *>();
    if (!table)
        return inputs;
    QMetaObject::invokeMethod(table, "load");
    if (!QTest::qWaitFor([table]() { return table->property("loadStatus").toInt() == 0; }, 10000)
        || !addInputs(root, table, points))
        return inputs;
    // Set last, so that a table found here is loaded and filled.
    inputs->setProperty("table", QVariant::fromValue(table));
    return inputs;
}

// Each row names the method that takes the table, the query passed with it, and either the stops
// or the start of the error to expect. An empty query name stands for a null query.
void TestRouteTask::routeInputsFromAFeatureTable_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<QString>("error");
    // The query leaves out the feature named Skip, so two of the three points become stops.
    QTest::newRow("stops the query answers") << "setStopsWithFeatureTable"
                                             << "named" << QStringList { "Node 1", "Node 16" } << QString();
    QTest::newRow("every feature, in order")
        << "setStopsWithFeatureTable"
        << "all" << QStringList { "Node 1", "Skip", "Node 16" } << QString();
    // Without a query nothing happens: the stops set before stay.
    QTest::newRow("no query") << "setStopsWithFeatureTable" << QString()
                              << QStringList { "Node 1", "Node 16" } << QString();
    QTest::newRow("points are no lines")
        << "setPolylineBarriersWithFeatureTable"
        << "all" << QStringList() << "Feature Node 1 of the table inputs is not a line";
    QTest::newRow("points are no areas")
        << "setPolygonBarriersWithFeatureTable"
        << "all" << QStringList() << "Feature Node 1 of the table inputs is not an area";
    QTest::newRow("a query that fails")
        << "setStopsWithFeatureTable"
        << "bad" << QStringList() << "The features of the table inputs could not be read";
}

// Inputs read from a feature table when the route is solved, by its query, the features' names kept.
void TestRouteTask::routeInputsFromAFeatureTable()
{
    QFETCH(QString, method);
    QFETCH(QString, query);
    QFETCH(QStringList, stops);
    QFETCH(QString, error);
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters = qobject_cast<QmlRouteParameters *>(root->property("parameters").value<QObject *>());
    QVERIFY(parameters);
    std::unique_ptr<QObject> inputs(makeInputTable(*engine, root.get(),
        { { QStringLiteral("Node 1"), 1 }, { QStringLiteral("Skip"), 6 },
            { QStringLiteral("Node 16"), 16 } }));
    QVERIFY(inputs);
    auto *table = qobject_cast<QmlTerrikFeatureTable *>(inputs->property("table").value<QObject *>());
    QVERIFY(table);
    auto *queryParameters = query.isEmpty()
        ? nullptr
        : qobject_cast<QmlQueryParameters *>(inputs->property(query.toLatin1()).value<QObject *>());

    // The same stops set as objects first: the route to compare with.
    QVariant first;
    QVariant last;
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, 1));
    QMetaObject::invokeMethod(root.get(), "node", Q_RETURN_ARG(QVariant, last), Q_ARG(QVariant, 16));
    QVariant id;
    QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, QVariantList({ first, last })));
    QObject *plain = routeTestFirstRoute(task);
    QVERIFY(plain);
    // Kept as a number, because the route object belongs to a solve that later ones replace.
    const double plainLength = plain->property("totalLength").toDouble();

    // The setter only remembers the table and the query. QVERIFY tells that a method with this
    // name and these types exists; a failure to read the features shows in the solve.
    QVERIFY(QMetaObject::invokeMethod(parameters, method.toLatin1(), Q_ARG(QmlTerrikFeatureTable *, table),
        Q_ARG(QmlQueryParameters *, queryParameters)));
    QString solving;
    // Called on the task and not through the root's function solve, which would set plain stops
    // again and put the table's aside.
    QMetaObject::invokeMethod(
        task, "solveRoute", Q_RETURN_ARG(QString, solving), Q_ARG(QmlRouteParameters *, parameters));
    QVERIFY(solving != invalidId);
    // Reading the table is part of the operation, so the status is InProgress although the
    // features have not arrived yet.
    QCOMPARE(task->property("solveRouteStatus").toInt(), int(TaskStatus::TaskStatusInProgress));
    if (!error.isEmpty()) {
        QCOMPARE(routeTestSolved(task), int(TaskStatus::TaskStatusErrored));
        // For barriers the message names the feature at fault, here the first one read. For a
        // query that fails it names the table.
        QVERIFY2(errorText(task).startsWith(error), qPrintable(errorText(task)));
        return;
    }
    QObject *route = routeTestFirstRoute(task);
    QVERIFY(route);
    QStringList names;
    for (QObject *stop : listed(route, "stops"))
        names.append(stop->property("name").toString());
    QCOMPARE(names, stops);
    QCOMPARE(route->property("routeName").toString(), QStringLiteral("Node 1 - Node 16"));
    // Fields of the features reach the stops.
    QCOMPARE(listed(route, "stops").first()->property("routeName").toString(),
        query.isEmpty() ? QString() : QStringLiteral("Tour"));
    // Two stops give the same route as the plain ones. With Skip between them the route has to
    // pass node 6, and it must not come out shorter than the direct one.
    if (stops.size() == 2)
        QVERIFY(closeTo(route->property("totalLength").toDouble(), plainLength));
    else
        QVERIFY(route->property("totalLength").toDouble() > plainLength - 1e-6);

    // Stops set as objects again take the place of the table's.
    QMetaObject::invokeMethod(
        root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, QVariantList({ first, last })));
    route = routeTestFirstRoute(task);
    QVERIFY(route);
    QCOMPARE(listed(route, "stops").size(), 2);
}

void TestRouteTask::facilityInputsFromAFeatureTable_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("closest facility") << QByteArray("ClosestFacilityTask");
    QTest::newRow("service area") << QByteArray("ServiceAreaTask");
}

// Facilities (and incidents) from a feature table, read when the solve starts: a feature added after the
// table was given counts.
void TestRouteTask::facilityInputsFromAFeatureTable()
{
    QFETCH(QByteArray, type);
    const bool closest = type == "ClosestFacilityTask";
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_path, true, type));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters = root->property("parameters").value<QObject *>();
    QVERIFY(parameters);
    // North stands on node 13 and Skip on node 6. The query "named" keeps Skip out of the
    // facilities, while "all" lets it in as an incident.
    std::unique_ptr<QObject> inputs(makeInputTable(
        *engine, root.get(), { { QStringLiteral("North"), 13 }, { QStringLiteral("Skip"), 6 } }));
    QVERIFY(inputs);
    auto *table = qobject_cast<QmlTerrikFeatureTable *>(inputs->property("table").value<QObject *>());
    QVERIFY(table);
    auto *named = qobject_cast<QmlQueryParameters *>(inputs->property("named").value<QObject *>());
    QVERIFY(QMetaObject::invokeMethod(parameters, "setFacilitiesWithFeatureTable",
        Q_ARG(QmlTerrikFeatureTable *, table), Q_ARG(QmlQueryParameters *, named)));
    if (closest) {
        // Incidents from the same table, all of it: the skipped point is an incident.
        auto *all = qobject_cast<QmlQueryParameters *>(inputs->property("all").value<QObject *>());
        QVERIFY(QMetaObject::invokeMethod(parameters, "setIncidentsWithFeatureTable",
            Q_ARG(QmlTerrikFeatureTable *, table), Q_ARG(QmlQueryParameters *, all)));
    }
    // Added after the table was handed over: East, on node 8.
    QVERIFY(addInputs(root.get(), table, { { QStringLiteral("East"), 8 } }));
    const QByteArray solve = closest ? "solveClosestFacility" : "solveServiceArea";
    QString id;
    QMetaObject::invokeMethod(task, solve, Q_RETURN_ARG(QString, id),
        QGenericArgument(
            closest ? "QmlClosestFacilityParameters*" : "QmlServiceAreaParameters*", &parameters));
    QVERIFY(id != invalidId);
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property(solve + "Status").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    auto *result = task->property(solve + "Result").value<QObject *>();
    QVERIFY(result);
    QStringList names;
    for (QObject *facility : listed(result, "facilities"))
        names.append(facility->property("name").toString());
    // Features come in the order they were added, so North is facility 0 and East is facility 1.
    QCOMPARE(names, QStringList({ "North", "East" }));
    if (closest) {
        // North, Skip and East are the three incidents, with Skip at index 1. The default of one
        // facility per incident leaves one entry in its ranking.
        QCOMPARE(listed(result, "incidents").size(), 3);
        // The incident at node 6 is served by the nearer of the two.
        QList<int> ranked;
        QMetaObject::invokeMethod(
            result, "rankedFacilityIndexes", Q_RETURN_ARG(QList<int>, ranked), Q_ARG(int, 1));
        QCOMPARE(ranked.size(), 1);
    }

    // A solve cancelled while the table is read ends Ready; the next one runs as usual.
    QMetaObject::invokeMethod(task, solve, Q_RETURN_ARG(QString, id),
        QGenericArgument(
            closest ? "QmlClosestFacilityParameters*" : "QmlServiceAreaParameters*", &parameters));
    bool cancelled = false;
    // Comes in the same turn as the start, before any event is processed, so the solve is still
    // waiting for the table. The status must be Ready when the call returns.
    QMetaObject::invokeMethod(task, "cancelTask", Q_RETURN_ARG(bool, cancelled), Q_ARG(QString, id));
    QVERIFY(cancelled);
    QCOMPARE(task->property(solve + "Status").toInt(), int(TaskStatus::TaskStatusReady));
    QMetaObject::invokeMethod(task, solve, Q_RETURN_ARG(QString, id),
        QGenericArgument(
            closest ? "QmlClosestFacilityParameters*" : "QmlServiceAreaParameters*", &parameters));
    QVERIFY(id != invalidId);
    // A late answer to the cancelled read must neither end this solve nor add to it: it completes
    // with the same two facilities.
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property(solve + "Status").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QCOMPARE(listed(task->property(solve + "Result").value<QObject *>(), "facilities").size(), 2);
}

// The tests defined below it are run as well, since the class has declared them and its slots are
// found through the generated code included at the end.
QTEST_MAIN(TestRouteTask)
// One route of 300 legs through the nodes of the random grid that all reach one another (pairs not yet taken
// first, nodes on an edge closed in its own direction first): each leg costs what the peer's cheapest path
// costs.
void TestRouteTask::randomGridRoutesAsThePeer()
{
    if (m_randomPeer.isEmpty())
        QSKIP("networkx is not installed");
    // Makes sure that the seed has given enough nodes of the special kind. With few of them the
    // walk below would hardly touch the case it is meant for.
    QVERIFY2(m_againstNodes.size() >= 10, qPrintable(QString::number(m_againstNodes.size())));
    const int nodes = randomGridSize * randomGridSize;
    // The largest set of nodes that all reach one another, so that a walk through it never ends.
    QVector<int> strong;
    // Each node is tried as a centre, and the nodes that can both be reached from it and reach it
    // are collected. Such a set is the same for each of its members. The peer pairs each node with
    // itself, so the centre is in its own set.
    for (int centre = 1; centre <= nodes; ++centre) {
        QVector<int> set;
        for (int node = 1; node <= nodes; ++node) {
            if (m_randomPeer.contains(qMakePair(centre, node))
                && m_randomPeer.contains(qMakePair(node, centre)))
                set.append(node);
        }
        if (set.size() > strong.size())
            strong = set;
    }
    QVERIFY2(strong.size() >= 40, qPrintable(QString::number(strong.size())));
    // A settled seed gives the same walk on each run, so a failure can be repeated.
    std::mt19937 random(5);
    QVector<int> sequence { strong.first() };
    QSet<QPair<int, int>> taken;
    int againstLegs = 0;
    // The walk starts with one node and stops when it has 301, which makes 300 legs.
    while (sequence.size() <= 300) {
        const int at = sequence.last();
        int best = -1;
        int bestRank = -1;
        // Draws candidates at random, four times as many as there are nodes, and keeps the first
        // one of the highest rank. The rank is 2 for a pair not yet taken plus 1 if an end of the
        // leg is a special node, so an untaken pair always goes before a taken one.
        for (int tries = 0; tries < 4 * strong.size(); ++tries) {
            const int next = strong.at(int(random() % strong.size()));
            if (next == at)
                continue;
            const int rank = (taken.contains(qMakePair(at, next)) ? 0 : 2)
                + (m_againstNodes.contains(next) || m_againstNodes.contains(at) ? 1 : 0);
            if (rank > bestRank) {
                best = next;
                bestRank = rank;
            }
        }
        taken.insert(qMakePair(at, best));
        againstLegs += m_againstNodes.contains(at) || m_againstNodes.contains(best) ? 1 : 0;
        sequence.append(best);
    }
    // Confirms that the preference above worked and that at least a sixth of the legs have a
    // special node at one end.
    QVERIFY2(againstLegs >= 50, qPrintable(QString::number(againstLegs)));

    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_randomPath));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    // Directions for 300 legs are not read here, so they are not asked for.
    root->property("parameters").value<QObject *>()->setProperty("returnDirections", false);
    QVariantList stops;
    // The function node of the root knows the 4 x 4 grid alone, so the coordinates come from
    // randomGridPoint. A node may occur several times, and each visit is a stop of its own.
    for (int node : qAsConst(sequence)) {
        const QPointF at = randomGridPoint(node);
        QVariant stop;
        QMetaObject::invokeMethod(root.get(), "stop", Q_RETURN_ARG(QVariant, stop),
            Q_ARG(QVariant, QStringLiteral("Node %1").arg(node)), Q_ARG(QVariant, at.x()),
            Q_ARG(QVariant, at.y()));
        stops.append(stop);
    }
    QVariant id;
    QMetaObject::invokeMethod(root.get(), "solve", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, stops));
    QObject *route = routeTestFirstRoute(task);
    QVERIFY2(route, qPrintable(errorText(task)));
    const QList<QObject *> solved = listed(route, "stops");
    QCOMPARE(solved.size(), sequence.size());
    double before = 0;
    // Cumulative costs run through the whole route, so the cost of one leg is the difference
    // between two stops. Checking each leg tells which pair of nodes is wrong, where the total
    // would show only that something is.
    for (int k = 1; k < solved.size(); ++k) {
        double after = 0;
        QMetaObject::invokeMethod(
            solved.at(k), "cumulativeCost", Q_RETURN_ARG(double, after), Q_ARG(QString, "Minutes"));
        const double peer = m_randomPeer.value(qMakePair(sequence.at(k - 1), sequence.at(k)));
        // An absolute tolerance, since a leg is small beside the sums it is taken from. The
        // message gives the two nodes and both costs.
        QVERIFY2(std::abs(after - before - peer) <= 1e-6,
            qPrintable(QStringLiteral("node %1 to %2: %3 against %4")
                           .arg(sequence.at(k - 1))
                           .arg(sequence.at(k))
                           .arg(after - before)
                           .arg(peer)));
        before = after;
    }
}

// Every node a facility and an incident: each facility's cost to each incident is the peer's where the peer
// connects them, and there is no route where it does not.
void TestRouteTask::randomGridClosestFacilitiesAsThePeer()
{
    if (m_randomPeer.isEmpty())
        QSKIP("networkx is not installed");
    const int nodes = randomGridSize * randomGridSize;
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_randomPath, true, "ClosestFacilityTask"));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters
        = qobject_cast<QmlClosestFacilityParameters *>(root->property("parameters").value<QObject *>());
    QVERIFY(parameters);
    // As many facilities per incident as there are, so no pair is left out because of a limit. A
    // missing cost then has one meaning: there is no path.
    parameters->setProperty("defaultTargetFacilityCount", nodes);
    parameters->setProperty("returnDirections", false);
    QMetaObject::invokeMethod(
        parameters, "setFacilities", Q_ARG(QVariant, placeOnRandomGrid(root.get(), "facility", "F")));
    QMetaObject::invokeMethod(
        parameters, "setIncidents", Q_ARG(QVariant, placeOnRandomGrid(root.get(), "incident", "I")));
    QString id;
    QMetaObject::invokeMethod(task, "solveClosestFacility", Q_RETURN_ARG(QString, id),
        Q_ARG(QmlClosestFacilityParameters *, parameters));
    // Longer than the waits on the small grid, as the solve works out routes for every pair.
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveClosestFacilityStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 60000);
    auto *result = task->property("solveClosestFacilityResult").value<QObject *>();
    QVERIFY(result);
    int connected = 0;
    for (int f = 0; f < nodes; ++f) {
        QList<double> costs;
        QMetaObject::invokeMethod(result, "facilityCosts", Q_RETURN_ARG(QList<double>, costs),
            Q_ARG(QString, "Minutes"), Q_ARG(int, f));
        QCOMPARE(costs.size(), nodes);
        for (int i = 0; i < nodes; ++i) {
            const auto pair = qMakePair(f + 1, i + 1);
            const QString why = QStringLiteral("facility at node %1, incident at node %2: %3 against %4")
                                    .arg(f + 1)
                                    .arg(i + 1)
                                    .arg(costs.at(i))
                                    .arg(m_randomPeer.value(pair, qQNaN()));
            QmlClosestFacilityRoute *route = nullptr;
            QMetaObject::invokeMethod(result, "route", Q_RETURN_ARG(QmlClosestFacilityRoute *, route),
                Q_ARG(int, f), Q_ARG(int, i));
            // Each call makes a new wrapper, and without an owner 20736 of them would pile up
            // during the test. The raw pointer stays valid to the end of this pass of the loop.
            std::unique_ptr<QmlClosestFacilityRoute> owned(route);
            if (!m_randomPeer.contains(pair)) {
                // Cost and route have to agree that there is no path: NaN for the one and null for
                // the other.
                QVERIFY2(std::isnan(costs.at(i)) && !route, qPrintable(why));
                continue;
            }
            ++connected;
            QVERIFY2(std::abs(costs.at(i) - m_randomPeer.value(pair)) <= 1e-6, qPrintable(why));
            QVERIFY2(
                route && std::abs(route->cost(QStringLiteral("Minutes")) - m_randomPeer.value(pair)) <= 1e-6,
                qPrintable(why));
        }
    }
    // The peer counts each node with itself as connected at cost 0, and so does the loop, since a
    // facility and an incident stand on every node. An equal number shows that no pair of the peer
    // was missed.
    QCOMPARE(connected, m_randomPeer.size());
}

// Every node a facility of an area reaching the whole grid: the lines reach each node the peer reaches from
// the facility, at the peer's cost, and no other.
void TestRouteTask::randomGridServiceAreasAsThePeer()
{
    if (m_randomPeer.isEmpty())
        QSKIP("networkx is not installed");
    const int nodes = randomGridSize * randomGridSize;
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> root(makeRoot(*engine, m_randomPath, true, "ServiceAreaTask"));
    QVERIFY(root);
    QObject *task = root->property("task").value<QObject *>();
    auto *parameters
        = qobject_cast<QmlServiceAreaParameters *>(root->property("parameters").value<QObject *>());
    QVERIFY(parameters);
    // Beyond any cost on this grid: its 264 edges take less than 1.2 minutes each, about 317
    // together. The cutoff therefore ends no line, and a missing node means that there is no path.
    parameters->setProperty("defaultImpedanceCutoffs", QVariant::fromValue(QList<double> { 10000 }));
    parameters->setProperty("returnPolylines", true);
    parameters->setProperty("returnPolygons", false);
    QMetaObject::invokeMethod(
        parameters, "setFacilities", Q_ARG(QVariant, placeOnRandomGrid(root.get(), "areaFacility", "F")));
    QString id;
    QMetaObject::invokeMethod(
        task, "solveServiceArea", Q_RETURN_ARG(QString, id), Q_ARG(QmlServiceAreaParameters *, parameters));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("solveServiceAreaStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 60000);
    auto *result
        = qobject_cast<QmlServiceAreaResult *>(task->property("solveServiceAreaResult").value<QObject *>());
    QVERIFY(result);
    // The nodes of a random grid edge: rows first, then columns (see randomGridSql).
    constexpr int perLine = randomGridSize - 1;
    // The same idea as routeTestGridNode, for the larger grid. Edge 12 has index 11, the first of
    // row 1: 11/11*12 + 0 + 1 = 13, to node 14. Edge 133 has index 132, the first column edge:
    // from node 1 to node 13. An end between two nodes gives 0.
    auto nodeAt = [](int edge, double fraction) {
        const int index = edge - 1;
        const bool row = index < randomGridSize * perLine;
        const int from = row ? (index / perLine) * randomGridSize + index % perLine + 1
                             : (index - randomGridSize * perLine) % perLine * randomGridSize
                + (index - randomGridSize * perLine) / perLine + 1;
        const int to = from + (row ? 1 : randomGridSize);
        return fraction == 0 ? from : fraction == 1 ? to : 0;
    };
    for (int f = 0; f < nodes; ++f) {
        QHash<int, double> reached;
        for (const RouteTestAreaLine &line : routeTestAreaLines(result, f)) {
            // Both ends are used, since a node may be the start of one line and the end of
            // another.
            for (const auto &end :
                { qMakePair(line.from, line.minutesFrom), qMakePair(line.to, line.minutesTo) }) {
                const int node = nodeAt(line.edge, end.first);
                // Several lines can meet at one node, and the dearer ones arrive by a way that is
                // not the cheapest. The least of their costs is the one to compare; infinity
                // stands in until the first is found.
                if (node > 0)
                    reached[node] = std::min(reached.value(node, qInf()), end.second);
            }
        }
        for (int node = 1; node <= nodes; ++node) {
            // The facility's own node is left out of the comparison, which is about the nodes
            // reached from it.
            if (node == f + 1)
                continue;
            const auto pair = qMakePair(f + 1, node);
            const QString why = QStringLiteral("facility at node %1, node %2: %3 against %4")
                                    .arg(f + 1)
                                    .arg(node)
                                    .arg(reached.value(node, qQNaN()))
                                    .arg(m_randomPeer.value(pair, qQNaN()));
            // Compares two answers of yes or no, so it fails both for a node that should not have
            // been reached and for one that was missed. The costs are compared afterwards, when
            // both sides have one.
            QVERIFY2(reached.contains(node) == m_randomPeer.contains(pair), qPrintable(why));
            if (reached.contains(node))
                QVERIFY2(std::abs(reached.value(node) - m_randomPeer.value(pair)) <= 1e-6, qPrintable(why));
        }
    }
}

#include "tst_routetask.moc"
