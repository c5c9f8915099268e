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

class DrawingInfoImpl;
class EnvelopeImpl;
class FeatureSubtypeImpl;
class FeatureTypeImpl;
class FieldImpl;
class IdInfoImpl;
class LayerTimeInfoImpl;
class MapServiceCapabilitiesImpl;
class OwnershipBasedAccessControlInfoImpl;
class RelationshipInfoImpl;
class SpatialReferenceImpl;

// One sublayer of a map service. geometryType is numbered as the wrappers' GeometryType, sublayerType as
// TerrikMapServiceSublayerType (-1 when missing).
//
// JSON, as map services write a layer where they name a member: "id" (serviceLayerId, 64-bit), "name"
// (serviceLayerName), "geometryType", "fields", "capabilities" (a list of names or a text of them), "types",
// "subtypes", "relationships", "parentLayer" ({id, name}: a plain id description), "subLayers" (id
// descriptions, map service layer ones unless an entry says otherwise). Every other member is named after its
// getter; "maxRecordCount" 64-bit; "extent" without a spatial reference takes the sublayer's
// "spatialReference". Other members are kept and written back.
class TerrikMapServiceSublayerInfoImpl : public ObjectImpl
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
    QJsonObject unknownJson() const { return m_unknownJson; }

    QUrl url() const { return m_url; }
    QString attribution() const { return m_attribution; }
    bool canModifyLayer() const { return m_canModifyLayer; }
    bool canScaleSymbols() const { return m_canScaleSymbols; }
    std::shared_ptr<MapServiceCapabilitiesImpl> capabilities() const { return m_capabilities; }
    QVariant defaultSubtypeCode() const { return m_defaultSubtypeCode; }
    bool defaultVisibility() const { return m_defaultVisibility; }
    QString definitionExpression() const { return m_definitionExpression; }
    QString description() const { return m_description; }
    QString displayFieldName() const { return m_displayFieldName; }
    std::shared_ptr<DrawingInfoImpl> drawingInfo() const { return m_drawingInfo; }
    double effectiveMaxScale() const { return m_effectiveMaxScale; }
    double effectiveMinScale() const { return m_effectiveMinScale; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    QList<std::shared_ptr<FeatureTypeImpl>> featureTypes() const { return m_featureTypes; }
    QList<std::shared_ptr<FeatureSubtypeImpl>> featureSubtypes() const { return m_featureSubtypes; }
    QList<std::shared_ptr<FieldImpl>> fields() const { return m_fields; }
    int geometryType() const { return m_geometryType; }
    bool hasAttachments() const { return m_hasAttachments; }
    bool hasLabels() const { return m_hasLabels; }
    bool hasM() const { return m_hasM; }
    bool hasZ() const { return m_hasZ; }
    bool dataVersioned() const { return m_dataVersioned; }
    qint64 maxRecordCount() const { return m_maxRecordCount; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    std::shared_ptr<OwnershipBasedAccessControlInfoImpl> ownershipBasedAccessControl() const
    {
        return m_ownershipBasedAccessControl;
    }
    std::shared_ptr<IdInfoImpl> parentLayerInfo() const { return m_parentLayerInfo; }
    qint64 serviceLayerId() const { return m_serviceLayerId; }
    QString serviceLayerName() const { return m_serviceLayerName; }
    int sublayerType() const { return m_sublayerType; }
    QList<std::shared_ptr<IdInfoImpl>> sublayerInfos() const { return m_sublayerInfos; }
    QString subtypeField() const { return m_subtypeField; }
    bool supportsAdvancedQueries() const { return m_supportsAdvancedQueries; }
    bool supportsStatistics() const { return m_supportsStatistics; }
    std::shared_ptr<LayerTimeInfoImpl> timeInfo() const { return m_timeInfo; }
    QString typeIdFieldName() const { return m_typeIdFieldName; }
    bool useStandardizedQueries() const { return m_useStandardizedQueries; }
    QString version() const { return m_version; }
    QList<std::shared_ptr<RelationshipInfoImpl>> relationshipInfos() const { return m_relationshipInfos; }

    // Null when the layer has no field of that name.
    std::shared_ptr<FieldImpl> field(const QString &fieldName) const;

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
    QUrl m_url;
    QString m_attribution;
    bool m_canModifyLayer = false;
    bool m_canScaleSymbols = false;
    std::shared_ptr<MapServiceCapabilitiesImpl> m_capabilities;
    QVariant m_defaultSubtypeCode;
    bool m_defaultVisibility = true;
    QString m_definitionExpression;
    QString m_description;
    QString m_displayFieldName;
    std::shared_ptr<DrawingInfoImpl> m_drawingInfo;
    double m_effectiveMaxScale = 0.0;
    double m_effectiveMinScale = 0.0;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_extent;
    QList<std::shared_ptr<FeatureTypeImpl>> m_featureTypes;
    QList<std::shared_ptr<FeatureSubtypeImpl>> m_featureSubtypes;
    QList<std::shared_ptr<FieldImpl>> m_fields;
    int m_geometryType = -1;
    bool m_hasAttachments = false;
    bool m_hasLabels = false;
    bool m_hasM = false;
    bool m_hasZ = false;
    bool m_dataVersioned = false;
    qint64 m_maxRecordCount = -1;
    double m_maxScale = 0.0;
    double m_minScale = 0.0;
    std::shared_ptr<OwnershipBasedAccessControlInfoImpl> m_ownershipBasedAccessControl;
    std::shared_ptr<IdInfoImpl> m_parentLayerInfo;
    qint64 m_serviceLayerId = -1;
    QString m_serviceLayerName;
    int m_sublayerType = -1;
    QList<std::shared_ptr<IdInfoImpl>> m_sublayerInfos;
    QString m_subtypeField;
    bool m_supportsAdvancedQueries = false;
    bool m_supportsStatistics = false;
    std::shared_ptr<LayerTimeInfoImpl> m_timeInfo;
    QString m_typeIdFieldName;
    bool m_useStandardizedQueries = false;
    QString m_version;
    QList<std::shared_ptr<RelationshipInfoImpl>> m_relationshipInfos;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl>)
