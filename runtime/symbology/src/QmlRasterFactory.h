#pragma once

#include <memory>

namespace QGVImpl {
class RasterImpl;
} // namespace QGVImpl

class QmlRaster;

// The only road from a core raster to its wrapper: the registered wrapper, else a new one of the kind.
// Kinds whose wrappers other parts of the module build answer null until they exist.
class QmlRasterFactory
{
public:
    QmlRasterFactory() = delete;
    static QmlRaster *create(const std::shared_ptr<QGVImpl::RasterImpl> &raster);
};
