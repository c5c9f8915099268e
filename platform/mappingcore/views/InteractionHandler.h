#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QTouchEvent>
#include <QWheelEvent>

#include <memory>

namespace QGVImpl {

class GeoViewImpl;

// Turns a view's raw input into gestures. Every signal passes a reference to the handler's own copy of the
// event, so a receiver that sets accepted changes that copy.
//
// Press, then release within the drag distance (QStyleHints::startDragDistance) and before a hold: a click.
// Held still 800 ms: pressed-and-held, and no click. A press that the receiver of mousePressed accepted is
// the application's: its drag does not pan. Otherwise a drag beyond the drag distance pans the view
// (navigating until release) and the wheel zooms about the pointer unless mouseWheelChanged accepted it.
// A touch press held still that neither mousePressed nor mousePressedAndHeld accepted shows the view's
// magnifier where the view allows one; until release the finger then moves the magnifier, not the map.
class InteractionHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr int pressAndHoldMs = 800;

    explicit InteractionHandler(GeoViewImpl *view);
    ~InteractionHandler() override;

    void mousePressEvent(QMouseEvent event, bool accepted);
    void mouseMoveEvent(QMouseEvent event, bool accepted);
    void mouseReleaseEvent(QMouseEvent event, bool accepted);
    void mouseDoubleClickEvent(QMouseEvent event, bool accepted);
    void mouseWheelEvent(QWheelEvent event, bool accepted);
    // Two fingers pinch: zoom and rotation, as the view allows them. A touch event of two fingers is
    // accepted (the view keeps them both); one of one finger is left to become mouse events.
    void touchEvent(QTouchEvent &event, bool accepted);
    void keyPressEvent(QKeyEvent event, bool accepted);
    void keyReleaseEvent(QKeyEvent event, bool accepted);

signals:
    void mousePressed(QMouseEvent &event);
    void mouseMoved(QMouseEvent &event);
    void mouseReleased(QMouseEvent &event);
    void mouseClicked(QMouseEvent &event);
    void mouseDoubleClicked(QMouseEvent &event);
    void mousePressedAndHeld(QMouseEvent &event);
    void mouseWheelChanged(QWheelEvent &event);
    void keyPressed(QKeyEvent &event);
    void keyReleased(QKeyEvent &event);

private:
    void holdTimedOut(int press);

    GeoViewImpl *m_view;
    std::unique_ptr<QMouseEvent> m_press;
    QPointF m_lastPos;
    // Counts presses, so that the hold timer of an earlier press does nothing.
    int m_pressNumber = 0;
    bool m_pressed = false;
    bool m_applicationOwned = false;
    bool m_beyondDragDistance = false;
    bool m_held = false;
    bool m_panning = false;
    bool m_magnifying = false;
};

} // namespace QGVImpl
