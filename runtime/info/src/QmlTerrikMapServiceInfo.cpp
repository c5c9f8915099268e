/*
 * Answers QML property reads on a map service, from a core object that may be absent. A
 * default-constructed wrapper has none until setJson parses a description, whereas the other
 * constructor receives one ready-made. For that reason the getters test m_impl first and fall back
 * to a fixed default. Both list getters meet in idInfoList, which applies the same test and picks
 * the source and the cache.
 */
#include "QmlTerrikMapServiceInfo.h"

#include "EnvelopeImpl.h"
#include "IdInfoImpl.h"
#include "MapServiceCapabilitiesImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlDescriptionList.h"
#include "QmlEnvelope.h"
#include "QmlIdInfo.h"
#include "QmlIdInfoFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMapServiceCapabilities.h"
#include "QmlServiceDocumentInfo.h"
#include "QmlServiceTimeInfo.h"
#include "QmlSpatialReference.h"
#include "QmlTileInfo.h"
#include "QmlUnit.h"
#include "QmlUnitFactory.h"
#include "ServiceDocumentInfoImpl.h"
#include "ServiceTimeInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikMapServiceInfoImpl.h"
#include "TileInfoImpl.h"
#include "UnitImpl.h"

#include <limits>

namespace {
using MapServiceIdInfoList = QmlDescriptionList<QmlIdInfo, QGVImpl::IdInfoImpl, &QmlIdInfoFactory::create>;
} // namespace

// m_impl stays null here, so there is no core object to register with or connect to; setJson does
// the connecting once it has made one.
QmlTerrikMapServiceInfo::QmlTerrikMapServiceInfo(QObject *parent)
    : QmlObject(parent)
{ }

QmlTerrikMapServiceInfo::QmlTerrikMapServiceInfo(
    const std::shared_ptr<QGVImpl::TerrikMapServiceInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // The impl may be null, in which case the object behaves like a default-constructed one.
    if (m_impl)
        m_impl->setOuter(this);
}

QmlTerrikMapServiceInfo::~QmlTerrikMapServiceInfo() = default;

// Returns an empty pointer while there is no core object, so callers have to test the result.
std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikMapServiceInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlTerrikMapServiceInfo::toJsonString() const
{
    return m_impl ? m_impl->toJson() : QString();
}

QJsonObject QmlTerrikMapServiceInfo::unknownJsonObj() const
{
    return m_impl ? m_impl->unknownJson() : QJsonObject();
}

QJsonObject QmlTerrikMapServiceInfo::unsupportedJsonObj() const
{
    return m_impl ? m_impl->unsupportedJson() : QJsonObject();
}

void QmlTerrikMapServiceInfo::setJson(const QJsonValue &json)
{
    // The script's value is turned into JSON text first, because the core parser takes text. The
    // assignment drops this wrapper's share of the former core object, which lives on if someone
    // else holds one.
    m_impl = QGVImpl::TerrikMapServiceInfoImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    // Lists read before belong to the former description.
    m_layerInfosCache.clear();
    // The lists are cleared in place, not replaced, so list properties handed out earlier still
    // point at valid cache members.
    m_tableInfosCache.clear();
    // Must come after the assignment to m_impl, so that the new core object is the one in place
    // when the signals are connected.
    connectSignals();
}

QUrl QmlTerrikMapServiceInfo::url() const
{
    return m_impl ? m_impl->url() : QUrl();
}

QmlMapServiceCapabilities *QmlTerrikMapServiceInfo::capabilities() const
{
    // With no core object the script gets null, so it has to test nested objects before reading
    // through them.
    return m_impl ? javaScriptOwned<QmlMapServiceCapabilities>(m_impl->capabilities()) : nullptr;
}

QmlServiceDocumentInfo *QmlTerrikMapServiceInfo::documentInfo() const
{
    return m_impl ? javaScriptOwned<QmlServiceDocumentInfo>(m_impl->documentInfo()) : nullptr;
}

QmlEnvelope *QmlTerrikMapServiceInfo::fullExtent() const
{
    return m_impl ? javaScriptOwned<QmlEnvelope>(m_impl->fullExtent()) : nullptr;
}

QmlEnvelope *QmlTerrikMapServiceInfo::initialExtent() const
{
    return m_impl ? javaScriptOwned<QmlEnvelope>(m_impl->initialExtent()) : nullptr;
}

QmlTileInfo *QmlTerrikMapServiceInfo::tileInfo() const
{
    return m_impl ? javaScriptOwned<QmlTileInfo>(m_impl->tileInfo()) : nullptr;
}

QmlServiceTimeInfo *QmlTerrikMapServiceInfo::timeInfo() const
{
    return m_impl ? javaScriptOwned<QmlServiceTimeInfo>(m_impl->timeInfo()) : nullptr;
}

