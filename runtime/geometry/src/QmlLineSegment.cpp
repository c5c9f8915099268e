/*
 * Lets QML edit a straight segment although each edit builds a new core segment. A setter links
 * itself to the object it was given, then applies that object's current core value; later changes
 * of the object take the same path through the link. The three apply methods keep the two values
 * that are not being set and pass all three to replace(), which installs the new segment and emits
 * the signals. Points and spatial references declared inside the segment go through the same
 * setters.
 */
#include "QmlLineSegment.h"

#include "LineSegmentImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

QmlLineSegment::QmlLineSegment(QObject *parent)
    : QmlSegment(std::make_shared<QGVImpl::LineSegmentImpl>(0.0, 0.0, 0.0, 0.0), parent)
{ }

// Null becomes the same segment the default constructor builds, so the base class does not receive
// a null pointer from here.
QmlLineSegment::QmlLineSegment(const std::shared_ptr<QGVImpl::LineSegmentImpl> &segment, QObject *parent)
    : QmlSegment(segment ? segment : std::make_shared<QGVImpl::LineSegmentImpl>(0.0, 0.0, 0.0, 0.0), parent)
{ }

QmlLineSegment::~QmlLineSegment() = default;

void QmlLineSegment::setStartPoint(QmlPoint *point)
{
    // Null is ignored: the old point and its link both stay in place.
    if (!point)
        return;
    // Drop the old link first, or a later change to the previous point would overwrite the new
    // start point.
    disconnect(m_startPointConnection);
    // The raw point captured here is also the sender, so Qt removes the connection when the point
    // is destroyed and the lambda cannot run with a dangling pointer.
    m_startPointConnection = connect(
        point, &QmlObject::objectChanged, this, [this, point] { applyStartPoint(point->rtPointImplSP()); });
    applyStartPoint(point->rtPointImplSP());
}

void QmlLineSegment::setEndPoint(QmlPoint *point)
{
    if (!point)
        return;
    disconnect(m_endPointConnection);
    m_endPointConnection = connect(
        point, &QmlObject::objectChanged, this, [this, point] { applyEndPoint(point->rtPointImplSP()); });
    applyEndPoint(point->rtPointImplSP());
}

void QmlLineSegment::setSpatialReference(QmlSpatialReference *spatialReference)
{
    if (!spatialReference)
        return;
    // As with the points, only the latest spatial reference may keep updating this segment.
    disconnect(m_spatialReferenceConnection);
    m_spatialReferenceConnection = connect(spatialReference, &QmlObject::objectChanged, this,
        [this, spatialReference] { applySpatialReference(spatialReference->rtSpatialReferenceImplSP()); });
    applySpatialReference(spatialReference->rtSpatialReferenceImplSP());
}

QmlLineSegment *QmlLineSegment::createLineAtAngleFromStartPoint(
    QmlPoint *startPoint, double angleRadians, double length)
{
    // A null start point is not refused here; it reaches the core as a null pointer.
    return javaScriptOwned<QmlLineSegment>(QGVImpl::LineSegmentImpl::createLineAtAngleFromStartPoint(
        startPoint ? startPoint->rtPointImplSP() : nullptr, angleRadians, length));
}

QGVImpl::LineSegmentImpl *QmlLineSegment::rtLineSegmentImpl()
{
    // The temporary shared pointer ends with this statement, so the result depends on the base
    // class still holding the segment. Do not keep it across a setter, which installs another one.
    return rtLineSegmentImplSP().get();
}

const QGVImpl::LineSegmentImpl *QmlLineSegment::rtLineSegmentImpl() const
{
    return rtLineSegmentImplSP().get();
}

std::shared_ptr<QGVImpl::LineSegmentImpl> QmlLineSegment::rtLineSegmentImplSP() const
{
    // Gives null if the held segment is not a line segment.
    return std::dynamic_pointer_cast<QGVImpl::LineSegmentImpl>(rtSegmentImplSP());
}

QQmlListProperty<QObject> QmlLineSegment::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlLineSegment::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlLineSegment::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *segment = qobject_cast<QmlLineSegment *>(list->object);
    if (!segment || !child)
        return;
    if (auto *sr = qobject_cast<QmlSpatialReference *>(child)) {
        segment->setSpatialReference(sr);
    } else if (auto *point = qobject_cast<QmlPoint *>(child)) {
        // With three points declared in a default segment, the first becomes the start, the second
        // the end, and the third replaces the second as the end.
        if (segment->rtSegmentImpl()->startPoint())
            segment->setEndPoint(point);
        else
            segment->setStartPoint(point);
    }
    QmlObject::objectAppend(list, child);
}

void QmlLineSegment::applyStartPoint(const std::shared_ptr<QGVImpl::PointImpl> &point)
{
    // Read from the segment still held; replace() swaps it only after the new one has been built
    // from these values.
    const auto *current = rtSegmentImpl();
    replace(point, current->endPoint(), current->spatialReference(), &QmlSegment::startPointChanged);
}

void QmlLineSegment::applyEndPoint(const std::shared_ptr<QGVImpl::PointImpl> &point)
{
    const auto *current = rtSegmentImpl();
    replace(current->startPoint(), point, current->spatialReference(), &QmlSegment::endPointChanged);
}

void QmlLineSegment::applySpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    const auto *current = rtSegmentImpl();
    replace(
        current->startPoint(), current->endPoint(), spatialReference, &QmlSegment::spatialReferenceChanged);
}

void QmlLineSegment::replace(const std::shared_ptr<QGVImpl::PointImpl> &start,
    const std::shared_ptr<QGVImpl::PointImpl> &end,
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference, void (QmlSegment::*changed)())
{
    // Has to be read before the swap, because afterwards isClosed() answers for the new segment.
    const bool wasClosed = isClosed();
    setSegment(std::make_shared<QGVImpl::LineSegmentImpl>(start, end, spatialReference));
    // Signals follow the swap so that handlers read the new values.
    emit objectChanged();
    emit(this->*changed)();
    if (isClosed() != wasClosed)
        emit closedChanged();
}
