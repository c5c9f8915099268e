// Route solves on a street grid against networkx: a 100 x 100 grid network (10,000 nodes, 19,800 two-way
// streets of uneven minutes) made by the bench, then 1,000 two-stop solves through the core's route task
// (locating both stops, Dijkstra, the route's costs and geometry; no directions), one after the other as an
// app awaits them, against networkx's dijkstra_path_length between the same nodes in Debian's python3.
// Prints routes per second of each and the ratio ours / peer; the aim is at least 10.
#include "PointImpl.h"
#include "RouteParametersImpl.h"
#include "RouteResultImpl.h"
#include "RouteTaskImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Nodes along one side of the grid. Node numbers, stop positions and the range of random pairs all
// derive from it, so it can be changed here alone.
constexpr int kSide = 100;
constexpr int kSolves = 1000;

// Numbers nodes row by row from 1: row 2, column 5 is 2 * 100 + 5 + 1 = 206. benchStop undoes
// this, so the two must change together.
int gridNode(int row, int column)
{
    return row * kSide + column + 1;
}

// Places the stop exactly on its node: 206 gives row 2 and column 5, so the point is (500, 200).
// The spacing of 100 must match the coordinates written to the nodes table, or stops would be
// located elsewhere than at the nodes networkx is asked about.
std::shared_ptr<QGVImpl::StopImpl> benchStop(int node)
{
    auto stop = std::make_shared<QGVImpl::StopImpl>();
    stop->setName(QStringLiteral("Node %1").arg(node));
    const int row = (node - 1) / kSide;
    const int column = (node - 1) % kSide;
    stop->setGeometry(std::make_shared<QGVImpl::PointImpl>(column * 100.0, row * 100.0));
    return stop;
}

