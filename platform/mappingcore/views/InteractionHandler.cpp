#include "InteractionHandler.h"

#include "GeoViewImpl.h"

#include <QGuiApplication>
#include <QLineF>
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
    if (m_magnifying) {
        m_magnifying = false;
        m_view->hideMagnifier();
    }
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
    // Only a finger's hold: Qt makes the mouse events of a touch, and marks them so.
    if (m_pressed && press == m_pressNumber && !m_applicationOwned && !held.isAccepted()
        && held.source() != Qt::MouseEventNotSynthesized && m_view->isMagnifierAvailable()) {
        m_magnifying = true;
        m_view->showMagnifier(held.localPos());
    }
}

void InteractionHandler::mouseMoveEvent(QMouseEvent event, bool accepted)
{
    event.setAccepted(accepted);
    emit mouseMoved(event);
    if (!m_pressed || !m_press)
        return;
    const QPointF pos = event.localPos();
    if (m_magnifying) {
        if (m_view->isMagnifierAvailable())
            m_view->showMagnifier(pos);
        return;
    }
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
    if (m_magnifying) {
        m_magnifying = false;
        m_view->hideMagnifier();
    }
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

void InteractionHandler::touchEvent(QTouchEvent &event, bool accepted)
{
    // One finger: Qt turns it into the mouse events above. Two: a pinch zooms and turns the view about
    // the fingers' middle, as far as the view allows.
    const QList<QTouchEvent::TouchPoint> points = event.touchPoints();
    if (accepted || points.size() != 2)
        return;
    // Taken, so that the view keeps both fingers (and the first one no longer pans); the first finger's
    // press is then no click and no hold.
    event.setAccepted(true);
    m_beyondDragDistance = true;
    if (event.type() != QEvent::TouchUpdate)
        return;
    const QPointF before0 = points.at(0).lastPos();
    const QPointF before1 = points.at(1).lastPos();
    const QPointF now0 = points.at(0).pos();
    const QPointF now1 = points.at(1).pos();
    const QPointF middle = (now0 + now1) / 2.0;
    const double distanceBefore = QLineF(before0, before1).length();
    const double distanceNow = QLineF(now0, now1).length();
    if (m_view->isZoomByPinchingEnabled() && distanceBefore > 0 && distanceNow > 0)
        m_view->zoomAt(middle, distanceNow / distanceBefore);
    if (m_view->isRotationByPinchingEnabled()) {
        // QLineF's angles grow counter-clockwise on the screen, as the view's rotation does.
        const double turn = QLineF(before0, before1).angleTo(QLineF(now0, now1));
        m_view->rotateAt(middle, turn > 180.0 ? turn - 360.0 : turn);
    }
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
