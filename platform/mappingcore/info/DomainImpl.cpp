/*
 * Turns the JSON form of a field's value limits into the matching kind of domain and back. Reading
 * picks the class by the domainType number, and whatever members are left over stay with the new
 * object. Writing starts from those leftovers and lays the known members over them. The base class
 * itself stands for a domain of unknown kind, so it can be made and written on its own.
 */
#include "DomainImpl.h"

#include "CodedValueDomainImpl.h"
#include "CodedValueImpl.h"
#include "DescriptionJson.h"
#include "InheritedDomainImpl.h"
#include "RangeDomainImpl.h"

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

std::shared_ptr<DomainImpl> DomainImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<DomainImpl>(json);
}

std::shared_ptr<DomainImpl> DomainImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    const int type = takeInt(object, QStringLiteral("domainType"), -1);
    const QString name = takeString(object, QStringLiteral("name"));
    std::shared_ptr<DomainImpl> domain;
    // A number outside the three kinds, say 7, ends in default, which puts it back into object and
    // so into m_unknownJson. toJsonObject then writes the 7 from there, since domainType() of the
    // base class is unknown.
    switch (static_cast<DomainType>(type)) {
    case DomainType::DomainTypeCodedValueDomain: {
        QList<std::shared_ptr<CodedValueImpl>> values;
        const QJsonArray entries = object.take(QStringLiteral("codedValues")).toArray();
        for (const QJsonValue &entry : entries) {
            const QJsonObject value = entry.toObject();
            values.append(
                std::make_shared<CodedValueImpl>(variantFromJson(value.value(QStringLiteral("code"))),
                    value.value(QStringLiteral("name")).toString()));
        }
        domain = std::make_shared<CodedValueDomainImpl>(name, values);
        break;
    }
    case DomainType::DomainTypeRangeDomain: {
        const QVariant minValue = variantFromJson(object.take(QStringLiteral("minValue")));
        const QVariant maxValue = variantFromJson(object.take(QStringLiteral("maxValue")));
        domain = std::make_shared<RangeDomainImpl>(name, minValue, maxValue);
        break;
    }
    case DomainType::DomainTypeInheritedDomain:
        domain = std::make_shared<InheritedDomainImpl>(name);
        break;
    default:
        // Kept with its domainType, so the text comes back as it was.
        if (type != -1)
            object.insert(QStringLiteral("domainType"), type);
        domain = std::make_shared<DomainImpl>(name);
        break;
    }
    // Has to follow the switch: the coded and range cases still take members out of object, and a
    // copy made earlier would keep them as unknown ones.
    domain->m_unknownJson = object;
    return domain;
}

QString DomainImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject DomainImpl::toJsonObject() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("name"), m_name);
    // Inserting the unknown type here would overwrite the number kept in m_unknownJson.
    if (domainType() != DomainType::DomainTypeUnknown)
        object.insert(QStringLiteral("domainType"), static_cast<int>(domainType()));
    return object;
}

} // namespace QGVImpl
