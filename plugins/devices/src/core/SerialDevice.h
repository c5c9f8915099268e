#pragma once

#include "Device.h"

// Base of the stream-style devices: serial ports and classic Bluetooth serial links.
class SerialDevice : public Device
{
    Q_OBJECT

public:
    explicit SerialDevice(QObject *parent);
    SerialDevice(QIODevice *ioDevice, QObject *parent);

    QString error() const override = 0;
    QString name() const override = 0;
    QString address() const override = 0;
    void setConnected(bool connected) override = 0;
    QString readData() const override = 0;
    QString writeData() const override = 0;
    void setWriteData(const QString &writeData) override = 0;
};
