#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// One relationship of a layer or table. cardinality and role are numbered as the wrappers'
// RelationshipCardinality and RelationshipRole (-1 when missing). JSON, as feature layers write it: "id",
// "relatedTableId" (64-bit, -1 when missing), "name", "keyField", "composite", "cardinality" ("manyToMany",
// "oneToMany", "oneToOne") and "role" ("destination", "origin") as texts (their numbers are read too);
// other members ("relatedKeyField") are kept.
class RelationshipInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RelationshipInfoImpl();
    ~RelationshipInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<RelationshipInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<RelationshipInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    qint64 id() const { return m_id; }
    bool isComposite() const { return m_isComposite; }
    QString keyField() const { return m_keyField; }
    // The other table's key; kept with the unknown members, so the JSON form stays as read.
    QString relatedKeyField() const;
    QString name() const { return m_name; }
    qint64 relatedTableId() const { return m_relatedTableId; }
    int cardinality() const { return m_cardinality; }
    int role() const { return m_role; }

private:
    qint64 m_id = -1;
    bool m_isComposite = false;
    QString m_keyField;
    QString m_name;
    qint64 m_relatedTableId = -1;
    int m_cardinality = -1;
    int m_role = -1;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RelationshipInfoImpl>)
