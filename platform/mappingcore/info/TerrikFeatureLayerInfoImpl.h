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
class EditFieldsInfoImpl;
class EnvelopeImpl;
class FeatureServiceCapabilitiesImpl;
class FeatureSubtypeImpl;
class FeatureTemplateImpl;
class FeatureTypeImpl;
class FieldImpl;
class LayerTimeInfoImpl;
class OwnershipBasedAccessControlInfoImpl;
class RelationshipInfoImpl;
class SpatialReferenceImpl;

// One layer or table of a feature service. geometryType is numbered as the wrappers' GeometryType,
// serviceType as TerrikFeatureLayerInfoServiceType, serviceSourceType as ServiceType (-1 when missing).
//
// JSON, as feature services write it where they name a member: "id" (serviceLayerId, 64-bit), "name"
// (serviceLayerName), "geometryType", "objectIdField", "fields" [{name, type, ...}], "capabilities" (a list
// of names or a text of them), "types", "templates", "subtypes", "relationships". Every other member is
// named after its getter; "maxRecordCount" 64-bit; "extent" without a spatial reference takes the layer's
// "spatialReference"; "timeInfo" LayerTimeInfoImpl's form. Other members are kept and written back.
class TerrikFeatureLayerInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TerrikFeatureLayerInfoImpl();
    ~TerrikFeatureLayerInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TerrikFeatureLayerInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<TerrikFeatureLayerInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString cimVersion() const { return m_cimVersion; }
    QUrl url() const { return m_url; }
    bool allowGeometryUpdates() const { return m_allowGeometryUpdates; }
    std::shared_ptr<FeatureServiceCapabilitiesImpl> capabilities() const { return m_capabilities; }
    QString attribution() const { return m_attribution; }
    bool dataVersioned() const { return m_dataVersioned; }
    QVariant defaultSubtypeCode() const { return m_defaultSubtypeCode; }
    bool defaultVisibility() const { return m_defaultVisibility; }
    QString description() const { return m_description; }
    QString displayFieldName() const { return m_displayFieldName; }
    std::shared_ptr<DrawingInfoImpl> drawingInfo() const { return m_drawingInfo; }
    std::shared_ptr<EditFieldsInfoImpl> editFieldsInfo() const { return m_editFieldsInfo; }
    double effectiveMaxScale() const { return m_effectiveMaxScale; }
    double effectiveMinScale() const { return m_effectiveMinScale; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    QList<std::shared_ptr<FeatureTemplateImpl>> featureTemplates() const { return m_featureTemplates; }
    QList<std::shared_ptr<FeatureTypeImpl>> featureTypes() const { return m_featureTypes; }
    QList<std::shared_ptr<FeatureSubtypeImpl>> featureSubtypes() const { return m_featureSubtypes; }
    QList<std::shared_ptr<FieldImpl>> fields() const { return m_fields; }
    int geometryType() const { return m_geometryType; }
    QString globalIdFieldName() const { return m_globalIdFieldName; }
    bool hasAttachments() const { return m_hasAttachments; }
    bool hasM() const { return m_hasM; }
    bool hasZ() const { return m_hasZ; }
    int serviceType() const { return m_serviceType; }
    qint64 maxRecordCount() const { return m_maxRecordCount; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    QString objectIdFieldName() const { return m_objectIdFieldName; }
    std::shared_ptr<OwnershipBasedAccessControlInfoImpl> ownershipBasedAccessControl() const
    {
        return m_ownershipBasedAccessControl;
    }
    qint64 serviceLayerId() const { return m_serviceLayerId; }
    QString serviceLayerName() const { return m_serviceLayerName; }
    int serviceSourceType() const { return m_serviceSourceType; }
    QString subtypeField() const { return m_subtypeField; }
    bool supportsAdvancedQueries() const { return m_supportsAdvancedQueries; }
    bool supportsRollbackOnFailureParameter() const { return m_supportsRollbackOnFailureParameter; }
    bool supportsStatistics() const { return m_supportsStatistics; }
    bool supportsOBACForAnonymousUsers() const { return m_supportsOBACForAnonymousUsers; }
    bool supportsPagination() const { return m_supportsPagination; }
    bool supportsQueryExtent() const { return m_supportsQueryExtent; }
    std::shared_ptr<LayerTimeInfoImpl> timeInfo() const { return m_timeInfo; }
    QString typeIdFieldName() const { return m_typeIdFieldName; }
    QString version() const { return m_version; }
    double zDefault() const { return m_zDefault; }
    bool zDefaultsEnabled() const { return m_zDefaultsEnabled; }
    QList<std::shared_ptr<RelationshipInfoImpl>> relationshipInfos() const { return m_relationshipInfos; }

    // Null when the layer has no field of that name.
    std::shared_ptr<FieldImpl> field(const QString &fieldName) const;
    // Null when the layer has no feature type of that name.
    std::shared_ptr<FeatureTypeImpl> featureType(const QString &name) const;

private:
    QString m_cimVersion;
    QUrl m_url;
    bool m_allowGeometryUpdates = false;
    std::shared_ptr<FeatureServiceCapabilitiesImpl> m_capabilities;
    QString m_attribution;
    bool m_dataVersioned = false;
    QVariant m_defaultSubtypeCode;
    bool m_defaultVisibility = true;
    QString m_description;
    QString m_displayFieldName;
    std::shared_ptr<DrawingInfoImpl> m_drawingInfo;
    std::shared_ptr<EditFieldsInfoImpl> m_editFieldsInfo;
    double m_effectiveMaxScale = 0.0;
    double m_effectiveMinScale = 0.0;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_extent;
    QList<std::shared_ptr<FeatureTemplateImpl>> m_featureTemplates;
    QList<std::shared_ptr<FeatureTypeImpl>> m_featureTypes;
    QList<std::shared_ptr<FeatureSubtypeImpl>> m_featureSubtypes;
    QList<std::shared_ptr<FieldImpl>> m_fields;
    int m_geometryType = -1;
    QString m_globalIdFieldName;
    bool m_hasAttachments = false;
    bool m_hasM = false;
    bool m_hasZ = false;
    int m_serviceType = -1;
    qint64 m_maxRecordCount = -1;
    double m_maxScale = 0.0;
    double m_minScale = 0.0;
    QString m_objectIdFieldName;
    std::shared_ptr<OwnershipBasedAccessControlInfoImpl> m_ownershipBasedAccessControl;
    qint64 m_serviceLayerId = -1;
    QString m_serviceLayerName;
    int m_serviceSourceType = -1;
    QString m_subtypeField;
    bool m_supportsAdvancedQueries = false;
    bool m_supportsRollbackOnFailureParameter = false;
    bool m_supportsStatistics = false;
    bool m_supportsOBACForAnonymousUsers = false;
    bool m_supportsPagination = false;
    bool m_supportsQueryExtent = false;
    std::shared_ptr<LayerTimeInfoImpl> m_timeInfo;
    QString m_typeIdFieldName;
    QString m_version;
    double m_zDefault = 0.0;
    bool m_zDefaultsEnabled = false;
    QList<std::shared_ptr<RelationshipInfoImpl>> m_relationshipInfos;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl>)
