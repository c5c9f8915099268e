#include "InteractionHandler.h"

#include "GeoViewImpl.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <cmath>

namespace QGVImpl {

InteractionHandler::InteractionHandler(GeoViewImpl *view)
    : m_view(view)
{ }

InteractionHandler::~InteractionHandler() = default;

void InteractionHandler::mousePressEvent(QMouseEvent event, bool accepted)
{
    event.setAccepted(accepted);
    m_press = std::make_unique<QMouseEvent>(event);
    m_pressed = true;
    m_beyondDragDistance = false;
    m_held = false;
    m_lastPos = event.localPos();
    const int press = ++m_pressNumber;
    // A single shot with the handler as context: no timer of the handler's own, so it can end on any thread.
    QTimer::singleShot(pressAndHoldMs, this, [this, press] { holdTimedOut(press); });
    emit mousePressed(*m_press);
    m_applicationOwned = m_press->isAccepted();
}

void InteractionHandler::holdTimedOut(int press)
{
    if (!m_pressed || press != m_pressNumber || m_beyondDragDistance || !m_press)
        return;
    m_held = true;
    QMouseEvent held(*m_press);
    emit mousePressedAndHeld(held);
}

void InteractionHandler::mouseMoveEvent(QMouseEvent event, bool accepted)
{
    event.setAccepted(accepted);
    emit mouseMoved(event);
    if (!m_pressed || !m_press)
        return;
    const QPointF pos = event.localPos();
    if (!m_beyondDragDistance) {
        const QPointF offset = pos - m_press->localPos();
        if (std::hypot(offset.x(), offset.y()) <= QGuiApplication::styleHints()->startDragDistance())
            return;
        m_beyondDragDistance = true;
    }
    if (m_applicationOwned)
        return;
    if (!m_panning) {
        m_panning = true;
        m_view->setNavigating(true);
    }
    m_view->panBy(pos - m_lastPos);
    m_lastPos = pos;
}

void InteractionHandler::mouseReleaseEvent(QMouseEvent event, bool accepted)
{
    event.setAccepted(accepted);
    const bool click = m_pressed && !m_beyondDragDistance && !m_held;
    m_pressed = false;
    ++m_pressNumber;
    emit mouseReleased(event);
    if (click) {
        QMouseEvent clicked(event);
        emit mouseClicked(clicked);
    }
    if (m_panning) {
        m_panning = false;
        m_view->setNavigating(false);
    }
}

void InteractionHandler::mouseDoubleClickEvent(QMouseEvent event, bool accepted)
{
    event.setAccepted(accepted);
    emit mouseDoubleClicked(event);
}

void InteractionHandler::mouseWheelEvent(QWheelEvent event, bool accepted)
{
    event.setAccepted(accepted);
    emit mouseWheelChanged(event);
    if (event.isAccepted() || event.angleDelta().y() == 0)
        return;
    // One notch (120) zooms in or out by a factor of two.
    m_view->zoomAt(event.position(), std::pow(2.0, event.angleDelta().y() / 120.0));
}

void InteractionHandler::touchEvent(QTouchEvent &, bool)
{
    // Qt turns touches into the mouse events above.
}

void InteractionHandler::keyPressEvent(QKeyEvent event, bool accepted)
{
    event.setAccepted(accepted);
    emit keyPressed(event);
}

void InteractionHandler::keyReleaseEvent(QKeyEvent event, bool accepted)
{
    event.setAccepted(accepted);
    emit keyReleased(event);
}

} // namespace QGVImpl
