/*
 * Reads what a feature service says of itself from JSON and writes it back. Reading takes the
 * known members out of a copy, starting with the spatial reference that the extents may need, and
 * stores the remainder as unknown; writing begins with that remainder and inserts the current
 * values. Nested descriptions are left to their own classes, which bring their own JSON forms.
 * Some members have a different name in the JSON than in the class, so the two directions have to
 * be changed together.
 */
#include "TerrikFeatureServiceInfoImpl.h"

#include "DescriptionJson.h"
#include "EditorTrackingInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureServiceCapabilitiesImpl.h"
#include "IdInfoImpl.h"
#include "MapServiceLayerIdInfoImpl.h"
#include "ServiceDocumentInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "SyncCapabilitiesImpl.h"
#include "UnitImpl.h"

#include <limits>

namespace QGVImpl {

TerrikFeatureServiceInfoImpl::TerrikFeatureServiceInfoImpl() = default;

TerrikFeatureServiceInfoImpl::~TerrikFeatureServiceInfoImpl() = default;

std::shared_ptr<TerrikFeatureServiceInfoImpl> TerrikFeatureServiceInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<TerrikFeatureServiceInfoImpl>(json);
}

std::shared_ptr<TerrikFeatureServiceInfoImpl> TerrikFeatureServiceInfoImpl::fromJsonObject(
    const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<TerrikFeatureServiceInfoImpl>();
    // Read before the extents, which get it as their fallback. The order of members in the JSON
    // does not matter, since they are looked up by name.
    info->m_spatialReference = takeSpatialReference(object, QStringLiteral("spatialReference"));
    // Extents without a spatial reference of their own take the description's.
    const std::shared_ptr<SpatialReferenceImpl> spatialReference = info->m_spatialReference;
    // A missing or empty text gives an empty QUrl.
    info->m_url = QUrl(takeString(object, QStringLiteral("url")));
    info->m_allowGeometryUpdates = takeBool(object, QStringLiteral("allowGeometryUpdates"), false);
    info->m_attribution = takeString(object, QStringLiteral("attribution"));
    info->m_description = takeString(object, QStringLiteral("description"));
    info->m_documentInfo = takeDescription<ServiceDocumentInfoImpl>(object, QStringLiteral("documentInfo"));
    info->m_editorTrackingInfo
        = takeDescription<EditorTrackingInfoImpl>(object, QStringLiteral("editorTrackingInfo"));
    // The 1 is the kind of an entry that names none; listJson gets the same number on writing, and
    // the two must agree.
    info->m_layerInfos = MapServiceLayerIdInfoImpl::listFromJson(object.take(QStringLiteral("layers")), 1);
    // Takes the raw value, since both a list of names and a text are accepted.
    info->m_featureServiceCapabilities
        = FeatureServiceCapabilitiesImpl::fromJsonValue(object.take(QStringLiteral("capabilities")));
    info->m_fullExtent = takeEnvelope(object, QStringLiteral("fullExtent"), spatialReference);
    info->m_hasStaticData = takeBool(object, QStringLiteral("hasStaticData"), false);
    info->m_hasVersionedData = takeBool(object, QStringLiteral("hasVersionedData"), false);
    info->m_initialExtent = takeEnvelope(object, QStringLiteral("initialExtent"), spatialReference);
    // 64-bit, with -1 for missing.
    info->m_maxRecordCount = takeInt64(object, QStringLiteral("maxRecordCount"), -1);
    info->m_serviceDescription = takeString(object, QStringLiteral("serviceDescription"));
    info->m_supportsDisconnectedEditing
        = takeBool(object, QStringLiteral("supportsDisconnectedEditing"), false);
    info->m_syncCapabilities
        = takeDescription<SyncCapabilitiesImpl>(object, QStringLiteral("syncCapabilities"));
    info->m_syncEnabled = takeBool(object, QStringLiteral("syncEnabled"), false);
    // The same entry format as the layers, but with 0 as the kind assumed.
    info->m_tableInfos = MapServiceLayerIdInfoImpl::listFromJson(object.take(QStringLiteral("tables")), 0);
    // The JSON name differs from the getter, which is version().
    info->m_version = takeString(object, QStringLiteral("currentVersion"));
    info->m_zDefault = takeDouble(object, QStringLiteral("zDefault"), 0.0);
    info->m_zDefaultsEnabled = takeBool(object, QStringLiteral("zDefaultsEnabled"), false);
    info->m_unit = takeUnit(object, QStringLiteral("units"));
    // Comes after every take, so that only members nobody claimed are kept.
    info->m_unknownJson = object;
    return info;
}

QString TerrikFeatureServiceInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TerrikFeatureServiceInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    // insert() replaces a member of the same name, so starting from the unknown members means that
    // known values win.
    QJsonObject object = m_unknownJson;
    // toString() gives the readable form of the URL, so the text can differ from the one read:
    // "%20" comes out as a space.
    object.insert(QStringLiteral("url"), m_url.toString());
    object.insert(QStringLiteral("allowGeometryUpdates"), m_allowGeometryUpdates);
    object.insert(QStringLiteral("attribution"), m_attribution);
    object.insert(QStringLiteral("description"), m_description);
    if (m_documentInfo)
        object.insert(QStringLiteral("documentInfo"), m_documentInfo->toJsonObject());
    if (m_editorTrackingInfo)
        object.insert(QStringLiteral("editorTrackingInfo"), m_editorTrackingInfo->toJsonObject());
    // Both lists are written even when empty.
    object.insert(QStringLiteral("layers"), MapServiceLayerIdInfoImpl::listJson(m_layerInfos, 1));
    if (m_featureServiceCapabilities)
        object.insert(QStringLiteral("capabilities"), m_featureServiceCapabilities->toJsonArray());
    // Written under its own member, apart from the extents that may have borrowed it while
    // reading. A null one is left out, as are the other optional parts.
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    if (m_fullExtent)
        object.insert(QStringLiteral("fullExtent"), envelopeJson(m_fullExtent));
    object.insert(QStringLiteral("hasStaticData"), m_hasStaticData);
    object.insert(QStringLiteral("hasVersionedData"), m_hasVersionedData);
    if (m_initialExtent)
        object.insert(QStringLiteral("initialExtent"), envelopeJson(m_initialExtent));
    // Goes through int64Json, the counterpart of takeInt64 in fromJsonObject; change the two
    // together.
    object.insert(QStringLiteral("maxRecordCount"), int64Json(m_maxRecordCount));
    object.insert(QStringLiteral("serviceDescription"), m_serviceDescription);
    object.insert(QStringLiteral("supportsDisconnectedEditing"), m_supportsDisconnectedEditing);
    if (m_syncCapabilities)
        object.insert(QStringLiteral("syncCapabilities"), m_syncCapabilities->toJsonObject());
    object.insert(QStringLiteral("syncEnabled"), m_syncEnabled);
    object.insert(QStringLiteral("tables"), MapServiceLayerIdInfoImpl::listJson(m_tableInfos, 0));
    object.insert(QStringLiteral("currentVersion"), m_version);
    object.insert(QStringLiteral("zDefault"), m_zDefault);
    object.insert(QStringLiteral("zDefaultsEnabled"), m_zDefaultsEnabled);
    // Only the id of the unit is written, not a nested object.
    if (m_unit)
        object.insert(QStringLiteral("units"), m_unit->unitId());
    return object;
}

} // namespace QGVImpl
