/*
 * Turns the height grids of a loaded surface into a read-only snapshot that a scene view can query
 * and draw. The builder scans the cells for the height range and samples each grid into a coarse
 * mesh, with a small PROJ wrapper placing the samples in longitude and latitude. Point queries go
 * to the grids and not to the mesh, so a queried height can differ from the drawn one between
 * samples.
 */
#include "SceneTerrain.h"

#include "ElevationGrid.h"
#include "ProjContext.h"
#include "SurfaceImpl.h"

#include <cmath>

namespace QGVImpl {

namespace {

// A grid's coordinates to WGS 84 longitude and latitude.
class ToWgs84
{
public:
    explicit ToWgs84(const QString &wkt)
    {
        PJ_CONTEXT *context = ProjContext::current();
        const ProjObject source = ProjContext::crsFromWkt(wkt);
        const ProjObject target = ProjContext::crsFromCode(4326);
        // Without both systems m_operation stays null and map() fails for every point.
        if (!source || !target)
            return;
        const ProjObject raw(
            proj_create_crs_to_crs_from_pj(context, source.get(), target.get(), nullptr, nullptr));
        // PROJ keeps EPSG:4326 in latitude, longitude order; normalizing makes x the longitude and
        // y the latitude, as map() reads them.
        if (raw)
            m_operation.reset(proj_normalize_for_visualization(context, raw.get()));
    }
    bool map(double x, double y, double *lon, double *lat) const
    {
        if (!m_operation)
            return false;
        PJ_COORD c = proj_trans(m_operation.get(), PJ_FWD, proj_coord(x, y, 0, 0));
        *lon = c.xy.x;
        *lat = c.xy.y;
        // PROJ reports a failed transformation as infinite coordinates, which become false here.
        return std::isfinite(*lon) && std::isfinite(*lat);
    }

private:
    ProjObject m_operation;
};

} // namespace

std::shared_ptr<const SceneTerrain> SceneTerrain::of(const std::shared_ptr<SurfaceImpl> &surface)
{
    if (!surface || surface->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    auto terrain = std::make_shared<SceneTerrain>();
    terrain->grids = surface->heightGrids();
    const float exaggeration = surface->elevationExaggeration();
    terrain->exaggeration = std::isfinite(exaggeration) ? exaggeration : 1.0;
    if (terrain->grids.isEmpty())
        return nullptr;
    for (const auto &grid : qAsConst(terrain->grids)) {
        const QVector<float> &cells = grid->cells();
        for (float value : cells) {
            if (!std::isfinite(value) || (grid->hasNoData() && value == grid->noData()))
                continue;
            // Both limits start at 0, so the range also takes in the 0 that heightAt() gives
            // outside the grids.
            terrain->minHeight = qMin(terrain->minHeight, value * terrain->exaggeration);
            terrain->maxHeight = qMax(terrain->maxHeight, value * terrain->exaggeration);
        }
        const ToWgs84 toWgs84(grid->wkt());
        const auto &gt = grid->geoTransform();
        // Rounded up so that neither side exceeds meshSide: a 200 by 100 grid gives step 4 and a
        // mesh of 50 by 25.
        const int step = qMax(1, (qMax(grid->width(), grid->height()) + meshSide - 1) / meshSide);
        SceneTerrain::Mesh mesh;
        mesh.columns = (grid->width() + step - 1) / step;
        mesh.rows = (grid->height() + step - 1) / step;
        mesh.samples.reserve(mesh.columns * mesh.rows * 3);
        for (int row = 0; row < mesh.rows; ++row) {
            for (int column = 0; column < mesh.columns; ++column) {
                const int i = qMin(column * step, grid->width() - 1);
                const int j = qMin(row * step, grid->height() - 1);
                const double x = gt[0] + (i + 0.5) * gt[1] + (j + 0.5) * gt[2];
                const double y = gt[3] + (i + 0.5) * gt[4] + (j + 0.5) * gt[5];
                double lon = qQNaN(), lat = qQNaN();
                double h = cells.value(j * grid->width() + i, qQNaN());
                // An unusable sample stays in the list as NaN, because samples are found by row
                // and column.
                if (!toWgs84.map(x, y, &lon, &lat) || (grid->hasNoData() && h == grid->noData()))
                    h = qQNaN();
                mesh.samples << lon << lat << h * terrain->exaggeration;
            }
        }
        terrain->meshes.append(mesh);
    }
    return terrain;
}

double SceneTerrain::heightAt(double lon, double lat) const
{
    const ElevationPoint point = ElevationPoint::fromWgs84(lon, lat);
    for (const auto &grid : grids) {
        const double value = grid->valueAt(point);
        if (std::isfinite(value))
            return value * exaggeration;
    }
    return 0.0;
}

} // namespace QGVImpl
