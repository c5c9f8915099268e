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
class FeatureTemplateImpl;

// A kind of feature keyed by the value of its layer's type id field, with its own domains and templates.
// JSON: "id" (the type id, any JSON value), "name", "domains" {field name: domain form}, "templates"
// [FeatureTemplateImpl's form]; other members are kept.
class FeatureTypeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureTypeImpl();
    ~FeatureTypeImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<FeatureTypeImpl> fromJson(const QString &json);
    static std::shared_ptr<FeatureTypeImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QVariant typeId() const { return m_typeId; }
    QString name() const { return m_name; }
    QMap<QString, std::shared_ptr<DomainImpl>> domains() const { return m_domains; }
    QList<std::shared_ptr<FeatureTemplateImpl>> templates() const { return m_templates; }

private:
    QVariant m_typeId;
    QString m_name;
    QMap<QString, std::shared_ptr<DomainImpl>> m_domains;
    QList<std::shared_ptr<FeatureTemplateImpl>> m_templates;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureTypeImpl>)
