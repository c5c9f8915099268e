/*
 * Wraps one characteristic of a Qt Bluetooth service for QML. Reads and writes are requests to the
 * service; their results come back later through its signals, which connectSignals() leads to
 * updateValue(). Notifications and indications are switched by writing the characteristic's
 * configuration descriptor. Without a service, requests do nothing.
 */
#include "BluetoothLECharacteristic.h"

#include "DescriptorListModel.h"

#include <QLowEnergyService>
#include <QQmlEngine>

BluetoothLECharacteristic::BluetoothLECharacteristic(QObject *parent)
    : QObject(parent)
{ }

// The service has to be stored before connectSignals() runs, as that returns at once without one.
BluetoothLECharacteristic::BluetoothLECharacteristic(
    const QLowEnergyCharacteristic &characteristic, QLowEnergyService *service, QObject *parent)
    : QObject(parent)
    , m_characteristic(characteristic)
    , m_service(service)
{
    connectSignals();
    descriptors();
}

// Each call adds a further set of connections, and the constructor with a service has already made
// one; a second call would make valueChanged() fire twice per report. The connections end with
// this object or the service.
void BluetoothLECharacteristic::connectSignals()
{
    if (!m_service)
        return;
    connect(m_service, &QLowEnergyService::characteristicRead, this,
        [this](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
            qDebug() << Q_FUNC_INFO << "Characteristic read: " << characteristic.uuid() << "value: " << value;
            updateValue(characteristic, value);
        });
    connect(m_service, &QLowEnergyService::characteristicWritten, this,
        [this](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
            qDebug() << Q_FUNC_INFO << "characteristicWritten: " << characteristic.uuid()
                     << "value: " << value;
            updateValue(characteristic, value);
        });
    connect(m_service, &QLowEnergyService::characteristicChanged, this,
        [this](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
            qDebug() << Q_FUNC_INFO << "characteristicChanged: " << characteristic.uuid()
                     << "value: " << value;
            updateValue(characteristic, value);
        });
    connect(m_service, &QLowEnergyService::descriptorWritten, this,
        [](const QLowEnergyDescriptor &descriptor, const QByteArray &value) {
            qDebug() << Q_FUNC_INFO << "Descriptor written... " << descriptor.name() << " val:  " << value;
        });
}

// The service's signals report on all its characteristics, so those of others are dropped here. An
// equal value is still stored and announced.
void BluetoothLECharacteristic::updateValue(
    const QLowEnergyCharacteristic &characteristic, const QByteArray &value)
{
    if (!(characteristic == m_characteristic))
        return;
    m_value = QVariant(value);
    emit valueChanged();
}

// The result follows the table's order, not that of the flag values: a characteristic with Read
// and Notify gives "Notify", "Read".
QStringList BluetoothLECharacteristic::properties() const
{
    static const std::pair<QLowEnergyCharacteristic::PropertyType, const char *> names[] = {
        { QLowEnergyCharacteristic::Broadcasting, "Broadcasting" },
        { QLowEnergyCharacteristic::Indicate, "Indicate" },
        { QLowEnergyCharacteristic::Notify, "Notify" },
        { QLowEnergyCharacteristic::Read, "Read" },
        { QLowEnergyCharacteristic::Write, "Write" },
        { QLowEnergyCharacteristic::WriteNoResponse, "WriteNoResponse" },
        { QLowEnergyCharacteristic::WriteSigned, "WriteSigned" },
    };
    QStringList result;
    const QLowEnergyCharacteristic::PropertyTypes flags = m_characteristic.properties();
    for (const auto &entry : names) {
        if (flags & entry.first)
            result.append(QLatin1String(entry.second));
    }
    return result;
}

// Creates the model at the first call and returns the same one afterwards. A count change and a
// model reset both reach QML as descriptorsChanged().
DescriptorListModel *BluetoothLECharacteristic::descriptors()
{
    if (m_descriptors)
        return m_descriptors;
    // A child: it lives on this object's thread, the main thread of the service's signals.
    m_descriptors = new DescriptorListModel(this);
    m_descriptors->setEngine(qmlEngine(this));
    connect(m_descriptors, &DescriptorListModel::countChanged, this,
        &BluetoothLECharacteristic::descriptorsChanged);
    connect(
        m_descriptors, &QAbstractItemModel::modelReset, this, &BluetoothLECharacteristic::descriptorsChanged);
    return m_descriptors;
}

// True means that the characteristic can be configured, not that a write was sent: without the
// property or the service the write is left out. The hex text becomes raw bytes, so "0100" is sent
// as 01 00.
bool BluetoothLECharacteristic::configure(
    QLowEnergyCharacteristic::PropertyType property, const char *hexValue)
{
    const QLowEnergyDescriptor configuration
        = m_characteristic.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration);
    if (!m_characteristic.isValid() || !configuration.isValid())
        return false;
    if (m_service && (m_characteristic.properties() & property))
        m_service->writeDescriptor(configuration, QByteArray::fromHex(hexValue));
    return true;
}

// The configuration value is 16 bits with the low byte first, so "0100" is 1, the notification
// bit. When configure() refuses, the flag keeps its value and no signal is emitted.
void BluetoothLECharacteristic::setEnableNotify(bool on)
{
    if (!configure(QLowEnergyCharacteristic::Notify, on ? "0100" : "0000"))
        return;
    m_enableNotify = on;
    emit enableNotifyChanged();
}

// Works like setEnableNotify(), but "0200" is 2, the indication bit.
void BluetoothLECharacteristic::setEnableIndicate(bool on)
{
    if (!configure(QLowEnergyCharacteristic::Indicate, on ? "0200" : "0000"))
        return;
    m_enableIndicate = on;
    emit enableIndicateChanged();
}

// Sends the text as UTF-8, so "é" takes two bytes. The value changes once the service reports the
// write, not here.
void BluetoothLECharacteristic::write(const QString &writeData)
{
    if (m_service && (m_characteristic.properties() & QLowEnergyCharacteristic::Write))
        m_service->writeCharacteristic(m_characteristic, writeData.toUtf8());
}

// Asks for the value; it arrives through characteristicRead.
void BluetoothLECharacteristic::read()
{
    if (m_service && (m_characteristic.properties() & QLowEnergyCharacteristic::Read))
        m_service->readCharacteristic(m_characteristic);
}
