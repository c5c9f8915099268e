#pragma once

#include "DeviceDiscoveryAgent.h"

// The `DeviceDiscoveryAgent` of Terrik.Corvala.DevicesWin7: over the Windows back-end, which loops on
// the agent's thread by itself.
class DeviceDiscoveryAgentWin7 : public DeviceDiscoveryAgent
{
    Q_OBJECT

public:
    explicit DeviceDiscoveryAgentWin7(QObject *parent = nullptr);
};
