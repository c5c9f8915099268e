#pragma once

#include "ImageAdjustmentLayerImpl.h"
#include "LayerPicture.h"
#include "PopupSourceImpl.h"
#include "TimeAwareImpl.h"

#include <QImage>

#include <memory>

namespace QGVImpl {

class FeatureImpl;
class ImageServiceRasterImpl;
class RasterImpl;
class RasterRendererImpl;
class ServiceViewImage;

// Draws one raster with a raster renderer. Loading loads the raster (a failure is the layer's, with the
// raster's message) and takes its extent and spatial reference. Drawing: the raster's cells stretched by
// the renderer (none: a min-max stretch from the statistics, RasterStretch), each view pixel showing the
// cell it falls in (nearest cell, no smoothing), no-data transparent, then the image adjustments. The image
// is made again when the renderer or its settings change (they are compared at each picture). Cells are
// placed by the full geotransform, rotation terms included. An image service raster has no cells here: the
// service draws each view (its exportImageUrl through ServiceViewImage), adjusted as the other images.
class RasterLayerImpl : public ImageAdjustmentLayerImpl, public PopupSourceImpl, public TimeAwareImpl
{
    Q_OBJECT

public:
    RasterLayerImpl();
    explicit RasterLayerImpl(const std::shared_ptr<RasterImpl> &raster);
    ~RasterLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeRasterLayer;
    }

    std::shared_ptr<RasterImpl> raster() const { return m_raster; }
    void setRaster(const std::shared_ptr<RasterImpl> &raster);
    std::shared_ptr<RasterRendererImpl> renderer() const { return m_renderer; }
    void setRenderer(const std::shared_ptr<RasterRendererImpl> &renderer);

    std::shared_ptr<const LayerPicture> picture(const ViewState &view) override;
    // The raster as the renderer draws it now, before adjustments; null before loading.
    QImage renderedImage();
    // The cell under a point of the raster's reference (located by the inverse of the full geotransform)
    // as a feature of no table: its band values as attributes "Band_1", "Band_2", ... (no-data: null) and
    // the point as its geometry. Null outside the raster, for a cell without data in every band and for a
    // raster without cells (an image service's).
    std::shared_ptr<FeatureImpl> cellFeature(double x, double y) const;

signals:
    void fullTimeExtentChanged();

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString rendererKey() const;
    std::shared_ptr<const LayerPicture> serviceImage(ImageServiceRasterImpl *raster, const ViewState &view);

    std::shared_ptr<RasterImpl> m_raster;
    std::shared_ptr<RasterRendererImpl> m_renderer;
    QMetaObject::Connection m_rasterDone;
    QImage m_image;
    QString m_imageKey;
    // The drawing of an image service raster, made for the raster it draws.
    ServiceViewImage *m_serviceImage = nullptr;
    const ImageServiceRasterImpl *m_serviceImageFor = nullptr;
};

} // namespace QGVImpl
