#include "BeaconDiscoveryAgentPlatform.h"

#include "AndroidStandIn.h"
#include "BeaconDiscoveryAgentAndroid.h"
#include "BeaconDiscoveryAgentDesktop.h"

BeaconDiscoveryAgentInterface *BeaconDiscoveryAgentPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new BeaconDiscoveryAgentAndroid(nullptr);
    return new BeaconDiscoveryAgentDesktop(nullptr);
}
