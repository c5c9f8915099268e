/*
 * Converts one subtype description between JSON and an object whose fields have no setters, so
 * they are filled only while reading. Reading works through a copy of the JSON object, and what
 * the known members leave behind becomes m_unknownJson. Writing starts from that remainder and
 * lays the known members over it.
 */
#include "FeatureSubtypeImpl.h"

#include "DescriptionJson.h"
#include "DomainImpl.h"

#include <limits>

namespace QGVImpl {

FeatureSubtypeImpl::FeatureSubtypeImpl() = default;

FeatureSubtypeImpl::~FeatureSubtypeImpl() = default;

std::shared_ptr<FeatureSubtypeImpl> FeatureSubtypeImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<FeatureSubtypeImpl>(json);
}

std::shared_ptr<FeatureSubtypeImpl> FeatureSubtypeImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<FeatureSubtypeImpl>();
    // take removes the member it returns, and gives an undefined value when there is none.
    info->m_code = variantFromJson(object.take(QStringLiteral("code")));
    info->m_name = takeString(object, QStringLiteral("name"));
    info->m_domains = takeDomains(object, QStringLiteral("domains"));
    info->m_prototypeAttributes = takeVariantMap(object, QStringLiteral("prototypeAttributes"));
    // Must follow the reads above; stored earlier, it would still hold "code".
    info->m_unknownJson = object;
    return info;
}

QString FeatureSubtypeImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject FeatureSubtypeImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("code"), variantJson(m_code));
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("domains"), domainsJson(m_domains));
    object.insert(QStringLiteral("prototypeAttributes"), variantMapJson(m_prototypeAttributes));
    return object;
}

} // namespace QGVImpl
