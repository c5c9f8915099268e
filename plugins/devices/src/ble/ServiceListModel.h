#pragma once

#include <QAbstractListModel>
#include <QBluetoothUuid>
#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QPointer>

class BluetoothLEDevice;
class BluetoothLEService;

// The services of one Bluetooth Low Energy device, in the order found. It does not own them.
class ServiceListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum ServiceRoles { NameRole = Qt::UserRole + 1, UuidRole };
    Q_ENUM(ServiceRoles)

    explicit ServiceListModel(QObject *parent = nullptr);
    ServiceListModel(BluetoothLEDevice *device, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEngine(QJSEngine *engine) { m_engine = engine; }
    // The service whose details are discovered as soon as it is listed.
    void setDetailsUuid(const QBluetoothUuid &uuid) { m_detailsUuid = uuid; }

    Q_INVOKABLE BluetoothLEService *get(int index);

    void append(BluetoothLEService *service);
    void clear();

signals:
    void countChanged();

private:
    void onServiceDiscovered(BluetoothLEService *service);

    QPointer<BluetoothLEDevice> m_device;
    QList<QPointer<BluetoothLEService>> m_services;
    QBluetoothUuid m_detailsUuid;
    QPointer<QJSEngine> m_engine;
    QList<QJSValue> m_jsValues;
};
