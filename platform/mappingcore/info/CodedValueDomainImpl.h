/*
 * Declares a domain whose shared list of coded values is set at construction and has no setter,
 * and which adds that list to the base class's JSON.
 */
#pragma once

#include "CoreEnums.h"
#include "DomainImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class CodedValueImpl;

// A domain of listed values, each a code with a name.
class CodedValueDomainImpl : public DomainImpl
{
    Q_OBJECT

public:
    CodedValueDomainImpl(const QString &name, const QList<std::shared_ptr<CodedValueImpl>> &codedValues);
    ~CodedValueDomainImpl() override;

    Qelvo::TerrikRuntime::DomainType domainType() const override;
    QJsonObject toJsonObject() const override;
    QList<std::shared_ptr<CodedValueImpl>> codedValues() const { return m_codedValues; }

private:
    QList<std::shared_ptr<CodedValueImpl>> m_codedValues;
};

} // namespace QGVImpl

// Lets a shared pointer to the domain be carried in a QVariant.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CodedValueDomainImpl>)
