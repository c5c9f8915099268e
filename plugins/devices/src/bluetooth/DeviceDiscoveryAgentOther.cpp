/*
 * Finds nearby Bluetooth devices in repeated passes, each triggered by the worker's scan signal. A
 * pass runs one inquiry: every reported device is either recognised by name or wrapped and
 * announced, and when the inquiry finishes, devices it did not report are dropped from the list.
 * m_knownDevices lasts across passes, while m_seen belongs to the current one. m_inquiryIdle keeps
 * inquiries from overlapping. setWorker must come first, since it creates the discovery agent and
 * connects the passes.
 */
#include "DeviceDiscoveryAgentOther.h"

#include "BluetoothLEDevice.h"
#include "DeviceDiscoveryAgentWorker.h"
#include "DeviceListModel.h"
#include "DevicesLogging.h"
#include "DevicesMessages.h"
#include "DevicesTestHooks.h"
#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceOther.h"

DeviceDiscoveryAgentOther::DeviceDiscoveryAgentOther(QObject *parent)
    : DeviceDiscoveryAgentInterface(parent)
{ }

DeviceDiscoveryAgentOther::~DeviceDiscoveryAgentOther()
{
    emit stopDiscovery();
}

// Each part is made only if absent, so calling this again does not connect the signals twice.
void DeviceDiscoveryAgentOther::initialize()
{
    if (!m_discoveryAgent) {
        m_discoveryAgent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        connect(m_discoveryAgent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &DeviceDiscoveryAgentOther::onBtDeviceDiscovered);
        connect(m_discoveryAgent.get(), &QBluetoothDeviceDiscoveryAgent::finished, this,
            &DeviceDiscoveryAgentOther::onBtDiscoveryFinished);
        // The name error is both a getter and a signal, so the overload must be picked explicitly.
        connect(m_discoveryAgent.get(),
            QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error),
            this, &DeviceDiscoveryAgentOther::onDeviceScanError);
    }
    if (!m_deviceList)
        m_deviceList = new DeviceListModel(this, this);
}

DeviceListModel *DeviceDiscoveryAgentOther::devices()
{
    // The list can be asked for before a worker is set; initialize then keeps the one made here.
    if (!m_deviceList)
        m_deviceList = new DeviceListModel(this, this);
    return m_deviceList;
}

void DeviceDiscoveryAgentOther::setWorker(DeviceDiscoveryAgentWorker *worker)
{
    DeviceDiscoveryAgentInterface::setWorker(worker);
    // The agent must exist before the first pass can arrive.
    initialize();
    // The worker lives in the discovery thread, so every pass runs queued here, on the GUI thread.
    connect(worker, &DeviceDiscoveryAgentWorker::scan, this, &DeviceDiscoveryAgentOther::scanPass);
}

// Only prepares a run; the inquiry itself begins with the next pass. Forgetting the known devices
// makes each of them be announced anew.
void DeviceDiscoveryAgentOther::start()
{
    if (m_running)
        return;
    if (m_deviceList) {
        m_deviceList->setEngine(engine());
        m_deviceList->clear();
    }
    m_knownDevices.clear();
    m_seen.clear();
    m_running = true;
    emit runningChanged();
    // Stopping an inquiry makes Qt report it as cancelled, not finished, so the flag may still be
    // false from the previous run. Without this line no inquiry would start again.
    m_inquiryIdle = true;
}

void DeviceDiscoveryAgentOther::stop()
{
    if (!m_running)
        return;
    if (m_discoveryAgent && m_discoveryAgent->isActive())
        m_discoveryAgent->stop();
    m_running = false;
    emit runningChanged();
    // The marks of an interrupted pass are dropped, as devices it had not reached yet are not
    // necessarily gone.
    m_seen.clear();
    if (worker())
        worker()->stop();
}

void DeviceDiscoveryAgentOther::stopDiscover()
{
    stop();
}

void DeviceDiscoveryAgentOther::setError(const QString &error)
{
    m_error = error;
    emit errorChanged();
}

void DeviceDiscoveryAgentOther::scanPass()
{
    // A pass queued before a stop must not start an inquiry that nothing would stop.
    if (!m_running)
        return;
    // Bluetooth is scanned unless the property turns it off.
    if (propertyValueBool(QStringLiteral("isScanBluetoothDevices"), true))
        scanBluetooth();
    // Serial ports are not scanned in this build.
    if (propertyValueBool(QStringLiteral("isScanBluetoothDevices"), false))
        emit discoverDevicesCompleted();
}

