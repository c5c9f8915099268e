/*
 * Finds serial ports and paired Bluetooth devices and reports them through signals. start()
 * occupies the calling thread: each pass compares the ports with the devices already announced,
 * then runs a local event loop for one refresh interval. The Bluetooth worker blocks on a second
 * thread, and its reports are queued to this object, so the handlers run inside that event loop.
 * prepareStart() has to come before start(), which does not clear the stop flag itself. New
 * devices move to the main thread before they are announced.
 */
#include "DeviceDiscoveryAgentWindows.h"

#include "BluetoothWorker.h"
#include "DeviceListModel.h"
#include "DevicesLogging.h"
#include "DevicesTestHooks.h"
#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceWindows.h"
#include "SerialPortDevice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QPointer>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>

namespace {

// Null when no application object exists; moveToApplicationThread() then leaves the object where
// it is.
QThread *applicationThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application ? application->thread() : nullptr;
}

// Moves an object made on this thread to the main thread; one that is there already stays.
void moveToApplicationThread(QObject *object)
{
    // Qt lets an object be moved only from the thread it lives on, hence the check against the
    // current thread.
    QThread *target = applicationThread();
    if (target && object->thread() == QThread::currentThread() && target != QThread::currentThread())
        object->moveToThread(target);
}

} // namespace

DeviceDiscoveryAgentWindows::DeviceDiscoveryAgentWindows(QObject *parent)
    : DeviceDiscoveryAgentInterface(parent)
{
    // Queued signals copy their arguments through the meta-type system, which finds types by name;
    // the aliases cover signatures that spell the same record differently.
    qRegisterMetaType<PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT>();
    qRegisterMetaType<PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT>("BLUETOOTH_DEVICE_INFO");
    qRegisterMetaType<PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT>("BLUETOOTH_DEVICE_INFO_STRUCT");
    qRegisterMetaType<Device *>("Device*");
}

DeviceDiscoveryAgentWindows::~DeviceDiscoveryAgentWindows()
{
    // The worker is told first, so that its inquiry can end; quit() then leaves the thread's event
    // loop. Both deletes must follow wait(), since a running QThread must not be destroyed and the
    // worker's code runs on it.
    if (m_worker)
        m_worker->stop();
    if (m_inquiryThread) {
        m_inquiryThread->quit();
        m_inquiryThread->wait();
        delete m_inquiryThread;
    }
    delete m_worker;
    delete m_deviceList;
}

DeviceListModel *DeviceDiscoveryAgentWindows::devices()
{
    if (!m_deviceList) {
        // Made without a parent because an object with a parent cannot change threads.
        m_deviceList = new DeviceListModel(this, nullptr);
        moveToApplicationThread(m_deviceList);
    }
    return m_deviceList;
}

// Kept apart from start() so that a stop arriving between the two calls is not lost: start() finds
// the flag set and never enters its loop.
void DeviceDiscoveryAgentWindows::prepareStart()
{
    QMutexLocker locker(&m_mutex);
    m_stopRequested = false;
}

bool DeviceDiscoveryAgentWindows::isStopRequested()
{
    QMutexLocker locker(&m_mutex);
    return m_stopRequested;
}

