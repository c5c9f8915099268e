#pragma once

#include "BluetoothApi.h"

#include <QMetaType>
#include <QMutex>
#include <QObject>

Q_DECLARE_METATYPE(PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT)

// Runs the Windows Bluetooth device search for paired devices on the inquiry thread, one inquiry per
// refresh interval, until stopped. Each inquiry blocks its thread.
class BluetoothWorker : public QObject
{
    Q_OBJECT

public:
    explicit BluetoothWorker(QObject *parent = nullptr);

    void setRefreshInterval(int refreshInterval) { m_refreshInterval = refreshInterval; }
    // Clears the stop flag before the thread starts, so that a stop that comes before the loop
    // begins still ends it.
    void prepare();

signals:
    void found(const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &deviceInfo, const QString &name);
    void doneScan();
    void clear();
    void errorChanged(const QString &error);

public slots:
    void scanBtDevices();
    void stop();
    void startWorker();

private:
    bool isStopped();

    int m_refreshInterval = 1000;
    bool m_stopRequested = false;
    QMutex m_mutex;
};
