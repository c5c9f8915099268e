/*
 * Defines the contract between the QML agent and a platform's beacon back-end: commands go in
 * through the pure virtual methods, and reports come out as signals. The last error text is kept
 * here for the back-ends to share.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class BeaconRegion;

// What every beacon back-end offers the QML agent.
class BeaconDiscoveryAgentInterface : public QObject
{
    Q_OBJECT

public:
    // The region states; the QML agent's State has the same values.
    enum class RegionState { Unknown = -1, Outside = 0, Inside = 1 };

    explicit BeaconDiscoveryAgentInterface(QObject *parent = nullptr);

    virtual bool isSupported() const = 0;
    virtual void startMonitoringBeaconsInRegion(BeaconRegion *region) = 0;
    virtual void stopMonitoringBeaconsInRegion(BeaconRegion *region) = 0;
    virtual void startRangingBeaconsInRegion(BeaconRegion *region) = 0;
    virtual void stopRangingBeaconsInRegion(BeaconRegion *region) = 0;
    virtual QString error() = 0;
    // Stores the text without emitting errorChanged().
    void setError(const QString &error) { m_error = error; }

signals:
    void errorChanged();
    void enteredRegion(BeaconRegion *beaconRegion);
    void exitedRegion(BeaconRegion *beaconRegion);
    // `state` carries the RegionState values as a plain int, for example 1 for Inside.
    void stateChangedForRegion(BeaconRegion *beaconRegion, int state);
    void beaconsInRegion(BeaconRegion *beaconRegion, const QVariantList &beacons);

protected:
    QString m_error;
};
