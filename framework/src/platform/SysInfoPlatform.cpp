#include "SysInfoPlatform.h"

#include "AndroidStandIn.h"
#include "SysInfoAndroid.h"
#include "SysInfoDesktop.h"

SysInfoInterface *SysInfoPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new SysInfoAndroid;
    return new SysInfoDesktop;
}
