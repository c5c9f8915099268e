/*
 * Keeps weak pointers to the found devices and shows them to views as roles. The back-end's
 * signals arrive queued, so the list changes in the model's thread even when a scan runs in
 * another. A found device is filtered and sorted into a copy, which then replaces the list. Each
 * change is a full model reset, and the reset also announces the count.
 */
#include "DeviceListModel.h"

#include "DeviceDiscoveryAgentInterface.h"

#include <QJSEngine>

DeviceListModel::DeviceListModel(DeviceDiscoveryAgentInterface *agentInterface, QObject *parent)
    : QAbstractListModel(parent)
    , m_agentInterface(agentInterface)
{
    // A queued call stores its arguments by their registered type, so this comes before the
    // connections.
    qRegisterMetaType<Device *>("Device*");
    if (m_agentInterface) {
        // All three are queued to the same receiver, so a clear emitted before a find on the same
        // thread is also handled before it.
        connect(m_agentInterface, &DeviceDiscoveryAgentInterface::deviceDiscovered, this,
            &DeviceListModel::onDeviceDiscovered, Qt::QueuedConnection);
        connect(m_agentInterface, &DeviceDiscoveryAgentInterface::clearList, this, &DeviceListModel::clear,
            Qt::QueuedConnection);
        connect(m_agentInterface, &DeviceDiscoveryAgentInterface::removeItem, this,
            &DeviceListModel::onRemoveItem, Qt::QueuedConnection);
    }
    connect(this, &QAbstractItemModel::modelReset, this, &DeviceListModel::countChanged);
}

int DeviceListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_agentInterface)
        return 0;
    return m_devices.size();
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_agentInterface)
        return QVariant();
    // A view may still hold an index from before a reset that shortened the list.
    if (index.row() >= m_devices.size()) {
        qWarning("DeviceListModel: Index out of bound");
        return QVariant();
    }
    const Device *device = m_devices.at(index.row());
    if (!device) {
        qWarning("DeviceListModel: not found");
        return QVariant();
    }
    switch (role) {
    case AddressRole:
        return device->address();
    case NameRole:
        return device->name();
    case DeviceTypeRole:
        return int(device->deviceType());
    case ConnectedRole:
        return device->isConnected();
    default:
        return QVariant();
    }
}

Qt::ItemFlags DeviceListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model checks allow none but drop-enabled there.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

QHash<int, QByteArray> DeviceListModel::roleNames() const
{
    return { { AddressRole, "address" }, { NameRole, "name" }, { DeviceTypeRole, "deviceType" },
        { ConnectedRole, "connected" } };
}

Device *DeviceListModel::get(int index)
{
    if (index < 0 || index >= m_devices.size())
        return nullptr;
    Device *device = m_devices.at(index);
    // The engine must not collect a device that it took over while the list may still hand it out.
    if (device && m_engine)
        m_jsValues.append(m_engine->newQObject(device));
    return device;
}

void DeviceListModel::clear()
{
    beginResetModel();
    m_devices.clear();
    endResetModel();
}

void DeviceListModel::remove(Device::DeviceType deviceType)
{
    beginResetModel();
    // An entry whose device was destroyed is null and matches no type, so it stays in the list.
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(),
                        [deviceType](const QPointer<Device> &device) {
                            return device && device->deviceType() == deviceType;
                        }),
        m_devices.end());
    endResetModel();
}

void DeviceListModel::remove(const QString &name)
{
    beginResetModel();
    // Takes out every device of that name. The others keep their order, so no comparator runs
    // here, unlike in onRemoveItem.
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(),
                        [&name](const QPointer<Device> &device) { return device && device->name() == name; }),
        m_devices.end());
    endResetModel();
}

void DeviceListModel::replaceDevices(const QList<QPointer<Device>> &devices)
{
    // No script runs between the two reset calls; callers finish filtering and sorting first.
    beginResetModel();
    m_devices = devices;
    endResetModel();
}

void DeviceListModel::onDeviceDiscovered(Device *device)
{
    if (!device)
        return;
    // The callbacks run before the reset begins, on a copy: a script that changes the list meanwhile
    // cannot pull it from under the sort.
    QList<QPointer<Device>> devices = m_devices;
    // With no filter set, every device is listed. With one, an invalid verdict converts to false,
    // so a null filter or an answer such as "maybe" rejects the device.
    const bool accepted = m_agentInterface->deviceFilter().isUndefined()
        || m_agentInterface->callDeviceFilter(device).toBool();
    if (accepted)
        devices.append(device);
    // Done for a rejected device too, which puts the existing entries in the order of the current
    // comparator.
    replaceDevices(sorted(devices));
    emit countChanged();
}

void DeviceListModel::onRemoveItem(const QString &name)
{
    QList<QPointer<Device>> devices = m_devices;
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                      [&name](const QPointer<Device> &device) { return device && device->name() == name; }),
        devices.end());
    // Sorted again because the comparator may have been replaced since the last device came in.
    replaceDevices(sorted(devices));
}

QList<QPointer<Device>> DeviceListModel::sorted(QList<QPointer<Device>> devices)
{
    // Insertion sort: every step compares two entries that exist, so an inconsistent comparator can
    // only give an odd order. Devices it does not tell apart keep their order.
    for (int i = 1; i < devices.size(); ++i) {
        // Held aside because the shifts below overwrite its slot. With 3, 1, 2 and a smaller-first
        // comparator, 1 passes 3 to give 1, 3, 2; then 2 passes 3 but not 1, giving 1, 2, 3.
        const QPointer<Device> current = devices.at(i);
        int j = i;
        while (j > 0 && DeviceDiscoveryAgentInterface::callSortCompare(current, devices.at(j - 1))) {
            devices[j] = devices.at(j - 1);
            --j;
        }
        devices[j] = current;
    }
    return devices;
}
