/*
 * Holds the shared domain object behind the domain wrappers and answers the questions common to
 * the kinds. Name and type go through the virtual rtDomainImpl(), with fallback values for a null
 * domain.
 */
#include "QmlDomain.h"

#include "DomainImpl.h"

QmlDomain::QmlDomain(const std::shared_ptr<QGVImpl::DomainImpl> &domain, QObject *parent)
    : QmlObject(parent)
    , m_domain(domain)
{
    // Runs here because the base constructor could not yet reach this class's overrides or
    // m_domain.
    connectSignals();
}

QmlDomain::~QmlDomain() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDomain::rtObjectImplSP() const
{
    return m_domain;
}

const QGVImpl::DomainImpl *QmlDomain::rtDomainImpl() const
{
    return m_domain.get();
}

QGVImpl::DomainImpl *QmlDomain::rtDomainImpl()
{
    return m_domain.get();
}

const QGVImpl::DomainImpl *QmlDomain::rtObject() const
{
    return rtDomainImpl();
}

QGVImpl::DomainImpl *QmlDomain::rtObject()
{
    return rtDomainImpl();
}

QString QmlDomain::name() const
{
    const auto *domain = rtDomainImpl();
    return domain ? domain->name() : QString();
}

QmlEnums::DomainType QmlDomain::domainType() const
{
    const auto *domain = rtDomainImpl();
    // The cast keeps the number, so both enums must give a kind the same value.
    return domain ? static_cast<QmlEnums::DomainType>(domain->domainType())
                  : QmlEnums::DomainType::DomainTypeUnknown;
}
