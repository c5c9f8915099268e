/*
 * Turns the parts collected by the multipart base into a polygon, or by way of that polygon into a
 * closed polyline. Neither comes out while the sketch is not valid.
 */
#include "PolygonBuilderImpl.h"

#include "PolygonImpl.h"

namespace QGVImpl {

PolygonBuilderImpl::PolygonBuilderImpl()
    : MultipartBuilderImpl(true, 3)
{ }

PolygonBuilderImpl::~PolygonBuilderImpl() = default;

Qelvo::TerrikRuntime::GeometryBuilderType PolygonBuilderImpl::geometryBuilderType() const
{
    return Qelvo::TerrikRuntime::GeometryBuilderType::GeometryBuilderTypePolygonBuilder;
}

std::shared_ptr<GeometryImpl> PolygonBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    const QVector<GeometryModel::Path> parts = paths();
    // The z and m flags are worked out from the same parts the model is built from, so the two
    // agree.
    return std::make_shared<PolygonImpl>(
        GeometryModel::polygon(parts, GeometryModel::anyZ(parts), GeometryModel::anyM(parts)),
        spatialReference());
}

std::shared_ptr<PolylineImpl> PolygonBuilderImpl::toPolyline() const
{
    // The static cast relies on toGeometry returning a PolygonImpl or null; an override that makes
    // another type would break it.
    const auto polygon = std::static_pointer_cast<PolygonImpl>(toGeometry());
    return polygon ? polygon->toPolyline() : nullptr;
}

Qelvo::TerrikRuntime::GeometryType PolygonBuilderImpl::geometryKind() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon;
}

} // namespace QGVImpl
