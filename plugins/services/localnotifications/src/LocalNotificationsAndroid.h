#pragma once

#include "LocalNotificationsInterface.h"

namespace PalloraAndroid {
class JavaVM;
}

// Alarms of the Java side; the notification receiver reports each one it showed.
class LocalNotificationsAndroid : public LocalNotificationsInterface
{
    Q_OBJECT

public:
    explicit LocalNotificationsAndroid(QObject *parent = nullptr);
    ~LocalNotificationsAndroid() override;

    bool isNotificationSupported() override;
    QVariant schedule(QString title, QString message, int timeInMilliSeconds) override;
    bool clear(QVariant identifier) override;
    void clearAll() override;

    qint64 handle() const { return m_handle; }

    // What JNI_OnLoad does: registers "triggerInvoked" on the notification receiver's Java class.
    static int registerNatives(PalloraAndroid::JavaVM *vm);
    // The native, on the Android UI thread: a shown notification for the back-end the handle names.
    // A handle of an earlier run of the app (the alarm can start a new process) names none.
    static void triggerInvoked(int id, qint64 instance);

private:
    qint64 m_handle = 0;
};
