#pragma once

#include "Device.h"
#include "DeviceDiscoveryAgentInterface.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QMap>
#include <QPointer>

#include <memory>

// The Qt Bluetooth discovery back-end: every scan pass makes sure an inquiry runs on the local
// adapter; each device it reports is announced once, and devices a finished inquiry did not see again
// leave the list.
class DeviceDiscoveryAgentOther : public DeviceDiscoveryAgentInterface
{
    Q_OBJECT

public:
    explicit DeviceDiscoveryAgentOther(QObject *parent = nullptr);
    ~DeviceDiscoveryAgentOther() override;

    DeviceListModel *devices() override;
    QString error() const override { return m_error; }
    void setWorker(DeviceDiscoveryAgentWorker *worker) override;

    static Device::PairingStatus qtPairingToPairingStatus(QBluetoothLocalDevice::Pairing pairing);

public slots:
    void stop() override;
    void start() override;
    void onDeviceScanError(QBluetoothDeviceDiscoveryAgent::Error error);
    void onBtDeviceDiscovered(const QBluetoothDeviceInfo &deviceInfo);
    void onBtDiscoveryFinished();

private slots:
    void stopDiscover();

private:
    void initialize();
    void scanPass();
    void scanBluetooth();
    void setError(const QString &error);

    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_discoveryAgent;
    DeviceListModel *m_deviceList = nullptr;
    QBluetoothLocalDevice m_localDevice;
    bool m_inquiryIdle = true;
    QString m_error;
    QMap<QString, QPointer<Device>> m_knownDevices;
    QMap<QString, bool> m_seen;
};
