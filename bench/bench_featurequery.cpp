// Feature queries of the mapping core's feature store against the sqlite3 program on the same GeoPackage
// file of 100k points: one where clause with an order, run through the store (rows read, geometries
// decoded, features made) and through sqlite3 (rows printed). Then the same query over 1M points, with the
// longest time the calling (GUI) thread went without running its event loop while the query ran: the aim is
// under 50 ms.
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "GeoPackageGeometry.h"
#include "OrderByImpl.h"
#include "QueryParametersImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

using namespace QGVImpl;

namespace {

constexpr int rowCount = 100000;
constexpr int largeRowCount = 1000000;
const char *const whereClause = "pop > 50000 AND name LIKE 'city 1%'";

bool writeFile(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const char *schema
        = "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT, srs_id INTEGER PRIMARY KEY, organization TEXT, "
          "organization_coordsys_id INTEGER, definition TEXT, description TEXT);"
          "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS 84\"]', "
          "NULL);"
          "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT, identifier TEXT, srs_id "
          "INTEGER);"
          "INSERT INTO gpkg_contents VALUES ('cities', 'features', 'cities', 4326);"
          "CREATE TABLE gpkg_geometry_columns (table_name TEXT, column_name TEXT, geometry_type_name TEXT, "
          "srs_id INTEGER, z TINYINT, m TINYINT);"
          "INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);"
          "CREATE TABLE cities (fid INTEGER PRIMARY KEY, geom POINT, name TEXT, pop INTEGER);"
          "BEGIN;";
    bool ok = sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(
               db, "INSERT INTO cities (geom, name, pop) VALUES (?1, ?2, ?3)", -1, &insert, nullptr)
            == SQLITE_OK;
    for (int i = 0; ok && i < rows; ++i) {
        Vertex vertex;
        vertex.x = (i % 360) - 180.0;
        vertex.y = (i % 170) - 85.0;
        const QByteArray blob = GeoPackageGeometry::encode(GeometryModel::point(vertex), 4326);
        const QByteArray name = "city " + QByteArray::number(i);
        sqlite3_bind_blob(insert, 1, blob.constData(), blob.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, (i * 7919) % 100000);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::shared_ptr<FeatureTableImpl> loadedTable(const QString &path)
{
    auto table = std::make_shared<FeatureTableImpl>(path, QStringLiteral("cities"));
    QEventLoop loop;
    QObject::connect(table.get(), &FeatureTableImpl::doneLoading, &loop, &QEventLoop::quit);
    table->load();
    loop.exec();
    return table;
}

struct Run
{
    qint64 micros = 0;
    qint64 featureMicros = 0;
    int rows = 0;
    qint64 longestStallMicros = 0;
};

// One query from its start to its completion signal, then the reading of all its features. A timer on this
// thread notes the longest gap between its ticks until the completion: how long the query held up the
// event loop.
Run runQuery(FeatureTableImpl *table, const std::shared_ptr<QueryParametersImpl> &parameters)
{
    Run run;
    QElapsedTimer timer;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&]() {
        run.longestStallMicros = std::max(run.longestStallMicros, sinceTick.nsecsElapsed() / 1000);
        sinceTick.restart();
    });
    QEventLoop loop;
    std::shared_ptr<FeatureQueryResultImpl> answer;
    QObject::connect(table, &FeatureTableImpl::queryFeaturesCompleted, &loop,
        [&](const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &result) {
            run.micros = timer.nsecsElapsed() / 1000;
            // The gap that ends with the completion counts too.
            run.longestStallMicros = std::max(run.longestStallMicros, sinceTick.nsecsElapsed() / 1000);
            ticks.stop();
            answer = result;
            loop.quit();
        });
    timer.start();
    sinceTick.start();
    ticks.start();
    table->queryFeatures(parameters);
    loop.exec();
    QElapsedTimer reading;
    reading.start();
    run.rows = answer ? answer->iterator()->features().size() : -1;
    run.featureMicros = reading.nsecsElapsed() / 1000;
    return run;
}

// The longest gap between the ticks of the same timer over a time with nothing else to do: what the
// machine's own scheduling adds to any stall measured here.
qint64 idleStallMicros(int millis)
{
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&]() {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1000);
        sinceTick.restart();
    });
    QEventLoop loop;
    QTimer::singleShot(millis, &loop, &QEventLoop::quit);
    sinceTick.start();
    ticks.start();
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.gpkg"));
    const QString largePath = dir.filePath(QStringLiteral("large.gpkg"));
    for (const auto &file : { std::make_pair(path, rowCount), std::make_pair(largePath, largeRowCount) }) {
        if (!writeFile(file.first, file.second)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.first));
            return 1;
        }
    }

    auto table = loadedTable(path);
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setWhereClause(QString::fromLatin1(whereClause));
    parameters->setOrderByFields({ std::make_shared<OrderByImpl>(
        QStringLiteral("pop"), Qelvo::TerrikRuntime::SortOrder::SortOrderAscending) });

    constexpr int runs = 5;
    qint64 storeBest = -1;
    int storeRows = 0;
    for (int run = 0; run < runs; ++run) {
        const Run one = runQuery(table.get(), parameters);
        storeRows = one.rows;
        const qint64 whole = one.micros + one.featureMicros;
        storeBest = storeBest < 0 ? whole : std::min(storeBest, whole);
    }

    qint64 cliBest = -1;
    int cliRows = 0;
    const QString sql = QStringLiteral("SELECT fid, geom, name, pop FROM cities WHERE %1 ORDER BY pop;")
                            .arg(QString::fromLatin1(whereClause));
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(QStringLiteral(SQLITE3_PROGRAM), { QStringLiteral("-batch"), path, sql });
        process.waitForFinished(60000);
        const QByteArray out = process.readAllStandardOutput();
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        cliRows = out.count('\n');
        cliBest = cliBest < 0 ? elapsed : std::min(cliBest, elapsed);
    }

    std::printf(
        "queryFeatures on %d rows, where \"%s\" ordered by pop, best of %d\n", rowCount, whereClause, runs);
    std::printf("  feature store: %6lld us, %d features\n", static_cast<long long>(storeBest), storeRows);
    std::printf("  sqlite3 program: %6lld us, %d rows (process start included)\n",
        static_cast<long long>(cliBest), cliRows);

    // The GUI thread's view of a large query: the median run by time, and the longest stall of all runs.
    auto large = loadedTable(largePath);
    QList<Run> largeRuns;
    for (int run = 0; run < runs; ++run)
        largeRuns.append(runQuery(large.get(), parameters));
    std::sort(
        largeRuns.begin(), largeRuns.end(), [](const Run &a, const Run &b) { return a.micros < b.micros; });
    qint64 longestStall = 0;
    for (const Run &run : qAsConst(largeRuns))
        longestStall = std::max(longestStall, run.longestStallMicros);
    std::printf("queryFeatures on %d rows, same query, %d runs\n", largeRowCount, runs);
    const Run &median = largeRuns.at(runs / 2);
    std::printf("  feature store: %6lld us to the completion (median), then %lld us reading %d features\n",
        static_cast<long long>(median.micros), static_cast<long long>(median.featureMicros), median.rows);
    std::printf("  longest GUI thread stall while it ran: %lld us (aim: under 50000 us)\n",
        static_cast<long long>(longestStall));
    std::printf("  longest stall of the same timer over as long with no query: %lld us\n",
        static_cast<long long>(idleStallMicros(int(median.micros / 1000) * runs)));
    return storeRows == cliRows ? 0 : 2;
}
