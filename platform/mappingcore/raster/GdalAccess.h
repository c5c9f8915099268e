#pragma once

#include "Vertex.h"

#include <QHash>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <memory>

namespace QGVImpl {

// One band's cells, row by row from the top, as doubles; cells equal to the no-data value (when the band
// has one) or that are no number are left out of statistics and drawn transparent.
struct RasterBand
{
    QVector<float> cells;
    bool hasNoData = false;
    double noData = 0.0;

    bool isData(float value) const { return value == value && !(hasNoData && double(value) == noData); }
};

// What the core keeps of a raster file: size, placement, spatial reference and every band's cells.
struct RasterContent
{
    int width = 0;
    int height = 0;
    // GDAL's geotransform: x = t0 + col * t1 + row * t2, y = t3 + col * t4 + row * t5.
    std::array<double, 6> geoTransform { { 0, 1, 0, 0, 0, -1 } };
    // Empty when the file has none.
    QString wkt;
    QVector<RasterBand> bands;
};

// The raster function a raster reads through: a GDAL pixel function over named inputs.
struct RasterFunctionCall
{
    QString function;
    // Input files in order, the arguments' rasters.
    QStringList inputs;
    // Arguments of the pixel function (name, value) in order.
    QList<QPair<QString, QString>> arguments;
};

// One object of a chart cell: its object class (the layer's name), the S-57 attributes it sets and its
// geometry in WGS 84 (parts of vertices; a point or multipoint has one part of its points).
struct ChartFeature
{
    enum Shape { NoShape, Points, Lines, Areas };

    QString objectClass;
    QList<QPair<QString, QVariant>> attributes;
    Shape shape = NoShape;
    QVector<QVector<Vertex>> parts;
};

// What the core keeps of a chart cell: its objects in file order and the union of its feature layers'
// extents (as GDAL reports them).
struct ChartContent
{
    QVector<ChartFeature> features;
    bool hasExtent = false;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// What a mosaic dataset keeps of one of its rasters.
struct MosaicItem
{
    QString path;
    // Extent in the dataset's spatial reference (the file's own when either has none).
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double cellX = 0, cellY = 0;
    int bands = 0;
};

// The mapping core's only door to GDAL. Files open read-only through a written-down list of file drivers:
// GeoTIFF, PNG, JPEG, GIF, BMP, ASCII grid, Erdas Imagine and GeoPackage rasters, and S-57 chart cells. Never
// VRT files, network or "/vsi" paths (which could read other files or the network): a path must name an
// existing local file. A raster's world file and .aux.xml of its own name are read with it, after
// RasterSideFiles has checked them; GDAL never lists a folder and reads no other file beside a raster.
// Raster functions are applied through an in-memory VRT that the core writes itself from files that passed
// the same check. GDAL's messages go into the returned error, never to the terminal, and GDAL writes no side
// files (.aux.xml). Rasters larger than MaximumCells cells per band or MaximumBands bands are refused before
// any cell is read. Safe to call from any thread; each call opens and closes its own datasets.
class GdalAccess
{
public:
    static constexpr qint64 MaximumCells = qint64(8192) * 8192;
    static constexpr int MaximumBands = 16;
    static constexpr int MaximumChartFeatures = 1000000;
    // Cells are at most 5 MB by their standard; larger files are refused unread.
    static constexpr qint64 MaximumChartCellBytes = 256 * 1024 * 1024;
    static constexpr qint64 MaximumChartVertices = 20000000;

    GdalAccess() = delete;

    static QStringList allowedDrivers();
    // The pixel functions of GDAL that raster functions may name.
    static QStringList pixelFunctions();

    // Reads a raster file whole; false with the reason in error.
    static bool read(const QString &path, RasterContent *content, QString *error);
    // Reads one tile table of a GeoPackage file (GDAL's GeoPackage driver only, the table as its open
    // option).
    static bool readGeoPackageTable(
        const QString &path, const QString &table, RasterContent *content, QString *error);
    // Reads the result of a pixel function over the inputs (all of one size; the first gives the placement).
    static bool read(const RasterFunctionCall &call, RasterContent *content, QString *error);
    // GDAL's weighted Brovey pansharpening of the bands (0-based) of a multispectral file with a
    // panchromatic file, at the panchromatic file's resolution; weights empty: equal weights.
    static bool pansharpen(const QString &panchromatic, const QString &multispectral, const QList<int> &bands,
        const QList<double> &weights, RasterContent *content, QString *error);
    // Opens a raster file and describes it for a mosaic dataset, its extent reprojected (PROJ, through GDAL's
    // spatial references) to the dataset's reference given as WKT or EPSG code (0 and empty: none).
    static bool describe(
        const QString &path, const QString &targetWkt, int targetWkid, MosaicItem *item, QString *error);
    // Reads the mosaic of the files as GDAL's in-memory VRT of them (as gdalbuildvrt), each file opened
    // through the same driver list.
    static bool readMosaic(const QStringList &files, RasterContent *content, QString *error);
    // Reads a raster from bytes through the same drivers (an in-memory file of GDAL's own); for fuzzing.
    static bool readBytes(const QByteArray &bytes, RasterContent *content, QString *error);
    // The same for a raster of that file name with side files (name, bytes) beside it in an in-memory
    // folder.
    static bool readBytes(const QString &fileName, const QByteArray &bytes,
        const QList<QPair<QString, QByteArray>> &sideFiles, RasterContent *content, QString *error);

    // Reads an S-57 chart cell (".000") through GDAL's S57 driver only; false with GDAL's message. Update
    // files next to the cell are applied as the driver does.
    static bool readChartCell(const QString &path, ChartContent *content, QString *error);
    // Opens the cell and reads only its extent.
    static bool readChartCellExtent(const QString &path, ChartContent *content, QString *error);
    // The same as readChartCell from bytes in an in-memory file; for fuzzing.
    static bool readChartCellBytes(const QByteArray &bytes, ChartContent *content, QString *error);
    // S-57 object class and attribute names by acronym, from GDAL's data files (s57objectclasses.csv,
    // s57attributes.csv); empty when GDAL's data is missing.
    static QHash<QString, QString> chartObjectClasses();
    static QHash<QString, QString> chartAttributes();

    // GDAL's viewshed (GDALViewshedGenerate, no curvature) over one band of heights placed by its
    // geotransform: the observer at a point of the band's spatial reference, observerHeight above the ground
    // there, targets on the ground, out to maxDistance in the band's units (0: no limit). Cells come row by
    // row from the top: 255 visible, 0 obstructed, 1 out of range or no data.
    static bool viewshed(const RasterBand &band, int width, int height,
        const std::array<double, 6> &geoTransform, double observerX, double observerY, double observerHeight,
        double maxDistance, QVector<quint8> *cells, QString *error);
};

} // namespace QGVImpl
