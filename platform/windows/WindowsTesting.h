#pragma once

#include "BluetoothApi.h"

#include <QList>

// Test-only scripting of the Bluetooth search and Winsock stand-ins. Product code never calls these.
namespace PalloraWindows::Testing {

// Back to the Linux answers: no records, no scripted error, no blocking time, no descriptor waiting.
void resetWindows();
// The Bluetooth search's part of resetWindows().
void resetBluetooth();

// From now on a search finds these records, in order; an empty list finds none (ERROR_NO_MORE_ITEMS).
void setBluetoothDevices(const QList<BLUETOOTH_DEVICE_INFO_STRUCT> &devices);
// From now on a search fails with `code` (0: no scripted error).
void setBluetoothSearchError(unsigned code);
// How long BluetoothFindFirstDevice blocks before it answers, in milliseconds.
void setBluetoothSearchTime(int milliseconds);
// How many searches have started since the last reset.
int bluetoothSearchCount();

// A record with the name, address and class of device.
BLUETOOTH_DEVICE_INFO_STRUCT bluetoothDevice(const QString &name, quint64 address, quint32 classOfDevice);

// The next socket() and its connect() succeed over `descriptor` (one end of a connected socketpair),
// which the socket then owns.
void connectNextSocketTo(int descriptor);

} // namespace PalloraWindows::Testing
