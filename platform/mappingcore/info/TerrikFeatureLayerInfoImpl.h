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

class EditFieldsInfoImpl;
class FeatureServiceCapabilitiesImpl;
class FeatureTemplateImpl;
class FeatureTypeImpl;
class LayerTimeInfoImpl;

// One layer or table of a feature service. geometryType is numbered as the wrappers' GeometryType,
// serviceType as TerrikFeatureLayerInfoServiceType, serviceSourceType as ServiceType (-1 when missing).
//
// JSON, as feature services write it where they name a member: "id" (serviceLayerId, 64-bit), "name"
// (serviceLayerName), "geometryType", "objectIdField", "fields" [{name, type, ...}], "capabilities" (a list
// of names or a text of them), "types", "templates", "subtypes", "relationships". Every other member is
// named after its getter; "maxRecordCount" 64-bit; "extent" without a spatial reference takes the layer's
// "spatialReference"; "timeInfo" LayerTimeInfoImpl's form. Other members are kept and written back.
class TerrikFeatureLayerInfoImpl : public ObjectImpl, public ServiceLayerDescription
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

    QString cimVersion() const { return m_cimVersion; }
    bool allowGeometryUpdates() const { return m_allowGeometryUpdates; }
    std::shared_ptr<FeatureServiceCapabilitiesImpl> capabilities() const { return m_capabilities; }
    std::shared_ptr<EditFieldsInfoImpl> editFieldsInfo() const { return m_editFieldsInfo; }
    QList<std::shared_ptr<FeatureTemplateImpl>> featureTemplates() const { return m_featureTemplates; }
    QString globalIdFieldName() const { return m_globalIdFieldName; }
    int serviceType() const { return m_serviceType; }
    QString objectIdFieldName() const { return m_objectIdFieldName; }
    int serviceSourceType() const { return m_serviceSourceType; }
    bool supportsRollbackOnFailureParameter() const { return m_supportsRollbackOnFailureParameter; }
    bool supportsOBACForAnonymousUsers() const { return m_supportsOBACForAnonymousUsers; }
    bool supportsPagination() const { return m_supportsPagination; }
    bool supportsQueryExtent() const { return m_supportsQueryExtent; }
    double zDefault() const { return m_zDefault; }
    bool zDefaultsEnabled() const { return m_zDefaultsEnabled; }

    // Null when the layer has no feature type of that name.
    std::shared_ptr<FeatureTypeImpl> featureType(const QString &name) const;

private:
    QString m_cimVersion;
    bool m_allowGeometryUpdates = false;
    std::shared_ptr<FeatureServiceCapabilitiesImpl> m_capabilities;
    std::shared_ptr<EditFieldsInfoImpl> m_editFieldsInfo;
    QList<std::shared_ptr<FeatureTemplateImpl>> m_featureTemplates;
    QString m_globalIdFieldName;
    int m_serviceType = -1;
    QString m_objectIdFieldName;
    int m_serviceSourceType = -1;
    bool m_supportsRollbackOnFailureParameter = false;
    bool m_supportsOBACForAnonymousUsers = false;
    bool m_supportsPagination = false;
    bool m_supportsQueryExtent = false;
    double m_zDefault = 0.0;
    bool m_zDefaultsEnabled = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl>)
