/*
 * Picks the notification back-end at run time and returns a new object without a parent on each
 * call.
 */
#include "LocalNotificationsPlatform.h"

#include "LocalNotificationsAndroid.h"
#include "LocalNotificationsDesktop.h"

#include "RunningPlatform.h"

LocalNotificationsInterface *LocalNotificationsPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new LocalNotificationsAndroid();
    return new LocalNotificationsDesktop();
}
