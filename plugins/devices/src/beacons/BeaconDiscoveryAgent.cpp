/*
 * Passes beacon monitoring and ranging requests to a platform back end and repeats the back end's
 * signals as its own. Requests go down through the start and stop methods, which drop a null
 * region first; results come back through the connections made in the constructor. Support and
 * error text are not cached but asked of the back end on each call.
 */
#include "BeaconDiscoveryAgent.h"

#include "BeaconDiscoveryAgentInterface.h"
#include "BeaconDiscoveryAgentPlatform.h"
#include "BeaconRegion.h"
#include "DevicesLogging.h"

// getPlatform() has to return a non-null back end, since the connections and the later calls use
// it without a check.
BeaconDiscoveryAgent::BeaconDiscoveryAgent(QObject *parent)
    : QObject(parent)
    , m_backEnd(BeaconDiscoveryAgentPlatform::getPlatform())
{
    qRegisterMetaType<BeaconRegion *>("BeaconRegion*");
    qRegisterMetaType<BeaconDiscoveryAgent::State>("BeaconDiscoveryAgent::State");
    connect(
        m_backEnd, &BeaconDiscoveryAgentInterface::enteredRegion, this, &BeaconDiscoveryAgent::enteredRegion);
    connect(
        m_backEnd, &BeaconDiscoveryAgentInterface::exitedRegion, this, &BeaconDiscoveryAgent::exitedRegion);
    // The back end reports the state as a plain int, and the cast does not check that it is one of
    // the State values. A null region is logged with an empty name and still passed on.
    connect(m_backEnd, &BeaconDiscoveryAgentInterface::stateChangedForRegion, this,
        [this](BeaconRegion *region, int state) {
            qCDebug(DEVICES_BEACONDISCOVERYAGENT)
                << "state changed for region: " << (region ? region->identifier() : QString());
            emit stateChangedForRegion(region, State(state));
        });
    connect(m_backEnd, &BeaconDiscoveryAgentInterface::beaconsInRegion, this,
        [this](BeaconRegion *region, const QVariantList &beacons) {
            qCDebug(DEVICES_BEACONDISCOVERYAGENT) << "beacons in region count: " << beacons.size();
            emit beaconsInRegion(region, beacons);
        });
    connect(
        m_backEnd, &BeaconDiscoveryAgentInterface::errorChanged, this, &BeaconDiscoveryAgent::errorChanged);
}

BeaconDiscoveryAgent::~BeaconDiscoveryAgent()
{
    // The agent owns the back end. deleteLater() leaves the deletion to the event loop, so a back
    // end still in the middle of a call is not freed under it.
    m_backEnd->deleteLater();
}

bool BeaconDiscoveryAgent::isSupported() const
{
    return m_backEnd->isSupported();
}

QString BeaconDiscoveryAgent::error() const
{
    return m_backEnd->error();
}

// Returns true when the request must be dropped, so callers go on only after false. It just logs:
// no signal is emitted and error() stays as it was.
bool BeaconDiscoveryAgent::refuseNull(const BeaconRegion *beaconRegion, const char *operation) const
{
    if (beaconRegion)
        return false;
    qCWarning(DEVICES_BEACONDISCOVERYAGENT) << operation << "needs a region; nothing was sent";
    return true;
}

void BeaconDiscoveryAgent::startMonitoringBeaconsInRegion(BeaconRegion *beaconRegion)
{
    if (!refuseNull(beaconRegion, "startMonitoringBeaconsInRegion"))
        m_backEnd->startMonitoringBeaconsInRegion(beaconRegion);
}

void BeaconDiscoveryAgent::stopMonitoringBeaconsInRegion(BeaconRegion *beaconRegion)
{
    if (!refuseNull(beaconRegion, "stopMonitoringBeaconsInRegion"))
        m_backEnd->stopMonitoringBeaconsInRegion(beaconRegion);
}

void BeaconDiscoveryAgent::startRangingBeaconsInRegion(BeaconRegion *beaconRegion)
{
    if (!refuseNull(beaconRegion, "startRangingBeaconsInRegion"))
        m_backEnd->startRangingBeaconsInRegion(beaconRegion);
}

void BeaconDiscoveryAgent::stopRangingBeaconsInRegion(BeaconRegion *beaconRegion)
{
    if (!refuseNull(beaconRegion, "stopRangingBeaconsInRegion"))
        m_backEnd->stopRangingBeaconsInRegion(beaconRegion);
}
