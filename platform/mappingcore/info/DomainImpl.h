#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// What limits the values of a field. A value: it never changes once made. The kinds are the coded value,
// range and inherited domains.
class DomainImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit DomainImpl(const QString &name = QString());
    ~DomainImpl() override;

    QString name() const { return m_name; }
    virtual Qelvo::TerrikRuntime::DomainType domainType() const;

private:
    QString m_name;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::DomainImpl>)
