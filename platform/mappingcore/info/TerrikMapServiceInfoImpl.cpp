/*
 * Turns the JSON description of a map service into a typed object and back again. Reading goes
 * from fromJson() or fromJsonObject() into readJson(), which works on a copy and takes known
 * members out of it, so that the rest ends up in m_unknownJson. toJsonObject() goes the other way:
 * it starts from those leftovers and puts the typed members on top. The two must name the same
 * members and pass the same entry kinds, or a description changes when it is read and written
 * again.
 */
#include "TerrikMapServiceInfoImpl.h"

#include "DescriptionJson.h"
#include "EnvelopeImpl.h"
#include "IdInfoImpl.h"
#include "MapServiceCapabilitiesImpl.h"
#include "MapServiceLayerIdInfoImpl.h"
#include "ServiceDocumentInfoImpl.h"
#include "ServiceTimeInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"
#include "UnitImpl.h"

#include <limits>

namespace QGVImpl {

// NaN stands for a scale that was not given, which keeps it apart from a real 0. NaN compares
// unequal to itself, so test for it with std::isnan and not with ==.
TerrikMapServiceInfoImpl::TerrikMapServiceInfoImpl()
    : m_maxScale(std::numeric_limits<double>::quiet_NaN())
    , m_minScale(std::numeric_limits<double>::quiet_NaN())
{ }

TerrikMapServiceInfoImpl::~TerrikMapServiceInfoImpl() = default;

std::shared_ptr<TerrikMapServiceInfoImpl> TerrikMapServiceInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<TerrikMapServiceInfoImpl>(json);
}

std::shared_ptr<TerrikMapServiceInfoImpl> TerrikMapServiceInfoImpl::fromJsonObject(const QJsonObject &object)
{
    // Filling is left to readJson(), which works on an existing object, so a derived description
    // can fill its own base part the same way.
    auto info = std::make_shared<TerrikMapServiceInfoImpl>();
    info->readJson(object);
    return info;
}

void TerrikMapServiceInfoImpl::readJson(const QJsonObject &source)
{
    using namespace DescriptionJson;
    // The copy is what gets emptied; the caller's object stays as it was. A member that is read
    // without being taken out would also stay in m_unknownJson.
    QJsonObject object = source;
    m_url = QUrl(takeString(object, QStringLiteral("url")));
    const QJsonValue capabilities = object.take(QStringLiteral("capabilities"));
    // Called even when the member is absent, with an undefined value then. The result can be null,
    // which toJsonObject() allows for.
    m_capabilities = MapServiceCapabilitiesImpl::fromJsonValue(capabilities);
    const QJsonValue documentInfo = object.take(QStringLiteral("documentInfo"));
    // The member has left the object by now, so a value that is not a JSON object is neither
    // parsed nor kept in m_unknownJson. The pointer then keeps its earlier value, which is null in
    // a new description. The tile and time descriptions below work alike.
    if (documentInfo.isObject())
        m_documentInfo = ServiceDocumentInfoImpl::fromJsonObject(documentInfo.toObject());
    // Read first: the extents and the tile origin take it when they have none.
    m_spatialReference = takeSpatialReference(object, QStringLiteral("spatialReference"));
    m_fullExtent = takeEnvelope(object, QStringLiteral("fullExtent"), m_spatialReference);
    m_initialExtent = takeEnvelope(object, QStringLiteral("initialExtent"), m_spatialReference);
    const QJsonValue tileInfo = object.take(QStringLiteral("tileInfo"));
    if (tileInfo.isObject())
        m_tileInfo = TileInfoImpl::fromJsonObject(tileInfo.toObject(), m_spatialReference);
    const QJsonValue timeInfo = object.take(QStringLiteral("timeInfo"));
    if (timeInfo.isObject())
        m_timeInfo = ServiceTimeInfoImpl::fromJsonObject(timeInfo.toObject());
    m_unit = takeUnit(object, QStringLiteral("unit"));
    m_attribution = takeString(object, QStringLiteral("attribution"));
    m_mapName = takeString(object, QStringLiteral("mapName"));
    m_description = takeString(object, QStringLiteral("description"));
    m_serviceDescription = takeString(object, QStringLiteral("serviceDescription"));
    // The fallback of -1 here and for the limits below repeats the initial values in the class, so
    // an empty object reads like a new description. Change both together.
    m_serviceSourceType = takeInt(object, QStringLiteral("serviceSourceType"), -1);
    m_supportedImageFormatTypes = takeStringList(object, QStringLiteral("supportedImageFormatTypes"));
    m_tileServers = takeStringList(object, QStringLiteral("tileServers"));
    m_exportTilesAllowed = takeBool(object, QStringLiteral("exportTilesAllowed"));
    m_singleFusedMapCache = takeBool(object, QStringLiteral("singleFusedMapCache"));
    m_supportsDynamicLayers = takeBool(object, QStringLiteral("supportsDynamicLayers"));
    m_maxExportTilesCount = takeInt(object, QStringLiteral("maxExportTilesCount"), -1);
    m_maxImageHeight = takeInt(object, QStringLiteral("maxImageHeight"), -1);
    m_maxImageWidth = takeInt(object, QStringLiteral("maxImageWidth"), -1);
    m_maxRecordCount = takeInt(object, QStringLiteral("maxRecordCount"), -1);
    m_currentVersion = takeString(object, QStringLiteral("currentVersion"));
    m_maxScale = takeDouble(object, QStringLiteral("maxScale"), std::numeric_limits<double>::quiet_NaN());
    m_minScale = takeDouble(object, QStringLiteral("minScale"), std::numeric_limits<double>::quiet_NaN());
    // The last argument is the kind an entry gets when it names none itself: 1 for map service
    // layer descriptions, 0 for plain ones. toJsonObject() passes the same numbers to listJson().
    m_layerInfos = MapServiceLayerIdInfoImpl::listFromJson(object.take(QStringLiteral("layerInfos")), 1);
    m_tableInfos = MapServiceLayerIdInfoImpl::listFromJson(object.take(QStringLiteral("tableInfos")), 0);
    // Must stay last: whatever has not been taken by now counts as unknown and is written back
    // untouched.
    m_unknownJson = object;
}

