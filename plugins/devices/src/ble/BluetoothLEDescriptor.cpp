/*
 * Wraps one descriptor of a Qt Bluetooth service, with reads and writes as requests whose results
 * return through the service's signals and end in updateValue().
 */
#include "BluetoothLEDescriptor.h"

#include <QLowEnergyService>

BluetoothLEDescriptor::BluetoothLEDescriptor(QObject *parent)
    : QObject(parent)
{ }

BluetoothLEDescriptor::BluetoothLEDescriptor(
    const QLowEnergyDescriptor &descriptor, QLowEnergyService *service, QObject *parent)
    : QObject(parent)
    , m_descriptor(descriptor)
    , m_service(service)
{
    connectSignals();
}

// Called by the constructor; a further call would connect twice and announce each value twice.
void BluetoothLEDescriptor::connectSignals()
{
    if (!m_service)
        return;
    connect(m_service, &QLowEnergyService::descriptorRead, this, &BluetoothLEDescriptor::updateValue);
    connect(m_service, &QLowEnergyService::descriptorWritten, this, &BluetoothLEDescriptor::updateValue);
}

// The signals cover all descriptors of the service, so others are dropped.
void BluetoothLEDescriptor::updateValue(const QLowEnergyDescriptor &descriptor, const QByteArray &value)
{
    if (!(descriptor == m_descriptor))
        return;
    m_value = QVariant(value);
    emit valueChanged();
}

// Without a service or a valid descriptor the request is silently left out.
void BluetoothLEDescriptor::write(const QString &writeData)
{
    if (m_service && m_descriptor.isValid())
        m_service->writeDescriptor(m_descriptor, writeData.toUtf8());
}

void BluetoothLEDescriptor::read()
{
    if (m_service && m_descriptor.isValid())
        m_service->readDescriptor(m_descriptor);
}
