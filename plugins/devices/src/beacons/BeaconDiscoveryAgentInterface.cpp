/*
 * Passes the parent on to QObject; back-ends supply the behaviour.
 */
#include "BeaconDiscoveryAgentInterface.h"

BeaconDiscoveryAgentInterface::BeaconDiscoveryAgentInterface(QObject *parent)
    : QObject(parent)
{ }
