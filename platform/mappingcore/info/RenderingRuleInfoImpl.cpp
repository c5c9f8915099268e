/*
 * Carries a rendering rule's three texts between JSON and the class, using Qt's JSON classes
 * directly. Text input is parsed and passed to fromJsonObject, and toJson serialises what
 * toJsonObject builds, so the member names live in the object forms alone.
 */
#include "RenderingRuleInfoImpl.h"

#include <QJsonDocument>

namespace QGVImpl {

RenderingRuleInfoImpl::RenderingRuleInfoImpl() = default;

RenderingRuleInfoImpl::RenderingRuleInfoImpl(
    const QString &name, const QString &description, const QString &help)
    : m_name(name)
    , m_description(description)
    , m_help(help)
{ }

RenderingRuleInfoImpl::~RenderingRuleInfoImpl() = default;

std::shared_ptr<RenderingRuleInfoImpl> RenderingRuleInfoImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Malformed text gives a null document, for which isObject is false, so it ends in nullptr
    // just as an array does.
    return document.isObject() ? fromJsonObject(document.object()) : nullptr;
}

std::shared_ptr<RenderingRuleInfoImpl> RenderingRuleInfoImpl::fromJsonObject(const QJsonObject &source)
{
    QJsonObject object = source;
    // The order in which arguments are evaluated is unspecified, which does no harm as each take
    // removes a different key.
    auto info = std::make_shared<RenderingRuleInfoImpl>(object.take(QStringLiteral("name")).toString(),
        object.take(QStringLiteral("description")).toString(),
        object.take(QStringLiteral("help")).toString());
    info->m_unknownJson = object;
    return info;
}

QString RenderingRuleInfoImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

QJsonObject RenderingRuleInfoImpl::toJsonObject() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("description"), m_description);
    object.insert(QStringLiteral("help"), m_help);
    return object;
}

} // namespace QGVImpl
