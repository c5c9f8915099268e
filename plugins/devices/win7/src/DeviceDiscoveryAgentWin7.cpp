/*
 * Hands the shared discovery agent a new Windows back-end, made without a parent.
 */
#include "DeviceDiscoveryAgentWin7.h"

#include "DeviceDiscoveryAgentWindows.h"

DeviceDiscoveryAgentWin7::DeviceDiscoveryAgentWin7(QObject *parent)
    : DeviceDiscoveryAgent(new DeviceDiscoveryAgentWindows(nullptr), parent)
{ }