QmlUnit *QmlTerrikMapServiceInfo::unit() const
{
    // The unit wrapper is made by QmlUnitFactory, and the null test comes first so that the
    // factory is not called without a core object.
    return m_impl ? javaScriptOwned(QmlUnitFactory::create(m_impl->unit())) : nullptr;
}

QmlSpatialReference *QmlTerrikMapServiceInfo::spatialReference() const
{
    return m_impl ? javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference()) : nullptr;
}

QString QmlTerrikMapServiceInfo::attribution() const
{
    return m_impl ? m_impl->attribution() : QString();
}

QString QmlTerrikMapServiceInfo::mapName() const
{
    return m_impl ? m_impl->mapName() : QString();
}

QString QmlTerrikMapServiceInfo::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QString QmlTerrikMapServiceInfo::serviceDescription() const
{
    return m_impl ? m_impl->serviceDescription() : QString();
}

QmlEnums::ServiceType QmlTerrikMapServiceInfo::serviceSourceType() const
{
    // The core's value is cast by number, so the two enums must agree on their integers: a core
    // value of 2 becomes the QML enumerator numbered 2.
    return m_impl ? static_cast<QmlEnums::ServiceType>(m_impl->serviceSourceType())
                  : QmlEnums::ServiceType::ServiceTypeUnknown;
}

QStringList QmlTerrikMapServiceInfo::supportedImageFormatTypes() const
{
    return m_impl ? m_impl->supportedImageFormatTypes() : QStringList();
}

QStringList QmlTerrikMapServiceInfo::tileServers() const
{
    return m_impl ? m_impl->tileServers() : QStringList();
}

bool QmlTerrikMapServiceInfo::exportTilesAllowed() const
{
    // The && stops before the call when m_impl is null. False therefore means either that the core
    // says no or that nothing has been loaded yet.
    return m_impl && m_impl->exportTilesAllowed();
}

bool QmlTerrikMapServiceInfo::singleFusedMapCache() const
{
    return m_impl && m_impl->singleFusedMapCache();
}

bool QmlTerrikMapServiceInfo::supportsDynamicLayers() const
{
    return m_impl && m_impl->supportsDynamicLayers();
}

int QmlTerrikMapServiceInfo::maxExportTilesCount() const
{
    // Without a core object the result is -1, which cannot be a real count, so a script can tell
    // it from a limit of 0.
    return m_impl ? m_impl->maxExportTilesCount() : -1;
}

int QmlTerrikMapServiceInfo::maxImageHeight() const
{
    return m_impl ? m_impl->maxImageHeight() : -1;
}

int QmlTerrikMapServiceInfo::maxImageWidth() const
{
    return m_impl ? m_impl->maxImageWidth() : -1;
}

int QmlTerrikMapServiceInfo::maxRecordCount() const
{
    return m_impl ? m_impl->maxRecordCount() : -1;
}

QString QmlTerrikMapServiceInfo::currentVersion() const
{
    return m_impl ? m_impl->currentVersion() : QString();
}

double QmlTerrikMapServiceInfo::maxScale() const
{
    // NaN differs from all scales, including 0, and compares unequal even to itself. Scripts must
    // test it with isNaN, as comparisons using <, > or == yield false.
    return m_impl ? m_impl->maxScale() : std::numeric_limits<double>::quiet_NaN();
}

double QmlTerrikMapServiceInfo::minScale() const
{
    return m_impl ? m_impl->minScale() : std::numeric_limits<double>::quiet_NaN();
}

QQmlListProperty<QmlIdInfo> QmlTerrikMapServiceInfo::layerInfos()
{
    // The flag and the cache must go together: false with the layer cache, true with the table
    // cache.
    return idInfoList(&m_layerInfosCache, false);
}

QQmlListProperty<QmlIdInfo> QmlTerrikMapServiceInfo::tableInfos()
{
    return idInfoList(&m_tableInfosCache, true);
}

QQmlListProperty<QmlIdInfo> QmlTerrikMapServiceInfo::idInfoList(
    QList<std::shared_ptr<QGVImpl::IdInfoImpl>> *cache, bool tables)
{
    // The usual path would supply a lambda that dereferences m_impl, so here the property is built
    // straight on the cache with the count and at functions.
    if (!m_impl)
        return QQmlListProperty<QmlIdInfo>(
            this, cache, &MapServiceIdInfoList::count, &MapServiceIdInfoList::at);
    // The lambda captures this and not the core object, so when run it reads whichever m_impl is
    // held at that moment, including one set by a later setJson. The tables flag is copied, as the
    // parameter is gone by then.
    return MapServiceIdInfoList::property(
        this, cache, [this, tables] { return tables ? m_impl->tableInfos() : m_impl->layerInfos(); });
}
