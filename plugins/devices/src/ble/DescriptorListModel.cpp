/*
 * Lists the descriptors of a characteristic for QML views. Values are taken once, when a
 * descriptor is appended, and looked up by UUID text when a view asks. Descriptors handed to
 * scripts through get are also held as script values until the list is cleared.
 */
#include "DescriptorListModel.h"

#include "BluetoothLEDescriptor.h"

DescriptorListModel::DescriptorListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

DescriptorListModel::DescriptorListModel(QLowEnergyService *service, QObject *parent)
    : QAbstractListModel(parent)
    , m_service(service)
{ }

int DescriptorListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : m_descriptors.size();
}

QVariant DescriptorListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (index.row() >= m_descriptors.size()) {
        qWarning("DescriptorModel: Index out of bound");
        return QVariant();
    }
    const BluetoothLEDescriptor *descriptor = m_descriptors.at(index.row());
    // The wrapper may have been destroyed since it was listed; its row then remains without data.
    if (!descriptor)
        return QVariant();
    switch (role) {
    case NameRole:
        return descriptor->name();
    case ValueRole:
        // This is the value given to append, which may differ from what the descriptor object
        // holds after a later read or write.
        return m_values.value(descriptor->uuid());
    case UuidRole:
        return descriptor->uuid();
    case ValidRole:
        return descriptor->isValid();
    case TypeRole:
        return descriptor->type();
    default:
        return QVariant();
    }
}

Qt::ItemFlags DescriptorListModel::flags(const QModelIndex &index) const
{
    // The root has no flags: Qt's model checks allow none but drop-enabled there.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

QHash<int, QByteArray> DescriptorListModel::roleNames() const
{
    return { { NameRole, "name" }, { ValueRole, "value" }, { UuidRole, "uuid" }, { ValidRole, "valid" },
        { TypeRole, "type" } };
}

// Not const, because each successful call with an engine set stores one more script value. Without
// an engine the pointer is returned unwrapped.
BluetoothLEDescriptor *DescriptorListModel::get(int index)
{
    if (index < 0 || index >= m_descriptors.size())
        return nullptr;
    BluetoothLEDescriptor *descriptor = m_descriptors.at(index);
    // The engine must not collect an object the model still lists.
    if (descriptor && m_engine)
        m_jsValues.append(m_engine->newQObject(descriptor));
    return descriptor;
}

BluetoothLEDescriptor *DescriptorListModel::getByUuid(const QString &uuid) const
{
    // The first match wins; rows whose wrapper is gone are skipped.
    for (BluetoothLEDescriptor *descriptor : m_descriptors) {
        if (descriptor && descriptor->uuid().compare(uuid, Qt::CaseInsensitive) == 0)
            return descriptor;
    }
    return nullptr;
}

void DescriptorListModel::append(BluetoothLEDescriptor *descriptor, const QByteArray &value)
{
    beginResetModel();
    m_descriptors.append(descriptor);
    // Inserting under an existing UUID replaces the value: after appending two descriptors with
    // one UUID and the values 1 and 2, both rows show 2.
    if (descriptor)
        m_values.insert(descriptor->uuid(), QVariant(value));
    endResetModel();
    emit countChanged();
}

void DescriptorListModel::clear()
{
    beginResetModel();
    // Releasing the script values lets the engine collect its wrappers. All three containers are
    // emptied within one reset, so no view sees rows without their values.
    m_jsValues.clear();
    m_descriptors.clear();
    m_values.clear();
    endResetModel();
    emit countChanged();
}
