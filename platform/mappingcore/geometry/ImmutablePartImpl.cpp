/*
 * Presents one run of vertices as points and as line segments, which are not stored but worked out
 * from the vertex positions. A segment has the number of its start point, and in a ring one more
 * segment leads from the last point back to the first. The index methods hold this numbering, and
 * the segment getter builds on them. Point and segment objects are made anew on each call, and -1
 * or null marks an index without an answer.
 */
#include "ImmutablePartImpl.h"

#include "ImmutablePointCollectionImpl.h"
#include "LineSegmentImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

ImmutablePartImpl::ImmutablePartImpl() = default;

ImmutablePartImpl::ImmutablePartImpl(
    const QVector<Vertex> &points, bool ring, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : m_points(points)
    , m_ring(ring)
    , m_spatialReference(spatialReference)
{ }

ImmutablePartImpl::~ImmutablePartImpl() = default;

int ImmutablePartImpl::segmentCount() const
{
    const int count = m_points.size();
    if (count < 2)
        return 0;
    // Four points make 4 segments as a ring and 3 as an open run.
    return m_ring ? count : count - 1;
}

std::shared_ptr<PointImpl> ImmutablePartImpl::point(int pointIndex) const
{
    if (!isPointIndex(pointIndex))
        return nullptr;
    return std::make_shared<PointImpl>(m_points.at(pointIndex), m_spatialReference);
}

std::shared_ptr<PointImpl> ImmutablePartImpl::startPoint() const
{
    return point(0);
}

std::shared_ptr<PointImpl> ImmutablePartImpl::endPoint() const
{
    // For an empty part this asks for index -1, which point() has to refuse.
    return point(m_points.size() - 1);
}

std::shared_ptr<ImmutablePointCollectionImpl> ImmutablePartImpl::points() const
{
    return std::make_shared<ImmutablePointCollectionImpl>(m_points, m_spatialReference);
}

std::shared_ptr<SegmentImpl> ImmutablePartImpl::segment(int segmentIndex) const
{
    if (!isSegmentIndex(segmentIndex))
        return nullptr;
    return std::make_shared<LineSegmentImpl>(point(startPointIndexFromSegmentIndex(segmentIndex)),
        point(endPointIndexFromSegmentIndex(segmentIndex)), m_spatialReference);
}

int ImmutablePartImpl::startPointIndexFromSegmentIndex(int segmentIndex) const
{
    return isSegmentIndex(segmentIndex) ? segmentIndex : -1;
}

int ImmutablePartImpl::endPointIndexFromSegmentIndex(int segmentIndex) const
{
    if (!isSegmentIndex(segmentIndex))
        return -1;
    // The remainder wraps the closing segment: in a ring of 4 points, segment 3 ends at point 0.
    return (segmentIndex + 1) % m_points.size();
}

int ImmutablePartImpl::segmentIndexFromStartPointIndex(int pointIndex) const
{
    return isSegmentIndex(pointIndex) ? pointIndex : -1;
}

int ImmutablePartImpl::segmentIndexFromEndPointIndex(int pointIndex) const
{
    // Without the segment count test, a ring of one point would report a segment 0 that does not
    // exist.
    if (!isPointIndex(pointIndex) || segmentCount() == 0)
        return -1;
    // Adding the size first keeps the value from going negative: point 0 of 4 gives (0 + 4 - 1) %
    // 4 = 3, the closing segment.
    if (m_ring)
        return (pointIndex + m_points.size() - 1) % m_points.size();
    return pointIndex == 0 ? -1 : pointIndex - 1;
}

void ImmutablePartImpl::segmentIndexFromPointIndex(
    int pointIndex, int *startingSegmentIndex, int *endingSegmentIndex) const
{
    // Either output may be null when the caller does not need it.
    if (startingSegmentIndex)
        *startingSegmentIndex = segmentIndexFromStartPointIndex(pointIndex);
    if (endingSegmentIndex)
        *endingSegmentIndex = segmentIndexFromEndPointIndex(pointIndex);
}

bool ImmutablePartImpl::sameContent(const ImmutablePartImpl &other) const
{
    // The spatial reference takes no part in the comparison.
    return m_ring == other.m_ring && m_points == other.m_points;
}

} // namespace QGVImpl
