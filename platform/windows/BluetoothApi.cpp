/*
 * Plays back a scripted Bluetooth search. The Testing functions fill one process-wide script under
 * its mutex; BluetoothFindFirstDevice copies it, waits the scripted time and answers from the
 * copy. The handle it returns owns its records, so BluetoothFindNextDevice takes no lock and later
 * script changes do not reach a search under way. The caller steps on until a call fails, then
 * closes the handle.
 */
#include "BluetoothApi.h"

#include "WindowsTesting.h"

#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace PalloraWindows {

struct BluetoothDeviceFind
{
    std::vector<BLUETOOTH_DEVICE_INFO_STRUCT> records;
    size_t next = 0;
};

namespace {

struct BluetoothScript
{
    QMutex mutex;
    // Unset means that no search is supported; an empty list means a search that finds nothing.
    std::optional<QList<BLUETOOTH_DEVICE_INFO_STRUCT>> devices;
    DWORD error = 0;
    int searchTimeMs = 0;
    int searches = 0;
};

BluetoothScript &bluetoothScript()
{
    static BluetoothScript instance;
    return instance;
}

bool copyRecord(const BLUETOOTH_DEVICE_INFO_STRUCT &record, BLUETOOTH_DEVICE_INFO *info)
{
    // The caller must set dwSize before the call. The copy then overwrites it with the record's
    // own value.
    if (!info || info->dwSize != sizeof(BLUETOOTH_DEVICE_INFO_STRUCT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *info = record;
    return true;
}

} // namespace

HBLUETOOTH_DEVICE_FIND BluetoothFindFirstDevice(
    const BLUETOOTH_DEVICE_SEARCH_PARAMS *params, BLUETOOTH_DEVICE_INFO *info)
{
    std::optional<QList<BLUETOOTH_DEVICE_INFO_STRUCT>> devices;
    DWORD error = 0;
    int searchTimeMs = 0;
    {
        BluetoothScript &script = bluetoothScript();
        QMutexLocker locker(&script.mutex);
        // Counted before the wait and the checks, so refused and failing searches count too.
        ++script.searches;
        devices = script.devices;
        error = script.error;
        searchTimeMs = script.searchTimeMs;
    }
    // The inquiry itself: the caller's thread is blocked for it.
    if (searchTimeMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(searchTimeMs));

    if (!params || params->dwSize != sizeof(BLUETOOTH_DEVICE_SEARCH_PARAMS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A scripted error wins over scripted devices.
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    if (!devices) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (devices->isEmpty()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return nullptr;
    }
    // Copied before the handle is allocated, so a refused info leaves nothing to close.
    if (!copyRecord(devices->first(), info))
        return nullptr;
    auto find = new BluetoothDeviceFind;
    find->records.assign(devices->cbegin(), devices->cend());
    // Record 0 has just been handed out.
    find->next = 1;
    SetLastError(ERROR_SUCCESS);
    return find;
}

BOOL BluetoothFindNextDevice(HBLUETOOTH_DEVICE_FIND find, BLUETOOTH_DEVICE_INFO *info)
{
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (find->next >= find->records.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    if (!copyRecord(find->records[find->next], info))
        return 0;
    // Not reached when the copy is refused, so the same record can be asked for again. With 3
    // records, next goes from 1 to 3 and the following call reports the end.
    ++find->next;
    return 1;
}

BOOL BluetoothFindDeviceClose(HBLUETOOTH_DEVICE_FIND find)
{
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Frees the records with the handle, which must not be used or closed again.
    delete find;
    return 1;
}

namespace Testing {

void resetBluetooth()
{
    BluetoothScript &script = bluetoothScript();
    QMutexLocker locker(&script.mutex);
    script.devices.reset();
    script.error = 0;
    script.searchTimeMs = 0;
    script.searches = 0;
}

void setBluetoothDevices(const QList<BLUETOOTH_DEVICE_INFO_STRUCT> &devices)
{
    BluetoothScript &script = bluetoothScript();
    QMutexLocker locker(&script.mutex);
    // Leaves a scripted error in place; setting that to 0 or resetting lets the devices show.
    script.devices = devices;
}

void setBluetoothSearchError(unsigned code)
{
    BluetoothScript &script = bluetoothScript();
    QMutexLocker locker(&script.mutex);
    script.error = code;
}

void setBluetoothSearchTime(int milliseconds)
{
    BluetoothScript &script = bluetoothScript();
    QMutexLocker locker(&script.mutex);
    // Applies to searches started from now on; one already waiting uses its copy. Zero or less
    // means no wait.
    script.searchTimeMs = milliseconds;
}

int bluetoothSearchCount()
{
    BluetoothScript &script = bluetoothScript();
    QMutexLocker locker(&script.mutex);
    return script.searches;
}

BLUETOOTH_DEVICE_INFO_STRUCT bluetoothDevice(const QString &name, quint64 address, quint32 classOfDevice)
{
    BLUETOOTH_DEVICE_INFO_STRUCT record;
    record.Address = address;
    record.ulClassofDevice = classOfDevice;
    record.fAuthenticated = 1;
    record.fRemembered = 1;
    // Leaves room for the terminating NUL: of a 300-unit name 247 are copied, and the
    // zero-initialised last element ends the string.
    const int length = qMin(name.size(), BLUETOOTH_MAX_NAME_SIZE - 1);
    for (int i = 0; i < length; ++i)
        record.szName[i] = char16_t(name.at(i).unicode());
    return record;
}

} // namespace Testing

} // namespace PalloraWindows
