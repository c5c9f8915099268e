/*
 * Keeps attributes as an ordered list of name and value pairs. Lookups by name go through
 * indexOf(), a linear search that ignores letter case, and the editing methods signal after the
 * list has changed.
 */
#include "AttributeListImpl.h"

namespace QGVImpl {

AttributeListImpl::AttributeListImpl() = default;
AttributeListImpl::~AttributeListImpl() = default;

QStringList AttributeListImpl::attributeNames() const
{
    QStringList names;
    for (const auto &entry : m_entries)
        names.append(entry.first);
    return names;
}

int AttributeListImpl::indexOf(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// An attribute may itself hold an invalid value; containsAttribute() tells that from a missing
// name.
QVariant AttributeListImpl::attributeValue(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? QVariant() : m_entries.at(index).second;
}

// An existing name keeps its place and its stored spelling: inserting "NAME" over "Name" changes
// only the value. The signal follows even when the value is equal.
void AttributeListImpl::insertAttribute(const QString &name, const QVariant &value)
{
    const int index = indexOf(name);
    if (index >= 0)
        m_entries[index].second = value;
    else
        m_entries.append({ name, value });
    emit attributesChanged();
}

// Unlike insertAttribute(), an unknown name is ignored, without a signal.
void AttributeListImpl::replaceAttribute(const QString &name, const QVariant &value)
{
    const int index = indexOf(name);
    if (index < 0)
        return;
    m_entries[index].second = value;
    emit attributesChanged();
}

void AttributeListImpl::removeAttribute(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0)
        return;
    m_entries.removeAt(index);
    emit attributesChanged();
}

void AttributeListImpl::removeAllAttributes()
{
    m_entries.clear();
    emit attributesChanged();
}

QVariantMap AttributeListImpl::attributesMap() const
{
    QVariantMap map;
    for (const auto &entry : m_entries)
        map.insert(entry.first, entry.second);
    return map;
}

// QVariantMap iterates in key order, so the list's earlier order is lost.
void AttributeListImpl::setAttributesMap(const QVariantMap &attributes)
{
    m_entries.clear();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        m_entries.append({ it.key(), it.value() });
    emit attributesChanged();
}

// Stricter than the lookups: order and letter case of names count here.
bool AttributeListImpl::operator==(const AttributeListImpl &other) const
{
    return m_entries == other.m_entries;
}

} // namespace QGVImpl
