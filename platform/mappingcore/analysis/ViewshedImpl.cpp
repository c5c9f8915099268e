/*
 * Works out which cells of a height grid an observer sees, and answers for single positions.
 * recompute() drops the old result, asks the subclass for the observer, picks a grid and runs
 * GDAL's viewshed on a worker, whose completion handler stores the grid and its cells. stateAt()
 * reads those cells and applies the distances and angles at query time. The angles and the minimum
 * distance therefore need only a redraw, while the maximum distance also bounds the GDAL run and
 * recomputes.
 */
#include "ViewshedImpl.h"

#include "ElevationGrid.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "SurfaceImpl.h"
#include "TaskWatcherImpl.h"

#include <GeographicLib/LocalCartesian.hpp>

#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace QGVImpl {

namespace {

struct ViewshedSettings
{
    // Held by each colour accessor while it copies a value in or out.
    QMutex mutex;
    QColor visible = QColor(0, 255, 0, 128);
    QColor obstructed = QColor(255, 0, 0, 128);
    QColor frustumOutline = QColor(0, 0, 255);
};

ViewshedSettings &viewshedSettings()
{
    static ViewshedSettings shared;
    return shared;
}

bool isGeographicGrid(const QString &wkt)
{
    // Only the start counts, because the WKT of a projected system holds a geographic one further
    // inside. GEOGCS is the WKT 1 keyword, GEOGCRS the WKT 2 one.
    return wkt.startsWith(QLatin1String("GEOGCS")) || wkt.startsWith(QLatin1String("GEOGCRS"));
}

struct ViewshedRun
{
    QVector<quint8> cells;
    QString error;
};

} // namespace

ViewshedImpl::ViewshedImpl(Qelvo::TerrikRuntime::AnalysisType type)
    : AnalysisImpl(type)
{ }

ViewshedImpl::~ViewshedImpl() = default;

QColor ViewshedImpl::visibleColor()
{
    QMutexLocker lock(&viewshedSettings().mutex);
    return viewshedSettings().visible;
}

void ViewshedImpl::setVisibleColor(const QColor &color)
{
    QMutexLocker lock(&viewshedSettings().mutex);
    viewshedSettings().visible = color;
}

QColor ViewshedImpl::obstructedColor()
{
    QMutexLocker lock(&viewshedSettings().mutex);
    return viewshedSettings().obstructed;
}

void ViewshedImpl::setObstructedColor(const QColor &color)
{
    QMutexLocker lock(&viewshedSettings().mutex);
    viewshedSettings().obstructed = color;
}

QColor ViewshedImpl::frustumOutlineColor()
{
    QMutexLocker lock(&viewshedSettings().mutex);
    return viewshedSettings().frustumOutline;
}

void ViewshedImpl::setFrustumOutlineColor(const QColor &color)
{
    QMutexLocker lock(&viewshedSettings().mutex);
    viewshedSettings().frustumOutline = color;
}

void ViewshedImpl::setHorizontalAngle(double angle)
{
    m_horizontalAngle = angle;
    emit drawingChanged();
}

void ViewshedImpl::setVerticalAngle(double angle)
{
    m_verticalAngle = angle;
    emit drawingChanged();
}

void ViewshedImpl::setMinDistance(double distance)
{
    m_minDistance = distance;
    emit drawingChanged();
}

void ViewshedImpl::setMaxDistance(double distance)
{
    m_maxDistance = distance;
    // Unlike the other limits, this one goes into the GDAL run as its range, so the stored cells
    // may not reach far enough.
    recompute();
}

void ViewshedImpl::setFrustumOutlineVisible(bool visible)
{
    m_frustumOutlineVisible = visible;
    emit drawingChanged();
}

bool ViewshedImpl::observer(Observer *observer) const
{
    if (!m_hasObserver)
        return false;
    *observer = m_observer;
    return true;
}

