// The mapping core's geometry engine against SpatiaLite (mod_spatialite in a plain SQLite connection) on
// the same 10,000 random polygons of 64 vertices (one seed), in one run: intersects and intersection of
// each polygon with the next, buffer (32 segments per quarter circle on both sides, ST_Buffer's third
// argument) and area of each. SpatiaLite reads its geometries from an in-memory table, as a query would; the
// engine takes the core's geometry values. Prints milliseconds (the median of a few runs), the ratio ours /
// peer, and the largest difference between the areas each side computes.
//
// Then the QML layer against shapely (python3-shapely, GEOS underneath) on the same polygons: the
// GeometryEngine singleton called from a script loop (intersects, intersection and unionOf of each polygon
// with the next, buffer and area of each, and unionOfGeometries of all) against the same loops in Python
// over shapely's geometries; both keep their polygons between calls. Each side's time is its loop as an
// app runs it (the script engine collects garbage when it needs to; between runs, outside the time, the
// results of the last are freed). The two sides alternate run after run, Python in one process; medians,
// the ratio ours / shapely, aim at most 1.2.
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "PolygonImpl.h"
#include "SpatialReferenceImpl.h"

#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kPolygons = 10000;
constexpr int kVertices = 64;
constexpr int kRuns = 5;
constexpr double kBufferDistance = 1.0;

using Geometry = std::shared_ptr<QGVImpl::GeometryImpl>;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double elapsed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Both sides in turn, run after run, so that a busy machine slows them alike; the medians.
void timed(
    const std::function<void()> &ours, const std::function<void()> &peer, double *oursMs, double *peerMs)
{
    std::vector<double> a, b;
    for (int i = 0; i < kRuns; ++i) {
        a.push_back(elapsed(ours));
        b.push_back(elapsed(peer));
    }
    *oursMs = median(a);
    *peerMs = median(b);
}

void print(const char *what, double ours, double peer)
{
    std::printf("%-14s ours %9.1f ms   SpatiaLite %9.1f ms   ratio %5.2f\n", what, ours, peer,
        peer > 0 ? ours / peer : 0.0);
}

// Star-shaped rings around random centres: simple, and each overlaps its neighbours now and then.
std::vector<std::vector<std::pair<double, double>>> randomPolygons()
{
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> centre(0, 1000);
    std::uniform_real_distribution<double> radius(5, 20);
    std::vector<std::vector<std::pair<double, double>>> polygons;
    for (int p = 0; p < kPolygons; ++p) {
        const double cx = centre(random);
        const double cy = centre(random) / 10;
        std::vector<std::pair<double, double>> ring;
        for (int v = 0; v < kVertices; ++v) {
            const double angle = -2 * M_PI * v / kVertices;
            const double r = radius(random);
            ring.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
        }
        polygons.push_back(ring);
    }
    return polygons;
}

QString json(const std::vector<std::pair<double, double>> &ring)
{
    QStringList points;
    for (const auto &p : ring)
        points << QStringLiteral("[%1,%2]").arg(p.first, 0, 'g', 17).arg(p.second, 0, 'g', 17);
    return QStringLiteral(R"({"type":"polygon","spatialReference":{"wkid":3857},"parts":[[%1]]})")
        .arg(points.join(QLatin1Char(',')));
}

QByteArray wkt(const std::vector<std::pair<double, double>> &ring)
{
    QStringList points;
    for (const auto &p : ring)
        points << QStringLiteral("%1 %2").arg(p.first, 0, 'g', 17).arg(p.second, 0, 'g', 17);
    points << points.first();
    return QStringLiteral("POLYGON((%1))").arg(points.join(QLatin1String(", "))).toUtf8();
}

bool exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "SpatiaLite: %s\n", error ? error : "error");
    sqlite3_free(error);
    return false;
}

