#pragma once

#include "ObjectImpl.h"
#include "Vertex.h"

#include <QMetaType>
#include <QVector>

#include <memory>

namespace QGVImpl {

class ImmutablePointCollectionImpl;
class PointImpl;
class SegmentImpl;
class SpatialReferenceImpl;

// A read-only part: points, read also as the segments between them, with one spatial reference.
//
// A part is an open run: n points, n - 1 segments, segment i from point i to point i + 1. A polygon's part
// is a ring: it holds each vertex once and has the closing segment too, so n points (n >= 2) make n
// segments, the last from point n - 1 back to point 0 (a square: 4 points, 4 segments).
// The index maps answer -1 where no segment starts or ends; reads out of range give null.
class ImmutablePartImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ImmutablePartImpl();
    ImmutablePartImpl(const QVector<Vertex> &points, bool ring,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~ImmutablePartImpl() override;

    bool isRing() const { return m_ring; }
    bool isEmpty() const { return m_points.isEmpty(); }
    bool hasCurves() const { return false; }
    int pointCount() const { return m_points.size(); }
    int segmentCount() const;
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    const QVector<Vertex> &vertices() const { return m_points; }

    std::shared_ptr<PointImpl> point(int pointIndex) const;
    std::shared_ptr<PointImpl> startPoint() const;
    std::shared_ptr<PointImpl> endPoint() const;
    std::shared_ptr<ImmutablePointCollectionImpl> points() const;
    // A line segment between the segment's points, with the part's spatial reference.
    std::shared_ptr<SegmentImpl> segment(int segmentIndex) const;

    int startPointIndexFromSegmentIndex(int segmentIndex) const;
    int endPointIndexFromSegmentIndex(int segmentIndex) const;
    int segmentIndexFromStartPointIndex(int pointIndex) const;
    int segmentIndexFromEndPointIndex(int pointIndex) const;
    // The segment that starts at the point and the one that ends there; -1 for none.
    void segmentIndexFromPointIndex(int pointIndex, int *startingSegmentIndex, int *endingSegmentIndex) const;

    // Same points and the same kind of part.
    bool sameContent(const ImmutablePartImpl &other) const;

protected:
    bool isPointIndex(int pointIndex) const { return pointIndex >= 0 && pointIndex < m_points.size(); }
    bool isSegmentIndex(int segmentIndex) const { return segmentIndex >= 0 && segmentIndex < segmentCount(); }

    QVector<Vertex> m_points;
    bool m_ring = false;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ImmutablePartImpl>)
