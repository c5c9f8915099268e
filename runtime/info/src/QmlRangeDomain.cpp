/*
 * Reads the two bounds of a range domain for QML through the impl handed to the QmlDomain base
 * class; with no impl, a bound reads as an empty QVariant.
 */
#include "QmlRangeDomain.h"

#include "RangeDomainImpl.h"

QmlRangeDomain::QmlRangeDomain(const std::shared_ptr<QGVImpl::RangeDomainImpl> &domain, QObject *parent)
    : QmlDomain(domain, parent)
{ }

QmlRangeDomain::~QmlRangeDomain() = default;

const QGVImpl::RangeDomainImpl *QmlRangeDomain::rtRangeDomainImpl() const
{
    // The downcast is unchecked and holds because the constructor accepts nothing but a
    // RangeDomainImpl; a null pointer stays null.
    return static_cast<const QGVImpl::RangeDomainImpl *>(rtDomainImpl());
}

QGVImpl::RangeDomainImpl *QmlRangeDomain::rtRangeDomainImpl()
{
    return static_cast<QGVImpl::RangeDomainImpl *>(rtDomainImpl());
}

QVariant QmlRangeDomain::minValue() const
{
    const auto *domain = rtRangeDomainImpl();
    return domain ? domain->minValue() : QVariant();
}

QVariant QmlRangeDomain::maxValue() const
{
    const auto *domain = rtRangeDomainImpl();
    return domain ? domain->maxValue() : QVariant();
}
