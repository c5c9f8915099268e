/*
 * Forwards each call to a platform back-end of its own and passes that back-end's triggered signal
 * on as its own.
 */
#include "LocalNotification.h"

#include "LocalNotificationsInterface.h"
#include "LocalNotificationsPlatform.h"

LocalNotification::LocalNotification(QObject *parent)
    : QObject(parent)
    , m_backend(LocalNotificationsPlatform::getPlatform())
{
    connect(m_backend, &LocalNotificationsInterface::triggered, this, &LocalNotification::triggered);
}

LocalNotification::~LocalNotification()
{
    // Released, not deleted: the desktop back-end lives on until its scheduled notifications are
    // done, then deletes itself.
    m_backend->release();
}

bool LocalNotification::supported() const
{
    return m_backend->isNotificationSupported();
}

QVariant LocalNotification::schedule(QString title, QString message, int timeInMilliSeconds)
{
    return m_backend->schedule(title, message, timeInMilliSeconds);
}

void LocalNotification::clearAll()
{
    m_backend->clearAll();
}

bool LocalNotification::clear(QVariant identifier)
{
    return m_backend->clear(identifier);
}
