/*
 * Moves six editor tracking switches between JSON and an object. Text goes through the shared
 * helpers to fromJsonObject, which takes the switches out of a copy of the source and keeps the
 * remainder. toJsonObject lays the current switches over that remainder, so a setter called in
 * between decides what is written.
 */
#include "EditorTrackingInfoImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

EditorTrackingInfoImpl::EditorTrackingInfoImpl() = default;

EditorTrackingInfoImpl::~EditorTrackingInfoImpl() = default;

std::shared_ptr<EditorTrackingInfoImpl> EditorTrackingInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<EditorTrackingInfoImpl>(json);
}

std::shared_ptr<EditorTrackingInfoImpl> EditorTrackingInfoImpl::fromJsonObject(const QJsonObject &source)
{
    QJsonObject object = source;
    auto info = std::make_shared<EditorTrackingInfoImpl>();
    // No default is passed in these calls, so takeBool uses its own, false. That matches the
    // initial values in the class: {} and a default-made object hold the same switches.
    info->m_allowAnonymousToDelete
        = DescriptionJson::takeBool(object, QStringLiteral("allowAnonymousToDelete"));
    info->m_allowAnonymousToUpdate
        = DescriptionJson::takeBool(object, QStringLiteral("allowAnonymousToUpdate"));
    info->m_allowOthersToDelete = DescriptionJson::takeBool(object, QStringLiteral("allowOthersToDelete"));
    info->m_allowOthersToUpdate = DescriptionJson::takeBool(object, QStringLiteral("allowOthersToUpdate"));
    info->m_editorTrackingEnabled
        = DescriptionJson::takeBool(object, QStringLiteral("editorTrackingEnabled"));
    info->m_ownershipBasedAccessControlEnabled
        = DescriptionJson::takeBool(object, QStringLiteral("ownershipBasedAccessControlEnabled"));
    // What remains after the six takes. A new switch needs its take above this line, or it would
    // also stay here as unknown.
    info->m_unknownJson = object;
    return info;
}

QString EditorTrackingInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject EditorTrackingInfoImpl::toJsonObject() const
{
    // Known members go in after the unknown ones, and all six are written even when false:
    // {"allowOthersToUpdate":true} comes back with that one true and the other five as false.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("allowAnonymousToDelete"), m_allowAnonymousToDelete);
    object.insert(QStringLiteral("allowAnonymousToUpdate"), m_allowAnonymousToUpdate);
    object.insert(QStringLiteral("allowOthersToDelete"), m_allowOthersToDelete);
    object.insert(QStringLiteral("allowOthersToUpdate"), m_allowOthersToUpdate);
    object.insert(QStringLiteral("editorTrackingEnabled"), m_editorTrackingEnabled);
    object.insert(QStringLiteral("ownershipBasedAccessControlEnabled"), m_ownershipBasedAccessControlEnabled);
    return object;
}

} // namespace QGVImpl