void ViewshedImpl::recompute()
{
    // Numbered before any early return, so a run still on the worker is outdated even if no new
    // one starts.
    const int run = ++m_run;
    // Cleared before drawingChanged(), so that a listener calling stateAt() gets -1 instead of
    // cells of the old observer.
    m_grid.reset();
    m_cells.clear();
    m_hasObserver = currentObserver(&m_observer);
    emit drawingChanged();
    const auto surface = this->surface();
    if (!m_hasObserver || !surface)
        return;
    std::shared_ptr<const ElevationGrid> grid;
    double x = 0, y = 0, ground = qQNaN();
    // The first grid with a value under the observer wins; x and y then hold the observer in that
    // grid's coordinates.
    for (const auto &candidate : surface->heightGrids()) {
        if (projectElevationPoint(
                ElevationPoint::fromWgs84(m_observer.lon, m_observer.lat), candidate->wkt(), &x, &y)) {
            ground = candidate->valueAt(x, y);
            if (!std::isnan(ground)) {
                grid = candidate;
                break;
            }
        }
    }
    if (!grid)
        return;
    // The observer's z is above the ellipsoid, but GDAL takes a height above the ground: z 250
    // over ground 200 gives 50.
    const double height = m_observer.z - ground;
    // A geographic grid measures in degrees, so a range in metres cannot be used there; 0 means no
    // limit.
    const double range = isGeographicGrid(grid->wkt()) || !(m_maxDistance > 0) ? 0.0 : m_maxDistance;
    // The work captures the grid by shared pointer and the numbers by value, so it reads no member
    // of this object while the main code changes them.
    TaskWatcherImpl::startWork<ViewshedRun>(
        this,
        [grid, x, y, height, range](const TaskCancel &) {
            ViewshedRun result;
            RasterBand band;
            band.cells = grid->cells();
            band.hasNoData = grid->hasNoData();
            band.noData = grid->noData();
            GdalAccess::viewshed(band, grid->width(), grid->height(), grid->geoTransform(), x, y, height,
                range, &result.cells, &result.error);
            return result;
        },
        [this, run, grid](const QUuid &, ViewshedRun &result) {
            if (run != m_run)
                return;
            if (!result.error.isEmpty()) {
                // m_grid is still null here, so isComputed() stays false after an error.
                emit errorOccurred(std::make_shared<ErrorImpl>(
                    result.error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
                return;
            }
            // Set together with the cells, since stateAt() uses an index from this grid to read
            // m_cells.
            m_grid = grid;
            m_cells = result.cells;
            emit drawingChanged();
            emit viewshedComputed();
        });
}

int ViewshedImpl::stateAt(double lon, double lat) const
{
    if (!m_grid || !m_hasObserver)
        return -1;
    double x = 0, y = 0;
    if (!projectElevationPoint(ElevationPoint::fromWgs84(lon, lat), m_grid->wkt(), &x, &y))
        return -1;
    const qint64 cell = m_grid->cellIndexAt(x, y);
    const double ground = m_grid->valueAt(x, y);
    // The index is checked before at(), which must not be called out of range. A cell value of 1
    // counts as not analysed.
    if (cell < 0 || cell >= m_cells.size() || std::isnan(ground) || m_cells.at(int(cell)) == 1)
        return -1;
    // A local frame with its origin at the observer, so east, north and up are metres from the
    // observer.
    const GeographicLib::LocalCartesian frame(m_observer.lat, m_observer.lon, m_observer.z);
    double east = 0, north = 0, up = 0;
    frame.Forward(lat, lon, ground, east, north, up);
    const double distance = std::sqrt(east * east + north * north + up * up);
    if (distance < m_minDistance || distance > m_maxDistance)
        return -1;
    const double degrees = 180.0 / M_PI;
    // With east as the first argument the angle runs clockwise from north, as the heading does:
    // due east gives 90.
    const double azimuth = std::atan2(east, north) * degrees;
    // Brings the difference into -180 to 180, so that the frustum works across north and south:
    // azimuth -170 and heading 170 differ by -340, which becomes 20.
    const double turn = std::remainder(azimuth - m_observer.heading, 360.0);
    if (std::fabs(turn) > m_horizontalAngle / 2.0)
        return -1;
    // Measured from straight down, like the pitch: a cell 200 m away and 100 m below gives about
    // 63, which is 27 off a pitch of 90 and inside a vertical angle of 90.
    const double tilt = std::atan2(std::hypot(east, north), -up) * degrees;
    if (std::fabs(tilt - m_observer.pitch) > m_verticalAngle / 2.0)
        return -1;
    return m_cells.at(int(cell)) == 255 ? 0 : 1;
}

} // namespace QGVImpl
