#pragma once

#include "BeaconDiscoveryAgentInterface.h"

// The beacon back-end of a desktop, which has no beacon service: it supports nothing, sends nothing
// and reports nothing.
class BeaconDiscoveryAgentDesktop : public BeaconDiscoveryAgentInterface
{
    Q_OBJECT

public:
    explicit BeaconDiscoveryAgentDesktop(QObject *parent = nullptr);

    bool isSupported() const override { return false; }
    void startMonitoringBeaconsInRegion(BeaconRegion *region) override;
    void stopMonitoringBeaconsInRegion(BeaconRegion *region) override;
    void startRangingBeaconsInRegion(BeaconRegion *region) override;
    void stopRangingBeaconsInRegion(BeaconRegion *region) override;
    // "This platform is currently unsupported for beacon monitoring and ranging".
    QString error() override;
};
