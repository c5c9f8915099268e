// Shapefiles: every feature of a 100,000-point shapefile through the mapping core's shapefile table
// (loaded, then queryFeatures with no clause, every feature made and its geometry read) against
// "ogrinfo -al -q" on the same file (every feature read and printed). Times are the best of several runs,
// the process start of ogrinfo included; the aim is at most 1.0 times ogrinfo's time. The load, which copies
// the records into the table's store, is given apart and counted in the total.
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "GeometryImpl.h"
#include "QueryParametersImpl.h"
#include "ShapefileFeatureTableImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <shapefil.h>

#include <algorithm>
#include <cstdio>

using namespace QGVImpl;

namespace {

constexpr int pointCount = 100000;
constexpr int runs = 5;

// Takes the path without an extension; shapelib adds its own for the geometry and attribute files.
// Returns false as soon as a create, field or record call fails.
bool writeShapefile(const QString &base)
{
    SHPHandle shp = SHPCreate(QFile::encodeName(base).constData(), SHPT_POINT);
    DBFHandle dbf = DBFCreate(QFile::encodeName(base).constData());
    if (!shp || !dbf)
        return false;
    const int name = DBFAddField(dbf, "name", FTString, 16, 0);
    const int pop = DBFAddField(dbf, "pop", FTInteger, 8, 0);
    bool ok = name >= 0 && pop >= 0;
    for (int i = 0; ok && i < pointCount; ++i) {
        // Whole-degree coordinates, x from -180 to 179 and y from -85 to 84. For i = 500, x is 140
        // - 180 = -40 and y is 160 - 85 = 75. The positions repeat after 6,120 points.
        double x = (i % 360) - 180.0;
        double y = (i % 170) - 85.0;
        SHPObject *object = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
        // An index of -1 appends the shape and returns its new number. Requiring that to equal i
        // keeps shape i and attribute row i together, since the two files are matched by position
        // alone.
        ok = SHPWriteObject(shp, -1, object) == i
            && DBFWriteStringAttribute(
                dbf, i, name, QByteArray("city ").append(QByteArray::number(i)).constData())
            && DBFWriteIntegerAttribute(dbf, i, pop, i);
        SHPDestroyObject(object);
    }
    // Closing writes the final headers with the record counts, so both files must be closed before
    // anything reads them.
    SHPClose(shp);
    DBFClose(dbf);
    return ok;
}

// Load and query times in microseconds, and the features read; -1 for a failure.
struct CoreRun
{
    qint64 load = -1;
    qint64 query = -1;
    int features = 0;
};

// Runs one load and one full query on a fresh table, so nothing the table object holds carries
// over between runs. A failed load leaves both times at -1; a failed query leaves just the query
// time at -1, which is why the caller need test that one alone.
CoreRun coreRun(const QString &path)
{
    CoreRun result;
    QElapsedTimer timer;
    timer.start();
    auto table = std::make_shared<ShapefileFeatureTableImpl>(path);
    QEventLoop loop;
    // Connected before load() so that the signal can't be missed. The quit takes effect on a
    // running loop, so doneLoading has to arrive during exec().
    QObject::connect(table.get(), &ShapefileFeatureTableImpl::doneLoading, &loop, &QEventLoop::quit);
    table->load();
    loop.exec();
    if (table->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return result;
    result.load = timer.nsecsElapsed() / 1000;
    timer.restart();
    std::shared_ptr<FeatureQueryResultImpl> answer;
    // The query's id is ignored because a single query is made on this table. The result is kept
    // in answer, as the loop below needs it after the handler has returned.
    QObject::connect(table.get(), &ShapefileFeatureTableImpl::queryFeaturesCompleted, &loop,
        [&](const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &done) {
            answer = done;
            loop.quit();
        });
    table->queryFeatures(std::make_shared<QueryParametersImpl>());
    loop.exec();
    if (!answer)
        return result;
    auto iterator = answer->iterator();
    double sum = 0;
    while (iterator->hasNext()) {
        const auto feature = iterator->next();
        // A feature without geometry adds nothing to the sum but is still counted.
        if (const auto geometry = feature->geometry())
            sum += geometry->model().firstVertex().x;
        ++result.features;
    }
    result.query = timer.nsecsElapsed() / 1000;
    // The x values are whole numbers, so their sum can't equal this fraction and nothing is
    // printed. The test makes the sum matter to the program, so the compiler can't drop the
    // geometry reads as unused.
    if (sum == 0.12345)
        std::printf(" ");
    return result;
}

// Returns microseconds from before the process start to its end, or -1 if it can't start or exits
// with an error. When the start fails, *lines is left as it was.
qint64 ogrinfoRun(const QString &path, int *lines)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("ogrinfo"), { QStringLiteral("-al"), QStringLiteral("-q"), path });
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
    }
    // Picks up output that arrived between the last read and the exit. The time is taken before
    // the features are counted, so the text search isn't charged to ogrinfo.
    out += process.readAllStandardOutput();
    const qint64 elapsed = timer.nsecsElapsed() / 1000;
    *lines = int(out.count("OGRFeature("));
    return process.exitCode() == 0 ? elapsed : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("points"));
    if (!writeShapefile(base)) {
        std::fprintf(stderr, "cannot write the shapefile\n");
        return 1;
    }
    const QString path = base + QStringLiteral(".shp");
    // -1 means no run has been recorded yet, so the first run is taken whatever its time.
    qint64 bestLoad = -1, bestQuery = -1, bestTotal = -1, bestOgr = -1;
    int features = 0, ogrFeatures = 0;
    for (int i = 0; i < runs; ++i) {
        const CoreRun run = coreRun(path);
        if (run.query < 0) {
            std::fprintf(stderr, "the shapefile table failed\n");
            return 1;
        }
        features = run.features;
        const qint64 total = run.load + run.query;
        // Load and query are kept from the run with the lowest total, not as separate minima, so
        // the printed parts add up. With runs of 40 + 60 and 50 + 45, the second is kept and the
        // load shown is 50.
        if (bestTotal < 0 || total < bestTotal) {
            bestTotal = total;
            bestLoad = run.load;
            bestQuery = run.query;
        }
        const qint64 ogr = ogrinfoRun(path, &ogrFeatures);
        if (ogr < 0) {
            std::fprintf(stderr, "ogrinfo failed (gdal-bin installed?)\n");
            return 1;
        }
        bestOgr = bestOgr < 0 ? ogr : std::min(bestOgr, ogr);
    }
    std::printf("All features of a %d-point shapefile, best of %d runs\n", pointCount, runs);
    std::printf("  shapefile table: %8lld us (load %lld us + queryFeatures %lld us), %d features\n",
        static_cast<long long>(bestTotal), static_cast<long long>(bestLoad),
        static_cast<long long>(bestQuery), features);
    std::printf("  ogrinfo -al -q:  %8lld us, %d features (process start included)\n",
        static_cast<long long>(bestOgr), ogrFeatures);
    // Below 1.0 the table is faster. The second ratio leaves the load out but still divides by
    // ogrinfo's whole time.
    std::printf("  ratio (table / ogrinfo): %.2f (aim: at most 1.0); queryFeatures alone: %.2f\n",
        double(bestTotal) / double(bestOgr), double(bestQuery) / double(bestOgr));
    return 0;
}
