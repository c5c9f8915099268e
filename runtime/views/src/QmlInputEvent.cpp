/*
 * Forwards the accepted flag and modifiers to the event a subclass returns from inputEvent(),
 * keeping no copy of either.
 */
#include "QmlInputEvent.h"

QmlInputEvent::QmlInputEvent(QObject *parent)
    : QObject(parent)
{ }

QmlInputEvent::~QmlInputEvent() = default;

bool QmlInputEvent::isAccepted() const
{
    return inputEvent()->isAccepted();
}

void QmlInputEvent::setAccepted(bool accepted)
{
    inputEvent()->setAccepted(accepted);
}

int QmlInputEvent::modifiers() const
{
    return static_cast<int>(inputEvent()->modifiers());
}
