/*
 * Answers height queries by asking the sources in list order and taking the first value that is
 * not NaN. A query gathers grids and encoded tiles on the calling thread, looks the height up on a
 * worker and emits the answer from the completion. Sources that are disabled or not loaded are
 * passed over, so loading has to come before a query that should find heights.
 */
#include "SurfaceImpl.h"

#include "ElevationSourceListImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "LoadableImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

struct SurfaceAnswer
{
    // Stays NaN until some grid has a value, so a query that is cancelled or finds nothing needs
    // no special case.
    double elevation = qQNaN();
    QString error;
};

} // namespace

SurfaceImpl::SurfaceImpl()
    : m_elevationSources(std::make_shared<ElevationSourceListImpl>())
{ }

SurfaceImpl::~SurfaceImpl() = default;

void SurfaceImpl::loadContent(const LoadDone &done)
{
    const int run = ++m_loadRun;
    QList<std::shared_ptr<LoadableImpl>> sources;
    // Copied one by one, because a list of derived pointers does not convert to the list of
    // loadables that loadAll is given.
    for (const auto &source : m_elevationSources->elements())
        sources.append(source);
    LoadableImpl::loadAll(this, sources, [this, run, done] {
        // The sources' outcome is not looked at: each query checks their load status instead. A
        // cancelled or replaced run does not call done.
        if (run == m_loadRun)
            done(nullptr);
    });
}

QList<std::shared_ptr<const ElevationGrid>> SurfaceImpl::heightGrids() const
{
    QList<std::shared_ptr<const ElevationGrid>> grids;
    const auto sources = m_elevationSources->elements();
    // A default point will do for probe, since raster sources ignore it. Testing the kind first
    // keeps tiled sources from reading a tile for nothing.
    for (const auto &source : sources) {
        if (source && source->enabled() && source->loadStatus() == LoadStatus::LoadStatusLoaded
            && source->elevationSourceType() == ElevationSourceImpl::Type::Raster)
            grids.append(source->probe(ElevationPoint()).grids);
    }
    return grids;
}

std::shared_ptr<TaskWatcherImpl> SurfaceImpl::locationToElevation(const std::shared_ptr<PointImpl> &location)
{
    // Everything the work reads is taken now, on this thread: plain values and immutable grids. The grids of
    // the leading raster sources go in one list, which for a single source is that source's own list (no
    // copy); the sources from the first tiled one on keep a probe each.
    QList<std::shared_ptr<const ElevationGrid>> grids;
    QVector<ElevationProbe> probes;
    ElevationPoint point;
    // A null or empty location leaves both lists empty; the work still starts, so the caller gets
    // a completion as for any other query.
    if (location && !location->isEmpty()) {
        point.x = location->x();
        point.y = location->y();
        // A positive code wins over the text, which is used only when there is no such code.
        const auto spatialReference = location->spatialReference();
        if (spatialReference && spatialReference->wkid() > 0)
            point.code = spatialReference->wkid();
        else if (spatialReference && !spatialReference->wkText().isEmpty())
            point.wkt = spatialReference->wkText();
        // A const list: a loop over the returned copy itself would detach it, copying every element.
        const auto sources = m_elevationSources->elements();
        for (const auto &source : sources) {
            if (!source || !source->enabled() || source->loadStatus() != LoadStatus::LoadStatusLoaded)
                continue;
            ElevationProbe probe = source->probe(point);
            // Once one probe is kept, all later sources are kept as probes too, or the list order
            // would be lost. With raster A, tiled B and raster C, A goes into the grids and B and
            // C into the probes, so C is not asked before B. A tiled source without a tile here
            // adds nothing while no probe is kept.
            if (probes.isEmpty() && !probe.hasTile)
                grids += probe.grids;
            else
                probes.append(std::move(probe));
        }
    }
    return TaskWatcherImpl::startWork<SurfaceAnswer>(
        this,
        [grids, probes, point](const TaskCancel &cancel) {
            SurfaceAnswer answer;
            for (const auto &grid : grids) {
                answer.elevation = grid->valueAt(point);
                if (!qIsNaN(answer.elevation))
                    return answer;
            }
            for (const ElevationProbe &probe : probes) {
                // Checked before each probe, as a probe may need a tile decoded.
                if (cancel.isCancelled())
                    return answer;
                for (const auto &grid : probe.grids) {
                    answer.elevation = grid->valueAt(point);
                    if (!qIsNaN(answer.elevation))
                        return answer;
                }
                if (!probe.hasTile)
                    continue;
                RasterContent content;
                QString reason;
                std::shared_ptr<const ElevationGrid> tile;
                // Decoded only when the earlier sources gave no value; the grid lives for this
                // query alone.
                if (GdalAccess::readBytes(probe.tile, &content, &reason))
                    tile = ElevationGrid::fromTile(content, probe.tileExtent, probe.tileWkt, &reason);
                // A tile that gives no grid ends the query: later sources are not asked, and the
                // elevation is still NaN.
                if (!tile) {
                    answer.error = QStringLiteral("The tile cache gives no heights: %1").arg(reason);
                    return answer;
                }
                answer.elevation = tile->valueAt(point);
                if (!qIsNaN(answer.elevation))
                    return answer;
            }
            return answer;
        },
        [this](const QUuid &taskId, SurfaceAnswer &answer) {
            // The error goes out before the completion, which follows in either case so that the
            // task is seen to end.
            if (!answer.error.isEmpty()) {
                emit errorOccurred(std::make_shared<ErrorImpl>(
                    answer.error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
            }
            emit locationToElevationCompleted(taskId, answer.elevation);
        });
}

} // namespace QGVImpl
