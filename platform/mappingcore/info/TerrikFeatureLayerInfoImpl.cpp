#include "TerrikFeatureLayerInfoImpl.h"

#include "DescriptionJson.h"
#include "DrawingInfoImpl.h"
#include "EditFieldsInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureServiceCapabilitiesImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "LayerTimeInfoImpl.h"
#include "OwnershipBasedAccessControlInfoImpl.h"
#include "RelationshipInfoImpl.h"
#include "SpatialReferenceImpl.h"

#include <limits>

namespace QGVImpl {

TerrikFeatureLayerInfoImpl::TerrikFeatureLayerInfoImpl() = default;

TerrikFeatureLayerInfoImpl::~TerrikFeatureLayerInfoImpl() = default;

std::shared_ptr<TerrikFeatureLayerInfoImpl> TerrikFeatureLayerInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<TerrikFeatureLayerInfoImpl>(json);
}

std::shared_ptr<TerrikFeatureLayerInfoImpl> TerrikFeatureLayerInfoImpl::fromJsonObject(
    const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<TerrikFeatureLayerInfoImpl>();
    info->m_spatialReference = takeSpatialReference(object, QStringLiteral("spatialReference"));
    // Extents without a spatial reference of their own take the description's.
    const std::shared_ptr<SpatialReferenceImpl> spatialReference = info->m_spatialReference;
    info->m_cimVersion = takeString(object, QStringLiteral("cimVersion"));
    info->m_url = QUrl(takeString(object, QStringLiteral("url")));
    info->m_allowGeometryUpdates = takeBool(object, QStringLiteral("allowGeometryUpdates"), false);
    info->m_capabilities
        = FeatureServiceCapabilitiesImpl::fromJsonValue(object.take(QStringLiteral("capabilities")));
    info->m_attribution = takeString(object, QStringLiteral("attribution"));
    info->m_dataVersioned = takeBool(object, QStringLiteral("dataVersioned"), false);
    info->m_defaultSubtypeCode = variantFromJson(object.take(QStringLiteral("defaultSubtypeCode")));
    info->m_defaultVisibility = takeBool(object, QStringLiteral("defaultVisibility"), true);
    info->m_description = takeString(object, QStringLiteral("description"));
    info->m_displayFieldName = takeString(object, QStringLiteral("displayField"));
    info->m_drawingInfo = takeDescription<DrawingInfoImpl>(object, QStringLiteral("drawingInfo"));
    info->m_editFieldsInfo = takeDescription<EditFieldsInfoImpl>(object, QStringLiteral("editFieldsInfo"));
    info->m_effectiveMaxScale = takeDouble(object, QStringLiteral("effectiveMaxScale"), 0.0);
    info->m_effectiveMinScale = takeDouble(object, QStringLiteral("effectiveMinScale"), 0.0);
    info->m_extent = takeEnvelope(object, QStringLiteral("extent"), spatialReference);
    info->m_featureTemplates = takeObjects<FeatureTemplateImpl>(object, QStringLiteral("templates"),
        [](const QJsonObject &entry) { return FeatureTemplateImpl::fromJsonObject(entry); });
    info->m_featureTypes = takeObjects<FeatureTypeImpl>(object, QStringLiteral("types"),
        [](const QJsonObject &entry) { return FeatureTypeImpl::fromJsonObject(entry); });
    info->m_featureSubtypes = takeObjects<FeatureSubtypeImpl>(object, QStringLiteral("subtypes"),
        [](const QJsonObject &entry) { return FeatureSubtypeImpl::fromJsonObject(entry); });
    info->m_fields = takeFields(object, QStringLiteral("fields"));
    info->m_geometryType = takeGeometryType(object, QStringLiteral("geometryType"));
    info->m_globalIdFieldName = takeString(object, QStringLiteral("globalIdField"));
    info->m_hasAttachments = takeBool(object, QStringLiteral("hasAttachments"), false);
    info->m_hasM = takeBool(object, QStringLiteral("hasM"), false);
    info->m_hasZ = takeBool(object, QStringLiteral("hasZ"), false);
    info->m_serviceType = takeInt(object, QStringLiteral("serviceType"), -1);
    info->m_maxRecordCount = takeInt64(object, QStringLiteral("maxRecordCount"), -1);
    info->m_maxScale = takeDouble(object, QStringLiteral("maxScale"), 0.0);
    info->m_minScale = takeDouble(object, QStringLiteral("minScale"), 0.0);
    info->m_objectIdFieldName = takeString(object, QStringLiteral("objectIdField"));
    info->m_ownershipBasedAccessControl = takeDescription<OwnershipBasedAccessControlInfoImpl>(
        object, QStringLiteral("ownershipBasedAccessControl"));
    info->m_serviceLayerId = takeInt64(object, QStringLiteral("id"), -1);
    info->m_serviceLayerName = takeString(object, QStringLiteral("name"));
    info->m_serviceSourceType = takeInt(object, QStringLiteral("serviceSourceType"), -1);
    info->m_subtypeField = takeString(object, QStringLiteral("subtypeField"));
    info->m_supportsAdvancedQueries = takeBool(object, QStringLiteral("supportsAdvancedQueries"), false);
    info->m_supportsRollbackOnFailureParameter
        = takeBool(object, QStringLiteral("supportsRollbackOnFailureParameter"), false);
    info->m_supportsStatistics = takeBool(object, QStringLiteral("supportsStatistics"), false);
    info->m_supportsOBACForAnonymousUsers
        = takeBool(object, QStringLiteral("supportsOBACForAnonymousUsers"), false);
    info->m_supportsPagination = takeBool(object, QStringLiteral("supportsPagination"), false);
    info->m_supportsQueryExtent = takeBool(object, QStringLiteral("supportsQueryExtent"), false);
    info->m_timeInfo = takeDescription<LayerTimeInfoImpl>(object, QStringLiteral("timeInfo"));
    info->m_typeIdFieldName = takeString(object, QStringLiteral("typeIdField"));
    info->m_version = takeString(object, QStringLiteral("version"));
    info->m_zDefault = takeDouble(object, QStringLiteral("zDefault"), 0.0);
    info->m_zDefaultsEnabled = takeBool(object, QStringLiteral("zDefaultsEnabled"), false);
    info->m_relationshipInfos = takeObjects<RelationshipInfoImpl>(object, QStringLiteral("relationships"),
        [](const QJsonObject &entry) { return RelationshipInfoImpl::fromJsonObject(entry); });
    info->m_unknownJson = object;
    return info;
}

