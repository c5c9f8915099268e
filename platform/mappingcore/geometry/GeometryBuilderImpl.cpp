#include "GeometryBuilderImpl.h"

namespace QGVImpl {

GeometryBuilderImpl::GeometryBuilderImpl() = default;

GeometryBuilderImpl::~GeometryBuilderImpl() = default;

void GeometryBuilderImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    m_spatialReference = spatialReference;
}

} // namespace QGVImpl
