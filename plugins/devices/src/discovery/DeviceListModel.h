#pragma once

#include "Device.h"

#include <QAbstractListModel>
#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QPointer>

class DeviceDiscoveryAgentInterface;

// The devices a discovery found, filtered and ordered by the agent's script callbacks. It does not
// own them; a device destroyed elsewhere stays as an empty row until the list changes.
class DeviceListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum DeviceListModelRoles { AddressRole = Qt::UserRole + 1, NameRole, DeviceTypeRole, ConnectedRole };
    Q_ENUM(DeviceListModelRoles)

    DeviceListModel(DeviceDiscoveryAgentInterface *agentInterface, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEngine(QJSEngine *engine) { m_engine = engine; }

    Q_INVOKABLE Device *get(int index);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void remove(Device::DeviceType deviceType);
    Q_INVOKABLE void remove(const QString &name);

signals:
    void countChanged();
    void error(int code);

private:
    void onDeviceDiscovered(Device *device);
    void onRemoveItem(const QString &name);
    // The devices in the order of the script comparator. The comparator is untrusted: whatever it
    // answers, the sort stays within the list and ends.
    static QList<QPointer<Device>> sorted(QList<QPointer<Device>> devices);
    void replaceDevices(const QList<QPointer<Device>> &devices);

    DeviceDiscoveryAgentInterface *m_agentInterface = nullptr;
    QPointer<QJSEngine> m_engine;
    QList<QPointer<Device>> m_devices;
    QList<QJSValue> m_jsValues;
};
