/*
 * Passes QML's stayAwake property to the process-wide PlatformPrivate and turns its status into a
 * signal: stayAwakeError for a failure, else stayAwakeChanged, even when the value was already
 * set.
 */
#include "PlatformType.h"

#include "PlatformPrivate.h"

PlatformType::PlatformType(QObject *parent)
    : QObject(parent)
{
    // Delivered queued and by name to a connection made by name.
    static const int registered = qRegisterMetaType<StayAwakeErrorStatus>();
    Q_UNUSED(registered)
}

bool PlatformType::stayAwake() const
{
    return PlatformPrivate::stayAwake();
}

void PlatformType::setStayAwake(bool stayAwake)
{
    const int status = PlatformPrivate::setStayAwake(stayAwake);
    if (status != StayAwakeSuccess)
        emit stayAwakeError(static_cast<StayAwakeErrorStatus>(status));
    else
        emit stayAwakeChanged();
}
