#pragma once

#include "BluetoothApi.h"
#include "SerialBluetoothDeviceInterface.h"

#include <QJsonValue>

class SocketThread;

// The Windows back-end of a classic Bluetooth serial device: a Winsock RFCOMM link on the Serial Port
// Profile service, run by a thread of its own, whose every received line becomes `readData`.
class SerialBluetoothDeviceWindows : public SerialBluetoothDeviceInterface
{
    Q_OBJECT

public:
    SerialBluetoothDeviceWindows(
        const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &deviceInfo, const QString &name, QObject *parent);
    // `json` is the "address" object of a JSON form: "sockAddr" and "classOfDevice" (0 when missing).
    SerialBluetoothDeviceWindows(const QJsonValue &json, const QString &name, QObject *parent);
    // Ends the link and waits for its thread.
    ~SerialBluetoothDeviceWindows() override;

    QVariantMap toJson() const override;
    bool isConnected() const override { return m_connected; }
    QString error() const override { return m_errorText; }
    QString name() const override { return m_name; }
    // The Bluetooth address as a decimal number.
    QString address() const override;
    void setConnected(bool connected) override;
    QString readData() const override { return m_lastLine; }
    QString writeData() const override { return m_writeText; }
    void setWriteData(const QString &writeData) override;
    qint64 write(const char *data, qint64 length) override;

    bool connect();
    bool disconnect();

    const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &deviceInfo() const { return m_deviceInfo; }

private slots:
    void onReadDataAvailable(const QString &data);
    void onError(int socketError, const QString &errorMessage);

private:
    PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT m_deviceInfo;
    QString m_lastLine;
    bool m_connected = false;
    SocketThread *m_thread = nullptr;
};
