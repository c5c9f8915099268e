#include "DevicesTestHooks.h"

#include <QMutex>
#include <QMutexLocker>

namespace DevicesTestHooks {

namespace {

struct Script
{
    QMutex mutex;
    std::optional<QList<QBluetoothDeviceInfo>> devices;
};

Script &script()
{
    static Script instance;
    return instance;
}

} // namespace

void setDiscoveredDevices(const QList<QBluetoothDeviceInfo> &devices)
{
    QMutexLocker locker(&script().mutex);
    script().devices = devices;
}

void reset()
{
    QMutexLocker locker(&script().mutex);
    script().devices.reset();
}

std::optional<QList<QBluetoothDeviceInfo>> discoveredDevices()
{
    QMutexLocker locker(&script().mutex);
    return script().devices;
}

} // namespace DevicesTestHooks
