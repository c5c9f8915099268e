#pragma once

#include "Device.h"

// The `Device` singleton of Terrik.Corvala.DevicesWin7: its `fromJson` makes this module's devices.
class DeviceWin7 : public Device
{
    Q_OBJECT

public:
    // `parent` is the singleton's QML engine.
    explicit DeviceWin7(QObject *parent);

    // "SerialPort": the registry's device of the form's port; "Bluetooth": a serial Bluetooth device
    // over a Winsock link; anything else null.
    Q_INVOKABLE static Device *fromJson(const QString &json);
};
