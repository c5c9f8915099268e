/*
 * Moves five access flags between a JSON object and the class without losing members it does not
 * know. Reading takes each known flag out of a working copy and keeps the rest in m_unknownJson;
 * writing starts from that rest and lays the current flags over it. A further flag therefore needs
 * both a take and an insert under the same key.
 */
#include "OwnershipBasedAccessControlInfoImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

OwnershipBasedAccessControlInfoImpl::OwnershipBasedAccessControlInfoImpl() = default;

OwnershipBasedAccessControlInfoImpl::~OwnershipBasedAccessControlInfoImpl() = default;

std::shared_ptr<OwnershipBasedAccessControlInfoImpl> OwnershipBasedAccessControlInfoImpl::fromJson(
    const QString &json)
{
    return DescriptionJson::fromText<OwnershipBasedAccessControlInfoImpl>(json);
}

std::shared_ptr<OwnershipBasedAccessControlInfoImpl> OwnershipBasedAccessControlInfoImpl::fromJsonObject(
    const QJsonObject &source)
{
    // A working copy, because each take removes a member and the caller's object must stay whole.
    QJsonObject object = source;
    auto info = std::make_shared<OwnershipBasedAccessControlInfoImpl>();
    info->m_allowAnonymousToUpdate
        = DescriptionJson::takeBool(object, QStringLiteral("allowAnonymousToUpdate"));
    info->m_allowAnonymousToDelete
        = DescriptionJson::takeBool(object, QStringLiteral("allowAnonymousToDelete"));
    info->m_allowOthersToDelete = DescriptionJson::takeBool(object, QStringLiteral("allowOthersToDelete"));
    info->m_allowOthersToQuery = DescriptionJson::takeBool(object, QStringLiteral("allowOthersToQuery"));
    info->m_allowOthersToUpdate = DescriptionJson::takeBool(object, QStringLiteral("allowOthersToUpdate"));
    // Has to follow the last take: a flag still in object here would also be kept as unknown.
    info->m_unknownJson = object;
    return info;
}

QString OwnershipBasedAccessControlInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject OwnershipBasedAccessControlInfoImpl::toJsonObject() const
{
    // All five flags are written even if the source lacked them: {} reads as five false flags and
    // comes back with five false members.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("allowAnonymousToUpdate"), m_allowAnonymousToUpdate);
    object.insert(QStringLiteral("allowAnonymousToDelete"), m_allowAnonymousToDelete);
    object.insert(QStringLiteral("allowOthersToDelete"), m_allowOthersToDelete);
    object.insert(QStringLiteral("allowOthersToQuery"), m_allowOthersToQuery);
    object.insert(QStringLiteral("allowOthersToUpdate"), m_allowOthersToUpdate);
    return object;
}

} // namespace QGVImpl
