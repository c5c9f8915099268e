/*
 * Wraps each path of the model in a part object, built anew on each call.
 */
#include "MultipartImpl.h"

#include "ImmutablePartCollectionImpl.h"
#include "ImmutablePartImpl.h"

namespace QGVImpl {

MultipartImpl::MultipartImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : GeometryImpl(model, spatialReference)
{ }

MultipartImpl::~MultipartImpl() = default;

std::shared_ptr<ImmutablePartCollectionImpl> MultipartImpl::parts() const
{
    // The flag decides how a path reads: 4 points make 4 segments in a polygon, the closing one
    // included, and 3 in a polyline.
    const bool rings = geometryType() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon;
    QList<std::shared_ptr<ImmutablePartImpl>> parts;
    for (const GeometryModel::Path &path : model().parts())
        parts.append(std::make_shared<ImmutablePartImpl>(path, rings, spatialReference()));
    return std::make_shared<ImmutablePartCollectionImpl>(parts, spatialReference());
}

} // namespace QGVImpl
