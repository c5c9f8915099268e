/*
 * Decides whether the ground blocks the straight line between two ends. recompute() asks the
 * subclass for the ends, places them in each height grid to choose the number of samples, then
 * walks from observer to target until the ground rises above the line. drawingChanged goes out on
 * every run, targetVisibilityChanged only when the verdict differs from the last one. Line width
 * and colours are kept apart from this, in one set of values behind a mutex.
 */
#include "LineOfSightImpl.h"

#include "ElevationGrid.h"
#include "SurfaceImpl.h"

#include <GeographicLib/Geocentric.hpp>

#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LineOfSightTargetVisibility;

namespace {

// One set serves all lines of sight. Each accessor holds the mutex while it copies a value in or
// out.
struct LineOfSightSettings
{
    QMutex mutex;
    float lineWidth = 1.0f;
    QColor visible = QColor(0, 255, 0);
    QColor obstructed = QColor(255, 0, 0);
};

LineOfSightSettings &lineOfSightSettings()
{
    // Built on first use. C++ guarantees that concurrent first callers wait for it, so the mutex
    // exists before anyone locks it.
    static LineOfSightSettings shared;
    return shared;
}

// A grid with the ends placed in its spatial reference.
struct PlacedGrid
{
    std::shared_ptr<const ElevationGrid> grid;
    qint64 observerCell = -1;
    qint64 targetCell = -1;
};

} // namespace

LineOfSightImpl::LineOfSightImpl(Qelvo::TerrikRuntime::AnalysisType type)
    : AnalysisImpl(type)
{ }

LineOfSightImpl::~LineOfSightImpl() = default;

float LineOfSightImpl::lineWidth()
{
    QMutexLocker lock(&lineOfSightSettings().mutex);
    return lineOfSightSettings().lineWidth;
}

void LineOfSightImpl::setLineWidth(float width)
{
    // Only stores the value: no signal goes out, so existing lines are not asked to redraw.
    QMutexLocker lock(&lineOfSightSettings().mutex);
    lineOfSightSettings().lineWidth = width;
}

QColor LineOfSightImpl::visibleColor()
{
    QMutexLocker lock(&lineOfSightSettings().mutex);
    return lineOfSightSettings().visible;
}

void LineOfSightImpl::setVisibleColor(const QColor &color)
{
    QMutexLocker lock(&lineOfSightSettings().mutex);
    lineOfSightSettings().visible = color;
}

QColor LineOfSightImpl::obstructedColor()
{
    QMutexLocker lock(&lineOfSightSettings().mutex);
    return lineOfSightSettings().obstructed;
}

void LineOfSightImpl::setObstructedColor(const QColor &color)
{
    QMutexLocker lock(&lineOfSightSettings().mutex);
    lineOfSightSettings().obstructed = color;
}

bool LineOfSightImpl::ends(Position *observer, Position *target) const
{
    if (!m_hasEnds)
        return false;
    *observer = m_observer;
    *target = m_target;
    return true;
}

void LineOfSightImpl::recompute()
{
    // currentEnds() may fill the observer and then fail on the target, so the two members mean
    // something only while m_hasEnds is true.
    m_hasEnds = currentEnds(&m_observer, &m_target);
    // Unknown and 1.0 stand unless the sampling below reaches a verdict.
    LineOfSightTargetVisibility visibility = LineOfSightTargetVisibility::LineOfSightTargetVisibilityUnknown;
    double fraction = 1.0;
    const auto surface = this->surface();
    const QList<std::shared_ptr<const ElevationGrid>> grids
        = surface ? surface->heightGrids() : decltype(grids)();
    QList<PlacedGrid> placed;
    int samples = 0;
    bool anyHeight = false;
    if (m_hasEnds) {
        for (const auto &grid : grids) {
            double ox = 0, oy = 0, tx = 0, ty = 0;
            // A grid that cannot place both ends is left out altogether, from the choice of step
            // as well as from the sampling.
            if (!projectElevationPoint(
                    ElevationPoint::fromWgs84(m_observer.lon, m_observer.lat), grid->wkt(), &ox, &oy)
                || !projectElevationPoint(
                    ElevationPoint::fromWgs84(m_target.lon, m_target.lat), grid->wkt(), &tx, &ty))
                continue;
            placed.append({ grid, grid->cellIndexAt(ox, oy), grid->cellIndexAt(tx, ty) });
            // Heights under the ends count as well, so a line too short to have inner samples can
            // still become Visible instead of Unknown.
            anyHeight = anyHeight || !std::isnan(grid->valueAt(ox, oy)) || !std::isnan(grid->valueAt(tx, ty));
            const double cell = grid->cellSize();
            if (cell > 0 && std::isfinite(cell)) {
                // Two samples per cell: a line of 1000 units over cells of 10 gives ceil(1000 / 5)
                // = 200 steps.
                const double steps = std::ceil(std::hypot(tx - ox, ty - oy) / (cell / 2.0));
                // A line far longer than any grid it crosses is sampled no finer than this.
                samples = qMax(samples, int(qBound(1.0, steps, 1.0e6)));
            }
        }
    }
    if (!placed.isEmpty() && samples > 0) {
        const GeographicLib::Geocentric &earth = GeographicLib::Geocentric::WGS84();
        double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        // The line is interpolated in earth-centred coordinates, which brings in the earth's
        // curvature. Between two ends at height 0 and 100 km apart, its middle lies about 196 m
        // below the ellipsoid.
        earth.Forward(m_observer.lat, m_observer.lon, m_observer.z, x1, y1, z1);
        earth.Forward(m_target.lat, m_target.lon, m_target.z, x2, y2, z2);
        bool blocked = false;
        // The ends, at 0 and at samples, are not sampled: 200 steps give t from 0.005 to 0.995.
        for (int k = 1; k < samples && !blocked; ++k) {
            const double t = double(k) / samples;
            double lat = 0, lon = 0, h = 0;
            earth.Reverse(x1 + t * (x2 - x1), y1 + t * (y2 - y1), z1 + t * (z2 - z1), lat, lon, h);
            for (const PlacedGrid &entry : qAsConst(placed)) {
                double x = 0, y = 0;
                if (!projectElevationPoint(ElevationPoint::fromWgs84(lon, lat), entry.grid->wkt(), &x, &y))
                    continue;
                const double ground = entry.grid->valueAt(x, y);
                // No height in this grid, so the next one is tried for the same sample.
                if (std::isnan(ground))
                    continue;
                anyHeight = true;
                const qint64 cell = entry.grid->cellIndexAt(x, y);
                if (cell != entry.observerCell && cell != entry.targetCell && ground > h) {
                    blocked = true;
                    // Samples start at the observer, so the first hit is the one nearest to it. A
                    // hit at k = 50 of 200 stores 0.25.
                    fraction = t;
                }
                // The first grid with a height settles the sample, blocked or not. Later grids
                // cannot overrule it.
                break;
            }
        }
        if (blocked)
            visibility = LineOfSightTargetVisibility::LineOfSightTargetVisibilityObstructed;
        else if (anyHeight)
            visibility = LineOfSightTargetVisibility::LineOfSightTargetVisibilityVisible;
    }
    m_obstructionFraction = fraction;
    emit drawingChanged();
    if (visibility != m_targetVisibility) {
        m_targetVisibility = visibility;
        emit targetVisibilityChanged(visibility);
    }
}

} // namespace QGVImpl
