#include "PolylineBuilderImpl.h"

#include "PolylineImpl.h"

namespace QGVImpl {

PolylineBuilderImpl::PolylineBuilderImpl()
    : MultipartBuilderImpl(false, 2)
{ }

PolylineBuilderImpl::~PolylineBuilderImpl() = default;

std::shared_ptr<GeometryImpl> PolylineBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    const QVector<GeometryModel::Path> parts = paths();
    return std::make_shared<PolylineImpl>(
        GeometryModel::polyline(parts, GeometryModel::anyZ(parts), GeometryModel::anyM(parts)),
        spatialReference());
}

} // namespace QGVImpl
