#include "DomainImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::DomainType;

DomainImpl::DomainImpl(const QString &name)
    : m_name(name)
{ }

DomainImpl::~DomainImpl() = default;

DomainType DomainImpl::domainType() const
{
    return DomainType::DomainTypeUnknown;
}

} // namespace QGVImpl
