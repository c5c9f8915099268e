#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

namespace QGVImpl {

// The attributes of one feature or graphic: names in order, each with a value. Names are matched without
// regard to letter case, as the tables' column names are. attributesChanged() follows every change.
class AttributeListImpl : public ObjectImpl
{
    Q_OBJECT

public:
    AttributeListImpl();
    ~AttributeListImpl() override;

    int size() const { return m_entries.size(); }
    QStringList attributeNames() const;
    // Invalid for a name the list does not have.
    QVariant attributeValue(const QString &name) const;
    bool containsAttribute(const QString &name) const { return indexOf(name) >= 0; }
    void insertAttribute(const QString &name, const QVariant &value);
    void replaceAttribute(const QString &name, const QVariant &value);
    void removeAttribute(const QString &name);
    void removeAllAttributes();
    QVariantMap attributesMap() const;
    void setAttributesMap(const QVariantMap &attributes);
    bool operator==(const AttributeListImpl &other) const;

    // Filled by the core without signals, for instance from a table row.
    void coreSet(const QList<QPair<QString, QVariant>> &entries) { m_entries = entries; }
    QList<QPair<QString, QVariant>> entries() const { return m_entries; }

signals:
    void attributesChanged();

private:
    int indexOf(const QString &name) const;

    QList<QPair<QString, QVariant>> m_entries;
};

} // namespace QGVImpl
