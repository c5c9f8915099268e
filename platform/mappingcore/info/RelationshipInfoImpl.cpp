/*
 * Reads a relationship from JSON and writes it back, keeping members it has no field for. The
 * known members are taken out of a copy and the rest becomes m_unknownJson, which is both the base
 * for writing and the source of relatedKeyField. Cardinality and role pass through two name
 * tables, used in both directions, so that numbers in memory match texts in JSON.
 */
#include "RelationshipInfoImpl.h"

#include "DescriptionJson.h"

#include <limits>

namespace QGVImpl {

namespace {

// Numbered as the wrappers' RelationshipCardinality and RelationshipRole.
const QStringList &relationshipCardinalityNames()
{
    // The position is the number: "manyToMany" is 0, "oneToMany" 1 and "oneToOne" 2. Reordering
    // would change the meaning of stored values in reading and writing alike.
    static const QStringList names { QStringLiteral("manyToMany"), QStringLiteral("oneToMany"),
        QStringLiteral("oneToOne") };
    return names;
}

const QStringList &relationshipRoleNames()
{
    // Here "destination" is 0 and "origin" is 1.
    static const QStringList names { QStringLiteral("destination"), QStringLiteral("origin") };
    return names;
}

} // namespace

RelationshipInfoImpl::RelationshipInfoImpl() = default;

RelationshipInfoImpl::~RelationshipInfoImpl() = default;

std::shared_ptr<RelationshipInfoImpl> RelationshipInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<RelationshipInfoImpl>(json);
}

std::shared_ptr<RelationshipInfoImpl> RelationshipInfoImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<RelationshipInfoImpl>();
    // -1 marks a missing id, since 0 can be a real one.
    info->m_id = takeInt64(object, QStringLiteral("id"), -1);
    info->m_isComposite = takeBool(object, QStringLiteral("composite"), false);
    info->m_keyField = takeString(object, QStringLiteral("keyField"));
    info->m_name = takeString(object, QStringLiteral("name"));
    info->m_relatedTableId = takeInt64(object, QStringLiteral("relatedTableId"), -1);
    info->m_cardinality = takeNamed(object, QStringLiteral("cardinality"), relationshipCardinalityNames());
    info->m_role = takeNamed(object, QStringLiteral("role"), relationshipRoleNames());
    // "relatedKeyField" has to be among the members left here, because its getter looks it up in
    // them.
    info->m_unknownJson = object;
    return info;
}

QString RelationshipInfoImpl::relatedKeyField() const
{
    // Gives an empty string when the member is missing or not a text.
    return m_unknownJson.value(QLatin1String("relatedKeyField")).toString();
}

QString RelationshipInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject RelationshipInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("id"), int64Json(m_id));
    object.insert(QStringLiteral("composite"), m_isComposite);
    object.insert(QStringLiteral("keyField"), m_keyField);
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("relatedTableId"), int64Json(m_relatedTableId));
    object.insert(QStringLiteral("cardinality"), namedJson(m_cardinality, relationshipCardinalityNames()));
    object.insert(QStringLiteral("role"), namedJson(m_role, relationshipRoleNames()));
    return object;
}

} // namespace QGVImpl
