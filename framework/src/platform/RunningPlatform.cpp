#include "RunningPlatform.h"

#include "AndroidStandIn.h"

bool RunningPlatform::isAndroid()
{
#if defined(Q_OS_ANDROID)
    return true;
#else
    return PalloraAndroid::isEmulated();
#endif
}