void DeviceDiscoveryAgentOther::scanBluetooth()
{
    // Scripted devices stand in for the radio and go through the same handlers, so a whole pass
    // completes within this call.
    if (const auto scripted = DevicesTestHooks::discoveredDevices()) {
        m_inquiryIdle = false;
        for (auto it = m_knownDevices.cbegin(); it != m_knownDevices.cend(); ++it)
            m_seen.insert(it.key(), false);
        for (const QBluetoothDeviceInfo &info : *scripted)
            onBtDeviceDiscovered(info);
        onBtDiscoveryFinished();
        return;
    }

    // powerOn is reached only when the adapter is not powered off, so a pass does not switch on a
    // radio that was turned off.
    if (m_localDevice.isValid() && m_localDevice.hostMode() != QBluetoothLocalDevice::HostPoweredOff) {
        m_localDevice.powerOn();
        // A pass that arrives while an inquiry is still running is skipped.
        if (m_discoveryAgent && !m_discoveryAgent->isActive() && m_inquiryIdle) {
            m_inquiryIdle = false;
            // Every known device starts the pass as unseen, and a report turns its mark to true.
            for (auto it = m_knownDevices.cbegin(); it != m_knownDevices.cend(); ++it)
                m_seen.insert(it.key(), false);
            m_discoveryAgent->start();
        }
    } else {
        setError(DevicesMessages::BLUETOOTH_UNAVAILABLE);
        // An inquiry starts in the first pass after the adapter is back.
        m_inquiryIdle = true;
    }
}

Device::PairingStatus DeviceDiscoveryAgentOther::qtPairingToPairingStatus(
    QBluetoothLocalDevice::Pairing pairing)
{
    switch (pairing) {
    case QBluetoothLocalDevice::Unpaired:
        return Device::PairingStatus::PairingStatusUnpaired;
    case QBluetoothLocalDevice::Paired:
        return Device::PairingStatus::PairingStatusPaired;
    case QBluetoothLocalDevice::AuthorizedPaired:
        return Device::PairingStatus::PairingStatusAuthorizedPaired;
    }
    // Reached only by a value outside the three cases. With no default label, compilers can warn
    // when the Qt enum gains a value.
    return Device::PairingStatus::PairingStatusUnknown;
}

void DeviceDiscoveryAgentOther::onBtDeviceDiscovered(const QBluetoothDeviceInfo &deviceInfo)
{
    if (!deviceInfo.isValid())
        return;
    // Devices are told apart by name only.
    const QString key = deviceInfo.name();
    // A device already known is marked as present but not announced again.
    if (m_knownDevices.contains(key)) {
        m_seen.insert(key, true);
        // A Low Energy device's signal strength follows the latest report.
        if (auto lowEnergy = qobject_cast<BluetoothLEDevice *>(m_knownDevices.value(key).data()))
            lowEnergy->setDeviceInfo(deviceInfo);
        return;
    }
    m_seen.insert(key, true);

    Device *device = nullptr;
    const QBluetoothDeviceInfo::CoreConfigurations configurations = deviceInfo.coreConfigurations();
    if (configurations & QBluetoothDeviceInfo::LowEnergyCoreConfiguration) {
        // A dual-mode device is a Low Energy device too.
        device = new BluetoothLEDevice(deviceInfo, QString(), nullptr);
    } else if (configurations & QBluetoothDeviceInfo::BaseRateCoreConfiguration) {
        auto bluetoothDevice
            = new SerialBluetoothDevice(new SerialBluetoothDeviceOther(deviceInfo, nullptr), nullptr);
        // The device information does not carry the pairing state, so the local adapter is asked
        // by address.
        bluetoothDevice->setPairingStatus(
            qtPairingToPairingStatus(m_localDevice.pairingStatus(deviceInfo.address())));
        device = bluetoothDevice;
    }
    // Recorded before the announcement, so a further report of the same name counts as known.
    m_knownDevices.insert(key, device);
    emit deviceDiscovered(device);
}

void DeviceDiscoveryAgentOther::onBtDiscoveryFinished()
{
    // Known A and B start as false. If the inquiry reports B and C, then B and C are true and only
    // A is removed. The loop walks m_seen and removes from other containers, so its iterator stays
    // valid.
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it) {
        if (it.value())
            continue;
        // The device objects stay: the app may still hold them.
        m_knownDevices.remove(it.key());
        devices()->remove(it.key());
    }
    m_seen.clear();
    // Set before the completion signal, so a handler that triggers another pass finds the way
    // free.
    m_inquiryIdle = true;
    emit discoverDevicesCompleted();
}

void DeviceDiscoveryAgentOther::onDeviceScanError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    QString text;
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        text = DevicesMessages::BLUETOOTH_POWERED_OFF;
        break;
    case QBluetoothDeviceDiscoveryAgent::InputOutputError:
        text = DevicesMessages::DEVICE_IO_ERROR;
        break;
    // Every other error shares one general text; the specific code is not passed on.
    default:
        text = DevicesMessages::DEVICE_UNKNOWN_ERROR;
        break;
    }
    qCDebug(DEVICES_DISCOVERYAGENT) << Q_FUNC_INFO << text;
    setError(text);
}
