// Spatial SQL against SpatiaLite (mod_spatialite loaded into a plain SQLite connection), on the same
// database file in one run:
// - sum(ST_X(g)) over 1,000,000 GeoPackage points, against SpatiaLite's ST_X(GeomFromGPB(g));
// - ST_Transform(g, 3857) over 100,000 of them, against SpatiaLite's ST_Transform;
// - the first projection of a process (WGS 84 to web mercator, PROJ's database read on the way) with
//   the Qt file access, against PROJ's own file access; each in fresh processes.
// Prints milliseconds per query (the median of a few runs) and the ratio ours / peer.
#include "Proj4.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <proj.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
constexpr int kTransforms = 100000;
constexpr int kRuns = 5;
// An odd number of samples, like kRuns, so the median is one that was really measured.
constexpr int kProcessRuns = 9;

// Sorts its own copy, so the caller's order is kept. Five values give the one at index 2, nine the
// one at index 4; an even count gives the upper of the middle two, and an empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times each run by itself rather than the total, so one slow run, such as a first one with cold
// caches, moves the median little.
double timed(const std::function<void()> &work, int runs = kRuns)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

void print(const char *what, double ours, double peer, const char *peerName)
{
    std::printf("%s\n", what);
    std::printf("  %-34s %10.2f ms\n", "ours", ours);
    std::printf("  %-34s %10.2f ms\n", peerName, peer);
    std::printf("  ratio (time ours / peer)           %10.2f\n", peer > 0 ? ours / peer : 0.0);
}

// Returns the first column of the first row, or NaN on failure. NaN compares false with
// everything, so a failed query later shows as "NO" in the sum check.
double ourValue(SqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    if (!query.exec(sql) || !query.next()) {
        std::fprintf(stderr, "ours: %s\n", qPrintable(query.lastError().text()));
        return std::nan("");
    }
    return query.value(0).toDouble();
}

double peerValue(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    double value = std::nan("");
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_double(statement, 0);
    else
        std::fprintf(stderr, "spatialite: %s\n", sqlite3_errmsg(db));
    // The error text is read before this call, while it still belongs to the failed step. If
    // preparing failed the statement is null, which sqlite3_finalize accepts.
    sqlite3_finalize(statement);
    return value;
}

// The first projection of a process, in milliseconds: our Proj4 (Qt file access) or bare PROJ.
int firstProjection(bool ours)
{
    // Started before any projection object exists, because creating them and reading PROJ's
    // database is the cost being measured.
    QElapsedTimer timer;
    timer.start();
    double x = 10;
    double y = 50;
    double elapsed = 0;
    if (ours) {
        // The point is changed in place, so x holds the projected value for the check at the end.
        // A status other than 0 ends the process with exit code 1 and no time printed.
        const int status = ST_Projection::wgs84().transform(ST_ProjectionCache::get(3857), x, y);
        elapsed = timer.nsecsElapsed() / 1e6;
        if (status != 0)
            return 1;
    } else {
        PJ_CONTEXT *context = proj_context_create();
        // Without +type=crs, PROJ reads such a definition as a coordinate operation instead of a
        // reference system, and no transformation between the two could be built from it.
        const QByteArray wgs84 = ST_Projection::sridData().value(4326).toLatin1() + " +type=crs";
        const QByteArray mercator = ST_Projection::sridData().value(3857).toLatin1() + " +type=crs";
        PJ *from = proj_create(context, wgs84.constData());
        PJ *to = proj_create(context, mercator.constData());
        PJ *operation = proj_create_crs_to_crs_from_pj(context, from, to, nullptr, nullptr);
        // Puts longitude before latitude whatever axis order the systems define, so that x = 10 is
        // the longitude.
        PJ *normalized = proj_normalize_for_visualization(context, operation);
        const PJ_COORD result = proj_trans(normalized, PJ_FWD, proj_coord(x, y, 0, HUGE_VAL));
        x = result.xy.x;
        // Tearing down is not part of it.
        elapsed = timer.nsecsElapsed() / 1e6;
        proj_destroy(normalized);
        proj_destroy(operation);
        proj_destroy(to);
        proj_destroy(from);
        proj_context_destroy(context);
    }
    std::printf("%.3f\n", elapsed);
    // On web mercator x is the longitude in radians times the radius: 10 degrees is 0.174532925,
    // times 6378137 gives 1113194.9079. A result more than a millimetre off makes the process
    // fail, so a fast but wrong projection gives no figure.
    return std::abs(x - 1113194.907933) < 1e-3 ? 0 : 1;
}

