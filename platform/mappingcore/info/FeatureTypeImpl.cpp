/*
 * Reads and writes one feature type, including the domains and templates nested in it. Nested
 * parts are converted by helpers and by FeatureTemplateImpl, while this class handles its own id
 * and name and keeps the remaining members in m_unknownJson for writing.
 */
#include "FeatureTypeImpl.h"

#include "DescriptionJson.h"
#include "DomainImpl.h"
#include "FeatureTemplateImpl.h"

#include <limits>

namespace QGVImpl {

FeatureTypeImpl::FeatureTypeImpl() = default;

FeatureTypeImpl::~FeatureTypeImpl() = default;

std::shared_ptr<FeatureTypeImpl> FeatureTypeImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<FeatureTypeImpl>(json);
}

std::shared_ptr<FeatureTypeImpl> FeatureTypeImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<FeatureTypeImpl>();
    // Held as a variant, since the id may be a number in one layer and text in another.
    info->m_typeId = variantFromJson(object.take(QStringLiteral("id")));
    info->m_name = takeString(object, QStringLiteral("name"));
    info->m_domains = takeDomains(object, QStringLiteral("domains"));
    // Each entry passes through FeatureTemplateImpl::fromJsonObject, so a template keeps its
    // unknown members itself, apart from this object's.
    info->m_templates = takeObjects<FeatureTemplateImpl>(object, QStringLiteral("templates"),
        [](const QJsonObject &entry) { return FeatureTemplateImpl::fromJsonObject(entry); });
    info->m_unknownJson = object;
    return info;
}

QString FeatureTypeImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject FeatureTypeImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("id"), variantJson(m_typeId));
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("domains"), domainsJson(m_domains));
    object.insert(QStringLiteral("templates"), objectsJson(m_templates));
    return object;
}

} // namespace QGVImpl
