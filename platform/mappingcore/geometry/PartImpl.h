#pragma once

#include "ImmutablePartImpl.h"

#include <QList>

namespace QGVImpl {

// An editable part. The core stores coordinates only: points and segments added are not compared with the
// part's spatial reference. A point without x and y is not taken (-1, or no change); an index out of range
// changes nothing.
//
// Segments: addSegment adds the segment's start and end point, or only the end point when the part's last
// point equals the start, and answers the new segment's index (-1 for a segment without both points).
// insertSegment(i, s) puts s's two points before point i, so that segment i is s. setSegment(i, s) moves
// segment i's start and end point to s's. removeSegment(i) takes away segment i's end point, or, for the
// first segment of an open run, its start point, so an end segment leaves no trace.
class PartImpl : public ImmutablePartImpl
{
    Q_OBJECT

public:
    explicit PartImpl(
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr, bool ring = false);
    // A copy of another part's points, as an open run or a ring.
    PartImpl(const ImmutablePartImpl &other, bool ring,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~PartImpl() override;

    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);

    int addPoint(const std::shared_ptr<PointImpl> &point);
    int addPoint(double x, double y);
    int addPoint(double x, double y, double z);
    void addPoints(const QList<std::shared_ptr<PointImpl>> &points);
    void insertPoint(int pointIndex, const std::shared_ptr<PointImpl> &point);
    void insertPoint(int pointIndex, double x, double y);
    void insertPoint(int pointIndex, double x, double y, double z);
    void setPoint(int pointIndex, const std::shared_ptr<PointImpl> &point);
    void removePoint(int pointIndex);

    int addSegment(const std::shared_ptr<SegmentImpl> &segment);
    void insertSegment(int segmentIndex, const std::shared_ptr<SegmentImpl> &segment);
    void setSegment(int segmentIndex, const std::shared_ptr<SegmentImpl> &segment);
    void removeSegment(int segmentIndex);

    void removeAll();

private:
    int add(const Vertex &vertex);
    void insert(int pointIndex, const Vertex &vertex);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PartImpl>)
