/*
 * A domain that differs from its base only in the type it reports; the name goes to DomainImpl.
 */
#include "InheritedDomainImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::DomainType;

InheritedDomainImpl::InheritedDomainImpl(const QString &name)
    : DomainImpl(name)
{ }

InheritedDomainImpl::~InheritedDomainImpl() = default;

DomainType InheritedDomainImpl::domainType() const
{
    return DomainType::DomainTypeInheritedDomain;
}

} // namespace QGVImpl
