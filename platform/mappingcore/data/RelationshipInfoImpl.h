#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

// One relationship between two layers of a service (or two tables of a store), seen from one side: the
// related layer, this side's role, the cardinality, the key field on this side and on the related side,
// and whether the destination's rows live only through their origin (composite).
class RelationshipInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RelationshipInfoImpl();
    ~RelationshipInfoImpl() override;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    qint64 relatedTableId() const { return m_relatedTableId; }
    void setRelatedTableId(qint64 id) { m_relatedTableId = id; }
    Qelvo::TerrikRuntime::RelationshipRole role() const { return m_role; }
    void setRole(Qelvo::TerrikRuntime::RelationshipRole role) { m_role = role; }
    Qelvo::TerrikRuntime::RelationshipCardinality cardinality() const { return m_cardinality; }
    void setCardinality(Qelvo::TerrikRuntime::RelationshipCardinality cardinality)
    {
        m_cardinality = cardinality;
    }
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &keyField) { m_keyField = keyField; }
    QString relatedKeyField() const { return m_relatedKeyField; }
    void setRelatedKeyField(const QString &relatedKeyField) { m_relatedKeyField = relatedKeyField; }
    bool isComposite() const { return m_composite; }
    void setComposite(bool composite) { m_composite = composite; }

    static Qelvo::TerrikRuntime::RelationshipCardinality cardinalityOf(const QString &name);
    static QString cardinalityName(Qelvo::TerrikRuntime::RelationshipCardinality cardinality);

private:
    qint64 m_id = -1;
    QString m_name;
    qint64 m_relatedTableId = -1;
    Qelvo::TerrikRuntime::RelationshipRole m_role
        = Qelvo::TerrikRuntime::RelationshipRole::RelationshipRoleUnknown;
    Qelvo::TerrikRuntime::RelationshipCardinality m_cardinality
        = Qelvo::TerrikRuntime::RelationshipCardinality::RelationshipCardinalityUnknown;
    QString m_keyField;
    QString m_relatedKeyField;
    bool m_composite = false;
};

} // namespace QGVImpl
