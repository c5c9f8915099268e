/*
 * Wraps one QLowEnergyService and mirrors its characteristics and descriptors into list models.
 * Asking for details only starts the work; the service's state change brings the result. When that
 * state is ServiceDiscovered, the list is emptied and rebuilt before the new state is published.
 */
#include "BluetoothLEService.h"

#include "BluetoothLECharacteristic.h"
#include "BluetoothLEDescriptor.h"
#include "CharacteristicListModel.h"
#include "DescriptorListModel.h"

#include <QCoreApplication>
#include <QThread>

BluetoothLEService::BluetoothLEService(QObject *parent)
    : QObject(parent)
{ }

BluetoothLEService::BluetoothLEService(QLowEnergyService *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
    // Before a first change, the state the service is in.
    , m_serviceState(service ? ServiceState(service->state()) : ServiceState::InvalidService)
{
    if (m_service)
        connect(
            m_service, &QLowEnergyService::stateChanged, this, &BluetoothLEService::onServiceStateChanged);
    // Made now so that the model already listens for value changes when the details arrive.
    characteristics();
}

BluetoothLEService::~BluetoothLEService()
{
    // The model has no parent, so it is deleted here, and the wrappers made as its children go
    // with it.
    delete m_characteristics;
}

CharacteristicListModel *BluetoothLEService::characteristics()
{
    if (m_characteristics)
        return m_characteristics;
    // No parent is given, since Qt refuses to move an object that has one. The model was made in
    // the current thread, so it can be pushed from here.
    m_characteristics = new CharacteristicListModel(m_service, nullptr);
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && m_characteristics->thread() != application->thread())
        m_characteristics->moveToThread(application->thread());
    connect(m_characteristics, &CharacteristicListModel::countChanged, this,
        &BluetoothLEService::characteristicsChanged);
    // A new value for a listed characteristic resets the model without changing its count, so
    // countChanged alone would miss it.
    connect(m_characteristics, &QAbstractItemModel::modelReset, this,
        &BluetoothLEService::characteristicsChanged);
    return m_characteristics;
}

QString BluetoothLEService::name() const
{
    // m_service turns null when the service object is destroyed; the name and UUID are then empty.
    return m_service ? m_service->serviceName() : QString();
}

QString BluetoothLEService::uuid() const
{
    return m_service ? m_service->serviceUuid().toString() : QString();
}

void BluetoothLEService::discoverDetails()
{
    if (m_service)
        m_service->discoverDetails();
}

void BluetoothLEService::onServiceStateChanged(QLowEnergyService::ServiceState state)
{
    if (state == QLowEnergyService::ServiceDiscovered && m_service) {
        qDebug() << Q_FUNC_INFO << "Service discovered.";
        CharacteristicListModel *model = characteristics();
        // Details can be discovered again, so the rows of the previous round are dropped first.
        model->clear();
        const QList<QLowEnergyCharacteristic> list = m_service->characteristics();
        for (const QLowEnergyCharacteristic &characteristic : list) {
            // The model keeps them: they go with it.
            auto wrapper = new BluetoothLECharacteristic(characteristic, m_service, model);
            model->append(wrapper, characteristic.value());
            const QList<QLowEnergyDescriptor> descriptors = characteristic.descriptors();
            for (const QLowEnergyDescriptor &descriptor : descriptors) {
                // A descriptor wrapper is a child of its characteristic's wrapper and lives as
                // long as that does.
                wrapper->descriptors()->append(
                    new BluetoothLEDescriptor(descriptor, m_service, wrapper), descriptor.value());
            }
        }
    }
    // Published last, so a listener that reacts to DetailsDiscovered finds the list already
    // filled.
    m_serviceState = ServiceState(state);
    emit serviceStateChanged(m_serviceState);
}
