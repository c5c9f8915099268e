#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {

// One value of a layer's subtype field with its name and the attribute values its features start with,
// read from {"code", "name", "defaultValues": {attributes}} of a layer description.
class FeatureSubtypeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureSubtypeImpl(const QVariant &code, const QString &name, const QVariantMap &defaultValues);
    ~FeatureSubtypeImpl() override;

    static std::shared_ptr<FeatureSubtypeImpl> fromJson(const QJsonObject &json);

    QVariant code() const { return m_code; }
    QString name() const { return m_name; }
    QVariantMap defaultValues() const { return m_defaultValues; }

private:
    QVariant m_code;
    QString m_name;
    QVariantMap m_defaultValues;
};

} // namespace QGVImpl
