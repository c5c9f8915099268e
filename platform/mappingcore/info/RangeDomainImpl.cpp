/*
 * Adds two bounds, the range type and the bounds' JSON members to what DomainImpl provides.
 */
#include "RangeDomainImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::DomainType;

RangeDomainImpl::RangeDomainImpl(const QString &name, const QVariant &minValue, const QVariant &maxValue)
    : DomainImpl(name)
    , m_minValue(minValue)
    , m_maxValue(maxValue)
{ }

RangeDomainImpl::~RangeDomainImpl() = default;

DomainType RangeDomainImpl::domainType() const
{
    return DomainType::DomainTypeRangeDomain;
}

QJsonObject RangeDomainImpl::toJsonObject() const
{
    // Extends the base class's object, so what DomainImpl writes stays beside the bounds; a base
    // member with either key would be replaced.
    QJsonObject object = DomainImpl::toJsonObject();
    object.insert(QStringLiteral("minValue"), DescriptionJson::variantJson(m_minValue));
    object.insert(QStringLiteral("maxValue"), DescriptionJson::variantJson(m_maxValue));
    return object;
}

} // namespace QGVImpl
