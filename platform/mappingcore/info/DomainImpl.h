#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// What limits the values of a field. A value: it never changes once made. The kinds are the coded value,
// range and inherited domains.
//
// JSON: "domainType" 0 coded ("codedValues" [{"code", "name"}]), 1 inherited, 2 range ("minValue",
// "maxValue"), each with "name"; another or no domainType is a domain of unknown kind. Codes and bounds are
// JSON values (integers beyond 2^53 as decimal text). Other members are kept and written back.
class DomainImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit DomainImpl(const QString &name = QString());
    ~DomainImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<DomainImpl> fromJson(const QString &json);
    static std::shared_ptr<DomainImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    virtual QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString name() const { return m_name; }
    virtual Qelvo::TerrikRuntime::DomainType domainType() const;

protected:
    QJsonObject m_unknownJson;

private:
    QString m_name;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::DomainImpl>)
