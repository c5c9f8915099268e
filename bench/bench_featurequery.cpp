// Feature queries of the mapping core's feature store against the sqlite3 program on the same GeoPackage
// file of 100k points: one where clause with an order, run through the store (rows read, geometries
// decoded, features made) and through sqlite3 (rows printed).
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

#include <sqlite3.h>

#include <cstdio>

using namespace QGVImpl;

namespace {

constexpr int rowCount = 100000;
const char *const whereClause = "pop > 50000 AND name LIKE 'city 1%'";

bool writeFile(const QString &path)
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
    for (int i = 0; ok && i < rowCount; ++i) {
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.gpkg"));
    if (!writeFile(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    auto table = std::make_shared<FeatureTableImpl>(path, QStringLiteral("cities"));
    {
        QEventLoop loop;
        QObject::connect(table.get(), &FeatureTableImpl::doneLoading, &loop, &QEventLoop::quit);
        table->load();
        loop.exec();
    }

    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setWhereClause(QString::fromLatin1(whereClause));
    parameters->setOrderByFields({ std::make_shared<OrderByImpl>(
        QStringLiteral("pop"), Qelvo::TerrikRuntime::SortOrder::SortOrderAscending) });

    constexpr int runs = 5;
    qint64 storeBest = -1;
    int storeRows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        QObject::connect(table.get(), &FeatureTableImpl::queryFeaturesCompleted, &loop,
            [&](const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &result) {
                storeRows = result ? result->iterator()->features().size() : -1;
                loop.quit();
            });
        table->queryFeatures(parameters);
        loop.exec();
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        storeBest = storeBest < 0 ? elapsed : std::min(storeBest, elapsed);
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
    return storeRows == cliRows ? 0 : 2;
}
