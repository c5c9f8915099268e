/*
 * Keeps one process-wide script of test values behind a mutex. The setters replace a value, and
 * the getters return copies, where an empty optional means that nothing was scripted. The socket
 * descriptor differs from the two lists: it is handed out once, and one still waiting is closed
 * when it is replaced or reset.
 */
#include "DevicesTestHooks.h"

#include <QMutex>
#include <QMutexLocker>

#include <unistd.h>

namespace DevicesTestHooks {

namespace {

struct Script
{
    QMutex mutex;
    std::optional<QList<QBluetoothDeviceInfo>> devices;
    std::optional<QStringList> serialPorts;
    std::optional<int> adoptedConnection;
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
    script().serialPorts.reset();
    // A descriptor still stored here was never taken, so this is its last owner.
    if (script().adoptedConnection)
        ::close(*script().adoptedConnection);
    script().adoptedConnection.reset();
}

void adoptNextConnection(int socketDescriptor)
{
    QMutexLocker locker(&script().mutex);
    if (script().adoptedConnection)
        ::close(*script().adoptedConnection);
    script().adoptedConnection = socketDescriptor;
}

std::optional<int> takeAdoptedConnection()
{
    QMutexLocker locker(&script().mutex);
    std::optional<int> descriptor = script().adoptedConnection;
    // Emptying the slot hands ownership to the caller; a later reset() then cannot close a
    // descriptor in use.
    script().adoptedConnection.reset();
    return descriptor;
}

void setSerialPorts(const QStringList &portNames)
{
    QMutexLocker locker(&script().mutex);
    script().serialPorts = portNames;
}

std::optional<QStringList> serialPorts()
{
    QMutexLocker locker(&script().mutex);
    return script().serialPorts;
}

std::optional<QList<QBluetoothDeviceInfo>> discoveredDevices()
{
    QMutexLocker locker(&script().mutex);
    return script().devices;
}

} // namespace DevicesTestHooks
