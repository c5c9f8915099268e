#pragma once

#include "QmlDomain.h"

#include <QVariant>

#include <memory>

namespace QGVImpl {
class RangeDomainImpl;
} // namespace QGVImpl

// A domain of values between two bounds ("RangeDomain"); a missing bound reads as null.
class QmlRangeDomain : public QmlDomain
{
    Q_OBJECT

    Q_PROPERTY(QVariant minValue READ minValue CONSTANT)
    Q_PROPERTY(QVariant maxValue READ maxValue CONSTANT)

public:
    QmlRangeDomain(const std::shared_ptr<QGVImpl::RangeDomainImpl> &domain, QObject *parent);
    ~QmlRangeDomain() override;

    const QGVImpl::RangeDomainImpl *rtRangeDomainImpl() const;
    QGVImpl::RangeDomainImpl *rtRangeDomainImpl();

    QVariant minValue() const;
    QVariant maxValue() const;
};
