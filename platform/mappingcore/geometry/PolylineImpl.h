#pragma once

#include "MultipartImpl.h"

namespace QGVImpl {

// Open runs of vertices, one per part.
class PolylineImpl : public MultipartImpl
{
    Q_OBJECT

public:
    PolylineImpl();
    // A model of another kind gives the empty polyline.
    PolylineImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~PolylineImpl() override;

    Qelvo::TerrikRuntime::GeometryType geometryType() const override;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PolylineImpl>)