// Returns only after a stop. The worker and its thread are made on the first run and used again by
// later ones.
void DeviceDiscoveryAgentWindows::start()
{
    devices();
    if (!m_worker) {
        m_worker = new BluetoothWorker(nullptr);
        // Once the worker lives on the inquiry thread, these connections are queued: the handlers
        // run on this object's thread and need no lock for the maps.
        connect(m_worker, &BluetoothWorker::found, this, &DeviceDiscoveryAgentWindows::onFound);
        connect(m_worker, &BluetoothWorker::clear, this, &DeviceDiscoveryAgentWindows::onClear);
        connect(m_worker, &BluetoothWorker::doneScan, this, &DeviceDiscoveryAgentWindows::onDoneScan);
        connect(m_worker, &BluetoothWorker::errorChanged, this, &DeviceDiscoveryAgentWindows::onError);
    }
    if (!m_inquiryThread) {
        m_inquiryThread = new QThread(nullptr);
        // The worker lives on that thread by the time it starts, so startWorker() runs there, once
        // for each start of the thread.
        connect(m_inquiryThread, &QThread::started, m_worker, &BluetoothWorker::startWorker);
    }
    if (m_deviceList) {
        m_deviceList->setEngine(engine());
        emit clearList();
    }
    // Emptied even when discovery already runs: the running loop's next scan then finds no known
    // device and announces the ports it sees again.
    m_portSeen.clear();
    m_serialDevices.clear();
    m_bluetoothSeen.clear();
    m_bluetoothDevices.clear();
    if (m_running)
        return;
    m_running = true;
    emit runningChanged();

    // Needed before the first run only; a worker that has moved already could not be moved again
    // from this thread.
    if (m_worker->thread() != m_inquiryThread)
        m_worker->moveToThread(m_inquiryThread);
    m_worker->setRefreshInterval(refreshInterval());
    if (m_inquiryThread->isRunning()) {
        // The previous run's inquiry is still blocking: inquiries start again once it has ended.
        connect(m_inquiryThread, &QThread::finished, this, &DeviceDiscoveryAgentWindows::restartInquiry,
            Qt::UniqueConnection);
    } else {
        // Comes before the thread starts, because the started signal sets the worker going at
        // once.
        m_worker->prepare();
        m_inquiryThread->start(QThread::InheritPriority);
    }

    while (!isStopRequested()) {
        scanPorts();
        // Also delivers the worker's reports, queued to this thread. A stop ends the wait at once.
        QEventLoop wait;
        // The interval is counted from the end of a scan, so a slow scan delays the next one and
        // does not overlap it.
        QTimer::singleShot(refreshInterval(), &wait, &QEventLoop::quit);
        wait.exec();
    }
    // Only asks the thread to end and does not wait, as an inquiry may still block; a new start()
    // in that time goes through restartInquiry().
    m_inquiryThread->quit();
    // Must stay last and on this thread, since only the current thread can give the object away.
    // Reports that arrive later are handled on the main thread.
    moveToApplicationThread(this);
}

// Runs when the previous run's thread has finished. Discovery may have been stopped in the
// meantime, so the state is checked again before the thread is started.
void DeviceDiscoveryAgentWindows::restartInquiry()
{
    // Makes the connection good for one use; otherwise each later end of the thread would start
    // inquiries again.
    disconnect(m_inquiryThread, &QThread::finished, this, &DeviceDiscoveryAgentWindows::restartInquiry);
    if (!m_running || isStopRequested() || m_inquiryThread->isRunning())
        return;
    m_worker->prepare();
    m_inquiryThread->start(QThread::InheritPriority);
}

// Does not wait for the loop to end. When nothing runs, the flag is still set but no change is
// signalled.
void DeviceDiscoveryAgentWindows::stop()
{
    {
        // Set also before the loop has begun: it must end the loop all the same.
        QMutexLocker locker(&m_mutex);
        m_stopRequested = true;
        if (m_worker)
            m_worker->stop();
    }
    if (!m_running)
        return;
    m_running = false;
    emit runningChanged();
}

void DeviceDiscoveryAgentWindows::stopDiscover()
{
    stop();
}

