#include "CodedValueDomainImpl.h"

#include "CodedValueImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::DomainType;

CodedValueDomainImpl::CodedValueDomainImpl(
    const QString &name, const QList<std::shared_ptr<CodedValueImpl>> &codedValues)
    : DomainImpl(name)
    , m_codedValues(codedValues)
{ }

CodedValueDomainImpl::~CodedValueDomainImpl() = default;

DomainType CodedValueDomainImpl::domainType() const
{
    return DomainType::DomainTypeCodedValueDomain;
}

} // namespace QGVImpl
