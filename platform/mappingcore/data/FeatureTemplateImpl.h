#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {

// A way to make a new feature of a layer: a name, a description and the attribute values the new feature
// starts with, read from {"name", "description", "prototype": {attributes}} of a layer description.
class FeatureTemplateImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureTemplateImpl(const QString &name, const QString &description, const QVariantMap &prototype);
    ~FeatureTemplateImpl() override;

    static std::shared_ptr<FeatureTemplateImpl> fromJson(const QJsonObject &json);

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QVariantMap prototypeAttributes() const { return m_prototype; }

private:
    QString m_name;
    QString m_description;
    QVariantMap m_prototype;
};

} // namespace QGVImpl
