#pragma once

#include <QObject>
#include <QVariantList>

class BeaconDiscoveryAgentInterface;
class BeaconRegion;

// Monitors beacon regions (entering, leaving, state) and ranges the beacons in them, through the
// platform's back-end.
class BeaconDiscoveryAgent : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool supported READ isSupported CONSTANT)
    // Read afresh from the back-end on every access.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum State { Unknown = -1, Outside = 0, Inside = 1 };
    Q_ENUM(State)

    explicit BeaconDiscoveryAgent(QObject *parent = nullptr);
    // The back-end goes once control returns to the event loop.
    ~BeaconDiscoveryAgent() override;

    bool isSupported() const;
    QString error() const;

    // A null region is refused with a warning.
    Q_INVOKABLE void startMonitoringBeaconsInRegion(BeaconRegion *beaconRegion);
    Q_INVOKABLE void stopMonitoringBeaconsInRegion(BeaconRegion *beaconRegion);
    Q_INVOKABLE void startRangingBeaconsInRegion(BeaconRegion *beaconRegion);
    Q_INVOKABLE void stopRangingBeaconsInRegion(BeaconRegion *beaconRegion);

    BeaconDiscoveryAgentInterface *backEnd() const { return m_backEnd; }

signals:
    void errorChanged();
    void enteredRegion(BeaconRegion *beaconRegion);
    void exitedRegion(BeaconRegion *beaconRegion);
    void stateChangedForRegion(BeaconRegion *beaconRegion, BeaconDiscoveryAgent::State state);
    void beaconsInRegion(BeaconRegion *beaconRegion, const QVariantList &beacons);

private:
    bool refuseNull(const BeaconRegion *beaconRegion, const char *operation) const;

    BeaconDiscoveryAgentInterface *m_backEnd = nullptr;
};
