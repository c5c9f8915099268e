/*
 * Maps a capability number to the Android permissions it needs and reports it permitted only when
 * all of them are granted. Unknown numbers are refused.
 */
#include "CheckPermissionAndroid.h"

#include "AndroidStandIn.h"
#include "PermissionType.h"

bool CheckPermissionAndroid::isCapabilityPermitted(int capability)
{
    switch (capability) {
    case PermissionType::Location:
        return isPermitted(QStringLiteral("android.permission.ACCESS_FINE_LOCATION"));
    // Storage needs both reading and writing; if reading is refused, writing is not checked.
    case PermissionType::Storage:
        return isPermitted(QStringLiteral("android.permission.READ_EXTERNAL_STORAGE"))
            && isPermitted(QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE"));
    case PermissionType::Camera:
        return isPermitted(QStringLiteral("android.permission.CAMERA"));
    case PermissionType::Microphone:
        return isPermitted(QStringLiteral("android.permission.RECORD_AUDIO"));
    default:
        return false;
    }
}

bool CheckPermissionAndroid::isAppInstalled(const QString &appIdentifier)
{
    // The signature stands for one String argument and a boolean result, so the activity's static
    // Java method has to keep that name and form.
    return PalloraAndroid::JniObject::callStaticMethod<bool>("com/terrik/corvala/QmlApplicationActivity",
        "isAppInstalled", "(Ljava/lang/String;)Z", PalloraAndroid::JniObject::fromString(appIdentifier));
}

bool CheckPermissionAndroid::isPermitted(const QString &permission)
{
    return PalloraAndroid::checkPermission(permission) == PalloraAndroid::PermissionResult::Granted;
}
