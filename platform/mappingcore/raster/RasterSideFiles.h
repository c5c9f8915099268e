#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace QGVImpl {

// The files beside a raster file that place it, found by the raster's own name only (never by listing its
// folder): world files (".pgw", ".pngw", ".wld", ".tfw", ".jgw", ... in either case) and GDAL's ".aux.xml".
// Each is checked here before GDAL reads it, so that a broken one fails the raster with a clear reason
// instead of leaving it quietly unplaced:
// - a world file is plain text whose first six non-empty lines (within its first 100, each under 100
//   characters) are each one finite number: x size, y rotation, x rotation, y size, and the centre of the
//   top left cell; the cell grid may not collapse (x size * y size != x rotation * y rotation);
// - an ".aux.xml" is well-formed XML without a document type declaration, rooted at PAMDataset; a
//   GeoTransform in it is six finite numbers apart by commas, an SRS is WKT or an EPSG code (never a file
//   or address to look up), a NoDataValue is a number.
class RasterSideFiles
{
public:
    static constexpr qint64 MaximumWorldFileBytes = 64 * 1024;
    static constexpr qint64 MaximumAuxFileBytes = 4 * 1024 * 1024;

    RasterSideFiles() = delete;

    // The names (without folder) the side files of a raster file name may have, in the order GDAL looks for
    // them; world files first.
    static QStringList names(const QString &rasterFileName);
    static bool isAuxFile(const QString &name);
    static qint64 maximumBytes(const QString &name)
    {
        return isAuxFile(name) ? MaximumAuxFileBytes : MaximumWorldFileBytes;
    }

    // Whether the side file of that name may be read; false with the reason.
    static bool check(const QString &name, const QByteArray &bytes, QString *error);
    // A world file's placement as GDAL's geotransform (the corner of the top left cell); false with the
    // reason.
    static bool readWorldFile(const QByteArray &bytes, std::array<double, 6> *transform, QString *error);
    static bool checkAuxFile(const QByteArray &bytes, QString *error);
};

} // namespace QGVImpl
