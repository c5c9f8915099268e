/*
 * Lists the services of a Low Energy device as they are discovered. The device announces each
 * service by signal, and the model adds a row and, for one chosen UUID, starts discovering that
 * service's details. The device empties the list at the start of every new connection.
 */
#include "ServiceListModel.h"

#include "BluetoothLEDevice.h"
#include "BluetoothLEService.h"

ServiceListModel::ServiceListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

ServiceListModel::ServiceListModel(BluetoothLEDevice *device, QObject *parent)
    : QAbstractListModel(parent)
    , m_device(device)
{
    // Queued delivery runs the slot in the thread this model lives in, which can differ from the
    // device's. Without a device, only append adds rows.
    if (m_device) {
        connect(m_device, &BluetoothLEDevice::serviceDiscovered, this, &ServiceListModel::onServiceDiscovered,
            Qt::QueuedConnection);
    }
}

int ServiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_services.size();
}

QVariant ServiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (index.row() >= m_services.size()) {
        qWarning("ServiceModel: Index out of bound");
        return QVariant();
    }
    const BluetoothLEService *service = m_services.at(index.row());
    // A destroyed service leaves its row behind, with empty data.
    if (!service)
        return QVariant();
    switch (role) {
    case NameRole:
        return service->name();
    case UuidRole:
        return service->uuid();
    default:
        return QVariant();
    }
}

Qt::ItemFlags ServiceListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model checks allow none but drop-enabled there.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

QHash<int, QByteArray> ServiceListModel::roleNames() const
{
    return { { NameRole, "name" }, { UuidRole, "uuid" } };
}

BluetoothLEService *ServiceListModel::get(int index)
{
    if (index < 0 || index >= m_services.size())
        return nullptr;
    BluetoothLEService *service = m_services.at(index);
    // The script wrapper may take ownership of an object without a parent and delete it when
    // collected. Keeping the script value holds a reference, so a service that is still listed
    // survives garbage collection.
    if (service && m_engine)
        m_jsValues.append(m_engine->newQObject(service));
    return service;
}

void ServiceListModel::onServiceDiscovered(BluetoothLEService *service)
{
    if (!service)
        return;
    beginResetModel();
    m_services.append(service);
    // A null UUID means that no service was chosen. Both sides are the braced text form, so the
    // battery service 0x180F compares as "{0000180f-0000-1000-8000-00805f9b34fb}".
    if (!m_detailsUuid.isNull() && m_detailsUuid.toString() == service->uuid())
        service->discoverDetails();
    endResetModel();
}

// Unlike a service announced by the device, one added here does not have its details discovered.
void ServiceListModel::append(BluetoothLEService *service)
{
    beginResetModel();
    m_services.append(service);
    endResetModel();
    emit countChanged();
}

void ServiceListModel::clear()
{
    beginResetModel();
    // The chosen details UUID is not reset, so it also applies to the services found next.
    m_jsValues.clear();
    m_services.clear();
    endResetModel();
    emit countChanged();
}
