#pragma once

#include <memory>

namespace QGVImpl {
class DomainImpl;
} // namespace QGVImpl

class QmlDomain;

class QmlDomainFactory
{
public:
    QmlDomainFactory() = delete;

    // A new script-owned wrapper of the domain's kind at every call; null for null and for an unknown kind.
    static QmlDomain *create(const std::shared_ptr<QGVImpl::DomainImpl> &domain);
};
