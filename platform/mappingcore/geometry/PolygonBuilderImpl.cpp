#include "PolygonBuilderImpl.h"

#include "PolygonImpl.h"

namespace QGVImpl {

PolygonBuilderImpl::PolygonBuilderImpl()
    : MultipartBuilderImpl(true, 3)
{ }

PolygonBuilderImpl::~PolygonBuilderImpl() = default;

std::shared_ptr<GeometryImpl> PolygonBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    const QVector<GeometryModel::Path> parts = paths();
    return std::make_shared<PolygonImpl>(
        GeometryModel::polygon(parts, GeometryModel::anyZ(parts), GeometryModel::anyM(parts)),
        spatialReference());
}

} // namespace QGVImpl
