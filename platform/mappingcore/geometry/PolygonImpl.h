#pragma once

#include "MultipartImpl.h"
#include "PolylineImpl.h"

namespace QGVImpl {

// Rings, one per part, each holding its vertices once.
class PolygonImpl : public MultipartImpl
{
    Q_OBJECT

public:
    PolygonImpl();
    // A model of another kind gives the empty polygon.
    PolygonImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~PolygonImpl() override;

    Qelvo::TerrikRuntime::GeometryType geometryType() const override;
    // The rings as polyline parts, each closed by its first vertex again.
    std::shared_ptr<PolylineImpl> toPolyline() const;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PolygonImpl>)
