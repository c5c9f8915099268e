#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class FeatureTemplateImpl;

// One value of a layer's type id field with its name and templates, read from {"id", "name",
// "templates": [...]} of a layer description.
class FeatureTypeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureTypeImpl(const QVariant &typeId, const QString &name,
        const QList<std::shared_ptr<FeatureTemplateImpl>> &templates);
    ~FeatureTypeImpl() override;

    static std::shared_ptr<FeatureTypeImpl> fromJson(const QJsonObject &json);

    QVariant typeId() const { return m_typeId; }
    QString name() const { return m_name; }
    QList<std::shared_ptr<FeatureTemplateImpl>> templates() const { return m_templates; }

private:
    QVariant m_typeId;
    QString m_name;
    QList<std::shared_ptr<FeatureTemplateImpl>> m_templates;
};

} // namespace QGVImpl
