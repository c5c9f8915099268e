/*
 * A domain whose bounds are fixed at construction: there are no setters, so another range needs a
 * new object.
 */
#pragma once

#include "CoreEnums.h"
#include "DomainImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// Values from minValue to maxValue; a null bound is open.
class RangeDomainImpl : public DomainImpl
{
    Q_OBJECT

public:
    RangeDomainImpl(const QString &name, const QVariant &minValue, const QVariant &maxValue);
    ~RangeDomainImpl() override;

    Qelvo::TerrikRuntime::DomainType domainType() const override;
    QJsonObject toJsonObject() const override;
    QVariant minValue() const { return m_minValue; }
    QVariant maxValue() const { return m_maxValue; }

private:
    // Held as QVariant, so each bound keeps the type it was passed in, without conversion here.
    QVariant m_minValue;
    QVariant m_maxValue;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RangeDomainImpl>)
