#pragma once

#include <QList>
#include <QVector>

#include <memory>

namespace QGVImpl {

class ElevationGrid;
class SurfaceImpl;

// The heights of a scene's base surface: its grids for queries and a coarse mesh of each for drawing, all
// times the surface's exaggeration.
struct SceneTerrain
{
    struct Mesh
    {
        int columns = 0;
        int rows = 0;
        // lon, lat, height (exaggerated; NaN where the grid has none) per sample, row by row.
        QVector<double> samples;
    };
    QList<std::shared_ptr<const ElevationGrid>> grids;
    double exaggeration = 1.0;
    double minHeight = 0.0;
    double maxHeight = 0.0;
    QVector<Mesh> meshes;

    // Meshes have at most this many samples a side.
    static constexpr int meshSide = 64;

    // The terrain of a loaded surface that has heights; null for any other.
    static std::shared_ptr<const SceneTerrain> of(const std::shared_ptr<SurfaceImpl> &surface);
    // The height at a WGS 84 position from the first grid that has one there; 0 where none has.
    double heightAt(double lon, double lat) const;
};

} // namespace QGVImpl
