#pragma once

class LocalNotificationsInterface;

class LocalNotificationsPlatform
{
public:
    // The Android back-end when the process runs as Android, the session-bus one otherwise.
    static LocalNotificationsInterface *getPlatform();
};
