#pragma once

#include "SerialPortDevice.h"

// The `SerialPortDevice` QML makes in Terrik.Corvala.DevicesWin7: it reaches ports through Qt Serial
// Port (and, having no port name, connects to none).
class SerialPortDeviceWin7 : public SerialPortDevice
{
    Q_OBJECT

public:
    explicit SerialPortDeviceWin7(QObject *parent = nullptr);
};
