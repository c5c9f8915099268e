#pragma once

#include "BluetoothApi.h"
#include "DeviceDiscoveryAgentInterface.h"

#include <QMap>
#include <QMutex>
#include <QStringList>

class BluetoothWorker;
class QThread;

// The discovery back-end of the Windows 7 module: loops on the agent's thread over the serial ports,
// one scan per refresh interval, while a worker on an inquiry thread of its own searches for paired
// Bluetooth devices. Devices are announced on the main thread.
class DeviceDiscoveryAgentWindows : public DeviceDiscoveryAgentInterface
{
    Q_OBJECT

public:
    explicit DeviceDiscoveryAgentWindows(QObject *parent = nullptr);
    // Stops the inquiries and waits for the one in progress.
    ~DeviceDiscoveryAgentWindows() override;

    DeviceListModel *devices() override;
    QString error() const override { return m_error; }
    void prepareStart() override;

public slots:
    void stop() override;
    // Runs discovery on the calling thread until stopped.
    void start() override;

private slots:
    void stopDiscover();
    void restartInquiry();

private:
    bool isStopRequested();
    void scanPorts();
    void onClear();
    void onFound(const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &deviceInfo, const QString &name);
    void onDoneScan();
    void onError(const QString &error);

    DeviceListModel *m_deviceList = nullptr;
    QStringList m_portNames;
    QString m_error;
    bool m_stopRequested = false;
    QMutex m_mutex;
    QMap<QString, bool> m_portSeen;
    QMap<QString, Device *> m_serialDevices;
    QMap<QString, bool> m_bluetoothSeen;
    QMap<QString, Device *> m_bluetoothDevices;
    BluetoothWorker *m_worker = nullptr;
    QThread *m_inquiryThread = nullptr;
};
