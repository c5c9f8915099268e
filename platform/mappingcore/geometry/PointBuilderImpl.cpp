/*
 * Keeps one editable vertex and makes a point from it on demand. The setters and replaceContent
 * change that vertex, the state queries read it, and toGeometry joins it with the builder's
 * spatial reference once x and y are both there.
 */
#include "PointBuilderImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

PointBuilderImpl::PointBuilderImpl() = default;

PointBuilderImpl::~PointBuilderImpl() = default;

Qelvo::TerrikRuntime::GeometryBuilderType PointBuilderImpl::geometryBuilderType() const
{
    return Qelvo::TerrikRuntime::GeometryBuilderType::GeometryBuilderTypePointBuilder;
}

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

bool PointBuilderImpl::isEmpty() const
{
    return !m_vertex.hasXY();
}

void PointBuilderImpl::setXY(double x, double y)
{
    m_vertex.x = x;
    m_vertex.y = y;
}

// A NaN ordinate stays NaN under addition: x = 10 and y = NaN moved by (5, 5) give 15 and NaN,
// still not valid.
void PointBuilderImpl::offsetBy(double offsetX, double offsetY)
{
    m_vertex.x += offsetX;
    m_vertex.y += offsetY;
}

Qelvo::TerrikRuntime::GeometryType PointBuilderImpl::geometryKind() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint;
}

// Takes over just the first vertex; a null geometry resets all four ordinates, which empties the
// builder.
void PointBuilderImpl::replaceContent(const std::shared_ptr<GeometryImpl> &geometry)
{
    m_vertex = geometry ? geometry->model().firstVertex() : Vertex();
}

} // namespace QGVImpl
