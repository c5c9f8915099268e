#include "RelationshipInfoImpl.h"

#include "DescriptionJson.h"

#include <limits>

namespace QGVImpl {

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
    info->m_id = takeInt64(object, QStringLiteral("id"), -1);
    info->m_isComposite = takeBool(object, QStringLiteral("isComposite"), false);
    info->m_keyField = takeString(object, QStringLiteral("keyField"));
    info->m_name = takeString(object, QStringLiteral("name"));
    info->m_relatedTableId = takeInt64(object, QStringLiteral("relatedTableId"), -1);
    info->m_cardinality = takeInt(object, QStringLiteral("cardinality"), -1);
    info->m_role = takeInt(object, QStringLiteral("role"), -1);
    info->m_unknownJson = object;
    return info;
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
    object.insert(QStringLiteral("isComposite"), m_isComposite);
    object.insert(QStringLiteral("keyField"), m_keyField);
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("relatedTableId"), int64Json(m_relatedTableId));
    object.insert(QStringLiteral("cardinality"), m_cardinality);
    object.insert(QStringLiteral("role"), m_role);
    return object;
}

} // namespace QGVImpl
