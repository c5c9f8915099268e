/*
 * Lists the characteristics of a service for QML views and keeps their latest values. Rows come
 * from append, which the service wrapper calls after discovery, and from change notifications of
 * the service itself. Values are stored apart from the rows, keyed by UUID text, so rows with the
 * same UUID show the same value. Every change is made inside a model reset, so views read all rows
 * again.
 */
#include "CharacteristicListModel.h"

#include "BluetoothLECharacteristic.h"

#include <QLowEnergyService>

CharacteristicListModel::CharacteristicListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

CharacteristicListModel::CharacteristicListModel(QLowEnergyService *service, QObject *parent)
    : QAbstractListModel(parent)
    , m_service(service)
{
    // Without a service there are no notifications, and only append brings in values.
    if (m_service)
        connect(m_service, &QLowEnergyService::characteristicChanged, this,
            &CharacteristicListModel::updateMeasurement);
}

int CharacteristicListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: rows exist only under the invalid root index, and a row has no children.
    return parent.isValid() ? 0 : m_characteristics.size();
}

QVariant CharacteristicListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // An index kept from before a clear can point past the end.
    if (index.row() >= m_characteristics.size()) {
        qWarning("CharacteristicModel: Index out of bound");
        return QVariant();
    }
    const BluetoothLECharacteristic *characteristic = m_characteristics.at(index.row());
    // Rows hold guarded pointers. When a wrapper is destroyed its row stays, but yields empty
    // data.
    if (!characteristic)
        return QVariant();
    switch (role) {
    case NameRole:
        return characteristic->name();
    case ValueRole:
        return m_values.value(characteristic->uuid());
    case UuidRole:
        return characteristic->uuid();
    case ValidRole:
        return characteristic->isValid();
    case PropertiesRole:
        return characteristic->properties();
    default:
        return QVariant();
    }
}

Qt::ItemFlags CharacteristicListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model checks allow none but drop-enabled there.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

QHash<int, QByteArray> CharacteristicListModel::roleNames() const
{
    return { { NameRole, "name" }, { ValueRole, "value" }, { UuidRole, "uuid" }, { ValidRole, "valid" },
        { PropertiesRole, "properties" } };
}

// Null for an index outside the list, and also for a row whose wrapper has been destroyed.
BluetoothLECharacteristic *CharacteristicListModel::get(int index) const
{
    if (index < 0 || index >= m_characteristics.size())
        return nullptr;
    return m_characteristics.at(index);
}

// When several rows share the UUID, the first one is returned.
BluetoothLECharacteristic *CharacteristicListModel::getByUuid(const QString &uuid) const
{
    for (BluetoothLECharacteristic *characteristic : m_characteristics) {
        if (characteristic && characteristic->uuid().compare(uuid, Qt::CaseInsensitive) == 0)
            return characteristic;
    }
    return nullptr;
}

void CharacteristicListModel::append(BluetoothLECharacteristic *characteristic, const QByteArray &value)
{
    beginResetModel();
    m_characteristics.append(characteristic);
    // A null wrapper still takes up a row, but has no UUID to store a value under.
    if (characteristic)
        m_values.insert(characteristic->uuid(), QVariant(value));
    endResetModel();
    emit countChanged();
}

void CharacteristicListModel::updateMeasurement(
    const QLowEnergyCharacteristic &characteristic, const QByteArray &value)
{
    for (BluetoothLECharacteristic *listed : qAsConst(m_characteristics)) {
        // Compares the Qt characteristics themselves rather than UUIDs, so two characteristics
        // with one UUID are told apart.
        if (listed && listed->object() == characteristic) {
            beginResetModel();
            listed->setObject(characteristic);
            m_values.insert(listed->uuid(), QVariant(value));
            endResetModel();
            // The row count is unchanged here, so countChanged is not emitted. With three rows, a
            // change to the second leaves three and only resets the model; an unlisted
            // characteristic makes it four, and append emits countChanged.
            return;
        }
    }
    // Not listed yet: one more row, in a reset of its own. The model keeps the wrapper it made.
    append(new BluetoothLECharacteristic(characteristic, m_service, this), value);
}

void CharacteristicListModel::clear()
{
    beginResetModel();
    // Drops only the pointers. Wrappers that are children of this model live on until it is
    // destroyed.
    m_characteristics.clear();
    m_values.clear();
    endResetModel();
    emit countChanged();
}
