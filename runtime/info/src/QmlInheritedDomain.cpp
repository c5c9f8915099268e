/*
 * Adds no behaviour of its own: the impl goes straight to the QmlDomain base.
 */
#include "QmlInheritedDomain.h"

#include "InheritedDomainImpl.h"

QmlInheritedDomain::QmlInheritedDomain(
    const std::shared_ptr<QGVImpl::InheritedDomainImpl> &domain, QObject *parent)
    : QmlDomain(domain, parent)
{ }

QmlInheritedDomain::~QmlInheritedDomain() = default;