QString TerrikFeatureLayerInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TerrikFeatureLayerInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("cimVersion"), m_cimVersion);
    object.insert(QStringLiteral("url"), m_url.toString());
    object.insert(QStringLiteral("allowGeometryUpdates"), m_allowGeometryUpdates);
    if (m_capabilities)
        object.insert(QStringLiteral("capabilities"), m_capabilities->toJsonArray());
    object.insert(QStringLiteral("attribution"), m_attribution);
    object.insert(QStringLiteral("dataVersioned"), m_dataVersioned);
    object.insert(QStringLiteral("defaultSubtypeCode"), variantJson(m_defaultSubtypeCode));
    object.insert(QStringLiteral("defaultVisibility"), m_defaultVisibility);
    object.insert(QStringLiteral("description"), m_description);
    object.insert(QStringLiteral("displayField"), m_displayFieldName);
    if (m_drawingInfo)
        object.insert(QStringLiteral("drawingInfo"), m_drawingInfo->toJsonObject());
    if (m_editFieldsInfo)
        object.insert(QStringLiteral("editFieldsInfo"), m_editFieldsInfo->toJsonObject());
    object.insert(QStringLiteral("effectiveMaxScale"), m_effectiveMaxScale);
    object.insert(QStringLiteral("effectiveMinScale"), m_effectiveMinScale);
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    if (m_extent)
        object.insert(QStringLiteral("extent"), envelopeJson(m_extent));
    object.insert(QStringLiteral("templates"), objectsJson(m_featureTemplates));
    object.insert(QStringLiteral("types"), objectsJson(m_featureTypes));
    object.insert(QStringLiteral("subtypes"), objectsJson(m_featureSubtypes));
    object.insert(QStringLiteral("fields"), fieldsJson(m_fields));
    object.insert(QStringLiteral("geometryType"), geometryTypeJson(m_geometryType));
    object.insert(QStringLiteral("globalIdField"), m_globalIdFieldName);
    object.insert(QStringLiteral("hasAttachments"), m_hasAttachments);
    object.insert(QStringLiteral("hasM"), m_hasM);
    object.insert(QStringLiteral("hasZ"), m_hasZ);
    object.insert(QStringLiteral("serviceType"), m_serviceType);
    object.insert(QStringLiteral("maxRecordCount"), int64Json(m_maxRecordCount));
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    object.insert(QStringLiteral("minScale"), m_minScale);
    object.insert(QStringLiteral("objectIdField"), m_objectIdFieldName);
    if (m_ownershipBasedAccessControl)
        object.insert(
            QStringLiteral("ownershipBasedAccessControl"), m_ownershipBasedAccessControl->toJsonObject());
    object.insert(QStringLiteral("id"), int64Json(m_serviceLayerId));
    object.insert(QStringLiteral("name"), m_serviceLayerName);
    object.insert(QStringLiteral("serviceSourceType"), m_serviceSourceType);
    object.insert(QStringLiteral("subtypeField"), m_subtypeField);
    object.insert(QStringLiteral("supportsAdvancedQueries"), m_supportsAdvancedQueries);
    object.insert(QStringLiteral("supportsRollbackOnFailureParameter"), m_supportsRollbackOnFailureParameter);
    object.insert(QStringLiteral("supportsStatistics"), m_supportsStatistics);
    object.insert(QStringLiteral("supportsOBACForAnonymousUsers"), m_supportsOBACForAnonymousUsers);
    object.insert(QStringLiteral("supportsPagination"), m_supportsPagination);
    object.insert(QStringLiteral("supportsQueryExtent"), m_supportsQueryExtent);
    if (m_timeInfo)
        object.insert(QStringLiteral("timeInfo"), m_timeInfo->toJsonObject());
    object.insert(QStringLiteral("typeIdField"), m_typeIdFieldName);
    object.insert(QStringLiteral("version"), m_version);
    object.insert(QStringLiteral("zDefault"), m_zDefault);
    object.insert(QStringLiteral("zDefaultsEnabled"), m_zDefaultsEnabled);
    object.insert(QStringLiteral("relationships"), objectsJson(m_relationshipInfos));
    return object;
}

std::shared_ptr<FieldImpl> TerrikFeatureLayerInfoImpl::field(const QString &fieldName) const
{
    for (const auto &field : m_fields) {
        if (field && field->name() == fieldName)
            return field;
    }
    return nullptr;
}

std::shared_ptr<FeatureTypeImpl> TerrikFeatureLayerInfoImpl::featureType(const QString &name) const
{
    for (const auto &type : m_featureTypes) {
        if (type && type->name() == name)
            return type;
    }
    return nullptr;
}

} // namespace QGVImpl
