/*
 * Ties a raster to one tile table of a GeoPackage: the path goes to the base class, the
 * constructor then selects the table, and the package is held weakly, so the raster does not keep
 * it alive.
 */
#include "GeoPackageRasterImpl.h"

#include "GeoPackageImpl.h"

namespace QGVImpl {

GeoPackageRasterImpl::GeoPackageRasterImpl(const std::shared_ptr<GeoPackageImpl> &geoPackage,
    const QString &path, const QString &tableName, const QString &description)
    : RasterImpl(path)
    , m_geoPackage(geoPackage)
    , m_tableName(tableName)
    , m_description(description)
{
    setGeoPackageTable(tableName);
}

GeoPackageRasterImpl::~GeoPackageRasterImpl() = default;

Qelvo::TerrikRuntime::RasterType GeoPackageRasterImpl::rasterType() const
{
    return Qelvo::TerrikRuntime::RasterType::RasterTypeGeoPackageRaster;
}

} // namespace QGVImpl
