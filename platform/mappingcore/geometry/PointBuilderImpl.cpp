#include "PointBuilderImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

PointBuilderImpl::PointBuilderImpl() = default;

PointBuilderImpl::~PointBuilderImpl() = default;

bool PointBuilderImpl::isSketchValid() const
{
    return m_vertex.hasXY();
}

std::shared_ptr<GeometryImpl> PointBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    return std::make_shared<PointImpl>(m_vertex, spatialReference());
}

bool PointBuilderImpl::hasZ() const
{
    return !qIsNaN(m_vertex.z);
}

bool PointBuilderImpl::hasM() const
{
    return !qIsNaN(m_vertex.m);
}

} // namespace QGVImpl
