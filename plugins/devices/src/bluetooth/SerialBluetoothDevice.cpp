/*
 * Forwards each operation to one back-end object and repeats the back-end's signals as its own, so
 * callers keep a single object whichever back-end does the work. The back-end is either built here
 * from a JSON address or adopted, and becomes a child, which ties its lifetime to this object.
 * Without a back-end, getters give empty or false values, setters do nothing and write() gives -1.
 */
#include "SerialBluetoothDevice.h"

#include "SerialBluetoothDeviceOther.h"

SerialBluetoothDevice::SerialBluetoothDevice(QObject *parent)
    : SerialDevice(parent)
{
    // deviceType() is not virtual and so never reaches the back-end; the type has to be stored in
    // this object as well.
    setDeviceType(DeviceType::DeviceTypeBluetooth);
}

SerialBluetoothDevice::SerialBluetoothDevice(const QJsonValue &address, const QString &name, QObject *parent)
    : SerialDevice(parent)
    , m_backEnd(new SerialBluetoothDeviceOther(address, name, parent))
{
    setDeviceType(DeviceType::DeviceTypeBluetooth);
    relaySignals(true);
    // The back-end was built under the outer parent; moving it below this object makes it die with
    // its front.
    m_backEnd->setParent(this);
}

SerialBluetoothDevice::SerialBluetoothDevice(SerialBluetoothDeviceInterface *backEnd, QObject *parent)
    : SerialDevice(parent)
    , m_backEnd(backEnd)
{
    setDeviceType(DeviceType::DeviceTypeBluetooth);
    if (m_backEnd) {
        // Pairing changes are left out here, and fromBackEnd() adds them itself. Passing true
        // would make its devices emit pairingStatusChanged twice for one change.
        relaySignals(false);
        m_backEnd->setParent(this);
    }
}

SerialBluetoothDevice *SerialBluetoothDevice::fromBackEnd(
    SerialBluetoothDeviceInterface *backEnd, QObject *parent)
{
    // The constructor tolerates null, but the connect() that follows needs a real sender.
    auto device = new SerialBluetoothDevice(backEnd, parent);
    connect(backEnd, &SerialBluetoothDeviceInterface::pairingStatusChanged, device,
        &SerialBluetoothDevice::pairingStatusChanged);
    return device;
}

void SerialBluetoothDevice::relaySignals(bool withPairingStatus)
{
    // The signals carry no value: a listener reads the property again, and that getter asks the
    // back-end, so nothing is cached here that could go stale.
    connect(m_backEnd, &Device::errorChanged, this, &Device::errorChanged);
    connect(m_backEnd, &Device::nameChanged, this, &Device::nameChanged);
    connect(m_backEnd, &Device::addressChanged, this, &Device::addressChanged);
    connect(m_backEnd, &Device::connectedChanged, this, &Device::connectedChanged);
    connect(m_backEnd, &Device::deviceTypeChanged, this, &Device::deviceTypeChanged);
    connect(m_backEnd, &Device::readDataChanged, this, &Device::readDataChanged);
    connect(m_backEnd, &Device::writeDataChanged, this, &Device::writeDataChanged);
    connect(m_backEnd, &Device::writeInBinaryChanged, this, &Device::writeInBinaryChanged);
    if (withPairingStatus) {
        connect(m_backEnd, &SerialBluetoothDeviceInterface::pairingStatusChanged, this,
            &SerialBluetoothDevice::pairingStatusChanged);
    }
}

QVariantMap SerialBluetoothDevice::toJson() const
{
    return m_backEnd ? m_backEnd->toJson() : QVariantMap();
}

bool SerialBluetoothDevice::isConnected() const
{
    return m_backEnd && m_backEnd->isConnected();
}

QString SerialBluetoothDevice::error() const
{
    return m_backEnd ? m_backEnd->error() : QString();
}

bool SerialBluetoothDevice::writeInBinary() const
{
    return m_backEnd && m_backEnd->writeInBinary();
}

void SerialBluetoothDevice::setWriteInBinary(bool writeInBinary)
{
    if (m_backEnd)
        m_backEnd->setWriteInBinary(writeInBinary);
}

QString SerialBluetoothDevice::name() const
{
    return m_backEnd ? m_backEnd->name() : QString();
}

QString SerialBluetoothDevice::address() const
{
    return m_backEnd ? m_backEnd->address() : QString();
}

void SerialBluetoothDevice::setConnected(bool connected)
{
    if (m_backEnd)
        m_backEnd->setConnected(connected);
}

QString SerialBluetoothDevice::readData() const
{
    return m_backEnd ? m_backEnd->readData() : QString();
}

QString SerialBluetoothDevice::writeData() const
{
    return m_backEnd ? m_backEnd->writeData() : QString();
}

void SerialBluetoothDevice::setWriteData(const QString &writeData)
{
    if (m_backEnd)
        m_backEnd->setWriteData(writeData);
}

qint64 SerialBluetoothDevice::write(const char *data, qint64 length)
{
    return m_backEnd ? m_backEnd->write(data, length) : -1;
}

Device::PairingStatus SerialBluetoothDevice::pairingStatus() const
{
    return m_backEnd ? m_backEnd->pairingStatus() : PairingStatus::PairingStatusUnknown;
}

void SerialBluetoothDevice::setPairingStatus(PairingStatus pairingStatus)
{
    if (!m_backEnd)
        return;
    // The back-end's setter only stores the value, so its signal is emitted here on its behalf. It
    // comes back as this object's own pairingStatusChanged only where that relay was connected.
    m_backEnd->setPairingStatus(pairingStatus);
    emit m_backEnd->pairingStatusChanged();
}
