/*
 * Reads one part of a geometry for script. Counts, flags and plain index lookups go straight to
 * the core part, while points, segments and the spatial reference come from QmlPartReads, which
 * receives the part by reference.
 */
#include "QmlImmutablePart.h"

#include "QmlPartReads.h"
#include "QmlSegment.h"

// A null part is replaced by a new default one, so the methods below can dereference m_part
// without a test.
QmlImmutablePart::QmlImmutablePart(const std::shared_ptr<QGVImpl::ImmutablePartImpl> &part, QObject *parent)
    : QmlObject(parent)
    , m_part(part ? part : std::make_shared<QGVImpl::ImmutablePartImpl>())
{ }

QmlImmutablePart::~QmlImmutablePart() = default;

// Shares the held part itself and no copy; after construction from null this is the substitute
// part, not an empty pointer.
std::shared_ptr<QGVImpl::ObjectImpl> QmlImmutablePart::rtObjectImplSP() const
{
    return m_part;
}

bool QmlImmutablePart::isEmpty() const
{
    return m_part->isEmpty();
}

bool QmlImmutablePart::hasCurves() const
{
    return m_part->hasCurves();
}

int QmlImmutablePart::pointCount() const
{
    return m_part->pointCount();
}

int QmlImmutablePart::segmentCount() const
{
    return m_part->segmentCount();
}

QmlSpatialReference *QmlImmutablePart::spatialReference() const
{
    return QmlPartReads::spatialReference(*m_part);
}

// The index is not checked here but passed on as it is, negative values included; segment() does
// the same.
QmlPoint *QmlImmutablePart::point(int pointIndex) const
{
    return QmlPartReads::point(*m_part, pointIndex);
}

QmlPoint *QmlImmutablePart::startPoint() const
{
    return QmlPartReads::startPoint(*m_part);
}

QmlPoint *QmlImmutablePart::endPoint() const
{
    return QmlPartReads::endPoint(*m_part);
}

QmlImmutablePointCollection *QmlImmutablePart::points() const
{
    return QmlPartReads::points(*m_part);
}

QmlSegment *QmlImmutablePart::segment(int segmentIndex) const
{
    return QmlPartReads::segment(*m_part, segmentIndex);
}

int QmlImmutablePart::startPointIndexFromSegmentIndex(int segmentIndex) const
{
    return m_part->startPointIndexFromSegmentIndex(segmentIndex);
}

int QmlImmutablePart::endPointIndexFromSegmentIndex(int segmentIndex) const
{
    return m_part->endPointIndexFromSegmentIndex(segmentIndex);
}

int QmlImmutablePart::segmentIndexFromStartPointIndex(int pointIndex) const
{
    return m_part->segmentIndexFromStartPointIndex(pointIndex);
}

int QmlImmutablePart::segmentIndexFromEndPointIndex(int pointIndex) const
{
    return m_part->segmentIndexFromEndPointIndex(pointIndex);
}

// This lookup and the next go through QmlPartReads, unlike the four above, which ask the core part
// directly.
int QmlImmutablePart::segmentStartPointIndexFromPointIndex(int pointIndex) const
{
    return QmlPartReads::segmentStartPointIndexFromPointIndex(*m_part, pointIndex);
}

int QmlImmutablePart::segmentEndPointIndexFromPointIndex(int pointIndex) const
{
    return QmlPartReads::segmentEndPointIndexFromPointIndex(*m_part, pointIndex);
}