QString TerrikMapServiceInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TerrikMapServiceInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    // Starting from the leftovers lets a typed member win, since insert() replaces a value already
    // stored under the same name.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("url"), m_url.toString());
    // Objects that are null are left out and not written as null, so reading the result finds no
    // member and leaves the pointer null again. Capabilities come out as a list even if they were
    // read from a text.
    if (m_capabilities)
        object.insert(QStringLiteral("capabilities"), m_capabilities->toJsonArray());
    if (m_documentInfo)
        object.insert(QStringLiteral("documentInfo"), m_documentInfo->toJsonObject());
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    if (m_fullExtent)
        object.insert(QStringLiteral("fullExtent"), envelopeJson(m_fullExtent));
    if (m_initialExtent)
        object.insert(QStringLiteral("initialExtent"), envelopeJson(m_initialExtent));
    if (m_tileInfo)
        object.insert(QStringLiteral("tileInfo"), m_tileInfo->toJsonObject());
    if (m_timeInfo)
        object.insert(QStringLiteral("timeInfo"), m_timeInfo->toJsonObject());
    // Only the number of the unit is written, not an object.
    if (m_unit)
        object.insert(QStringLiteral("unit"), m_unit->unitId());
    object.insert(QStringLiteral("attribution"), m_attribution);
    object.insert(QStringLiteral("mapName"), m_mapName);
    object.insert(QStringLiteral("description"), m_description);
    object.insert(QStringLiteral("serviceDescription"), m_serviceDescription);
    // Plain values are written even when they hold their defaults: a description read from {}
    // gives "serviceSourceType": -1 and "exportTilesAllowed": false, which read back the same.
    object.insert(QStringLiteral("serviceSourceType"), m_serviceSourceType);
    object.insert(
        QStringLiteral("supportedImageFormatTypes"), QJsonArray::fromStringList(m_supportedImageFormatTypes));
    object.insert(QStringLiteral("tileServers"), QJsonArray::fromStringList(m_tileServers));
    object.insert(QStringLiteral("exportTilesAllowed"), m_exportTilesAllowed);
    object.insert(QStringLiteral("singleFusedMapCache"), m_singleFusedMapCache);
    object.insert(QStringLiteral("supportsDynamicLayers"), m_supportsDynamicLayers);
    object.insert(QStringLiteral("maxExportTilesCount"), m_maxExportTilesCount);
    object.insert(QStringLiteral("maxImageHeight"), m_maxImageHeight);
    object.insert(QStringLiteral("maxImageWidth"), m_maxImageWidth);
    object.insert(QStringLiteral("maxRecordCount"), m_maxRecordCount);
    object.insert(QStringLiteral("currentVersion"), m_currentVersion);
    // JSON has no NaN, so Qt writes a scale that was not given as null once this object becomes
    // text.
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    object.insert(QStringLiteral("minScale"), m_minScale);
    object.insert(QStringLiteral("layerInfos"), MapServiceLayerIdInfoImpl::listJson(m_layerInfos, 1));
    object.insert(QStringLiteral("tableInfos"), MapServiceLayerIdInfoImpl::listJson(m_tableInfos, 0));
    return object;
}

} // namespace QGVImpl
