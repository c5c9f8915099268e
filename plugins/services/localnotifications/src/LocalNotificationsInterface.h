#pragma once

#include <QObject>
#include <QVariant>

class LocalNotificationsInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isNotificationSupported() = 0;
    virtual QVariant schedule(QString title, QString message, int timeInMilliSeconds) = 0;
    virtual bool clear(QVariant identifier) = 0;
    virtual void clearAll() = 0;

    // Its LocalNotification is gone. A back-end whose notifications still wait may stay until they are
    // shown; by default it goes at once.
    virtual void release() { deleteLater(); }

signals:
    void triggered(QVariant id);
};
