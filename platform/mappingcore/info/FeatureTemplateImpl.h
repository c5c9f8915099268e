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

// A ready-made start of a new feature: name, description, the drawing tool suggested (numbered as the
// wrappers' DrawingTool) and the attributes a new feature gets. JSON: "name", "description", "drawingTool"
// (-1 when missing), "prototypeAttributes" (an object); other members are kept.
class FeatureTemplateImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureTemplateImpl();
    ~FeatureTemplateImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<FeatureTemplateImpl> fromJson(const QString &json);
    static std::shared_ptr<FeatureTemplateImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString description() const { return m_description; }
    int drawingTool() const { return m_drawingTool; }
    QString name() const { return m_name; }
    QVariantMap prototypeAttributes() const { return m_prototypeAttributes; }

private:
    QString m_description;
    int m_drawingTool = -1;
    QString m_name;
    QVariantMap m_prototypeAttributes;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureTemplateImpl>)
