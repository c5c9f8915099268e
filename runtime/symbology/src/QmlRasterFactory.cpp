/*
 * Picks the QML wrapper class for a core raster from the type the core reports, and gets it
 * through wrapperFor, so a core that already has a wrapper keeps it. A null core or a type with no
 * case here gives null, so callers must check the result.
 */
#include "QmlRasterFactory.h"

#include "GeoPackageRasterImpl.h"
#include "ImageServiceRasterImpl.h"
#include "MosaicDatasetRasterImpl.h"
#include "QmlGeoPackageRaster.h"
#include "QmlImageServiceRaster.h"
#include "QmlMosaicDatasetRaster.h"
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
    case Type::RasterTypeMosaicDatasetRaster:
        // The reported type picks the branch, but the cast has the last word: a core of another
        // class gives null.
        if (auto mosaic = std::dynamic_pointer_cast<QGVImpl::MosaicDatasetRasterImpl>(raster))
            return CreateModeOneToOne::wrapperFor<QmlMosaicDatasetRaster>(mosaic);
        return nullptr;
    case Type::RasterTypeImageServiceRaster:
        if (auto service = std::dynamic_pointer_cast<QGVImpl::ImageServiceRasterImpl>(raster))
            return CreateModeOneToOne::wrapperFor<QmlImageServiceRaster>(service);
        return nullptr;
    case Type::RasterTypeGeoPackageRaster:
        return CreateModeOneToOne::wrapperFor<QmlGeoPackageRaster>(
            std::static_pointer_cast<QGVImpl::GeoPackageRasterImpl>(raster));
    default:
        return nullptr;
    }
}
