/*
 * Makes points on demand from a stored vertex list and looks points up in it by vertex.
 */
#include "ImmutablePointCollectionImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

ImmutablePointCollectionImpl::ImmutablePointCollectionImpl() = default;

ImmutablePointCollectionImpl::ImmutablePointCollectionImpl(
    const QVector<Vertex> &points, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : m_points(points)
    , m_spatialReference(spatialReference)
{ }

ImmutablePointCollectionImpl::~ImmutablePointCollectionImpl() = default;

std::shared_ptr<PointImpl> ImmutablePointCollectionImpl::point(int index) const
{
    if (index < 0 || index >= m_points.size())
        return nullptr;
    // Two reads of one index give two separate objects.
    return std::make_shared<PointImpl>(m_points.at(index), m_spatialReference);
}

int ImmutablePointCollectionImpl::indexOf(const std::shared_ptr<PointImpl> &point) const
{
    // Compares vertices alone, so the spatial reference of the point asked for plays no part.
    return point ? m_points.indexOf(point->vertex()) : -1;
}

} // namespace QGVImpl
