/*
 * Moves the names of the edit tracking fields, and their realm, between JSON and an object.
 * fromJsonObject empties a working copy of the source member by member and keeps the rest, and
 * toJsonObject puts the current texts on top of that rest, so changes made through the setters
 * show in the next write.
 */
#include "EditFieldsInfoImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

EditFieldsInfoImpl::EditFieldsInfoImpl() = default;

EditFieldsInfoImpl::~EditFieldsInfoImpl() = default;

std::shared_ptr<EditFieldsInfoImpl> EditFieldsInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<EditFieldsInfoImpl>(json);
}

std::shared_ptr<EditFieldsInfoImpl> EditFieldsInfoImpl::fromJsonObject(const QJsonObject &source)
{
    QJsonObject object = source;
    auto info = std::make_shared<EditFieldsInfoImpl>();
    info->m_creationDateField = DescriptionJson::takeString(object, QStringLiteral("creationDateField"));
    info->m_creatorField = DescriptionJson::takeString(object, QStringLiteral("creatorField"));
    info->m_editDateField = DescriptionJson::takeString(object, QStringLiteral("editDateField"));
    info->m_editorField = DescriptionJson::takeString(object, QStringLiteral("editorField"));
    info->m_realm = DescriptionJson::takeString(object, QStringLiteral("realm"));
    // Must stay after the last takeString, or known members would be left among the unknown ones.
    info->m_unknownJson = object;
    return info;
}

QString EditFieldsInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject EditFieldsInfoImpl::toJsonObject() const
{
    // All five texts are written even when empty, so a freshly made object gives five members
    // holding "".
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("creationDateField"), m_creationDateField);
    object.insert(QStringLiteral("creatorField"), m_creatorField);
    object.insert(QStringLiteral("editDateField"), m_editDateField);
    object.insert(QStringLiteral("editorField"), m_editorField);
    object.insert(QStringLiteral("realm"), m_realm);
    return object;
}

} // namespace QGVImpl
