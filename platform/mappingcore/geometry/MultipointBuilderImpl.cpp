#include "MultipointBuilderImpl.h"

#include "MultipointImpl.h"
#include "PointCollectionImpl.h"

namespace QGVImpl {

MultipointBuilderImpl::MultipointBuilderImpl()
    : m_points(std::make_shared<PointCollectionImpl>())
{ }

MultipointBuilderImpl::~MultipointBuilderImpl() = default;

bool MultipointBuilderImpl::isSketchValid() const
{
    return !m_points->isEmpty();
}

std::shared_ptr<GeometryImpl> MultipointBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    return std::make_shared<MultipointImpl>(
        GeometryModel::multipoint(m_points->vertices(), hasZ(), hasM()), spatialReference());
}

bool MultipointBuilderImpl::hasZ() const
{
    return GeometryModel::anyZ({ m_points->vertices() });
}

bool MultipointBuilderImpl::hasM() const
{
    return GeometryModel::anyM({ m_points->vertices() });
}

void MultipointBuilderImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    GeometryBuilderImpl::setSpatialReference(spatialReference);
    m_points->setSpatialReference(spatialReference);
}

} // namespace QGVImpl
