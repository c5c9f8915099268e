#pragma once

#include "MultipartBuilderImpl.h"
#include "PolylineImpl.h"

namespace QGVImpl {

class PolygonBuilderImpl : public MultipartBuilderImpl
{
    Q_OBJECT

public:
    PolygonBuilderImpl();
    ~PolygonBuilderImpl() override;

    Qelvo::TerrikRuntime::GeometryBuilderType geometryBuilderType() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;
    // The rings as polyline parts, each closed by its first vertex again; null while the sketch is not valid.
    std::shared_ptr<PolylineImpl> toPolyline() const;

protected:
    Qelvo::TerrikRuntime::GeometryType geometryKind() const override;
};

} // namespace QGVImpl
