/*
 * Reads the description of an image service from JSON and writes it back. The spatial reference is
 * taken first because the extent may fall back on it; the other known members follow, and the
 * remainder of the copied source is kept as unknown. Writing goes the opposite way, laying the
 * current values over the unknown members. Fields, rendering rules and time settings are converted
 * by helpers and by their own classes.
 */
#include "TerrikImageServiceInfoImpl.h"

#include "DescriptionJson.h"
#include "EnvelopeImpl.h"
#include "FieldImpl.h"
#include "LayerTimeInfoImpl.h"
#include "RenderingRuleInfoImpl.h"
#include "SpatialReferenceImpl.h"

#include <limits>

namespace QGVImpl {

TerrikImageServiceInfoImpl::TerrikImageServiceInfoImpl() = default;

TerrikImageServiceInfoImpl::~TerrikImageServiceInfoImpl() = default;

std::shared_ptr<TerrikImageServiceInfoImpl> TerrikImageServiceInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<TerrikImageServiceInfoImpl>(json);
}

std::shared_ptr<TerrikImageServiceInfoImpl> TerrikImageServiceInfoImpl::fromJsonObject(
    const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<TerrikImageServiceInfoImpl>();
    // Has to come before the extent is read, as it is passed on as the fallback.
    info->m_spatialReference = takeSpatialReference(object, QStringLiteral("spatialReference"));
    // Extents without a spatial reference of their own take the description's.
    const std::shared_ptr<SpatialReferenceImpl> spatialReference = info->m_spatialReference;
    info->m_attribution = takeString(object, QStringLiteral("attribution"));
    info->m_currentVersion = takeString(object, QStringLiteral("currentVersion"));
    info->m_fields = takeFields(object, QStringLiteral("fields"));
    // The member is called "extent" in the JSON, but m_fullExtent here.
    info->m_fullExtent = takeEnvelope(object, QStringLiteral("extent"), spatialReference);
    // Both scales become 0.0 when missing, and that 0.0 is written back.
    info->m_maxScale = takeDouble(object, QStringLiteral("maxScale"), 0.0);
    info->m_minScale = takeDouble(object, QStringLiteral("minScale"), 0.0);
    info->m_name = takeString(object, QStringLiteral("name"));
    info->m_pixelType = takeInt(object, QStringLiteral("pixelType"), -1);
    // The rules are listed under "rasterFunctionInfos"; each object in the list is read by
    // RenderingRuleInfoImpl.
    info->m_renderingRuleInfos
        = takeObjects<RenderingRuleInfoImpl>(object, QStringLiteral("rasterFunctionInfos"),
            [](const QJsonObject &entry) { return RenderingRuleInfoImpl::fromJsonObject(entry); });
    info->m_url = QUrl(takeString(object, QStringLiteral("url")));
    info->m_timeInfo = takeDescription<LayerTimeInfoImpl>(object, QStringLiteral("timeInfo"));
    // Whatever the takes above left behind; a new take belongs before this line.
    info->m_unknownJson = object;
    return info;
}

QString TerrikImageServiceInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TerrikImageServiceInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    // Known members inserted below replace unknown ones of the same name.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("attribution"), m_attribution);
    object.insert(QStringLiteral("currentVersion"), m_currentVersion);
    object.insert(QStringLiteral("fields"), fieldsJson(m_fields));
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    // Null parts are left out, whereas texts, numbers and lists are written even when empty or at
    // their defaults: a source without pixelType comes back with -1.
    if (m_fullExtent)
        object.insert(QStringLiteral("extent"), envelopeJson(m_fullExtent));
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    object.insert(QStringLiteral("minScale"), m_minScale);
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("pixelType"), m_pixelType);
    object.insert(QStringLiteral("rasterFunctionInfos"), objectsJson(m_renderingRuleInfos));
    object.insert(QStringLiteral("url"), m_url.toString());
    if (m_timeInfo)
        object.insert(QStringLiteral("timeInfo"), m_timeInfo->toJsonObject());
    return object;
}

} // namespace QGVImpl
