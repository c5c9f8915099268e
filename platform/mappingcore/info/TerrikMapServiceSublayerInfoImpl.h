#pragma once

#include "ObjectImpl.h"
#include "ServiceLayerDescription.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class IdInfoImpl;
class MapServiceCapabilitiesImpl;

// One sublayer of a map service. geometryType is numbered as the wrappers' GeometryType, sublayerType as
// TerrikMapServiceSublayerType (-1 when missing).
//
// JSON, as map services write a layer where they name a member: "id" (serviceLayerId, 64-bit), "name"
// (serviceLayerName), "geometryType", "fields", "capabilities" (a list of names or a text of them), "types",
// "subtypes", "relationships", "parentLayer" ({id, name}: a plain id description), "subLayers" (id
// descriptions, map service layer ones unless an entry says otherwise). Every other member is named after its
// getter; "maxRecordCount" 64-bit; "extent" without a spatial reference takes the sublayer's
// "spatialReference". Other members are kept and written back.
class TerrikMapServiceSublayerInfoImpl : public ObjectImpl, public ServiceLayerDescription
{
    Q_OBJECT

public:
    TerrikMapServiceSublayerInfoImpl();
    ~TerrikMapServiceSublayerInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TerrikMapServiceSublayerInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<TerrikMapServiceSublayerInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;

    bool canModifyLayer() const { return m_canModifyLayer; }
    bool canScaleSymbols() const { return m_canScaleSymbols; }
    std::shared_ptr<MapServiceCapabilitiesImpl> capabilities() const { return m_capabilities; }
    QString definitionExpression() const { return m_definitionExpression; }
    bool hasLabels() const { return m_hasLabels; }
    std::shared_ptr<IdInfoImpl> parentLayerInfo() const { return m_parentLayerInfo; }
    int sublayerType() const { return m_sublayerType; }
    QList<std::shared_ptr<IdInfoImpl>> sublayerInfos() const { return m_sublayerInfos; }
    bool useStandardizedQueries() const { return m_useStandardizedQueries; }

protected:
    // The values a map service's layer list gives, for descriptions made from it.
    void describe(qint64 serviceLayerId, const QString &serviceLayerName, bool defaultVisibility,
        double minScale, double maxScale, const QUrl &url)
    {
        m_serviceLayerId = serviceLayerId;
        m_serviceLayerName = serviceLayerName;
        m_defaultVisibility = defaultVisibility;
        m_minScale = minScale;
        m_maxScale = maxScale;
        m_url = url;
    }

private:
    bool m_canModifyLayer = false;
    bool m_canScaleSymbols = false;
    std::shared_ptr<MapServiceCapabilitiesImpl> m_capabilities;
    QString m_definitionExpression;
    bool m_hasLabels = false;
    std::shared_ptr<IdInfoImpl> m_parentLayerInfo;
    int m_sublayerType = -1;
    QList<std::shared_ptr<IdInfoImpl>> m_sublayerInfos;
    bool m_useStandardizedQueries = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl>)
