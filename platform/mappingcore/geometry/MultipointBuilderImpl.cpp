/*
 * Gathers points in an editable collection and makes a multipoint from them on request. The
 * collection holds the content, so the state questions and toGeometry read it afresh, and edits
 * made through points() count at once. The spatial reference is kept in the builder and in the
 * collection, and setSpatialReference sets both.
 */
#include "MultipointBuilderImpl.h"

#include "MultipointImpl.h"
#include "PointCollectionImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

MultipointBuilderImpl::MultipointBuilderImpl()
    : m_points(std::make_shared<PointCollectionImpl>())
{ }

MultipointBuilderImpl::~MultipointBuilderImpl() = default;

Qelvo::TerrikRuntime::GeometryBuilderType MultipointBuilderImpl::geometryBuilderType() const
{
    return Qelvo::TerrikRuntime::GeometryBuilderType::GeometryBuilderTypeMultipointBuilder;
}

bool MultipointBuilderImpl::isSketchValid() const
{
    return !m_points->isEmpty();
}

std::shared_ptr<GeometryImpl> MultipointBuilderImpl::toGeometry() const
{
    // An empty sketch gives null, not an empty multipoint.
    if (!isSketchValid())
        return nullptr;
    return std::make_shared<MultipointImpl>(
        GeometryModel::multipoint(m_points->vertices(), hasZ(), hasM()), spatialReference());
}

bool MultipointBuilderImpl::hasZ() const
{
    // The braces make a list of one path, the form anyZ takes.
    return GeometryModel::anyZ({ m_points->vertices() });
}

bool MultipointBuilderImpl::hasM() const
{
    return GeometryModel::anyM({ m_points->vertices() });
}

bool MultipointBuilderImpl::isEmpty() const
{
    return m_points->isEmpty();
}

void MultipointBuilderImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    GeometryBuilderImpl::setSpatialReference(spatialReference);
    m_points->setSpatialReference(spatialReference);
}

void MultipointBuilderImpl::setPoints(const std::shared_ptr<PointCollectionImpl> &points)
{
    m_points = points ? points : std::make_shared<PointCollectionImpl>(spatialReference());
}

Qelvo::TerrikRuntime::GeometryType MultipointBuilderImpl::geometryKind() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypeMultipoint;
}

void MultipointBuilderImpl::replaceContent(const std::shared_ptr<GeometryImpl> &geometry)
{
    // The collection object stays the same, so whoever holds points() sees the replacement.
    m_points->removeAll();
    if (!geometry)
        return;
    // value(0) gives an empty path for a model without parts, so the loop adds nothing.
    const GeometryModel::Path points = geometry->model().parts().value(0);
    for (const Vertex &vertex : points)
        m_points->addPoint(std::make_shared<PointImpl>(vertex, spatialReference()));
}

} // namespace QGVImpl
