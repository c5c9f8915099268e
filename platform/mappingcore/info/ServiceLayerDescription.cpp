/*
 * Does the JSON work that different kinds of layer description have in common. readShared empties
 * the shared members out of the caller's object into the fields, and sharedJson builds an object
 * from m_unknownJson plus those fields. In between, the derived class has to take its own members
 * and store the remainder in m_unknownJson, which readShared leaves alone. Nested descriptions
 * such as types, fields and relationships are read and written by their own classes or by
 * DescriptionJson helpers. The two methods have to agree on each key, or a member would be lost or
 * kept twice.
 */
#include "ServiceLayerDescription.h"

#include "DescriptionJson.h"
#include "DrawingInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "LayerTimeInfoImpl.h"
#include "OwnershipBasedAccessControlInfoImpl.h"
#include "RelationshipInfoImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

ServiceLayerDescription::ServiceLayerDescription() = default;

ServiceLayerDescription::~ServiceLayerDescription() = default;

// Works on the caller's object, not on a copy, because the caller goes on with what is left. Each
// shared field is assigned, with a default where the member is missing, so a second call leaves
// nothing of the first behind.
void ServiceLayerDescription::readShared(QJsonObject &object)
{
    using namespace DescriptionJson;
    // Has to come before the extent, which falls back on it; read later, the extent would get the
    // null or previous reference.
    m_spatialReference = takeSpatialReference(object, QStringLiteral("spatialReference"));
    m_url = QUrl(takeString(object, QStringLiteral("url")));
    m_attribution = takeString(object, QStringLiteral("attribution"));
    m_dataVersioned = takeBool(object, QStringLiteral("dataVersioned"), false);
    // Kept as a variant, so the type of the code is not fixed here.
    m_defaultSubtypeCode = variantFromJson(object.take(QStringLiteral("defaultSubtypeCode")));
    // The one flag here that is true when missing: a layer that says nothing about visibility
    // counts as visible.
    m_defaultVisibility = takeBool(object, QStringLiteral("defaultVisibility"), true);
    m_description = takeString(object, QStringLiteral("description"));
    m_displayFieldName = takeString(object, QStringLiteral("displayField"));
    m_drawingInfo = takeDescription<DrawingInfoImpl>(object, QStringLiteral("drawingInfo"));
    m_effectiveMaxScale = takeDouble(object, QStringLiteral("effectiveMaxScale"), 0.0);
    m_effectiveMinScale = takeDouble(object, QStringLiteral("effectiveMinScale"), 0.0);
    // Extents without a spatial reference of their own take the description's.
    m_extent = takeEnvelope(object, QStringLiteral("extent"), m_spatialReference);
    // The array's objects go one by one through the entry class's own reader, so members unknown
    // to this class are that reader's concern. Subtypes and relationships work the same way.
    m_featureTypes = takeObjects<FeatureTypeImpl>(object, QStringLiteral("types"),
        [](const QJsonObject &entry) { return FeatureTypeImpl::fromJsonObject(entry); });
    m_featureSubtypes = takeObjects<FeatureSubtypeImpl>(object, QStringLiteral("subtypes"),
        [](const QJsonObject &entry) { return FeatureSubtypeImpl::fromJsonObject(entry); });
    m_fields = takeFields(object, QStringLiteral("fields"));
    m_geometryType = takeGeometryType(object, QStringLiteral("geometryType"));
    m_hasAttachments = takeBool(object, QStringLiteral("hasAttachments"), false);
    m_hasM = takeBool(object, QStringLiteral("hasM"), false);
    m_hasZ = takeBool(object, QStringLiteral("hasZ"), false);
    // -1 means that no limit was given, which keeps it apart from a stated 0.
    m_maxRecordCount = takeInt64(object, QStringLiteral("maxRecordCount"), -1);
    m_maxScale = takeDouble(object, QStringLiteral("maxScale"), 0.0);
    m_minScale = takeDouble(object, QStringLiteral("minScale"), 0.0);
    m_ownershipBasedAccessControl = takeDescription<OwnershipBasedAccessControlInfoImpl>(
        object, QStringLiteral("ownershipBasedAccessControl"));
    // The keys "id" and "name" go to fields called serviceLayerId and serviceLayerName; sharedJson
    // has to use the short keys again.
    m_serviceLayerId = takeInt64(object, QStringLiteral("id"), -1);
    m_serviceLayerName = takeString(object, QStringLiteral("name"));
    m_subtypeField = takeString(object, QStringLiteral("subtypeField"));
    m_supportsAdvancedQueries = takeBool(object, QStringLiteral("supportsAdvancedQueries"), false);
    m_supportsStatistics = takeBool(object, QStringLiteral("supportsStatistics"), false);
    m_timeInfo = takeDescription<LayerTimeInfoImpl>(object, QStringLiteral("timeInfo"));
    m_typeIdFieldName = takeString(object, QStringLiteral("typeIdField"));
    m_version = takeString(object, QStringLiteral("version"));
    m_relationshipInfos = takeObjects<RelationshipInfoImpl>(object, QStringLiteral("relationships"),
        [](const QJsonObject &entry) { return RelationshipInfoImpl::fromJsonObject(entry); });
}

