/*
 * Edits a part as a list of vertices; segments are not stored but follow from neighbouring points,
 * so a segment edit is an edit of one or two points. The overloads that add or insert points meet
 * in add() and insert(), which refuse a vertex without x and y. Inserting or removing a point
 * shifts the indexes after it.
 */
#include "PartImpl.h"

#include "PointImpl.h"
#include "SegmentImpl.h"

namespace QGVImpl {

namespace {

// The segment's two points; false when it lacks one of them or one has no x and y.
bool endsOf(const std::shared_ptr<SegmentImpl> &segment, Vertex *start, Vertex *end)
{
    if (!segment)
        return false;
    *start = vertexOf(segment->startPoint());
    *end = vertexOf(segment->endPoint());
    // The outputs are overwritten even when the answer is false, so callers use them only after
    // true.
    return start->hasXY() && end->hasXY();
}

} // namespace

PartImpl::PartImpl(const std::shared_ptr<SpatialReferenceImpl> &spatialReference, bool ring)
    : ImmutablePartImpl({}, ring, spatialReference)
{ }

PartImpl::PartImpl(
    const ImmutablePartImpl &other, bool ring, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : ImmutablePartImpl(other.vertices(), ring, spatialReference)
{ }

PartImpl::~PartImpl() = default;

void PartImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    m_spatialReference = spatialReference;
}

int PartImpl::addPoint(const std::shared_ptr<PointImpl> &point)
{
    return add(vertexOf(point));
}

int PartImpl::addPoint(double x, double y)
{
    return add({ x, y, qQNaN(), qQNaN() });
}

int PartImpl::addPoint(double x, double y, double z)
{
    return add({ x, y, z, qQNaN() });
}

void PartImpl::addPoints(const QList<std::shared_ptr<PointImpl>> &points)
{
    for (const std::shared_ptr<PointImpl> &point : points)
        add(vertexOf(point));
}

void PartImpl::insertPoint(int pointIndex, const std::shared_ptr<PointImpl> &point)
{
    insert(pointIndex, vertexOf(point));
}

void PartImpl::insertPoint(int pointIndex, double x, double y)
{
    insert(pointIndex, { x, y, qQNaN(), qQNaN() });
}

void PartImpl::insertPoint(int pointIndex, double x, double y, double z)
{
    insert(pointIndex, { x, y, z, qQNaN() });
}

void PartImpl::setPoint(int pointIndex, const std::shared_ptr<PointImpl> &point)
{
    const Vertex vertex = vertexOf(point);
    if (isPointIndex(pointIndex) && vertex.hasXY())
        m_points[pointIndex] = vertex;
}

void PartImpl::removePoint(int pointIndex)
{
    if (isPointIndex(pointIndex))
        m_points.remove(pointIndex);
}

int PartImpl::addSegment(const std::shared_ptr<SegmentImpl> &segment)
{
    Vertex start;
    Vertex end;
    if (!endsOf(segment, &start, &end))
        return -1;
    if (m_points.isEmpty() || m_points.last() != start)
        m_points.append(start);
    m_points.append(end);
    // The new segment runs between the last two points: adding B-C to A, B gives 3 points and
    // index 1.
    return m_points.size() - 2;
}

void PartImpl::insertSegment(int segmentIndex, const std::shared_ptr<SegmentImpl> &segment)
{
    Vertex start;
    Vertex end;
    if (segmentIndex < 0 || segmentIndex > m_points.size() || !endsOf(segment, &start, &end))
        return;
    // End first, then start at the same index, which pushes the end one place on: S-E at 1 in A, B
    // gives A, S, E, B.
    m_points.insert(segmentIndex, end);
    m_points.insert(segmentIndex, start);
}

void PartImpl::setSegment(int segmentIndex, const std::shared_ptr<SegmentImpl> &segment)
{
    Vertex start;
    Vertex end;
    if (!isSegmentIndex(segmentIndex) || !endsOf(segment, &start, &end))
        return;
    m_points[startPointIndexFromSegmentIndex(segmentIndex)] = start;
    // In a ring the last segment ends at point 0, so setting segment 3 of 4 writes points 3 and 0.
    // The neighbouring segments move along, as they share these points.
    m_points[endPointIndexFromSegmentIndex(segmentIndex)] = end;
}

void PartImpl::removeSegment(int segmentIndex)
{
    if (!isSegmentIndex(segmentIndex))
        return;
    // Removing segment 1 from the open run A, B, C, D drops C and leaves B joined to D; removing
    // segment 0 drops A. In a ring of 4, segment 3 drops point 0.
    if (!m_ring && segmentIndex == 0)
        m_points.removeFirst();
    else
        m_points.remove(endPointIndexFromSegmentIndex(segmentIndex));
}

void PartImpl::removeAll()
{
    m_points.clear();
}

int PartImpl::add(const Vertex &vertex)
{
    if (!vertex.hasXY())
        return -1;
    m_points.append(vertex);
    return m_points.size() - 1;
}

void PartImpl::insert(int pointIndex, const Vertex &vertex)
{
    // An index equal to the size is allowed and appends.
    if (pointIndex < 0 || pointIndex > m_points.size() || !vertex.hasXY())
        return;
    m_points.insert(pointIndex, vertex);
}

} // namespace QGVImpl
