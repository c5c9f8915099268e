#pragma once

#include "Device.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QJsonValue>
#include <QLowEnergyController>

class BluetoothLEService;
class ServiceListModel;

// A Bluetooth Low Energy peripheral: connects through a low-energy controller, lists the services it
// finds and reports the controller's errors. Data moves through the characteristics of its services.
class BluetoothLEDevice : public Device
{
    Q_OBJECT

    Q_PROPERTY(ServiceListModel *services READ services NOTIFY servicesChanged)
    // Emits its change every time it is set. A service of this UUID, given when the device was made,
    // has its details discovered as soon as it is found.
    Q_PROPERTY(QString serviceClass READ serviceClass WRITE setServiceClass NOTIFY serviceClassChanged)
    Q_PROPERTY(int rssi READ rssi NOTIFY rssiChanged)

public:
    explicit BluetoothLEDevice(QObject *parent = nullptr);
    BluetoothLEDevice(const QBluetoothDeviceInfo &info, const QString &serviceClass, QObject *parent);
    // From a JSON form's "address" ("btAddress", "classOfDevice") and name.
    BluetoothLEDevice(const QJsonValue &address, const QString &name, QObject *parent);
    ~BluetoothLEDevice() override;

    QVariantMap toJson() const override;
    bool isConnected() const override { return m_connected; }
    QString name() const override { return m_deviceInfo.name(); }
    QString address() const override { return m_deviceInfo.address().toString(); }
    void setConnected(bool connected) override;

    bool connect();
    bool disconnect();

    ServiceListModel *services();
    QString serviceClass() const { return m_serviceClass; }
    void setServiceClass(const QString &serviceClass);
    int rssi() const { return m_deviceInfo.rssi(); }
    // Fresh information from discovery; emits `rssiChanged` every time.
    void setDeviceInfo(const QBluetoothDeviceInfo &info);
    QBluetoothDeviceInfo deviceInfo() const { return m_deviceInfo; }

    // The Class of Device field that the information's classes pack into.
    static quint32 classOfDevice(const QBluetoothDeviceInfo &info);

signals:
    void connectCompleted();
    void serviceClassChanged();
    void servicesChanged();
    void rssiChanged();
    void serviceDiscovered(BluetoothLEService *service);
    void serviceDiscoveryCompleted();

private slots:
    void onControllerError(QLowEnergyController::Error newError);

private:
    void setUpController();
    void onControllerConnected();
    void onControllerDisconnected();
    void onServiceFound(const QBluetoothUuid &uuid);

    QBluetoothDeviceInfo m_deviceInfo;
    QLowEnergyController *m_controller = nullptr;
    QString m_serviceClass;
    bool m_connected = false;
    ServiceListModel *m_services = nullptr;
    QBluetoothUuid m_serviceClassUuid;
};
