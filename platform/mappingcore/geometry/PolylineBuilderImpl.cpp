/*
 * Turns the parts collected by the multipart base into a polyline that carries the builder's
 * spatial reference, or gives null while the sketch is not valid.
 */
#include "PolylineBuilderImpl.h"

#include "PolylineImpl.h"

namespace QGVImpl {

PolylineBuilderImpl::PolylineBuilderImpl()
    : MultipartBuilderImpl(false, 2)
{ }

PolylineBuilderImpl::~PolylineBuilderImpl() = default;

Qelvo::TerrikRuntime::GeometryBuilderType PolylineBuilderImpl::geometryBuilderType() const
{
    return Qelvo::TerrikRuntime::GeometryBuilderType::GeometryBuilderTypePolylineBuilder;
}

std::shared_ptr<GeometryImpl> PolylineBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    // One local list serves the model and both flags, so z and m are judged on the vertices that
    // go in.
    const QVector<GeometryModel::Path> parts = paths();
    return std::make_shared<PolylineImpl>(
        GeometryModel::polyline(parts, GeometryModel::anyZ(parts), GeometryModel::anyM(parts)),
        spatialReference());
}

Qelvo::TerrikRuntime::GeometryType PolylineBuilderImpl::geometryKind() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline;
}

} // namespace QGVImpl
