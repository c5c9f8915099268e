// The default maker knows the device kinds of this module; it lives apart from Device so the base class
// does not depend on its subclasses.
#include "BluetoothLEDevice.h"
#include "Device.h"
#include "SerialBluetoothDevice.h"

Device *Device::fromJson(const QString &json)
{
    return fromJson(json, [](DeviceType type, const QJsonValue &address, const QString &name) -> Device * {
        if (address.isNull() || name.isEmpty())
            return nullptr;
        if (type == DeviceType::DeviceTypeBluetooth)
            return new SerialBluetoothDevice(address, name, nullptr);
        if (type == DeviceType::DeviceTypeBluetoothLE)
            return new BluetoothLEDevice(address, name, nullptr);
        // This module has no serial-port access.
        return nullptr;
    });
}
