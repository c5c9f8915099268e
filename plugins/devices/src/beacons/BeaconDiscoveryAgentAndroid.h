#pragma once

#include "BeaconDiscoveryAgentInterface.h"

#include <atomic>

// The Android beacon back-end: commands the app's Java beacon service and receives its reports
// through three natives, which may arrive on any thread. Natives reach only back-ends that are alive:
// a handle of a destroyed or never-made back-end is ignored.
class BeaconDiscoveryAgentAndroid : public BeaconDiscoveryAgentInterface
{
    Q_OBJECT

public:
    explicit BeaconDiscoveryAgentAndroid(QObject *parent = nullptr);
    ~BeaconDiscoveryAgentAndroid() override;

    bool isSupported() const override;
    void startMonitoringBeaconsInRegion(BeaconRegion *region) override;
    void stopMonitoringBeaconsInRegion(BeaconRegion *region) override;
    void startRangingBeaconsInRegion(BeaconRegion *region) override;
    void stopRangingBeaconsInRegion(BeaconRegion *region) override;
    // Asks the service whether Bluetooth and the permissions allow scanning, and says so.
    QString error() override;

    // Whether the location permissions are granted, asking the user for them when they are not.
    bool permissionCheck();

    // The handle the service is given with every command: the last back-end made, or the one whose
    // handle the service sent back last.
    static qint64 currentInstance();

    // The three natives, as the service calls them.
    static void sendUpdate(const QString &uniqueId, const QString &id1, const QString &id2,
        const QString &id3, int eventId, int state, qint64 instance);
    static void sendBeaconUpdate(const QString &regionId1, const QString &regionId2, const QString &regionId3,
        const QString &uniqueId, const QString &beaconId1, const QString &beaconId2, const QString &beaconId3,
        const QString &name, const QString &address, double distance, int rssi, int txPower, qint64 instance);
    static void signalBeaconsInRange(const QString &regionId1, const QString &regionId2,
        const QString &regionId3, const QString &uniqueId, qint64 instance);

private:
    // Sends the command; false when the service threw (the flags then stay).
    bool command(const char *method, BeaconRegion *region);

    std::atomic<bool> m_monitoring { false };
    std::atomic<bool> m_ranging { false };
};
