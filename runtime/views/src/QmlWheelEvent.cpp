/*
 * Passes reads through to the wheel event it was built on and to an optional map point. The event
 * is held by plain pointer, neither copied nor deleted here, so the getters may be called only
 * while that event is alive. The map point is shared and may be absent.
 */
#include "QmlWheelEvent.h"

#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

QmlWheelEvent::QmlWheelEvent(
    QWheelEvent &event, const std::shared_ptr<QGVImpl::PointImpl> &mapPoint, QObject *parent)
    : QmlInputEvent(parent)
    , m_event(&event)
    , m_mapPoint(mapPoint)
{ }

QmlWheelEvent::~QmlWheelEvent() = default;

QInputEvent *QmlWheelEvent::inputEvent()
{
    return m_event;
}

const QInputEvent *QmlWheelEvent::inputEvent() const
{
    return m_event;
}

// The button flags as one bit mask: left and right held together read as 1 | 2 = 3.
int QmlWheelEvent::buttons() const
{
    return static_cast<int>(m_event->buttons());
}

double QmlWheelEvent::mapX() const
{
    return m_mapPoint ? m_mapPoint->x() : 0.0;
}

double QmlWheelEvent::mapY() const
{
    return m_mapPoint ? m_mapPoint->y() : 0.0;
}

QmlPoint *QmlWheelEvent::mapPoint() const
{
    return javaScriptOwned<QmlPoint>(m_mapPoint);
}

// Truncated towards zero, as QWheelEvent::x() did.
int QmlWheelEvent::x() const
{
    return static_cast<int>(m_event->position().x());
}

// Truncated like x(): 12.9 gives 12, and -0.5 gives 0.
int QmlWheelEvent::y() const
{
    return static_cast<int>(m_event->position().y());
}

QPoint QmlWheelEvent::pixelDelta() const
{
    return m_event->pixelDelta();
}

QPoint QmlWheelEvent::angleDelta() const
{
    return m_event->angleDelta();
}
