/*
 * Builds straight segments from four coordinates, from two points, or from a start point with an
 * angle and a length; the base class receives the two points and the spatial reference.
 */
#include "LineSegmentImpl.h"

#include "PointImpl.h"

#include <cmath>

namespace QGVImpl {

namespace {

std::shared_ptr<PointImpl> cornerPoint(double x1, double y1, double x2, double y2, bool start)
{
    // Tests all four numbers, whichever end is asked for, so the two calls in the constructor
    // agree: both points are null or neither is. (0, 0) to (5, 0) keeps its start at the origin.
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)
        return nullptr;
    return start ? std::make_shared<PointImpl>(x1, y1) : std::make_shared<PointImpl>(x2, y2);
}

} // namespace

LineSegmentImpl::LineSegmentImpl(double x1, double y1, double x2, double y2)
    : SegmentImpl(cornerPoint(x1, y1, x2, y2, true), cornerPoint(x1, y1, x2, y2, false), nullptr)
{ }

LineSegmentImpl::LineSegmentImpl(const std::shared_ptr<PointImpl> &startPoint,
    const std::shared_ptr<PointImpl> &endPoint, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : SegmentImpl(startPoint, endPoint, spatialReference)
{ }

LineSegmentImpl::~LineSegmentImpl() = default;

Qelvo::TerrikRuntime::SegmentType LineSegmentImpl::segmentType() const
{
    return Qelvo::TerrikRuntime::SegmentType::SegmentTypeLineSegment;
}

std::shared_ptr<LineSegmentImpl> LineSegmentImpl::createLineAtAngleFromStartPoint(
    const std::shared_ptr<PointImpl> &startPoint, double angleRadians, double length)
{
    if (!startPoint || startPoint->isEmpty())
        return nullptr;
    // A copy of the whole vertex, so z and m go along while x and y move: from (2, 3), length 10
    // at angle 0 ends at (12, 3).
    Vertex end = startPoint->vertex();
    end.x += length * std::cos(angleRadians);
    end.y += length * std::sin(angleRadians);
    const auto spatialReference = startPoint->spatialReference();
    return std::make_shared<LineSegmentImpl>(
        startPoint, std::make_shared<PointImpl>(end, spatialReference), spatialReference);
}

} // namespace QGVImpl
