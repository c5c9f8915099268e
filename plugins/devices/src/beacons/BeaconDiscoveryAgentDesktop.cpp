/*
 * Accepts the four region commands and does nothing with them, so callers need no special case for
 * a platform without beacons. The reason is set once, at construction, and handed out by error().
 */
#include "BeaconDiscoveryAgentDesktop.h"

#include "DevicesMessages.h"

BeaconDiscoveryAgentDesktop::BeaconDiscoveryAgentDesktop(QObject *parent)
    : BeaconDiscoveryAgentInterface(parent)
{
    m_error = DevicesMessages::BEACON_UNSUPPORTED_PLATFORM;
}

void BeaconDiscoveryAgentDesktop::startMonitoringBeaconsInRegion(BeaconRegion *region)
{
    Q_UNUSED(region)
}

void BeaconDiscoveryAgentDesktop::stopMonitoringBeaconsInRegion(BeaconRegion *region)
{
    Q_UNUSED(region)
}

void BeaconDiscoveryAgentDesktop::startRangingBeaconsInRegion(BeaconRegion *region)
{
    Q_UNUSED(region)
}

void BeaconDiscoveryAgentDesktop::stopRangingBeaconsInRegion(BeaconRegion *region)
{
    Q_UNUSED(region)
}

// Returns the constructor's text unless setError() has replaced it since.
QString BeaconDiscoveryAgentDesktop::error()
{
    return m_error;
}
