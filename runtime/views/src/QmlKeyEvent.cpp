/*
 * Both overloads return the borrowed key event, so base class writes reach the original.
 */
#include "QmlKeyEvent.h"

QmlKeyEvent::QmlKeyEvent(QKeyEvent &event, QObject *parent)
    : QmlInputEvent(parent)
    , m_event(&event)
{ }

QmlKeyEvent::~QmlKeyEvent() = default;

QInputEvent *QmlKeyEvent::inputEvent()
{
    return m_event;
}

const QInputEvent *QmlKeyEvent::inputEvent() const
{
    return m_event;
}
