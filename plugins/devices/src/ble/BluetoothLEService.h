/*
 * Presents a Low Energy service to QML as a state, a name, a UUID and a list of characteristics. A
 * caller starts with discoverDetails and waits for serviceStateChanged to report
 * DetailsDiscovered; the list is complete by then.
 */
#pragma once

#include <QLowEnergyService>
#include <QObject>
#include <QPointer>

class CharacteristicListModel;

// One service of a Bluetooth Low Energy device: its state, and its characteristics once their details
// are discovered.
class BluetoothLEService : public QObject
{
    Q_OBJECT

    Q_PROPERTY(CharacteristicListModel *characteristics READ characteristics NOTIFY characteristicsChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged)
    Q_PROPERTY(ServiceState serviceState READ serviceState NOTIFY serviceStateChanged)

public:
    // Each value equals its Qt counterpart, so a plain cast converts a state. That equality must
    // be kept when the enum changes.
    enum class ServiceState {
        InvalidService = QLowEnergyService::InvalidService,
        DiscoveryRequired = QLowEnergyService::DiscoveryRequired,
        DiscoveringDetails = QLowEnergyService::DiscoveringServices,
        DetailsDiscovered = QLowEnergyService::ServiceDiscovered,
        LocalService = QLowEnergyService::LocalService
    };
    Q_ENUM(ServiceState)

    explicit BluetoothLEService(QObject *parent = nullptr);
    // Does not own `service`.
    BluetoothLEService(QLowEnergyService *service, QObject *parent);
    ~BluetoothLEService() override;

    CharacteristicListModel *characteristics();
    QString name() const;
    QString uuid() const;
    ServiceState serviceState() const { return m_serviceState; }

    Q_INVOKABLE void discoverDetails();

signals:
    void characteristicsChanged();
    void nameChanged();
    void uuidChanged();
    void serviceStateChanged(BluetoothLEService::ServiceState state);

private slots:
    void onServiceStateChanged(QLowEnergyService::ServiceState state);

private:
    // Guarded because the service is owned elsewhere and may be destroyed before this wrapper.
    QPointer<QLowEnergyService> m_service;
    // Created by the first characteristics() call and deleted by the destructor.
    CharacteristicListModel *m_characteristics = nullptr;
    // A copy, updated only after the characteristic list is rebuilt, so it can briefly lag behind
    // the service's own state.
    ServiceState m_serviceState = ServiceState::InvalidService;
};
