/*
 * Answers a layer's name, display field and capabilities by looking them up in the kept JSON
 * description at each call. Qt's JSON conversions turn a missing or mistyped entry into an empty
 * string or list, so callers see no error.
 */
#include "TerrikFeatureLayerInfoImpl.h"

#include <QJsonArray>

namespace QGVImpl {

TerrikFeatureLayerInfoImpl::TerrikFeatureLayerInfoImpl(const QJsonObject &description)
    : m_description(description)
{ }

TerrikFeatureLayerInfoImpl::~TerrikFeatureLayerInfoImpl() = default;

QString TerrikFeatureLayerInfoImpl::name() const
{
    return m_description.value(QLatin1String("name")).toString();
}

QString TerrikFeatureLayerInfoImpl::displayFieldName() const
{
    return m_description.value(QLatin1String("displayField")).toString();
}

QStringList TerrikFeatureLayerInfoImpl::capabilities() const
{
    QStringList list;
    for (const QJsonValue &value : m_description.value(QLatin1String("capabilities")).toArray())
        list.append(value.toString());
    return list;
}

} // namespace QGVImpl
