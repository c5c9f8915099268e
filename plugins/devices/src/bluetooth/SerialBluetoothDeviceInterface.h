#pragma once

#include "SerialDevice.h"

// Platform back-end of a classic Bluetooth serial device; `SerialBluetoothDevice` forwards to it.
class SerialBluetoothDeviceInterface : public SerialDevice
{
    Q_OBJECT

public:
    // Owns `ioDevice`, the back-end's Bluetooth socket.
    SerialBluetoothDeviceInterface(QIODevice *ioDevice, QObject *parent);

    QVariantMap toJson() const override = 0;
    bool isConnected() const override = 0;
    qint64 write(const char *data, qint64 length) override = 0;

    bool writeInBinary() const override { return m_writeInBinary; }
    // Emits `writeInBinaryChanged` every time, also for the value it holds.
    void setWriteInBinary(bool writeInBinary) override;

    PairingStatus pairingStatus() const { return m_pairingStatus; }
    void setPairingStatus(PairingStatus pairingStatus) { m_pairingStatus = pairingStatus; }

signals:
    void pairingStatusChanged();

private:
    bool m_writeInBinary = false;
    PairingStatus m_pairingStatus = PairingStatus::PairingStatusUnknown;
};
