#pragma once

#include "QmlCodedValue.h"
#include "QmlDomain.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class CodedValueDomainImpl;
} // namespace QGVImpl

// A domain of listed values ("CodedValueDomain"). The list fills on its first non-empty read and keeps it.
class QmlCodedValueDomain : public QmlDomain
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlCodedValue> codedValues READ codedValues CONSTANT)

public:
    QmlCodedValueDomain(const std::shared_ptr<QGVImpl::CodedValueDomainImpl> &domain, QObject *parent);
    ~QmlCodedValueDomain() override;

    const QGVImpl::CodedValueDomainImpl *rtCodedValueDomainImpl() const;
    QGVImpl::CodedValueDomainImpl *rtCodedValueDomainImpl();

    QQmlListProperty<QmlCodedValue> codedValues();

private:
    QmlCodedValue::ImplList m_codedValues;
};
