/*
 * Reads the listed raster files into immutable grids on a worker and hands those grids to height
 * queries. loadContent copies the paths, the worker builds the grids and the union of their
 * extents, and the completion stores both, so the worker never touches the source's members. A run
 * counter, raised by each load and by cancelContent, lets a late completion see that it is
 * outdated. After that, probe just shares the stored grids in file order.
 */
#include "RasterElevationSourceImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"

#include <QFileInfo>

#include <cmath>

namespace QGVImpl {

namespace {

struct RasterElevationRead
{
    QList<std::shared_ptr<const ElevationGrid>> grids;
    QString failure;
    // Inverted infinite bounds stand for an empty extent: the first qMin and qMax replace them, so
    // corners 10, 20, 30, 40 give exactly that extent.
    std::array<double, 4> extent { { qInf(), qInf(), -qInf(), -qInf() } };
};

} // namespace

RasterElevationSourceImpl::RasterElevationSourceImpl()
    : ElevationSourceImpl(Type::Raster)
{ }

RasterElevationSourceImpl::RasterElevationSourceImpl(const QStringList &filePaths)
    : RasterElevationSourceImpl()
{
    m_filePaths = filePaths;
}

RasterElevationSourceImpl::~RasterElevationSourceImpl() = default;

// The point is ignored: all grids are in memory already, and the query looks the height up in them
// itself. Before a successful load the list is empty.
ElevationProbe RasterElevationSourceImpl::probe(const ElevationPoint &)
{
    ElevationProbe probe;
    probe.grids = m_grids;
    return probe;
}

void RasterElevationSourceImpl::loadContent(const LoadDone &done)
{
    // Counted before the early returns, so a load that fails at once also outdates a completion
    // still under way.
    const int run = ++m_loadRun;
    const QStringList paths = m_filePaths;
    if (!m_refusal.isEmpty()) {
        return done(std::make_shared<ErrorImpl>(
            m_refusal, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    }
    if (paths.isEmpty()) {
        return done(std::make_shared<ErrorImpl>(QStringLiteral("A raster elevation source needs files."),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    }
    // Reading a raster may take long: the files are read on a worker and the source takes them on its thread.
    const auto watcher = TaskWatcherImpl::startWork<RasterElevationRead>(
        this,
        [paths](const TaskCancel &cancel) {
            RasterElevationRead read;
            for (const QString &path : paths) {
                // Cancellation is seen only between files; a file already being read is finished
                // first.
                if (cancel.isCancelled())
                    return read;
                RasterContent content;
                QString reason;
                std::shared_ptr<const ElevationGrid> grid;
                if (!QFileInfo(path).isFile())
                    reason = QStringLiteral("no such file");
                else if (GdalAccess::read(path, &content, &reason))
                    grid = ElevationGrid::fromRaster(content, &reason);
                // One bad file ends the whole read, and the completion then drops the grids read
                // before it.
                if (!grid) {
                    read.failure = QStringLiteral("%1: %2").arg(path, reason);
                    return read;
                }
                // The corners of later files in the first file's spatial reference.
                auto corners = grid->extent();
                // The first file's corners are already in the union's spatial reference. For later
                // files all four corners are projected, because a rectangle may turn or skew on
                // the way and two opposite corners would then not bound it.
                if (!read.grids.isEmpty()) {
                    const QString first = read.grids.first()->wkt();
                    std::array<double, 4> projected { { qInf(), qInf(), -qInf(), -qInf() } };
                    for (const auto &corner : { std::make_pair(corners[0], corners[1]),
                             std::make_pair(corners[2], corners[1]), std::make_pair(corners[0], corners[3]),
                             std::make_pair(corners[2], corners[3]) }) {
                        double x = 0.0;
                        double y = 0.0;
                        // A corner that PROJ cannot take over is left out. If all four fail, the
                        // infinite bounds stay and the union below does not change, but the grid
                        // is still kept for queries.
                        if (!projectElevationPoint(
                                ElevationPoint { corner.first, corner.second, 0, grid->wkt() }, first, &x,
                                &y))
                            continue;
                        projected = { { qMin(projected[0], x), qMin(projected[1], y), qMax(projected[2], x),
                            qMax(projected[3], y) } };
                    }
                    corners = projected;
                }
                read.extent = { { qMin(read.extent[0], corners[0]), qMin(read.extent[1], corners[1]),
                    qMax(read.extent[2], corners[2]), qMax(read.extent[3], corners[3]) } };
                read.grids.append(grid);
            }
            return read;
        },
        [this, run, done](const QUuid &, RasterElevationRead &read) {
            // After a cancel or a newer load the result is dropped without calling done for this
            // run.
            if (run != m_loadRun)
                return;
            if (!read.failure.isEmpty() || read.grids.isEmpty()) {
                return done(std::make_shared<ErrorImpl>(
                    QStringLiteral("Failed to open the elevation raster %1").arg(read.failure),
                    Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
            }
            m_grids = read.grids;
            auto spatialReference = std::make_shared<SpatialReferenceImpl>(read.grids.first()->wkt());
            m_fullExtent = std::make_shared<EnvelopeImpl>(
                read.extent[0], read.extent[1], read.extent[2], read.extent[3], spatialReference);
            done(nullptr);
        });
    // The completion above is what normally calls done, so when the work did not start the load
    // has to be ended here.
    if (!watcher || !watcher->isValid()) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The elevation rasters could not be read."),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    }
}

} // namespace QGVImpl