// Starts this same program again with the mode as its argument, and reads the one number it
// prints. Any failing child ends the series with 0, which print() shows as a ratio of 0.00 when it
// is the peer's.
double firstProjectionInProcesses(const QString &mode)
{
    std::vector<double> ms;
    for (int i = 0; i < kProcessRuns; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { mode });
        child.waitForFinished(-1);
        if (child.exitCode() != 0) {
            std::fprintf(
                stderr, "%s failed: %s\n", qPrintable(mode), child.readAllStandardError().constData());
            return 0;
        }
        ms.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    return median(ms);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    // The child modes are handled before the database is set up, so that no earlier spatial work
    // can warm PROJ in the process being measured.
    if (argc > 1 && qstrcmp(argv[1], "--first-ours") == 0)
        return firstProjection(true);
    if (argc > 1 && qstrcmp(argv[1], "--first-proj") == 0)
        return firstProjection(false);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("points.gpkg"));
    auto db = std::make_unique<SqlDatabase>();
    // These calls follow the order in which the QML engine builds an object: begin, set
    // properties, complete.
    db->classBegin();
    db->setDatabaseName(path);
    db->componentComplete();
    if (!db->open())
        return 1;
    {
        QSqlQuery query(db->connection());
        query.exec(QStringLiteral("CREATE TABLE pts(id INTEGER PRIMARY KEY, g BLOB)"));
        // The recursion starts at 0 and its last step gives 999,999, so there are 1,000,000 rows.
        // Each block of 3,600 runs along one latitude in steps of 0.1 degree: i = 3601 gives
        // (-179.9, -79.5), and the last row lies at (99.9, 58.5). No point comes near a pole,
        // where web mercator has no finite y.
        query.exec(QStringLiteral(
            "INSERT INTO pts(g) SELECT ST_Point(-180 + (i % 3600) * 0.1, -80 + (i / 3600) "
            "* 0.5, 4326) FROM (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < %1) SELECT i FROM n)")
                       .arg(kPoints - 1));
    }

    sqlite3 *peer = nullptr;
    char *error = nullptr;
    // The steps depend on each other and stop at the first failure; SQLite refuses extensions
    // until loading is enabled. The error pointer is filled by the last step alone, so earlier
    // failures take their text from the connection.
    if (sqlite3_open(path.toUtf8().constData(), &peer) != SQLITE_OK
        || sqlite3_enable_load_extension(peer, 1) != SQLITE_OK
        || sqlite3_load_extension(peer, "mod_spatialite", nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "SpatiaLite is not available: %s\n", error ? error : sqlite3_errmsg(peer));
        sqlite3_free(error);
        return 1;
    }
    // SpatiaLite finds its definitions in its own metadata tables.
    peerValue(peer, "SELECT InitSpatialMetadata(1)");

    std::printf("%d GeoPackage points\n\n", kPoints);
    double ours = 0;
    double theirs = 0;
    // The lambdas store their sum outside, so the value of the last run is left for the comparison
    // below.
    const double oursX = timed([&] { ours = ourValue(*db, QStringLiteral("SELECT sum(ST_X(g)) FROM pts")); });
    const double peerX
        = timed([&] { theirs = peerValue(peer, "SELECT sum(ST_X(GeomFromGPB(g))) FROM pts"); });
    print("sum(ST_X(g)), ms per query", oursX, peerX, "SpatiaLite ST_X(GeomFromGPB(g))");
    std::printf("  same sum: %s\n\n", std::abs(ours - theirs) < 1e-6 * std::abs(theirs) ? "yes" : "NO");

    // The sum needs every transformed point but returns a single row, so handing over results adds
    // little to the time. Ids start at 1, so this takes the first 100,000 points, at latitudes
    // from -80 to -66.5.
    const QString transform
        = QStringLiteral("SELECT sum(ST_X(ST_Transform(g, 3857))) FROM pts WHERE id <= %1").arg(kTransforms);
    const QByteArray peerTransform
        = QStringLiteral("SELECT sum(ST_X(ST_Transform(GeomFromGPB(g), 3857))) FROM pts WHERE id <= %1")
              .arg(kTransforms)
              .toLatin1();
    const double oursT = timed([&] { ours = ourValue(*db, transform); });
    const double peerT = timed([&] { theirs = peerValue(peer, peerTransform.constData()); });
    print("ST_Transform(g, 3857) over 100,000 rows, ms per query", oursT, peerT, "SpatiaLite ST_Transform");
    std::printf("  same sum: %s\n\n", std::abs(ours - theirs) < 1e-6 * std::abs(theirs) ? "yes" : "NO");
    sqlite3_close(peer);

    const double firstOurs = firstProjectionInProcesses(QStringLiteral("--first-ours"));
    const double firstProj = firstProjectionInProcesses(QStringLiteral("--first-proj"));
    print("first projection of a process (median of 9 processes), ms", firstOurs, firstProj,
        "PROJ's own file access");
    return 0;
}
