/*
 * Chooses the wrapper class for a domain from the type the domain reports, and hands the wrapper
 * to the script engine to own. A caller that wants to keep it must change that ownership, as
 * QmlDomainMap does.
 */
#include "QmlDomainFactory.h"

#include "CodedValueDomainImpl.h"
#include "InheritedDomainImpl.h"
#include "QmlCodedValueDomain.h"
#include "QmlInheritedDomain.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRangeDomain.h"
#include "RangeDomainImpl.h"

QmlDomain *QmlDomainFactory::create(const std::shared_ptr<QGVImpl::DomainImpl> &domain)
{
    if (!domain)
        return nullptr;
    using Qelvo::TerrikRuntime::DomainType;
    switch (domain->domainType()) {
    case DomainType::DomainTypeCodedValueDomain:
        // The cast is unchecked, so domainType() must match the object's real class; the new
        // pointer shares ownership with the caller's.
        return javaScriptOwned<QmlCodedValueDomain>(
            std::static_pointer_cast<QGVImpl::CodedValueDomainImpl>(domain));
    case DomainType::DomainTypeInheritedDomain:
        return javaScriptOwned<QmlInheritedDomain>(
            std::static_pointer_cast<QGVImpl::InheritedDomainImpl>(domain));
    case DomainType::DomainTypeRangeDomain:
        return javaScriptOwned<QmlRangeDomain>(std::static_pointer_cast<QGVImpl::RangeDomainImpl>(domain));
    default:
        return nullptr;
    }
}
