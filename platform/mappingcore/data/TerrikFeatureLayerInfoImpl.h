#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace QGVImpl {

// What a layer description says about the layer beyond its schema, as far as the tables need it: its
// name, display field, capabilities and the description itself.
class TerrikFeatureLayerInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit TerrikFeatureLayerInfoImpl(const QJsonObject &description);
    ~TerrikFeatureLayerInfoImpl() override;

    QString name() const;
    QString displayFieldName() const;
    QStringList capabilities() const;
    QJsonObject description() const { return m_description; }

private:
    QJsonObject m_description;
};

} // namespace QGVImpl
