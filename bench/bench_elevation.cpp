// Heights at 100,000 points of a 2048 x 2048 Float32 GeoTIFF in WGS 84: the mapping core's surface
// (locationToElevation over a raster elevation source, every query a task of its own, all started at once and
// waited for) against gdallocationinfo -valonly -wgs84 reading the same points from standard input. Prints
// both rates, the ratio (aim: at least 1) and how many answers differ.
#include "ElevationSourceListImpl.h"
#include "PointImpl.h"
#include "RasterElevationSourceImpl.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointF>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <gdal.h>

#include <cmath>
#include <vector>

namespace {

constexpr int Side = 2048;
constexpr int Points = 100000;
constexpr double West = 10.0;
constexpr double North = 47.0;
// The raster covers two degrees each way, from 10 to 12 east and 45 to 47 north. 2 / 2048 is a
// power of two, so the cell size is exact in binary.
constexpr double Cell = 2.0 / Side;

// Writes the height raster that both sides read, row by row, and returns false if it cannot be
// created or a row fails.
bool writeDem(const QString &path)
{
    GDALAllRegister();
    GDALDatasetH dataset = GDALCreate(
        GDALGetDriverByName("GTiff"), path.toUtf8().constData(), Side, Side, 1, GDT_Float32, nullptr);
    if (!dataset)
        return false;
    // In GDAL's order: west edge, cell width, row rotation, north edge, column rotation, cell
    // height. The height is negative because row 0 is the northernmost.
    double transform[6] = { West, Cell, 0, North, 0, -Cell };
    GDALSetGeoTransform(dataset, transform);
    // The peer's -wgs84 option needs the file's own reference system to turn the given points into
    // cells.
    GDALSetProjection(dataset,
        "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS "
        "84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]");
    std::vector<float> row(Side);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    bool ok = true;
    for (int y = 0; y < Side && ok; ++y) {
        // The two waves give smooth hills, and the last term makes neighbours jump: one column on,
        // it changes by 7 or by -6. That helps a read from the wrong cell show up as a different
        // height.
        for (int x = 0; x < Side; ++x)
            row[size_t(x)]
                = float(std::sin(x * 0.01) * 800.0 + std::cos(y * 0.013) * 500.0 + (x * 7 + y) % 13);
        ok = GDALRasterIO(band, GF_Write, 0, y, Side, 1, row.data(), Side, 1, GDT_Float32, 0, 0) == CE_None;
    }
    // Closing writes out what GDAL still holds in its cache, so it has to happen before either
    // side opens the file.
    GDALClose(dataset);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString dem = dir.filePath(QStringLiteral("dem.tif"));
    if (!writeDem(dem)) {
        out << "cannot write the fixture\n";
        return 1;
    }
    // Points inside the raster, clear of cell edges.
    QRandomGenerator random(46);
    std::vector<QPointF> points;
    points.reserve(Points);
    for (int i = 0; i < Points; ++i) {
        const int column = random.bounded(Side);
        const int row = random.bounded(Side);
        // The offset within the cell runs from 0.1 to 0.9 of its size. Right on an edge, a tiny
        // rounding difference could send the two sides to different cells and count as a wrong
        // answer.
        points.emplace_back(West + (column + 0.1 + 0.8 * random.generateDouble()) * Cell,
            North - (row + 0.1 + 0.8 * random.generateDouble()) * Cell);
    }

    using namespace QGVImpl;
    auto surface = std::make_shared<SurfaceImpl>();
    surface->elevationSources()->append(std::make_shared<RasterElevationSourceImpl>(QStringList { dem }));
    QEventLoop loop;
    QObject::connect(surface.get(), &LoadableImpl::doneLoading, &loop, &QEventLoop::quit);
    surface->load();
    loop.exec();
    // The loop ends when the surface has finished loading; this looks at the raster source itself
    // before any query is timed.
    if (surface->elevationSources()->at(0)->loadStatus()
        != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        out << "the raster did not load\n";
        return 1;
    }

    // Ours: every point a query of its own, answers matched by task id.
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    QHash<QUuid, int> indexOf;
    // Starts as NaN, which equals nothing, so a point without an answer would count as differing.
    std::vector<double> ours(Points, qQNaN());
    int answered = 0;
    // Passing the loop as context makes the handler run in the main thread, so the map, the array
    // and the counter need no lock. An id missing from indexOf would yield 0 and overwrite the
    // first point's height, so each id must be stored before its answer is delivered. The last of
    // the 100,000 answers ends the loop.
    QObject::connect(surface.get(), &SurfaceImpl::locationToElevationCompleted, &loop,
        [&](const QUuid &taskId, double elevation) {
            ours[size_t(indexOf.value(taskId))] = elevation;
            if (++answered == Points)
                loop.quit();
        });
    // Holds on to each watcher until all queries have been answered.
    std::vector<std::shared_ptr<TaskWatcherImpl>> watchers;
    watchers.reserve(Points);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Points; ++i) {
        auto watcher = surface->locationToElevation(
            std::make_shared<PointImpl>(points[size_t(i)].x(), points[size_t(i)].y(), wgs84));
        indexOf.insert(watcher->taskId(), i);
        watchers.push_back(watcher);
    }
    loop.exec();
    const double oursSeconds = timer.nsecsElapsed() / 1e9;

