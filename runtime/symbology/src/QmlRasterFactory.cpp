#include "QmlRasterFactory.h"

#include "GeoPackageRasterImpl.h"
#include "QmlGeoPackageRaster.h"
#include "QmlRaster.h"
#include "RasterImpl.h"

QmlRaster *QmlRasterFactory::create(const std::shared_ptr<QGVImpl::RasterImpl> &raster)
{
    if (!raster)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::RasterType;
    switch (raster->rasterType()) {
    case Type::RasterTypeRaster:
        return CreateModeOneToOne::wrapperFor<QmlRaster>(raster);
    case Type::RasterTypeGeoPackageRaster:
        return CreateModeOneToOne::wrapperFor<QmlGeoPackageRaster>(
            std::static_pointer_cast<QGVImpl::GeoPackageRasterImpl>(raster));
    default:
        // Mosaic dataset and image service rasters come with their own wrappers.
        return nullptr;
    }
}
