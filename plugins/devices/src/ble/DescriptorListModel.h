#pragma once

#include <QAbstractListModel>
#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class BluetoothLEDescriptor;
class QLowEnergyService;

// The descriptors of one characteristic, each with the value it had when the service's details were
// discovered. It does not own them.
class DescriptorListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum DescriptorRoles { NameRole = Qt::UserRole + 1, ValueRole, UuidRole, ValidRole, TypeRole };
    Q_ENUM(DescriptorRoles)

    explicit DescriptorListModel(QObject *parent = nullptr);
    DescriptorListModel(QLowEnergyService *service, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Objects `get` hands out are wrapped for this engine's scripts first.
    void setEngine(QJSEngine *engine) { m_engine = engine; }

    Q_INVOKABLE BluetoothLEDescriptor *get(int index);
    // Compared with the braced form, ignoring letter case.
    Q_INVOKABLE BluetoothLEDescriptor *getByUuid(const QString &uuid) const;

    void append(BluetoothLEDescriptor *descriptor, const QByteArray &value);
    void clear();

signals:
    void countChanged();

private:
    QList<QPointer<BluetoothLEDescriptor>> m_descriptors;
    QVariantMap m_values;
    QPointer<QJSEngine> m_engine;
    QList<QJSValue> m_jsValues;
    QLowEnergyService *m_service = nullptr;
};
