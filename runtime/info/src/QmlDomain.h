/*
 * Declares the common base of the domain wrappers, which shares ownership of one domain object and
 * gives out raw or shared access to it.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class DomainImpl;
} // namespace QGVImpl

// What limits a field's values ("Domain"); QmlDomainFactory makes the wrapper of the domain's kind.
class QmlDomain : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QmlEnums::DomainType domainType READ domainType CONSTANT)

public:
    QmlDomain(const std::shared_ptr<QGVImpl::DomainImpl> &domain, QObject *parent);
    ~QmlDomain() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The const and non-const forms belong together: a subclass that overrides only one hides the
    // other from calls made on the subclass type.
    virtual const QGVImpl::DomainImpl *rtDomainImpl() const;
    virtual QGVImpl::DomainImpl *rtDomainImpl();
    virtual const QGVImpl::DomainImpl *rtObject() const;
    virtual QGVImpl::DomainImpl *rtObject();
    // Reads m_domain directly, so an overridden rtDomainImpl() has no effect on it.
    std::shared_ptr<QGVImpl::DomainImpl> rtDomainImplSP() const { return m_domain; }

    QString name() const;
    QmlEnums::DomainType domainType() const;

private:
    std::shared_ptr<QGVImpl::DomainImpl> m_domain;
};