QJsonObject ServiceLayerDescription::sharedJson() const
{
    using namespace DescriptionJson;
    // The base is a copy of the unknown members, so they survive the round trip, and insert
    // replaces a value already under the same key. The object goes back by value for the derived
    // class to add its own members.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("url"), m_url.toString());
    object.insert(QStringLiteral("attribution"), m_attribution);
    object.insert(QStringLiteral("dataVersioned"), m_dataVersioned);
    object.insert(QStringLiteral("defaultSubtypeCode"), variantJson(m_defaultSubtypeCode));
    object.insert(QStringLiteral("defaultVisibility"), m_defaultVisibility);
    object.insert(QStringLiteral("description"), m_description);
    object.insert(QStringLiteral("displayField"), m_displayFieldName);
    // Nested descriptions held by pointer are written if present; a null one leaves its member out
    // instead of writing an empty object. The spatial reference, extent, ownership rules and time
    // information follow the same rule.
    if (m_drawingInfo)
        object.insert(QStringLiteral("drawingInfo"), m_drawingInfo->toJsonObject());
    object.insert(QStringLiteral("effectiveMaxScale"), m_effectiveMaxScale);
    object.insert(QStringLiteral("effectiveMinScale"), m_effectiveMinScale);
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    if (m_extent)
        object.insert(QStringLiteral("extent"), envelopeJson(m_extent));
    // Lists have no such test and are passed on even when empty.
    object.insert(QStringLiteral("types"), objectsJson(m_featureTypes));
    object.insert(QStringLiteral("subtypes"), objectsJson(m_featureSubtypes));
    object.insert(QStringLiteral("fields"), fieldsJson(m_fields));
    object.insert(QStringLiteral("geometryType"), geometryTypeJson(m_geometryType));
    object.insert(QStringLiteral("hasAttachments"), m_hasAttachments);
    object.insert(QStringLiteral("hasM"), m_hasM);
    object.insert(QStringLiteral("hasZ"), m_hasZ);
    // A missing limit is still -1 here and is handed on as that number, as is a missing id below.
    object.insert(QStringLiteral("maxRecordCount"), int64Json(m_maxRecordCount));
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    object.insert(QStringLiteral("minScale"), m_minScale);
    if (m_ownershipBasedAccessControl)
        object.insert(
            QStringLiteral("ownershipBasedAccessControl"), m_ownershipBasedAccessControl->toJsonObject());
    object.insert(QStringLiteral("id"), int64Json(m_serviceLayerId));
    object.insert(QStringLiteral("name"), m_serviceLayerName);
    object.insert(QStringLiteral("subtypeField"), m_subtypeField);
    object.insert(QStringLiteral("supportsAdvancedQueries"), m_supportsAdvancedQueries);
    object.insert(QStringLiteral("supportsStatistics"), m_supportsStatistics);
    if (m_timeInfo)
        object.insert(QStringLiteral("timeInfo"), m_timeInfo->toJsonObject());
    object.insert(QStringLiteral("typeIdField"), m_typeIdFieldName);
    object.insert(QStringLiteral("version"), m_version);
    object.insert(QStringLiteral("relationships"), objectsJson(m_relationshipInfos));
    return object;
}

// Searches in list order and returns the first match, shared with m_fields and not copied. The
// comparison is case-sensitive: "Name" does not find "name".
std::shared_ptr<FieldImpl> ServiceLayerDescription::field(const QString &fieldName) const
{
    for (const auto &field : m_fields) {
        // The list may hold null entries, so the pointer is tested before its name is read.
        if (field && field->name() == fieldName)
            return field;
    }
    return nullptr;
}

} // namespace QGVImpl
