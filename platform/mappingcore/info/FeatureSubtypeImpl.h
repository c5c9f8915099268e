#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class DomainImpl;

// A kind of feature keyed by a subtype code, with its own domains and default attribute values. JSON:
// "code" (any JSON value), "name", "domains" {field name: domain form}, "prototypeAttributes" (an object);
// other members are kept.
class FeatureSubtypeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureSubtypeImpl();
    ~FeatureSubtypeImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<FeatureSubtypeImpl> fromJson(const QString &json);
    static std::shared_ptr<FeatureSubtypeImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QVariant code() const { return m_code; }
    QString name() const { return m_name; }
    QMap<QString, std::shared_ptr<DomainImpl>> domains() const { return m_domains; }
    QVariantMap prototypeAttributes() const { return m_prototypeAttributes; }

private:
    QVariant m_code;
    QString m_name;
    QMap<QString, std::shared_ptr<DomainImpl>> m_domains;
    QVariantMap m_prototypeAttributes;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureSubtypeImpl>)
