#pragma once

#include "QmlDomain.h"

#include <memory>

namespace QGVImpl {
class InheritedDomainImpl;
} // namespace QGVImpl

// A domain whose rules come from elsewhere ("InheritedDomain").
class QmlInheritedDomain : public QmlDomain
{
    Q_OBJECT

public:
    QmlInheritedDomain(const std::shared_ptr<QGVImpl::InheritedDomainImpl> &domain, QObject *parent);
    ~QmlInheritedDomain() override;
};