// Debian's python3 when it has networkx, else the first python3 that has it.
QString peerPython()
{
    for (const QString &candidate :
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) }) {
        // findExecutable gives an empty string when there is no python3 on the path.
        if (candidate.isEmpty())
            continue;
        QProcess probe;
        // The exit code of a bare import tells whether the module is there; an interpreter that
        // cannot start fails the wait and is passed over too.
        probe.start(candidate, { QStringLiteral("-c"), QStringLiteral("import networkx") });
        if (probe.waitForFinished(60000) && probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("grid.sqlite"));
    const QString sqlPath = folder.filePath(QStringLiteral("grid.sql"));
    // A fixed seed gives the same streets and pairs on every run, so results can be compared. The
    // pairs are drawn after the streets from the same generator: another number of street draws
    // also changes the pairs.
    QRandomGenerator random(54);
    {
        // The enclosing block matters: at its end the stream is flushed and the file closed, so
        // sqlite3 reads the whole script.
        QFile sql(sqlPath);
        if (!sql.open(QIODevice::WriteOnly))
            return 1;
        QTextStream out(&sql);
        // One transaction around all the inserts spares SQLite a commit for each of the roughly
        // 30,000 rows.
        out << "BEGIN;\nCREATE TABLE qgv_network_datasets(name TEXT PRIMARY KEY, alias TEXT, srid INTEGER, "
               "default_travel_mode TEXT);\nCREATE TABLE qgv_network_nodes(network TEXT, id INTEGER, x REAL, "
               "y "
               "REAL, PRIMARY KEY(network, id));\nCREATE TABLE qgv_network_edges(network TEXT, id INTEGER, "
               "source "
               "TEXT NOT NULL DEFAULT 'Streets', name TEXT, from_node INTEGER, to_node INTEGER, oneway "
               "INTEGER NOT "
               "NULL DEFAULT 0, length REAL, minutes REAL, geometry BLOB, PRIMARY KEY(network, id));\n"
               "INSERT INTO qgv_network_datasets VALUES ('Grid', NULL, 3857, NULL);\n";
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c)
                out << "INSERT INTO qgv_network_nodes VALUES ('Grid'," << gridNode(r, c) << ',' << c * 100
                    << ',' << r * 100 << ");\n";
        }
        int id = 0;
        // Leaves out oneway, which defaults to 0, so each street is stored once for both
        // directions. Minutes run from 0.1 to just under 0.4, while the length stays 100, the node
        // spacing; the quickest way is thus not simply the one with the fewest streets.
        auto edge = [&](int from, int to, const QString &name) {
            out << "INSERT INTO qgv_network_edges(network, id, name, from_node, to_node, length, minutes) "
                   "VALUES "
                   "('Grid',"
                << ++id << ",'" << name << "'," << from << ',' << to << ",100," << 0.1 + random.bounded(0.3)
                << ");\n";
        };
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                // Each node links only to its next column and next row, so no street is written
                // twice. The last column and row have no such neighbour, which leaves 2 * 100 * 99
                // = 19,800 streets.
                if (c + 1 < kSide)
                    edge(gridNode(r, c), gridNode(r, c + 1), QStringLiteral("Row %1").arg(r));
                if (r + 1 < kSide)
                    edge(gridNode(r, c), gridNode(r + 1, c), QStringLiteral("Column %1").arg(c));
            }
        }
        out << "COMMIT;\n";
    }
    {
        QProcess sqlite;
        sqlite.setStandardInputFile(sqlPath);
        sqlite.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), database });
        // Waits without a time limit, as the database must be complete before the task loads it.
        if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite.readAllStandardError().constData());
            return 1;
        }
    }
    // Drawn before the clock starts and kept, since the peer gets the same list. bounded excludes
    // its upper end, so adding 1 gives nodes 1 to 10,000; both ends of a pair may be the same
    // node.
    QVector<QPair<int, int>> pairs;
    for (int i = 0; i < kSolves; ++i)
        pairs.append(
            qMakePair(1 + int(random.bounded(kSide * kSide)), 1 + int(random.bounded(kSide * kSide))));

    auto task = std::make_shared<QGVImpl::RouteTaskImpl>();
    task->setPathToDatabase(database);
    task->load();
    // Loading finishes through the event loop, so it has to run here; WaitForMoreEvents sleeps
    // between events instead of spinning. The loop also ends when loading fails, which is why the
    // network is checked next.
    while (task->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (!task->network()) {
        std::fprintf(stderr, "the grid did not load\n");
        return 1;
    }
    auto parameters = task->defaultParameters();
    parameters->setReturnDirections(false);
    double sum = 0;
    int failed = 0;
    bool done = false;
    // The handler captures locals of main by reference, so it must not fire after they are gone. A
    // missing result or one without routes counts as failed, and done is set in either case, or
    // the waiting loop below would never end.
    QObject::connect(task.get(), &QGVImpl::RouteTaskImpl::solveRouteCompleted,
        [&](const QUuid &, const std::shared_ptr<QGVImpl::RouteResultImpl> &result) {
            if (result && !result->routes().isEmpty())
                sum += result->routes().first()->cost(QStringLiteral("Minutes"));
            else
                ++failed;
            done = true;
        });
    QElapsedTimer timer;
    timer.start();
    for (const auto &pair : qAsConst(pairs)) {
        // The one parameters object is reused, its stops replaced only after the previous solve
        // has completed. Making the stops is part of our measured time.
        parameters->setStops({ benchStop(pair.first), benchStop(pair.second) });
        // Cleared before the call, so a completion signalled from within solveRoute is not lost
        // and the loop is then skipped.
        done = false;
        task->solveRoute(parameters);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    const double ours = timer.nsecsElapsed() / 1e9;
    std::printf("ours: %d routes in %.3f s, %.1f routes/s (total minutes %.3f, %d failed)\n", kSolves, ours,
        kSolves / ours, sum, failed);

    const QString python = peerPython();
    if (python.isEmpty()) {
        std::printf("peer: networkx is not installed; no ratio\n");
        return 0;
    }
    QFile pairFile(folder.filePath(QStringLiteral("pairs.txt")));
    if (!pairFile.open(QIODevice::WriteOnly))
        return 1;
    for (const auto &pair : qAsConst(pairs))
        pairFile.write(QByteArray::number(pair.first) + ' ' + QByteArray::number(pair.second) + '\n');
    // Closing writes out what is still buffered before the peer opens the file by name.
    pairFile.close();
    QProcess peer;
    // The undirected Graph matches our two-way streets. Reading the database and building the
    // graph happen before its clock starts, as our load does before ours. It prints seconds and
    // summed minutes; with no failed solves that sum should agree with our total, which checks
    // that both found equally short routes.
    peer.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sqlite3, sys, time\nimport networkx as nx\n"
                           "g = nx.Graph()\n"
                           "for a, b, m in sqlite3.connect(sys.argv[1]).execute('SELECT from_node, to_node, "
                           "minutes FROM qgv_network_edges'):\n"
                           "    g.add_edge(a, b, minutes=m)\n"
                           "pairs = [tuple(map(int, l.split())) for l in open(sys.argv[2])]\n"
                           "t = time.perf_counter()\n"
                           "s = sum(nx.dijkstra_path_length(g, a, b, weight='minutes') for a, b in pairs)\n"
                           "print('%.6f %.6f' % (time.perf_counter() - t, s))\n"),
            database, pairFile.fileName() });
    if (!peer.waitForFinished(-1) || peer.exitCode() != 0) {
        std::fprintf(stderr, "peer: %s\n", peer.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> answer = peer.readAllStandardOutput().trimmed().split(' ');
    const double theirs = answer.value(0).toDouble();
    std::printf("networkx (%s): %d routes in %.3f s, %.1f routes/s (total minutes %.3f)\n",
        qPrintable(python), kSolves, theirs, kSolves / theirs, answer.value(1).toDouble());
    // Both sides solve the same number of routes, so the ratio of rates is the inverse ratio of
    // times: 20 s for the peer against 2 s for ours gives 10.
    std::printf("ratio ours / peer: %.2f (aim: at least 10)\n", theirs / ours);
    return 0;
}
