// Statistics queries of the mapping core's feature store against the sqlite3 program on the same GeoPackage
// file of 100k rows: the sum and the average of pop grouped by region (40 regions), from the query's start
// to its answer (records made) in the store, and from the program's start to its last line. Aim: the store
// at most 1.5 times the program's time. The answers are compared group by group.
#include "FeatureTableImpl.h"
#include "GeoPackageGeometry.h"
#include "StatisticDefinitionImpl.h"
#include "StatisticRecordImpl.h"
#include "StatisticRecordIteratorImpl.h"
#include "StatisticsQueryParametersImpl.h"
#include "StatisticsQueryResultImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

using namespace QGVImpl;

namespace {

// Must stay a multiple of regionCount for equal groups: 100000 rows over 40 regions give 2500 rows
// each.
constexpr int rowCount = 100000;
constexpr int regionCount = 40;
// Each side is timed this many times and only its fastest run is reported, which drops runs slowed
// by other work.
constexpr int runs = 7;

// Builds the GeoPackage both sides read. The ok flag carries any failure forward: later steps are
// skipped, while the statement is still finalized and the database closed. Returns true only once
// the rows are committed.
bool writeFile(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The contents and geometry-columns rows register cities as a point feature table in system
    // 4326. The closing BEGIN leaves a transaction open for the inserts below; without it every
    // row would be its own commit.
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
          "CREATE TABLE cities (fid INTEGER PRIMARY KEY, geom POINT, region TEXT, pop INTEGER);"
          "BEGIN;";
    bool ok = sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(
               db, "INSERT INTO cities (geom, region, pop) VALUES (?1, ?2, ?3)", -1, &insert, nullptr)
            == SQLITE_OK;
    for (int i = 0; ok && i < rowCount; ++i) {
        Vertex vertex;
        // Longitudes cycle through -180 to 179 and latitudes through -85 to 84, so each point is a
        // valid WGS 84 position.
        vertex.x = (i % 360) - 180.0;
        vertex.y = (i % 170) - 85.0;
        // The id passed here has to match the srs_id declared for the geometry column in the
        // schema.
        const QByteArray blob = GeoPackageGeometry::encode(GeometryModel::point(vertex), 4326);
        // 31 and 40 share no factor, so any 40 successive rows hit every region once: row 1 gives
        // region 31, row 2 gives 62 % 40 = 22.
        const QByteArray region = "region " + QByteArray::number((i * 31) % regionCount);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as bindings outlast the arrays, which die
        // at the end of each pass.
        sqlite3_bind_blob(insert, 1, blob.constData(), blob.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, region.constData(), region.size(), SQLITE_TRANSIENT);
        // Populations run from 0 to 99999, scattered over the rows: row 13 gives 102947 % 100000 =
        // 2947. The largest product, about 792 million, still fits an int.
        sqlite3_bind_int(insert, 3, (i * 7919) % 100000);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A stepped statement must be reset before it can take the next row's values.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Closing without this commit would roll back all the rows.
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Turns the asynchronous load into a blocking call, so loading stays outside the timed queries.
// The signal is connected before load() so that it cannot be missed, and it has to arrive while
// exec() is running.
std::shared_ptr<FeatureTableImpl> loadedTable(const QString &path)
{
    auto table = std::make_shared<FeatureTableImpl>(path, QStringLiteral("cities"));
    QEventLoop loop;
    QObject::connect(table.get(), &FeatureTableImpl::doneLoading, &loop, &QEventLoop::quit);
    table->load();
    loop.exec();
    return table;
}

// One query from its start to its completion; the answer's lines "region|sum|average" into lines.
qint64 runQuery(FeatureTableImpl *table, const std::shared_ptr<StatisticsQueryParametersImpl> &parameters,
    QStringList *lines)
{
    QElapsedTimer timer;
    qint64 micros = -1;
    QEventLoop loop;
    std::shared_ptr<StatisticsQueryResultImpl> answer;
    // The handler writes to locals by reference, so the connection must be cut before this
    // function returns; the table outlives it and is queried again.
    const auto connection = QObject::connect(table, &FeatureTableImpl::queryStatisticsCompleted, &loop,
        [&](const QUuid &, const std::shared_ptr<StatisticsQueryResultImpl> &result) {
            // The clock is read first, which keeps the unpacking of records into lines out of the
            // measured time.
            micros = timer.nsecsElapsed() / 1000;
            answer = result;
            loop.quit();
        });
    timer.start();
    table->queryStatistics(parameters);
    loop.exec();
    QObject::disconnect(connection);
    // Cleared before the failure check, so a failed query leaves no lines from an earlier run.
    lines->clear();
    if (!answer)
        return -1;
    for (const auto &record : answer->iterator()->statisticRecords()) {
        // This layout must match the program's lines in main character for character, since they
        // are compared as strings.
        lines->append(record->group().value(QStringLiteral("region")).toString() + QLatin1Char('|')
            + record->statistics().value(QStringLiteral("total")).toString() + QLatin1Char('|')
            + QString::number(record->statistics().value(QStringLiteral("mean")).toDouble(), 'g', 12));
    }
    return micros;
}

} // namespace

int main(int argc, char **argv)
{
    // The event loops and QProcess below need an application object.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.gpkg"));
    if (!writeFile(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    auto table = loadedTable(path);
    auto parameters = std::make_shared<StatisticsQueryParametersImpl>();
    // The output names total and mean are the keys runQuery uses to look up each record's
    // statistics.
    parameters->setStatisticDefinitions(
        { std::make_shared<StatisticDefinitionImpl>(QStringLiteral("pop"),
              Qelvo::TerrikRuntime::StatisticType::StatisticTypeSum, QStringLiteral("total")),
            std::make_shared<StatisticDefinitionImpl>(QStringLiteral("pop"),
                Qelvo::TerrikRuntime::StatisticType::StatisticTypeAverage, QStringLiteral("mean")) });
    parameters->setGroupByFieldNames({ QStringLiteral("region") });

    // The two sides in turn, so that a busy machine slows them alike.
    qint64 storeBest = -1;
    // -1 marks that no run has been timed yet; the first run replaces it.
    qint64 cliBest = -1;
    QStringList storeLines;
    QStringList cliLines;
    const QString sql = QStringLiteral("SELECT region, sum(pop), avg(pop) FROM cities GROUP BY region;");
    for (int run = 0; run < runs; ++run) {
        const qint64 store = runQuery(table.get(), parameters, &storeLines);
        if (store < 0) {
            std::fprintf(stderr, "the statistics query failed\n");
            return 1;
        }
        storeBest = storeBest < 0 ? store : std::min(storeBest, store);

        // Started before the process, so launching it and reading the database file count towards
        // its time.
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(QStringLiteral(SQLITE3_PROGRAM), { QStringLiteral("-batch"), path, sql });
        process.waitForFinished(60000);
        const QByteArray out = process.readAllStandardOutput();
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        cliBest = cliBest < 0 ? elapsed : std::min(cliBest, elapsed);
        cliLines.clear();
        // Trimming removes the final newline, which would otherwise add an empty line. Empty
        // output still yields one line, "||0", which matches no region.
        for (const QByteArray &line : out.trimmed().split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            // The average is parsed and printed again with 12 significant digits, as on the
            // store's side, so differences in the last digits don't count: 1234.56789012345
            // becomes 1234.56789012.
            cliLines.append(QString::fromUtf8(fields.value(0)) + QLatin1Char('|')
                + QString::fromUtf8(fields.value(1)) + QLatin1Char('|')
                + QString::number(fields.value(2).toDouble(), 'g', 12));
        }
    }

    std::printf(
        "queryStatistics on %d rows: sum and average of pop grouped by region (%d groups), best of %d\n",
        rowCount, regionCount, runs);
    std::printf("  feature store:   %7lld us, %d groups\n", static_cast<long long>(storeBest),
        static_cast<int>(storeLines.size()));
    std::printf("  sqlite3 program: %7lld us, %d groups (process start included)\n",
        static_cast<long long>(cliBest), static_cast<int>(cliLines.size()));
    // The ratio is only printed; missing the aim does not change the exit code.
    std::printf("  store / sqlite3: %.2f (aim: at most 1.5)\n", double(storeBest) / double(cliBest));
    // List equality also depends on order, so both sides must return their groups in the same
    // sequence. Only the last run's lines are compared.
    const bool same = storeLines == cliLines;
    std::printf("  answers %s\n", same ? "equal" : "differ");
    // 2 means the answers differ, distinct from 1 for a file that could not be written or a query
    // that failed.
    return same ? 0 : 2;
}
