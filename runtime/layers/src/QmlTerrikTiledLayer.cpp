/*
 * Connects a tiled map layer in QML with its core object. The URL, item, credential and tile cache
 * are refused once the layer is loaded; the request configuration and refresh interval have no
 * such check here. Objects nested in the QML element come in through objectAppend, which passes
 * each to the setter for its type. A tile cache that arrives during instantiation waits in
 * m_parkedTileCache until componentComplete. After loading, the service info and sublayers are
 * announced so that bindings read them again.
 */
#include "QmlTerrikTiledLayer.h"

#include "CredentialImpl.h"
#include "ItemImpl.h"
#include "MapServiceInfoImpl.h"
#include "QmlCredential.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikMapServiceInfo.h"
#include "QmlTerrikSublayer.h"
#include "QmlTileCache.h"
#include "RequestConfigurationImpl.h"
#include "TerrikSublayerImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "TileCacheImpl.h"

QmlTerrikTiledLayer::QmlTerrikTiledLayer(QObject *parent)
    : QmlTerrikTiledLayer(std::make_shared<QGVImpl::TerrikTiledLayerImpl>(), parent)
{ }

// The impl must really be a TerrikTiledLayerImpl: the parameter type does not enforce it, and the
// accessors below cast without a check.
QmlTerrikTiledLayer::QmlTerrikTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageTiledLayer(impl, parent)
{ }

QmlTerrikTiledLayer::~QmlTerrikTiledLayer() = default;

QGVImpl::TerrikTiledLayerImpl *QmlTerrikTiledLayer::rtTerrikTiledLayerImpl()
{
    return static_cast<QGVImpl::TerrikTiledLayerImpl *>(rtLayerImpl());
}

