#pragma once

#include "LocalNotificationsInterface.h"

#include <QHash>

class QTimer;

// org.freedesktop.Notifications on the session bus. A scheduled notification waits on a timer of
// this process and is shown through Notify when it fires; ids are this process's own and never repeat.
class LocalNotificationsDesktop : public LocalNotificationsInterface
{
    Q_OBJECT

public:
    explicit LocalNotificationsDesktop(QObject *parent = nullptr);
    ~LocalNotificationsDesktop() override;

    bool isNotificationSupported() override;
    QVariant schedule(QString title, QString message, int timeInMilliSeconds) override;
    bool clear(QVariant identifier) override;
    void clearAll() override;
    void release() override;

private:
    void show(int id, const QString &title, const QString &message);
    void closeShown(uint serverId);
    void deleteWhenIdle();

    QHash<int, QTimer *> m_pending;
    // Ids of this process to the server's ids of the notifications shown for them.
    QHash<int, uint> m_shown;
    int m_notifying = 0;
    bool m_released = false;
};
