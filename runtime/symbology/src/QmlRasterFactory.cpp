#include "QmlRasterFactory.h"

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
    default:
        // Mosaic dataset, GeoPackage and image service rasters come with their own wrappers.
        return nullptr;
    }
}
