/*
 * Presents one core segment to QML, with points and spatial reference wrapped in new objects on
 * each read. The segment can be swapped as a whole but is never null, so the readers use it
 * unchecked.
 */
#include "QmlSegment.h"

#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SegmentImpl.h"
#include "SpatialReferenceImpl.h"

// Null becomes a segment built from three null arguments, which keeps m_segment usable.
QmlSegment::QmlSegment(const std::shared_ptr<QGVImpl::SegmentImpl> &segment, QObject *parent)
    : QmlObject(parent)
    , m_segment(segment ? segment : std::make_shared<QGVImpl::SegmentImpl>(nullptr, nullptr, nullptr))
{ }

QmlSegment::~QmlSegment() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSegment::rtObjectImplSP() const
{
    return m_segment;
}

const QGVImpl::SegmentImpl *QmlSegment::rtSegmentImpl() const
{
    return m_segment.get();
}

QGVImpl::SegmentImpl *QmlSegment::rtSegmentImpl()
{
    return m_segment.get();
}

const QGVImpl::ObjectImpl *QmlSegment::rtObject() const
{
    // Goes through the virtual accessor, so a subclass that overrides rtSegmentImpl changes this
    // result too.
    return rtSegmentImpl();
}

QGVImpl::ObjectImpl *QmlSegment::rtObject()
{
    return rtSegmentImpl();
}

QmlEnums::SegmentType QmlSegment::segmentType() const
{
    // The cast converts by number, so both enums must keep matching values.
    return static_cast<QmlEnums::SegmentType>(m_segment->segmentType());
}

QmlPoint *QmlSegment::startPoint() const
{
    return javaScriptOwned<QmlPoint>(m_segment->startPoint());
}

QmlPoint *QmlSegment::endPoint() const
{
    return javaScriptOwned<QmlPoint>(m_segment->endPoint());
}

QmlSpatialReference *QmlSegment::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_segment->spatialReference());
}

bool QmlSegment::isClosed() const
{
    return m_segment->isClosed();
}

bool QmlSegment::equals(QmlSegment *other) const
{
    return other && *m_segment == other->m_segment;
}

void QmlSegment::setSegment(const std::shared_ptr<QGVImpl::SegmentImpl> &segment)
{
    // Null leaves the current segment in place. No signal is emitted here.
    if (segment)
        m_segment = segment;
}
