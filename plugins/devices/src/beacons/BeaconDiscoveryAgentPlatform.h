#pragma once

class BeaconDiscoveryAgentInterface;

// The beacon back-end of the platform the process runs on.
class BeaconDiscoveryAgentPlatform
{
public:
    // A new back-end without parent, owned by the caller: the Android one when the Android stand-in
    // is switched to Android, else the desktop one, which supports nothing.
    static BeaconDiscoveryAgentInterface *getPlatform();
};