    // gdallocationinfo: the same points from standard input.
    QByteArray input;
    // Two numbers of 17 digits with their points, a space and a newline take about 38 bytes, so
    // the text grows without reallocating.
    input.reserve(Points * 40);
    // Seventeen significant digits bring a double back exactly, so the peer is asked about the
    // very same points.
    for (const QPointF &point : points)
        input += QByteArray::number(point.x(), 'g', 17) + ' ' + QByteArray::number(point.y(), 'g', 17) + '\n';
    // Restarted after the text is built, so the peer's time covers its start, the reading of the
    // raster and the answers, but not the preparation of its input.
    timer.restart();
    QProcess peer;
    peer.start(
        QStringLiteral("gdallocationinfo"), { QStringLiteral("-valonly"), QStringLiteral("-wgs84"), dem });
    if (!peer.waitForStarted(30000)) {
        out << "gdallocationinfo did not start\n";
        return 1;
    }
    peer.write(input);
    // Signals the end of the input. Without it the peer would go on waiting for more points and
    // the wait below would run out.
    peer.closeWriteChannel();
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        out << "gdallocationinfo failed\n";
        return 1;
    }
    const double peerSeconds = timer.nsecsElapsed() / 1e9;
    const QList<QByteArray> lines = peer.readAllStandardOutput().split('\n');

    int differing = 0;
    for (int i = 0; i < Points; ++i) {
        bool ok = false;
        // A missing or unreadable line leaves ok false and so counts as differing.
        const double theirs = i < lines.size() ? lines.at(i).trimmed().toDouble(&ok) : qQNaN();
        // The peer prints 15 significant digits of the Float32 cell: equal as Float32 values.
        if (!ok || float(theirs) != float(ours[size_t(i)]))
            ++differing;
    }
    const double oursRate = Points / oursSeconds;
    const double peerRate = Points / peerSeconds;
    out << QStringLiteral("locationToElevation: %1 points/s (%2 s)\n")
               .arg(oursRate, 0, 'f', 0)
               .arg(oursSeconds, 0, 'f', 3);
    out << QStringLiteral("gdallocationinfo:    %1 points/s (%2 s)\n")
               .arg(peerRate, 0, 'f', 0)
               .arg(peerSeconds, 0, 'f', 3);
    out << QStringLiteral("ratio: %1 (aim >= 1)\n").arg(oursRate / peerRate, 0, 'f', 2);
    out << QStringLiteral("answers differing: %1 of %2\n").arg(differing).arg(Points);
    // The exit status separates the outcomes for a calling script: 0 when all heights agree, 2
    // when some differ, and 1 above when a step could not run.
    return differing == 0 ? 0 : 2;
}