const QGVImpl::TerrikTiledLayerImpl *QmlTerrikTiledLayer::rtTerrikTiledLayerImpl() const
{
    return static_cast<const QGVImpl::TerrikTiledLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::TerrikTiledLayerImpl> QmlTerrikTiledLayer::rtTerrikTiledLayerImplSP() const
{
    // The cast pointer shares ownership with the base's pointer, so a caller can keep the core
    // layer alive beyond this wrapper.
    return std::static_pointer_cast<QGVImpl::TerrikTiledLayerImpl>(rtLayerImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlTerrikTiledLayer::rtRemoteResourceImpl() const
{
    return rtTerrikTiledLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlTerrikTiledLayer::rtRemoteResourceImpl()
{
    return rtTerrikTiledLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikTiledLayer::rtRemoteResourceImplSP()
{
    return rtTerrikTiledLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikTiledLayer::rtRemoteResourceImplSP() const
{
    return rtTerrikTiledLayerImplSP();
}

QUrl QmlTerrikTiledLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlTerrikTiledLayer::setUrl(const QUrl &url)
{
    if (refuseWhenLoaded("void QmlTerrikTiledLayer::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on TerrikTiledLayer after it's loaded")))
        return;
    // The signal depends on what the support function returns, unlike setCredential, which
    // notifies after each call that is not refused.
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url))
        emit urlChanged();
}

void QmlTerrikTiledLayer::setItem(QmlTerrikItem *item)
{
    // Null is ignored, so an item once set cannot be taken away through this setter.
    if (!item)
        return;
    if (refuseWhenLoaded("void QmlTerrikTiledLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the item on TerrikTiledLayer after it's loaded")))
        return;
    // The lambda asks the item for its core object each time it runs instead of capturing it now,
    // so a later run passes on the one the item has then. The stored connection belongs to the
    // item being followed.
    QmlRemoteLayerSupport::followItem(m_itemConnection, this, item, [this, item] {
        if (auto *impl = rtTerrikTiledLayerImpl())
            impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
}

QmlCredential *QmlTerrikTiledLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlTerrikTiledLayer::setCredential(QmlCredential *credential)
{
    if (refuseWhenLoaded("virtual void QmlTerrikTiledLayer::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set credential on TerrikTiledLayer after it's loaded")))
        return;
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlTerrikTiledLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlTerrikTiledLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlTerrikTiledLayer::componentComplete()
{
    QmlObject::componentComplete();
    // The exchange empties the parked pointer before the setter runs, so the same cache is not
    // applied again by a later call.
    if (QmlTileCache *parked = std::exchange(m_parkedTileCache, nullptr))
        setTileCache(parked);
}

void QmlTerrikTiledLayer::emitLoadablePropertiesChanged()
{
    // The base announces its own properties first; the two signals below add what this class reads
    // from the core.
    QmlImageTiledLayer::emitLoadablePropertiesChanged();
    emit mapServiceInfoChanged();
    emit tiledSublayersChanged();
}

QmlTerrikMapServiceInfo *QmlTerrikTiledLayer::mapServiceInfo() const
{
    const auto *impl = rtTerrikTiledLayerImpl();
    const auto info = impl ? impl->mapServiceInfo() : nullptr;
    if (!info)
        return nullptr;
    // The info object remembers its wrapper, so repeated reads give the same QML object while it
    // lives. The tileCache getter differs: it builds a new wrapper on each read.
    if (auto *existing = qobject_cast<QmlTerrikMapServiceInfo *>(QmlObject::liveOuter(info)))
        return existing;
    auto *wrapper = new QmlTerrikMapServiceInfo(info, nullptr);
    info->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

QmlTileCache *QmlTerrikTiledLayer::tileCache() const
{
    const auto *impl = rtTerrikTiledLayerImpl();
    if (!impl || !impl->tileCache())
        return nullptr;
    // The object returned is not the one given to setTileCache, only another wrapper around the
    // same core cache, so comparing the pointers says nothing.
    return javaScriptOwned(new QmlTileCache(impl->tileCache(), nullptr));
}

void QmlTerrikTiledLayer::setTileCache(QmlTileCache *tileCache)
{
    if (refuseWhenLoaded("void QmlTerrikTiledLayer::setTileCache(QmlTileCache*)",
            QStringLiteral("Cannot set tileCache on TerrikTiledLayer after it's loaded")))
        return;
    // Drops the link to the previous cache first. Otherwise a later change in that cache would put
    // it back into the layer over the new one.
    disconnect(m_tileCacheConnection);
    auto *impl = rtTerrikTiledLayerImpl();
    if (tileCache) {
        // Covers a cache whose core object is replaced later. Qt ends the connection when either
        // the cache or this layer is destroyed, so the captured pointers are not used after that.
        m_tileCacheConnection = connect(tileCache, &QmlObject::objectChanged, this, [this, tileCache] {
            if (auto *impl = rtTerrikTiledLayerImpl())
                impl->setTileCache(tileCache->rtTileCacheImplSP());
        });
    }
    // Applied at once as well, because the connection above only reports later changes. A null
    // cache clears the one in the core.
    if (impl)
        impl->setTileCache(tileCache ? tileCache->rtTileCacheImplSP() : nullptr);
    emit tileCacheChanged();
}

QQmlListProperty<QmlTerrikSublayer> QmlTerrikTiledLayer::tiledSublayers()
{
    // While the list is empty, each read asks the core again, so a read before the sublayers exist
    // does no harm. Once filled, the list is kept and the core is not asked again.
    if (m_sublayers.isEmpty()) {
        if (const auto *impl = rtTerrikTiledLayerImpl())
            m_sublayers = impl->tiledSublayers();
    }
    // The property points at the member list itself, so it is valid only as long as this layer.
    return QQmlListProperty<QmlTerrikSublayer>(
        this, &m_sublayers, &QmlTerrikSublayer::listCount, &QmlTerrikSublayer::listAt);
}

quint32 QmlTerrikTiledLayer::refreshInterval() const
{
    const auto *impl = rtTerrikTiledLayerImpl();
    return impl ? static_cast<quint32>(impl->refreshInterval()) : 0;
}

void QmlTerrikTiledLayer::setRefreshInterval(quint32 interval)
{
    auto *impl = rtTerrikTiledLayerImpl();
    // An unchanged interval ends here, without a write or a signal.
    if (!impl || refreshInterval() == interval)
        return;
    impl->setRefreshInterval(interval);
    emit refreshIntervalChanged();
}

QQmlListProperty<QObject> QmlTerrikTiledLayer::objects()
{
    // The data pointer is null because the append callback finds the layer through list->object.
    // Only append is special to this class; count, access and clear come from QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlTerrikTiledLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTerrikTiledLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlTerrikTiledLayer *>(list->object);
    if (!layer || !object)
        return;
    // The first matching type wins, so an object reaches at most one setter.
    if (auto *cache = qobject_cast<QmlTileCache *>(object)) {
        // During instantiation the cache is only remembered, and a second one replaces the first,
        // so the last declared is applied. The other kinds go to their setters at once.
        if (layer->isInstantiating())
            layer->m_parkedTileCache = cache;
        else
            layer->setTileCache(cache);
    } else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object)) {
        layer->setRequestConfiguration(configuration);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        layer->setItem(item);
    } else if (auto *credential = qobject_cast<QmlCredential *>(object)) {
        layer->setCredential(credential);
    }
    // Runs for every object that is not null, whether or not a branch above took it, so the base
    // also sees the types it handles itself.
    QmlImageTiledLayer::objectAppend(list, object);
}
