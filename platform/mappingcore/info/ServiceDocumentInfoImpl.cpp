/*
 * Converts a map service's document properties from JSON to fields and back. Each known member is
 * taken out of a copy, what remains is stored as m_unknownJson, and writing puts the fields on top
 * of that remainder. The output holds all eight known members, so it can have more than the input
 * did.
 */
#include "ServiceDocumentInfoImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

ServiceDocumentInfoImpl::ServiceDocumentInfoImpl() = default;

ServiceDocumentInfoImpl::~ServiceDocumentInfoImpl() = default;

std::shared_ptr<ServiceDocumentInfoImpl> ServiceDocumentInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<ServiceDocumentInfoImpl>(json);
}

std::shared_ptr<ServiceDocumentInfoImpl> ServiceDocumentInfoImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<ServiceDocumentInfoImpl>();
    // 0 stands both for a missing mode and for a mode given as 0; the two cannot be told apart
    // later, and both are written as 0.
    info->m_antialiasingMode = takeInt(object, QStringLiteral("antialiasingMode"), 0);
    info->m_author = takeString(object, QStringLiteral("author"));
    info->m_category = takeString(object, QStringLiteral("category"));
    info->m_comments = takeString(object, QStringLiteral("comments"));
    info->m_keywords = takeStringList(object, QStringLiteral("keywords"));
    info->m_subject = takeString(object, QStringLiteral("subject"));
    info->m_textAntialiasingMode = takeInt(object, QStringLiteral("textAntialiasingMode"), 0);
    info->m_title = takeString(object, QStringLiteral("title"));
    info->m_unknownJson = object;
    return info;
}

QString ServiceDocumentInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject ServiceDocumentInfoImpl::toJsonObject() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("antialiasingMode"), m_antialiasingMode);
    object.insert(QStringLiteral("author"), m_author);
    object.insert(QStringLiteral("category"), m_category);
    object.insert(QStringLiteral("comments"), m_comments);
    // Written as an array whatever form was read: the single text "roads,rivers" comes back as
    // ["roads","rivers"].
    object.insert(QStringLiteral("keywords"), QJsonArray::fromStringList(m_keywords));
    object.insert(QStringLiteral("subject"), m_subject);
    object.insert(QStringLiteral("textAntialiasingMode"), m_textAntialiasingMode);
    object.insert(QStringLiteral("title"), m_title);
    return object;
}

} // namespace QGVImpl
