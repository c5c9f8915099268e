/*
 * Chooses the device class for a saved JSON form: Device::fromJson() receives the text and a
 * callback that builds a port or Bluetooth device from type, address and name.
 */
#include "DeviceWin7.h"

#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceWindows.h"
#include "SerialPortDevice.h"

DeviceWin7::DeviceWin7(QObject *parent)
    : Device(parent)
{ }

Device *DeviceWin7::fromJson(const QString &json)
{
    return Device::fromJson(
        json, [](DeviceType type, const QJsonValue &address, const QString &name) -> Device * {
            switch (type) {
            case DeviceType::DeviceTypeSerialPort:
                if (address.isNull())
                    return nullptr;
                return SerialPortDevice::create(
                    SerialPortDevice::PortHandling::QtSerialPort, address, nullptr);
            case DeviceType::DeviceTypeBluetooth:
                // A name is required as well: without one the device's toJson() would return an
                // empty form.
                if (address.isNull() || name.isEmpty())
                    return nullptr;
                return SerialBluetoothDevice::fromBackEnd(
                    new SerialBluetoothDeviceWindows(address, name, nullptr), nullptr);
            default:
                // No Low Energy devices in this module.
                return nullptr;
            }
        });
}
