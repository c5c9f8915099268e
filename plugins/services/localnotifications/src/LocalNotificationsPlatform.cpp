#include "LocalNotificationsPlatform.h"

#include "LocalNotificationsAndroid.h"
#include "LocalNotificationsDesktop.h"

#include "AndroidStandIn.h"

LocalNotificationsInterface *LocalNotificationsPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new LocalNotificationsAndroid();
    return new LocalNotificationsDesktop();
}
