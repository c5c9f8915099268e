/*
 * Reads and writes the JSON of one map service sublayer in two layers: the inherited
 * ServiceLayerDescription handles the members it shares with other layers through readShared() and
 * sharedJson(), and the code here adds those particular to a map service sublayer. Both halves of
 * the reading draw on one working copy, and what neither takes is kept as unknown. A member added
 * to fromJsonObject() needs its counterpart in toJsonObject().
 */
#include "TerrikMapServiceSublayerInfoImpl.h"

#include "DescriptionJson.h"
#include "DrawingInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "IdInfoImpl.h"
#include "LayerTimeInfoImpl.h"
#include "MapServiceCapabilitiesImpl.h"
#include "MapServiceLayerIdInfoImpl.h"
#include "OwnershipBasedAccessControlInfoImpl.h"
#include "RelationshipInfoImpl.h"
#include "SpatialReferenceImpl.h"

#include <limits>

namespace QGVImpl {

TerrikMapServiceSublayerInfoImpl::TerrikMapServiceSublayerInfoImpl() = default;

TerrikMapServiceSublayerInfoImpl::~TerrikMapServiceSublayerInfoImpl() = default;

std::shared_ptr<TerrikMapServiceSublayerInfoImpl> TerrikMapServiceSublayerInfoImpl::fromJson(
    const QString &json)
{
    return DescriptionJson::fromText<TerrikMapServiceSublayerInfoImpl>(json);
}

std::shared_ptr<TerrikMapServiceSublayerInfoImpl> TerrikMapServiceSublayerInfoImpl::fromJsonObject(
    const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<TerrikMapServiceSublayerInfoImpl>();
    // Takes the shared members out of the working copy. It has to run before the copy is stored as
    // unknown below, or those members would be kept there as well.
    info->readShared(object);
    info->m_canModifyLayer = takeBool(object, QStringLiteral("canModifyLayer"), false);
    info->m_canScaleSymbols = takeBool(object, QStringLiteral("canScaleSymbols"), false);
    info->m_capabilities
        = MapServiceCapabilitiesImpl::fromJsonValue(object.take(QStringLiteral("capabilities")));
    info->m_definitionExpression = takeString(object, QStringLiteral("definitionExpression"));
    info->m_hasLabels = takeBool(object, QStringLiteral("hasLabels"), false);
    info->m_parentLayerInfo = takeIdInfo(object, QStringLiteral("parentLayer"));
    // -1 marks a missing type, so that a type numbered 0 stays distinguishable.
    info->m_sublayerType = takeInt(object, QStringLiteral("sublayerType"), -1);
    // The JSON name is "subLayers", unlike the getter's. The 1 makes entries that name no kind map
    // service layer descriptions, and listJson() below must get the same number.
    info->m_sublayerInfos
        = MapServiceLayerIdInfoImpl::listFromJson(object.take(QStringLiteral("subLayers")), 1);
    info->m_useStandardizedQueries = takeBool(object, QStringLiteral("useStandardizedQueries"), false);
    // The field is inherited, and this comes after the last take so that it holds only what was
    // not read.
    info->m_unknownJson = object;
    return info;
}

QString TerrikMapServiceSublayerInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TerrikMapServiceSublayerInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    // Nothing below adds the unknown members, so they can reach the result only through this call.
    QJsonObject object = sharedJson();
    object.insert(QStringLiteral("canModifyLayer"), m_canModifyLayer);
    object.insert(QStringLiteral("canScaleSymbols"), m_canScaleSymbols);
    if (m_capabilities)
        object.insert(QStringLiteral("capabilities"), m_capabilities->toJsonArray());
    object.insert(QStringLiteral("definitionExpression"), m_definitionExpression);
    object.insert(QStringLiteral("hasLabels"), m_hasLabels);
    // A sublayer without a parent gets no "parentLayer" member at all. The 0 has the parent
    // written as a plain id description.
    if (m_parentLayerInfo)
        object.insert(QStringLiteral("parentLayer"), m_parentLayerInfo->toJsonObject(0));
    object.insert(QStringLiteral("sublayerType"), m_sublayerType);
    object.insert(QStringLiteral("subLayers"), MapServiceLayerIdInfoImpl::listJson(m_sublayerInfos, 1));
    object.insert(QStringLiteral("useStandardizedQueries"), m_useStandardizedQueries);
    return object;
}

} // namespace QGVImpl