std::vector<double> column(sqlite3 *db, const char *sql)
{
    std::vector<double> values;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SpatiaLite: %s\n", sqlite3_errmsg(db));
        return values;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.push_back(
            sqlite3_column_type(statement, 0) == SQLITE_NULL ? 0 : sqlite3_column_double(statement, 0));
    sqlite3_finalize(statement);
    return values;
}

// Shapely's side: reads the polygons as WKT, then times each operation named on standard input.
const char kShapelyScript[] = R"py(
import sys, time
from shapely import wkt
from shapely.ops import unary_union
polygons = [wkt.loads(line) for line in open(sys.argv[1])]
n = len(polygons)
def run(op):
    p = polygons
    if op == "intersects":
        return sum(1 for i in range(n - 1) if p[i].intersects(p[i + 1]))
    if op == "intersection":
        return sum(1 for i in range(n - 1) if not p[i].intersection(p[i + 1]).is_empty)
    if op == "unionOf":
        return sum(1 for i in range(n - 1) if not p[i].union(p[i + 1]).is_empty)
    if op == "buffer":
        return sum(1 for g in p if not g.buffer(1.0, 32).is_empty)
    if op == "area":
        return sum(g.area for g in p)
    if op == "unionOfGeometries":
        return 0 if unary_union(p).is_empty else 1
    raise ValueError(op)
print("ready", flush=True)
for line in sys.stdin:
    op = line.strip()
    start = time.perf_counter()
    result = run(op)
    elapsed = (time.perf_counter() - start) * 1000
    print(op, elapsed, result, flush=True)
)py";

// The script loops of our side, each returning what shapely's returns. Written out one by one: a call
// through GeometryEngine[name] would add a lookup to what is timed.
const char kQmlDocument[] = R"qml(
import QtQml 2.15
import Qelvo.TerrikRuntime 100.4
QtObject {
    property var polygons: []
    function intersects() {
        const p = polygons
        let count = 0
        for (let i = 0; i + 1 < p.length; ++i)
            count += GeometryEngine.intersects(p[i], p[i + 1]) ? 1 : 0
        return count
    }
    function intersection() {
        const p = polygons
        let count = 0
        for (let i = 0; i + 1 < p.length; ++i)
            count += GeometryEngine.intersection(p[i], p[i + 1]) ? 1 : 0
        return count
    }
    function unionOf() {
        const p = polygons
        let count = 0
        for (let i = 0; i + 1 < p.length; ++i)
            count += GeometryEngine.unionOf(p[i], p[i + 1]) ? 1 : 0
        return count
    }
    function buffer() {
        const p = polygons
        let count = 0
        for (let i = 0; i < p.length; ++i)
            count += GeometryEngine.buffer(p[i], 1.0) ? 1 : 0
        return count
    }
    function area() {
        const p = polygons
        let sum = 0
        for (let i = 0; i < p.length; ++i)
            sum += GeometryEngine.area(p[i])
        return sum
    }
    function unionOfGeometries() {
        return GeometryEngine.unionOfGeometries(polygons) ? 1 : 0
    }
}
)qml";

// A Python 3 that has shapely: Debian's first (a user's own python3 may come first on the path).
QString shapelyPython()
{
    QStringList candidates = { QStringLiteral("/usr/bin/python3") };
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString &candidate : qAsConst(candidates)) {
        QProcess probe;
        probe.start(candidate, { QStringLiteral("-c"), QStringLiteral("import shapely") });
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}

