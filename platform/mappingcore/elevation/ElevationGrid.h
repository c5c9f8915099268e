#pragma once

#include <QString>
#include <QVector>

#include <array>
#include <memory>

namespace QGVImpl {

struct RasterContent;

// Where a point lies, for the elevation work: its coordinates and its spatial reference as an EPSG or ESRI
// code (above 0) or as well-known text. A plain value, safe to hand to the core's workers.
struct ElevationPoint
{
    double x = 0.0;
    double y = 0.0;
    int code = 0;
    QString wkt;

    static ElevationPoint fromWgs84(double longitude, double latitude)
    {
        ElevationPoint point;
        point.x = longitude;
        point.y = latitude;
        point.code = 4326;
        return point;
    }
};

// One band of heights with its placement and spatial reference: a raster file of an elevation source, or one
// decoded tile of a tile cache. Immutable once made, so the core's workers read it without a lock.
//
// The value at a point is the value of the cell that holds it, the cell found as GDAL's location tool finds
// it (the inverse geotransform, then the floor of the pixel and line); no interpolation. A point outside
// the cells or on a NoData cell has no value (NaN).
class ElevationGrid
{
public:
    // The only band of a raster, placed by its geotransform; null with the reason for more bands, none, or a
    // raster without a spatial reference or with a geotransform that cannot be inverted.
    static std::shared_ptr<const ElevationGrid> fromRaster(RasterContent &content, QString *error);
    // The only band of a decoded tile, placed on the tile's extent (left, top, right, bottom) in wkt.
    static std::shared_ptr<const ElevationGrid> fromTile(
        RasterContent &content, const std::array<double, 4> &extent, const QString &wkt, QString *error);

    int width() const { return m_width; }
    int height() const { return m_height; }
    QString wkt() const { return m_wkt; }
    // The corners (x min, y min, x max, y max) in the grid's spatial reference.
    std::array<double, 4> extent() const;

    // The height at a point in the grid's own spatial reference.
    double valueAt(double x, double y) const;
    // The height at a point in any spatial reference; NaN when PROJ cannot take it there. Any thread.
    double valueAt(const ElevationPoint &point) const;
    // The index (line * width + pixel) of the cell holding a point in the grid's own spatial reference; -1
    // outside the cells.
    qint64 cellIndexAt(double x, double y) const;
    // The smaller side of a cell, in the units of the grid's spatial reference.
    double cellSize() const;
    // The cells row by row from the top, with the band's no-data value, and GDAL's geotransform.
    const QVector<float> &cells() const { return m_cells; }
    bool hasNoData() const { return m_hasNoData; }
    double noData() const { return m_noData; }
    const std::array<double, 6> &geoTransform() const { return m_geoTransform; }

private:
    ElevationGrid() = default;
    bool place(const std::array<double, 6> &geoTransform, QString *error);

    int m_width = 0;
    int m_height = 0;
    std::array<double, 6> m_geoTransform {};
    std::array<double, 6> m_inverse {};
    QVector<float> m_cells;
    bool m_hasNoData = false;
    double m_noData = 0.0;
    QString m_wkt;
};

// Projects a point into the spatial reference given as well-known text, with PROJ (longitude-latitude
// order); false when PROJ has no way. The calling thread keeps the transformations it made.
bool projectElevationPoint(const ElevationPoint &point, const QString &targetWkt, double *x, double *y);

} // namespace QGVImpl
