/*
 * Edits the vertex list inherited from the immutable collection. The overloads turn a point or
 * loose ordinates into a vertex and pass it to add or insert, which check it and change the list;
 * setPoint and removePoint do their own checks. Refused input is dropped without an error, so a
 * caller can tell only by a returned -1 or an unchanged list.
 */
#include "PointCollectionImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

PointCollectionImpl::PointCollectionImpl(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : ImmutablePointCollectionImpl({}, spatialReference)
{ }

PointCollectionImpl::~PointCollectionImpl() = default;

// Swaps the reference alone; the stored coordinates are not projected.
void PointCollectionImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    m_spatialReference = spatialReference;
}

// A null point becomes an empty vertex, which add refuses with -1.
int PointCollectionImpl::addPoint(const std::shared_ptr<PointImpl> &point)
{
    return add(vertexOf(point));
}

// NaN in z and m stands for a missing ordinate.
int PointCollectionImpl::addPoint(double x, double y)
{
    return add({ x, y, qQNaN(), qQNaN() });
}

int PointCollectionImpl::addPoint(double x, double y, double z)
{
    return add({ x, y, z, qQNaN() });
}

void PointCollectionImpl::addPoints(const QList<std::shared_ptr<PointImpl>> &points)
{
    for (const std::shared_ptr<PointImpl> &point : points)
        add(vertexOf(point));
}

void PointCollectionImpl::addPoints(const std::shared_ptr<ImmutablePointCollectionImpl> &points)
{
    if (!points)
        return;
    // A copy first: the collection may be handed itself.
    const QVector<Vertex> vertices = points->vertices();
    for (const Vertex &vertex : vertices)
        add(vertex);
}

void PointCollectionImpl::insertPoint(int index, const std::shared_ptr<PointImpl> &point)
{
    insert(index, vertexOf(point));
}

void PointCollectionImpl::insertPoint(int index, double x, double y)
{
    insert(index, { x, y, qQNaN(), qQNaN() });
}

void PointCollectionImpl::insertPoint(int index, double x, double y, double z)
{
    insert(index, { x, y, z, qQNaN() });
}

// Unlike insertPoint, an index equal to the size is refused: with 3 points, 0 to 2 can be
// replaced.
void PointCollectionImpl::setPoint(int index, const std::shared_ptr<PointImpl> &point)
{
    const Vertex vertex = vertexOf(point);
    if (index < 0 || index >= m_points.size() || !vertex.hasXY())
        return;
    m_points[index] = vertex;
}

void PointCollectionImpl::removePoint(int index)
{
    if (index >= 0 && index < m_points.size())
        m_points.remove(index);
}

void PointCollectionImpl::removeAll()
{
    m_points.clear();
}

int PointCollectionImpl::add(const Vertex &vertex)
{
    if (!vertex.hasXY())
        return -1;
    m_points.append(vertex);
    // The new index is the size before the append: the fourth point gets 3.
    return m_points.size() - 1;
}

void PointCollectionImpl::insert(int index, const Vertex &vertex)
{
    if (index < 0 || index > m_points.size() || !vertex.hasXY())
        return;
    m_points.insert(index, vertex);
}

} // namespace QGVImpl
