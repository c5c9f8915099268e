#pragma once

#include "CoreEnums.h"
#include "DomainImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// The rules come from elsewhere (a subtype's parent field).
class InheritedDomainImpl : public DomainImpl
{
    Q_OBJECT

public:
    explicit InheritedDomainImpl(const QString &name = QString());
    ~InheritedDomainImpl() override;

    Qelvo::TerrikRuntime::DomainType domainType() const override;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::InheritedDomainImpl>)