// The QML layer against shapely; false when a side fails.
bool qmlAgainstShapely(const std::vector<std::vector<std::pair<double, double>>> &rings)
{
    const QString python = shapelyPython();
    if (python.isEmpty()) {
        std::printf("QML layer against shapely: skipped, no python3 with shapely (python3-shapely)\n");
        return true;
    }
    QTemporaryDir folder;
    const QString wktFile = folder.filePath(QStringLiteral("polygons.wkt"));
    const QString scriptFile = folder.filePath(QStringLiteral("shapely_side.py"));
    {
        QFile polygonsOut(wktFile);
        QFile scriptOut(scriptFile);
        if (!polygonsOut.open(QIODevice::WriteOnly) || !scriptOut.open(QIODevice::WriteOnly))
            return false;
        for (const auto &ring : rings)
            polygonsOut.write(wkt(ring) + '\n');
        scriptOut.write(kShapelyScript);
    }
    QProcess shapely;
    shapely.start(python, { scriptFile, wktFile });
    while (shapely.waitForStarted() && !shapely.canReadLine() && shapely.waitForReadyRead(120000)) { }
    if (!shapely.readLine().startsWith("ready")) {
        std::fprintf(stderr, "shapely: %s\n", shapely.readAllStandardError().constData());
        return false;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
    QQmlComponent component(&engine);
    component.setData(kQmlDocument, QUrl::fromLocalFile(folder.filePath(QStringLiteral("bench.qml"))));
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "QML: %s\n", qPrintable(component.errorString()));
        return false;
    }
    QVariantList polygons;
    for (const auto &ring : rings) {
        QObject *polygon = QmlGeometryFactory::create(QGVImpl::GeometryImpl::fromJson(json(ring)));
        polygons.append(QVariant::fromValue(polygon));
    }
    root->setProperty("polygons", QVariant::fromValue(engine.toScriptValue(polygons)));

    std::printf("QML layer (GeometryEngine from a script loop) against shapely %s, %d polygons\n", "(GEOS)",
        int(rings.size()));
    const char *operations[]
        = { "intersects", "intersection", "unionOf", "buffer", "area", "unionOfGeometries" };
    for (const char *operation : operations) {
        std::vector<double> oursMs, peerMs;
        QVariant oursResult;
        QByteArray peerResult;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            QMetaObject::invokeMethod(root.get(), operation, Q_RETURN_ARG(QVariant, oursResult));
            oursMs.push_back(timer.nsecsElapsed() / 1e6);
            // Each run starts from the same heap: what the last one made is freed outside the time.
            engine.collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            shapely.write(QByteArray(operation) + '\n');
            while (!shapely.canReadLine() && shapely.waitForReadyRead(600000)) { }
            const QByteArray line = shapely.readLine();
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() != 3 || fields.at(0) != operation) {
                std::fprintf(
                    stderr, "shapely: %s%s\n", line.constData(), shapely.readAllStandardError().constData());
                return false;
            }
            peerMs.push_back(fields.at(1).toDouble());
            peerResult = fields.at(2);
        }
        const double ours = median(oursMs);
        const double peer = median(peerMs);
        std::printf("%-18s ours %9.1f ms   shapely %9.1f ms   ratio %5.2f (aim: at most 1.2)\n", operation,
            ours, peer, peer > 0 ? ours / peer : 0.0);
        // The answers agree: counts exactly, area sums to a part in 10^12.
        const double a = oursResult.toDouble();
        const double b = peerResult.toDouble();
        if (std::abs(a - b) > 1e-12 * std::max(1.0, std::abs(b)))
            std::printf("  answers differ: ours %.17g, shapely %.17g\n", a, b);
    }
    shapely.closeWriteChannel();
    shapely.waitForFinished(30000);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto rings = randomPolygons();

    std::vector<Geometry> polygons;
    for (const auto &ring : rings)
        polygons.push_back(QGVImpl::GeometryImpl::fromJson(json(ring)));

    sqlite3 *db = nullptr;
    char *error = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || sqlite3_enable_load_extension(db, 1) != SQLITE_OK
        || sqlite3_load_extension(db, "mod_spatialite", nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "SpatiaLite cannot be loaded: %s\n", error ? error : sqlite3_errmsg(db));
        return 1;
    }
    exec(db, "CREATE TABLE shapes (id INTEGER PRIMARY KEY, g BLOB)");
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO shapes (id, g) VALUES (?, GeomFromText(?, 3857))", -1, &insert, nullptr);
    for (int i = 0; i < kPolygons; ++i) {
        const QByteArray text = wkt(rings[size_t(i)]);
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, text.constData(), text.size(), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");

    QGVImpl::GeometryEngineImpl *engine = QGVImpl::GeometryEngineImpl::instance();
    std::printf("%d polygons of %d vertices; each with the next for intersects and intersection\n", kPolygons,
        kVertices);

    int oursHits = 0;
    std::vector<double> peerHits;
    double ours = 0, peer = 0;
    timed(
        [&] {
            oursHits = 0;
            for (int i = 0; i + 1 < kPolygons; ++i)
                oursHits += engine->intersects(polygons[size_t(i)], polygons[size_t(i) + 1]) ? 1 : 0;
        },
        [&] {
            peerHits = column(
                db, "SELECT sum(ST_Intersects(a.g, b.g)) FROM shapes a JOIN shapes b ON b.id = a.id + 1");
        },
        &ours, &peer);
    print("intersects", ours, peer);
    if (peerHits.empty() || int(peerHits[0]) != oursHits)
        std::printf("  intersecting pairs differ: ours %d, SpatiaLite %g\n", oursHits,
            peerHits.empty() ? -1.0 : peerHits[0]);

    std::vector<Geometry> shared(static_cast<size_t>(kPolygons));
    timed(
        [&] {
            for (int i = 0; i + 1 < kPolygons; ++i)
                shared[size_t(i)] = engine->intersection(polygons[size_t(i)], polygons[size_t(i) + 1]);
        },
        [&] {
            column(
                db, "SELECT count(ST_Intersection(a.g, b.g)) FROM shapes a JOIN shapes b ON b.id = a.id + 1");
        },
        &ours, &peer);
    print("intersection", ours, peer);

    std::vector<std::shared_ptr<QGVImpl::PolygonImpl>> buffers(static_cast<size_t>(kPolygons));
    timed(
        [&] {
            for (int i = 0; i < kPolygons; ++i)
                buffers[size_t(i)] = engine->buffer(polygons[size_t(i)], kBufferDistance);
        },
        [&] { column(db, "SELECT count(ST_Buffer(g, 1.0, 32)) FROM shapes"); }, &ours, &peer);
    print("buffer", ours, peer);

    std::vector<double> areas(static_cast<size_t>(kPolygons));
    std::vector<double> peerAreas;
    timed(
        [&] {
            for (int i = 0; i < kPolygons; ++i)
                areas[size_t(i)] = engine->area(polygons[size_t(i)]);
        },
        [&] { peerAreas = column(db, "SELECT ST_Area(g) FROM shapes ORDER BY id"); }, &ours, &peer);
    print("area", ours, peer);

    // Not timed: the areas both sides give for the same shapes.
    double largest = 0;
    for (int i = 0; i < kPolygons && size_t(i) < peerAreas.size(); ++i)
        largest = std::max(largest, std::abs(areas[size_t(i)] - peerAreas[size_t(i)]));
    const auto peerShared = column(db,
        "SELECT ST_Area(ST_Intersection(a.g, b.g)) FROM shapes a JOIN shapes b ON b.id = a.id + 1 ORDER BY "
        "a.id");
    for (int i = 0; i + 1 < kPolygons && size_t(i) < peerShared.size(); ++i) {
        const double ours = shared[size_t(i)] ? engine->area(shared[size_t(i)]) : 0;
        largest = std::max(largest, std::abs(ours - peerShared[size_t(i)]));
    }
    const auto peerBuffers = column(db, "SELECT ST_Area(ST_Buffer(g, 1.0, 32)) FROM shapes ORDER BY id");
    for (int i = 0; i < kPolygons && size_t(i) < peerBuffers.size(); ++i)
        largest = std::max(largest, std::abs(engine->area(buffers[size_t(i)]) - peerBuffers[size_t(i)]));
    std::printf("largest area difference (area, intersection, buffer): %g\n", largest);

    sqlite3_close(db);
    return qmlAgainstShapely(rings) ? 0 : 1;
}
