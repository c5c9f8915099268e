/*
 * Writes a raster through GDAL's C API with one reusable row buffer, so memory grows with the side
 * and not with the whole grid. Rows go out from the top, and valueAt is called in that order, x
 * fastest. The result is false if the file cannot be created or a row fails to write.
 */
#pragma once

#include <QString>

#include <gdal.h>

#include <vector>

// Writes a side x side one-band Float32 GeoTIFF with the given geotransform, each cell valueAt(x, y).
template<typename ValueAt>
bool writeFloat32Fixture(const QString &path, int side, const double (&geoTransform)[6], ValueAt valueAt)
{
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH dataset = GDALCreate(driver, path.toUtf8().constData(), side, side, 1, GDT_Float32, nullptr);
    if (!dataset)
        return false;
    double transform[6];
    for (int i = 0; i < 6; ++i)
        transform[i] = geoTransform[i];
    GDALSetGeoTransform(dataset, transform);
    std::vector<float> row(static_cast<size_t>(side));
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    bool ok = true;
    // The first failed row ends the loop, but the dataset is still closed below before the result
    // is returned.
    for (int y = 0; y < side && ok; ++y) {
        for (int x = 0; x < side; ++x)
            row[size_t(x)] = float(valueAt(x, y));
        ok = GDALRasterIO(band, GF_Write, 0, y, side, 1, row.data(), side, 1, GDT_Float32, 0, 0) == CE_None;
    }
    GDALClose(dataset);
    return ok;
}