// Compares the ports present now with m_serialDevices and reports just the differences. With COM3
// and COM4 known and COM4 and COM5 found, COM3 is removed, COM4 is left alone and COM5 gets a
// device.
void DeviceDiscoveryAgentWindows::scanPorts()
{
    QStringList found;
    // A list supplied by the test hooks replaces the system's ports.
    if (const auto scripted = DevicesTestHooks::serialPorts()) {
        found = *scripted;
    } else {
        const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &info : ports)
            found.append(info.portName());
    }
    qCDebug(DEVICES_DISCOVERYAGENT) << Q_FUNC_INFO << "Found" << found.size() << "serial ports";
    if (found.isEmpty()) {
        qCWarning(DEVICES_DISCOVERYAGENT) << "DevicesPlugin: No serial ports found";
        return;
    }

    // Repeated names are dropped and the order is kept: COM3, COM4, COM3 becomes COM3, COM4.
    m_portNames.clear();
    for (const QString &name : qAsConst(found)) {
        if (!m_portNames.contains(name))
            m_portNames.append(name);
    }
    // Known ports are marked absent first and found ones present after that; in the other order,
    // ports that are still there would be reported as gone.
    for (auto it = m_serialDevices.cbegin(); it != m_serialDevices.cend(); ++it)
        m_portSeen.insert(it.key(), false);
    for (const QString &name : qAsConst(m_portNames))
        m_portSeen.insert(name, true);

    // The loop may change m_serialDevices because it walks m_portSeen, which also owns the string
    // that `name` refers to.
    for (auto it = m_portSeen.cbegin(); it != m_portSeen.cend(); ++it) {
        const QString &name = it.key();
        if (it.value()) {
            if (m_serialDevices.contains(name))
                continue;
            SerialPortDevice *device
                = SerialPortDevice::create(SerialPortDevice::PortHandling::QtSerialPort, name, 4800, nullptr);
            // Moved before the signal, so that receivers get a device that already lives on the
            // main thread.
            moveToApplicationThread(device);
            m_serialDevices.insert(name, device);
            emit deviceDiscovered(device);
        } else {
            // The device stays in the registry, for when the port comes back.
            m_serialDevices.remove(name);
            emit removeItem(name);
        }
    }
    // An absent port left in here would be reported as removed again by the next scan.
    m_portSeen.clear();
}

// First step of a Bluetooth round: every known device counts as missing until onFound() marks it.
// onDoneScan() then drops those still unmarked.
void DeviceDiscoveryAgentWindows::onClear()
{
    m_bluetoothSeen.clear();
    for (auto it = m_bluetoothDevices.cbegin(); it != m_bluetoothDevices.cend(); ++it)
        m_bluetoothSeen.insert(it.key(), false);
}

void DeviceDiscoveryAgentWindows::onFound(
    const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &deviceInfo, const QString &name)
{
    // Devices are told apart by name only.
    if (m_bluetoothDevices.contains(name)) {
        m_bluetoothSeen.insert(name, true);
        return;
    }
    auto device
        = new SerialBluetoothDevice(new SerialBluetoothDeviceWindows(deviceInfo, name, nullptr), nullptr);
    // Set while the device still belongs to this thread; after the move it should be changed on
    // the main thread.
    device->setPairingStatus(Device::PairingStatus::PairingStatusPaired);
    moveToApplicationThread(device);
    m_bluetoothDevices.insert(name, device);
    m_bluetoothSeen.insert(name, true);
    emit deviceDiscovered(device);
}

// Drops the devices the round did not find. With GPS marked true and Tracker false, GPS stays,
// while Tracker is disconnected, reported as removed and forgotten.
void DeviceDiscoveryAgentWindows::onDoneScan()
{
    for (auto it = m_bluetoothSeen.begin(); it != m_bluetoothSeen.end();) {
        if (it.value()) {
            ++it;
            continue;
        }
        // A copy, because erasing the entry below destroys the key.
        const QString name = it.key();
        if (Device *device = m_bluetoothDevices.value(name)) {
            // The device lives on the main thread: it is disconnected there.
            QPointer<Device> guarded(device);
            QMetaObject::invokeMethod(device, [guarded] {
                if (guarded)
                    guarded->setConnected(false);
            });
        }
        emit removeItem(name);
        m_bluetoothDevices.remove(name);
        // Gone once: a later inquiry without news must not report it again.
        it = m_bluetoothSeen.erase(it);
    }
    // Sent after the removals, so a listener has been told of them by the time the round counts as
    // complete.
    emit discoverDevicesCompleted();
}

void DeviceDiscoveryAgentWindows::onError(const QString &error)
{
    m_error = error;
    emit errorChanged();
}
