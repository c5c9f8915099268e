/*
 * Reads and writes the description of one layer or table of a feature service, and finds its
 * feature types by name. The work is split with inherited code: readShared() and sharedJson() deal
 * with the members common to such descriptions, while the methods here add those of a feature
 * layer. Both halves of the reading work on one copy of the source, and what neither takes is kept
 * as unknown.
 */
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
    // Gets the same working copy as the takes below, so that shared members are gone from it
    // before the rest is stored as unknown.
    info->readShared(object);
    info->m_cimVersion = takeString(object, QStringLiteral("cimVersion"));
    info->m_allowGeometryUpdates = takeBool(object, QStringLiteral("allowGeometryUpdates"), false);
    // The raw value is passed on because it may be a list or a text; take() gives an undefined
    // value when the member is missing.
    info->m_capabilities
        = FeatureServiceCapabilitiesImpl::fromJsonValue(object.take(QStringLiteral("capabilities")));
    info->m_editFieldsInfo = takeDescription<EditFieldsInfoImpl>(object, QStringLiteral("editFieldsInfo"));
    info->m_featureTemplates = takeObjects<FeatureTemplateImpl>(object, QStringLiteral("templates"),
        [](const QJsonObject &entry) { return FeatureTemplateImpl::fromJsonObject(entry); });
    info->m_globalIdFieldName = takeString(object, QStringLiteral("globalIdField"));
    // Kept as a bare number; -1 stands for missing and is also what toJsonObject then writes.
    info->m_serviceType = takeInt(object, QStringLiteral("serviceType"), -1);
    info->m_objectIdFieldName = takeString(object, QStringLiteral("objectIdField"));
    info->m_serviceSourceType = takeInt(object, QStringLiteral("serviceSourceType"), -1);
    info->m_supportsRollbackOnFailureParameter
        = takeBool(object, QStringLiteral("supportsRollbackOnFailureParameter"), false);
    info->m_supportsOBACForAnonymousUsers
        = takeBool(object, QStringLiteral("supportsOBACForAnonymousUsers"), false);
    info->m_supportsPagination = takeBool(object, QStringLiteral("supportsPagination"), false);
    info->m_supportsQueryExtent = takeBool(object, QStringLiteral("supportsQueryExtent"), false);
    // A missing zDefault cannot be told from a stated 0.0 afterwards.
    info->m_zDefault = takeDouble(object, QStringLiteral("zDefault"), 0.0);
    info->m_zDefaultsEnabled = takeBool(object, QStringLiteral("zDefaultsEnabled"), false);
    // m_unknownJson is inherited. Set it only after readShared() and every take, or known members
    // would be kept twice.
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
    // Unlike the reading side, nothing here touches m_unknownJson, so unknown members can reach
    // the result only through sharedJson(). Inserts below replace a member of the same name.
    QJsonObject object = sharedJson();
    object.insert(QStringLiteral("cimVersion"), m_cimVersion);
    object.insert(QStringLiteral("allowGeometryUpdates"), m_allowGeometryUpdates);
    // Written as an array even if the source gave a text. A null pointer leaves the member out.
    if (m_capabilities)
        object.insert(QStringLiteral("capabilities"), m_capabilities->toJsonArray());
    if (m_editFieldsInfo)
        object.insert(QStringLiteral("editFieldsInfo"), m_editFieldsInfo->toJsonObject());
    // Written even when the list is empty, unlike the optional objects above.
    object.insert(QStringLiteral("templates"), objectsJson(m_featureTemplates));
    object.insert(QStringLiteral("globalIdField"), m_globalIdFieldName);
    object.insert(QStringLiteral("serviceType"), m_serviceType);
    object.insert(QStringLiteral("objectIdField"), m_objectIdFieldName);
    object.insert(QStringLiteral("serviceSourceType"), m_serviceSourceType);
    object.insert(QStringLiteral("supportsRollbackOnFailureParameter"), m_supportsRollbackOnFailureParameter);
    object.insert(QStringLiteral("supportsOBACForAnonymousUsers"), m_supportsOBACForAnonymousUsers);
    object.insert(QStringLiteral("supportsPagination"), m_supportsPagination);
    object.insert(QStringLiteral("supportsQueryExtent"), m_supportsQueryExtent);
    object.insert(QStringLiteral("zDefault"), m_zDefault);
    object.insert(QStringLiteral("zDefaultsEnabled"), m_zDefaultsEnabled);
    return object;
}

// Searches the inherited list from the front and returns the first exact, case-sensitive match.
// With the entries null, "Road", "Road", a search for "Road" gives the second entry and one for
// "road" gives null.
std::shared_ptr<FeatureTypeImpl> TerrikFeatureLayerInfoImpl::featureType(const QString &name) const
{
    for (const auto &type : m_featureTypes) {
        // The null test must come first, as the list may hold empty pointers.
        if (type && type->name() == name)
            return type;
    }
    return nullptr;
}

} // namespace QGVImpl
