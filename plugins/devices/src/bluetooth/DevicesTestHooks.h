#pragma once

#include <QBluetoothDeviceInfo>
#include <QList>
#include <QStringList>

#include <optional>

// Test-only scripting of the Bluetooth discovery back-end, so tests reach its device handling without
// a Bluetooth adapter. Product code never sets these.
namespace DevicesTestHooks {

// From now on every scan pass of every discovery back-end reports these devices as one finished
// inquiry, instead of asking the adapter.
void setDiscoveredDevices(const QList<QBluetoothDeviceInfo> &devices);
// From now on every serial-port scan finds exactly these port names (Qt's list of ports has no
// pseudo-terminals).
void setSerialPorts(const QStringList &portNames);
// The next connection attempt of a serial Bluetooth device takes this connected socket (one end of a
// socketpair, which the device then owns) instead of dialling the peer.
void adoptNextConnection(int socketDescriptor);
// Back to the adapter and to Qt's list of serial ports.
void reset();

// The scripted devices, when a test has set them; read by the discovery back-end.
std::optional<QList<QBluetoothDeviceInfo>> discoveredDevices();
// The scripted port names, when a test has set them; read by the serial-port scan.
std::optional<QStringList> serialPorts();
// The socket a test handed over, once: read by the serial Bluetooth device's connection attempt.
std::optional<int> takeAdoptedConnection();

} // namespace DevicesTestHooks
