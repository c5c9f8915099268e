/*
 * Passes the QML status bar properties to StatusBarPrivate, whose static state all instances
 * share. A setter casts the returned status and emits either error or its own changed signal, on
 * this instance only, so another instance shows the new value without announcing it.
 */
#include "StatusBarComponent.h"

#include "StatusBarPrivate.h"

StatusBarComponent::StatusBarComponent(QObject *parent)
    : QObject(parent)
{
    // Delivered queued and by name to a connection made by name.
    static const int registered = qRegisterMetaType<StatusBarErrorStatus>();
    Q_UNUSED(registered)
}

bool StatusBarComponent::supported() const
{
    return StatusBarPrivate::supported();
}

bool StatusBarComponent::visible() const
{
    return StatusBarPrivate::visible();
}

// The setters do not compare: a successful set of the current value is announced too.
void StatusBarComponent::setVisible(bool visible)
{
    const int status = StatusBarPrivate::setVisible(visible);
    if (status != StatusBarSuccess)
        emit error(static_cast<StatusBarErrorStatus>(status));
    else
        emit visibleChanged();
}

QColor StatusBarComponent::color() const
{
    return StatusBarPrivate::color();
}

void StatusBarComponent::setColor(const QColor &color)
{
    const int status = StatusBarPrivate::setColor(color);
    if (status != StatusBarSuccess)
        emit error(static_cast<StatusBarErrorStatus>(status));
    else
        emit colorChanged();
}

StatusBarComponent::Theme StatusBarComponent::theme() const
{
    return static_cast<Theme>(StatusBarPrivate::theme());
}

void StatusBarComponent::setTheme(Theme theme)
{
    // The cast relies on both theme enums using the same numbers: Light is 0 and Dark is 1 in
    // each.
    const int status
        = StatusBarPrivate::setTheme(static_cast<StatusBarPrivate::StatusBarPrivateTheme>(theme));
    if (status != StatusBarSuccess)
        emit error(static_cast<StatusBarErrorStatus>(status));
    else
        emit themeChanged();
}

bool StatusBarComponent::supportedOperation(StatusBarOperation operation) const
{
    // The operation makes no difference to the answer: StatusBarPrivate ignores it and returns
    // supported().
    return StatusBarPrivate::supportedOperation(
        static_cast<StatusBarPrivate::StatusBarPrivateOperation>(operation));
}
