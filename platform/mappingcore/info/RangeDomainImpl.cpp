#include "RangeDomainImpl.h"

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

} // namespace QGVImpl
