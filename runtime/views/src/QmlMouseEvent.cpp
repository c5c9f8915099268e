/*
 * Presents a mouse event to QML, reading buttons and position from the live Qt event and the map
 * coordinates from a point that may be null.
 */
#include "QmlMouseEvent.h"

#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

// Keeps only the address of the event, so this object must not be read after Qt has finished
// delivering it. The map point is shared and stays alive by itself.
QmlMouseEvent::QmlMouseEvent(
    QMouseEvent &event, const std::shared_ptr<QGVImpl::PointImpl> &mapPoint, QObject *parent)
    : QmlInputEvent(parent)
    , m_event(&event)
    , m_mapPoint(mapPoint)
{ }

QmlMouseEvent::~QmlMouseEvent() = default;

QInputEvent *QmlMouseEvent::inputEvent()
{
    return m_event;
}

const QInputEvent *QmlMouseEvent::inputEvent() const
{
    return m_event;
}

int QmlMouseEvent::buttons() const
{
    return static_cast<int>(m_event->buttons());
}

double QmlMouseEvent::mapX() const
{
    return m_mapPoint ? m_mapPoint->x() : 0.0;
}

double QmlMouseEvent::mapY() const
{
    return m_mapPoint ? m_mapPoint->y() : 0.0;
}

QmlPoint *QmlMouseEvent::mapPoint() const
{
    return javaScriptOwned<QmlPoint>(m_mapPoint);
}

int QmlMouseEvent::x() const
{
    return m_event->x();
}

int QmlMouseEvent::y() const
{
    return m_event->y();
}

int QmlMouseEvent::button() const
{
    return static_cast<int>(m_event->button());
}
