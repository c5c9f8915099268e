#pragma once

#include "SegmentImpl.h"

namespace QGVImpl {

// A straight segment.
class LineSegmentImpl : public SegmentImpl
{
    Q_OBJECT

public:
    // From (x1, y1) to (x2, y2) without spatial reference. Four zeros make the default segment, which has no
    // points at all (start, end and spatial reference null, not closed).
    LineSegmentImpl(double x1, double y1, double x2, double y2);
    LineSegmentImpl(const std::shared_ptr<PointImpl> &startPoint, const std::shared_ptr<PointImpl> &endPoint,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~LineSegmentImpl() override;

    Qelvo::TerrikRuntime::SegmentType segmentType() const override;

    // From the start point, length units along the angle counted counter-clockwise from the x axis in
    // radians; the end point keeps the start's z and m, the segment the start's spatial reference. Null
    // without a start point or for one without x and y.
    static std::shared_ptr<LineSegmentImpl> createLineAtAngleFromStartPoint(
        const std::shared_ptr<PointImpl> &startPoint, double angleRadians, double length);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::LineSegmentImpl>)
