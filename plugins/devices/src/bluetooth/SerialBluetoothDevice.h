#pragma once

#include "SerialDevice.h"

#include <QJsonValue>

class SerialBluetoothDeviceInterface;

// The classic Bluetooth serial device that QML sees; everything goes to its platform back-end.
class SerialBluetoothDevice : public SerialDevice
{
    Q_OBJECT

    Q_PROPERTY(PairingStatus pairingStatus READ pairingStatus NOTIFY pairingStatusChanged)

public:
    // No back-end: every operation gives its neutral value.
    explicit SerialBluetoothDevice(QObject *parent);
    // A back-end for the device that a JSON form's "address" object and name describe.
    SerialBluetoothDevice(const QJsonValue &address, const QString &name, QObject *parent);
    // Adopts `backEnd` (which may be null) as its child. Its `pairingStatusChanged` is not relayed.
    SerialBluetoothDevice(SerialBluetoothDeviceInterface *backEnd, QObject *parent);
    // Adopts `backEnd` (not null), made from a JSON form, and relays its `pairingStatusChanged` too.
    static SerialBluetoothDevice *fromBackEnd(SerialBluetoothDeviceInterface *backEnd, QObject *parent);

    QVariantMap toJson() const override;
    bool isConnected() const override;
    QString error() const override;
    bool writeInBinary() const override;
    void setWriteInBinary(bool writeInBinary) override;
    QString name() const override;
    QString address() const override;
    void setConnected(bool connected) override;
    QString readData() const override;
    QString writeData() const override;
    void setWriteData(const QString &writeData) override;
    qint64 write(const char *data, qint64 length) override;

    PairingStatus pairingStatus() const;
    // Stores the status in the back-end, which emits its change every time.
    void setPairingStatus(PairingStatus pairingStatus);

    SerialBluetoothDeviceInterface *backEnd() const { return m_backEnd; }

signals:
    void pairingStatusChanged();

private:
    void relaySignals(bool withPairingStatus);

    SerialBluetoothDeviceInterface *m_backEnd = nullptr;
};
