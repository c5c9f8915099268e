#pragma once

#include "WindowsErrors.h"

#include <QtGlobal>

// The Windows Bluetooth device search of the Bluetooth control panel library, as the devices module
// calls it. Linux has no Windows Bluetooth stack: unless a test scripts the records
// (BluetoothApiTesting.h), the search fails at once with ERROR_NOT_SUPPORTED.
namespace PalloraWindows {

struct SYSTEMTIME
{
    quint16 wYear = 0;
    quint16 wMonth = 0;
    quint16 wDayOfWeek = 0;
    quint16 wDay = 0;
    quint16 wHour = 0;
    quint16 wMinute = 0;
    quint16 wSecond = 0;
    quint16 wMilliseconds = 0;
};

constexpr int BLUETOOTH_MAX_NAME_SIZE = 248;

// One device of a search: the layout of the 64-bit Windows record (560 bytes).
struct BLUETOOTH_DEVICE_INFO_STRUCT
{
    quint32 dwSize = sizeof(BLUETOOTH_DEVICE_INFO_STRUCT);
    quint64 Address = 0;
    quint32 ulClassofDevice = 0;
    BOOL fConnected = 0;
    BOOL fRemembered = 0;
    BOOL fAuthenticated = 0;
    SYSTEMTIME stLastSeen;
    SYSTEMTIME stLastUsed;
    // UTF-16, NUL-terminated.
    char16_t szName[BLUETOOTH_MAX_NAME_SIZE] = {};
};
using BLUETOOTH_DEVICE_INFO = BLUETOOTH_DEVICE_INFO_STRUCT;
static_assert(sizeof(BLUETOOTH_DEVICE_INFO_STRUCT) == 560, "the Windows record is 560 bytes");

struct BLUETOOTH_DEVICE_SEARCH_PARAMS
{
    quint32 dwSize = sizeof(BLUETOOTH_DEVICE_SEARCH_PARAMS);
    BOOL fReturnAuthenticated = 0;
    BOOL fReturnRemembered = 0;
    BOOL fReturnUnknown = 0;
    BOOL fReturnConnected = 0;
    BOOL fIssueInquiry = 0;
    quint8 cTimeoutMultiplier = 0;
    void *hRadio = nullptr;
};

struct BluetoothDeviceFind;
using HBLUETOOTH_DEVICE_FIND = BluetoothDeviceFind *;

// Starts a search and fills `info` with its first device; null (with the thread's last error set)
// when there is none or the search fails. Blocks for the inquiry.
HBLUETOOTH_DEVICE_FIND BluetoothFindFirstDevice(
    const BLUETOOTH_DEVICE_SEARCH_PARAMS *params, BLUETOOTH_DEVICE_INFO *info);
// The next device of the search; FALSE with ERROR_NO_MORE_ITEMS after the last.
BOOL BluetoothFindNextDevice(HBLUETOOTH_DEVICE_FIND find, BLUETOOTH_DEVICE_INFO *info);
BOOL BluetoothFindDeviceClose(HBLUETOOTH_DEVICE_FIND find);

} // namespace PalloraWindows
