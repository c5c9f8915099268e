/*
 * Holds the coded value pairs given at construction and writes them as JSON on top of what the
 * base class writes.
 */
#include "CodedValueDomainImpl.h"

#include "DescriptionJson.h"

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

QJsonObject CodedValueDomainImpl::toJsonObject() const
{
    QJsonObject object = DomainImpl::toJsonObject();
    QJsonArray values;
    // Each entry is dereferenced, so the list must hold no null. variantJson keeps the digits of a
    // 64-bit code beyond 2^53 by writing it as a string.
    for (const auto &value : m_codedValues) {
        values.append(QJsonObject { { QStringLiteral("code"), DescriptionJson::variantJson(value->code()) },
            { QStringLiteral("name"), value->name() } });
    }
    object.insert(QStringLiteral("codedValues"), values);
    return object;
}

} // namespace QGVImpl
