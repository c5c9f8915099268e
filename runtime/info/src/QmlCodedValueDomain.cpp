/*
 * Adds the list of coded values to the general domain wrapper. The implementation pointer stays in
 * QmlDomain, and this class casts it back to its own kind when needed.
 */
#include "QmlCodedValueDomain.h"

#include "QmlDescriptionList.h"

#include "CodedValueDomainImpl.h"
#include "CodedValueImpl.h"

QmlCodedValueDomain::QmlCodedValueDomain(
    const std::shared_ptr<QGVImpl::CodedValueDomainImpl> &domain, QObject *parent)
    : QmlDomain(domain, parent)
{ }

QmlCodedValueDomain::~QmlCodedValueDomain() = default;

const QGVImpl::CodedValueDomainImpl *QmlCodedValueDomain::rtCodedValueDomainImpl() const
{
    // The static cast holds because the constructor accepts only a CodedValueDomainImpl and the
    // base keeps that pointer unchanged.
    return static_cast<const QGVImpl::CodedValueDomainImpl *>(rtDomainImpl());
}

QGVImpl::CodedValueDomainImpl *QmlCodedValueDomain::rtCodedValueDomainImpl()
{
    return static_cast<QGVImpl::CodedValueDomainImpl *>(rtDomainImpl());
}

QQmlListProperty<QmlCodedValue> QmlCodedValueDomain::codedValues()
{
    // The lambda supplies the source list for m_codedValues, an empty one when there is no domain.
    return descriptionListProperty<QmlCodedValue>(this, &m_codedValues, [this] {
        return rtCodedValueDomainImpl() ? rtCodedValueDomainImpl()->codedValues() : decltype(m_codedValues)();
    });
}
