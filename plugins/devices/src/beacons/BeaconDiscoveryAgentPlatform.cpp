/*
 * Picks the back-end by a check at run time, so both classes are compiled into the same build.
 */
#include "BeaconDiscoveryAgentPlatform.h"

#include "BeaconDiscoveryAgentAndroid.h"
#include "BeaconDiscoveryAgentDesktop.h"
#include "RunningPlatform.h"

BeaconDiscoveryAgentInterface *BeaconDiscoveryAgentPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new BeaconDiscoveryAgentAndroid(nullptr);
    return new BeaconDiscoveryAgentDesktop(nullptr);
}
