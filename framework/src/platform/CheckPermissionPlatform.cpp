#include "CheckPermissionPlatform.h"

#include "AndroidStandIn.h"
#include "CheckPermissionAndroid.h"
#include "CheckPermissionDesktop.h"

CheckPermissionInterface *CheckPermissionPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new CheckPermissionAndroid;
    return new CheckPermissionDesktop;
}
