#pragma once

#include "SerialBluetoothDeviceInterface.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothSocket>
#include <QJsonValue>

// The Qt Bluetooth back-end of a classic Bluetooth serial device: an RFCOMM socket on the Serial Port
// Profile service, whose every received line becomes `readData`.
class SerialBluetoothDeviceOther : public SerialBluetoothDeviceInterface
{
    Q_OBJECT

    Q_PROPERTY(QBluetoothDeviceInfo deviceInfo READ deviceInfo NOTIFY deviceInfoChanged)

public:
    SerialBluetoothDeviceOther(const QBluetoothDeviceInfo &deviceInfo, QObject *parent);
    // `address` is the "address" object of a device's JSON form: "btAddress" and "classOfDevice".
    SerialBluetoothDeviceOther(const QJsonValue &address, const QString &name, QObject *parent);
    // Closes the link: Qt's socket does not release its descriptor when it is deleted.
    ~SerialBluetoothDeviceOther() override;

    QVariantMap toJson() const override;
    bool isConnected() const override { return m_connected; }
    QString error() const override;
    QString name() const override;
    QString address() const override;
    void setConnected(bool connected) override;
    QString readData() const override { return m_lastLine; }
    QString writeData() const override { return m_writeText; }
    void setWriteData(const QString &writeData) override;
    qint64 write(const char *data, qint64 length) override;

    // Asks for the link; the outcome comes through the socket's signals. `connected` reads true from
    // here on until the attempt fails or the link closes.
    bool connectDevice();
    bool disconnectDevice();

    QBluetoothDeviceInfo deviceInfo() const { return m_deviceInfo; }
    void setDeviceInfo(const QBluetoothDeviceInfo &deviceInfo) { m_deviceInfo = deviceInfo; }

signals:
    void deviceInfoChanged();

private slots:
    void socketConnected();
    void socketDisconnected();
    void readSocket();
    void onConnectToServiceError(QBluetoothSocket::SocketError error);

private:
    QBluetoothSocket *socket() const;
    void unwireSocket();

    QBluetoothDeviceInfo m_deviceInfo;
    QString m_lastLine;
    // Received bytes not handed out yet: the start of a line.
    QByteArray m_pending;
    bool m_connected = false;
    bool m_attemptPending = false;
};
