/*
 * Keeps a segment's two end points and spatial reference and compares segments by content, not by
 * pointer. Points are matched by their vertex alone, and the segment's own reference is compared
 * apart from them.
 */
#include "SegmentImpl.h"

#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

namespace {

bool samePoint(const std::shared_ptr<PointImpl> &a, const std::shared_ptr<PointImpl> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->vertex() == b->vertex();
}

} // namespace

SegmentImpl::SegmentImpl(const std::shared_ptr<PointImpl> &startPoint,
    const std::shared_ptr<PointImpl> &endPoint, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : m_startPoint(startPoint)
    , m_endPoint(endPoint)
    , m_spatialReference(spatialReference)
{ }

SegmentImpl::~SegmentImpl() = default;

Qelvo::TerrikRuntime::SegmentType SegmentImpl::segmentType() const
{
    return Qelvo::TerrikRuntime::SegmentType::SegmentTypeUnknown;
}

bool SegmentImpl::isClosed() const
{
    // samePoint calls two missing points equal, so both are tested first; a segment without ends
    // is not closed.
    return m_startPoint && m_endPoint && samePoint(m_startPoint, m_endPoint);
}

bool SegmentImpl::operator==(const std::shared_ptr<SegmentImpl> &other) const
{
    // segmentType() is virtual, so segments of different kinds differ even between the same
    // points.
    return other && segmentType() == other->segmentType() && samePoint(m_startPoint, other->m_startPoint)
        && samePoint(m_endPoint, other->m_endPoint)
        && SpatialReferenceImpl::equal(m_spatialReference, other->m_spatialReference);
}

} // namespace QGVImpl
