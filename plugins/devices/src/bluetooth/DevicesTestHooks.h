#pragma once

#include <QBluetoothDeviceInfo>
#include <QList>

#include <optional>

// Test-only scripting of the Bluetooth discovery back-end, so tests reach its device handling without
// a Bluetooth adapter. Product code never sets these.
namespace DevicesTestHooks {

// From now on every scan pass of every discovery back-end reports these devices as one finished
// inquiry, instead of asking the adapter.
void setDiscoveredDevices(const QList<QBluetoothDeviceInfo> &devices);
// Back to the adapter.
void reset();

// The scripted devices, when a test has set them; read by the discovery back-end.
std::optional<QList<QBluetoothDeviceInfo>> discoveredDevices();

} // namespace DevicesTestHooks
