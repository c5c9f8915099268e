#include "VibrationPlatform.h"

#include "VibrationAndroid.h"
#include "VibrationDesktop.h"

#include "AndroidStandIn.h"

VibrationInterface *VibrationPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new VibrationAndroid();
    return new VibrationDesktop();
}
