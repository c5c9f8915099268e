/*
 * Forwards QML property access to a core TerrikVectorTiledLayerImpl and announces the changes.
 * URL, credential, item and request configuration go through QmlRemoteLayerSupport or
 * QmlRemoteResource, which see the layer as a remote resource, while the caches, style and source
 * information are read from the core layer directly. The item and the two caches can only be set
 * before the layer has loaded. Children declared in QML arrive in objectAppend(), which picks the
 * matching setter by type, so they obey the same rules as assigned properties.
 */
#include "QmlTerrikVectorTiledLayer.h"

#include "ItemResourceCacheImpl.h"
#include "QmlCredential.h"
#include "QmlItemResourceCache.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItem.h"
#include "QmlVectorTileCache.h"
#include "QmlVectorTileSourceInfo.h"
#include "QmlVectorTileStyle.h"
#include "TerrikRuntimeLogging.h"
#include "TerrikVectorTiledLayerImpl.h"
#include "VectorTileCacheImpl.h"
#include "VectorTileSourceInfoImpl.h"
#include "VectorTileStyleImpl.h"

QmlTerrikVectorTiledLayer::QmlTerrikVectorTiledLayer(QObject *parent)
    : QmlTerrikVectorTiledLayer(std::make_shared<QGVImpl::TerrikVectorTiledLayerImpl>(), parent)
{ }

// Nothing here checks the kind of impl, yet the accessors below cast it without a test, so it must
// be a TerrikVectorTiledLayerImpl.
QmlTerrikVectorTiledLayer::QmlTerrikVectorTiledLayer(
    const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlTerrikVectorTiledLayer::~QmlTerrikVectorTiledLayer() = default;

QGVImpl::TerrikVectorTiledLayerImpl *QmlTerrikVectorTiledLayer::rtTerrikVectorTiledLayerImpl()
{
    // static_cast does no runtime check and keeps null as null, which is why callers in this class
    // test the result before using it.
    return static_cast<QGVImpl::TerrikVectorTiledLayerImpl *>(rtLayerImpl());
}

const QGVImpl::TerrikVectorTiledLayerImpl *QmlTerrikVectorTiledLayer::rtTerrikVectorTiledLayerImpl() const
{
    return static_cast<const QGVImpl::TerrikVectorTiledLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::TerrikVectorTiledLayerImpl>
QmlTerrikVectorTiledLayer::rtTerrikVectorTiledLayerImplSP()
{
    // The cast pointer shares ownership with the base layer's pointer, so a caller holding it
    // keeps the core layer alive.
    return std::static_pointer_cast<QGVImpl::TerrikVectorTiledLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::TerrikVectorTiledLayerImpl>
QmlTerrikVectorTiledLayer::rtTerrikVectorTiledLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikVectorTiledLayerImpl>(rtLayerImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlTerrikVectorTiledLayer::rtRemoteResourceImpl() const
{
    // An implicit conversion to a base class, which needs the full definition of
    // TerrikVectorTiledLayerImpl; with only the header's forward declaration it would not compile.
    return rtTerrikVectorTiledLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlTerrikVectorTiledLayer::rtRemoteResourceImpl()
{
    return rtTerrikVectorTiledLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikVectorTiledLayer::rtRemoteResourceImplSP()
{
    return rtTerrikVectorTiledLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikVectorTiledLayer::rtRemoteResourceImplSP() const
{
    return rtTerrikVectorTiledLayerImplSP();
}

QUrl QmlTerrikVectorTiledLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlTerrikVectorTiledLayer::setUrl(const QUrl &url)
{
    // urlChanged() is sent only when the helper returns true, unlike the credential and request
    // configuration setters, which announce every call.
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url))
        emit urlChanged();
}

void QmlTerrikVectorTiledLayer::setItem(QmlTerrikItem *item)
{
    // Null is ignored without a message, so an item cannot be cleared by assigning null.
    if (!item)
        return;
    if (refuseWhenLoaded("void QmlTerrikVectorTiledLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set item on TerrikVectorTiledLayer after it's loaded")))
        return;
    // The core item is handed over inside the callback, not by setItem() itself, so it is read
    // from the wrapper at the moment the callback runs. itemChanged() is sent from there too,
    // after the core layer has the item, so a handler that reads the layer sees the new one. The
    // callback holds item as a plain pointer and does not keep it alive.
    QmlRemoteLayerSupport::followItem(m_itemConnection, this, item, [this, item] {
        if (auto *impl = rtTerrikVectorTiledLayerImpl())
            impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
}

QmlCredential *QmlTerrikVectorTiledLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlTerrikVectorTiledLayer::setCredential(QmlCredential *credential)
{
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    // Sent without comparing, so assigning the same credential again notifies bindings again.
    emit credentialChanged();
}

QmlRequestConfiguration *QmlTerrikVectorTiledLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlTerrikVectorTiledLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlTerrikVectorTiledLayer::emitLoadablePropertiesChanged()
{
    // The base class announces its own properties first. Source information and style are added
    // here because they have no setter that could announce them; the two caches are announced by
    // their setters instead.
    QmlLayer::emitLoadablePropertiesChanged();
    emit sourceInfoChanged();
    emit styleChanged();
}

QmlVectorTileSourceInfo *QmlTerrikVectorTiledLayer::sourceInfo() const
{
    const auto *impl = rtTerrikVectorTiledLayerImpl();
    // The wrapper belongs to JavaScript, so C++ callers should not store the pointer; the garbage
    // collector may delete it once no script refers to it.
    return impl ? javaScriptOwned<QmlVectorTileSourceInfo>(impl->sourceInfo()) : nullptr;
}

QmlVectorTileStyle *QmlTerrikVectorTiledLayer::style() const
{
    const auto *impl = rtTerrikVectorTiledLayerImpl();
    return impl ? javaScriptOwned<QmlVectorTileStyle>(impl->style()) : nullptr;
}

QmlVectorTileCache *QmlTerrikVectorTiledLayer::vectorTileCache() const
{
    const auto *impl = rtTerrikVectorTiledLayerImpl();
    return impl ? javaScriptOwned<QmlVectorTileCache>(impl->vectorTileCache()) : nullptr;
}

void QmlTerrikVectorTiledLayer::setVectorTileCache(QmlVectorTileCache *cache)
{
    // Null returns before the load check, so it neither clears the cache nor triggers the refusal
    // message.
    if (!cache)
        return;
    if (refuseWhenLoaded("void QmlTerrikVectorTiledLayer::setVectorTileCache(QmlVectorTileCache*)",
            QStringLiteral("Cannot set vectorTileCache on TerrikVectorTiledLayer after it's loaded")))
        return;
    // Only the core cache is passed on, not the wrapper. Reading vectorTileCache afterwards
    // therefore gives a different QML object than the one assigned.
    if (auto *impl = rtTerrikVectorTiledLayerImpl())
        impl->setVectorTileCache(cache->rtVectorTileCacheImplSP());
    emit vectorTileCacheChanged();
}

QmlItemResourceCache *QmlTerrikVectorTiledLayer::itemResourceCache() const
{
    const auto *impl = rtTerrikVectorTiledLayerImpl();
    return impl ? javaScriptOwned<QmlItemResourceCache>(impl->itemResourceCache()) : nullptr;
}

void QmlTerrikVectorTiledLayer::setItemResourceCache(QmlItemResourceCache *cache)
{
    if (!cache)
        return;
    // The resource cache follows the same order as the tile cache: null first, then the load
    // check, then the core layer, then the signal.
    if (refuseWhenLoaded("void QmlTerrikVectorTiledLayer::setItemResourceCache(QmlItemResourceCache*)",
            QStringLiteral("Cannot set itemResourceCache on TerrikVectorTiledLayer after it's loaded")))
        return;
    if (auto *impl = rtTerrikVectorTiledLayerImpl())
        impl->setItemResourceCache(cache->rtItemResourceCacheImplSP());
    emit itemResourceCacheChanged();
}

QQmlListProperty<QObject> QmlTerrikVectorTiledLayer::objects()
{
    // Only appending is special to this class; counting, indexing and clearing use the QmlObject
    // functions. Clearing the list therefore does not go through this layer's setters.
    return QQmlListProperty<QObject>(this, nullptr, &QmlTerrikVectorTiledLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTerrikVectorTiledLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlTerrikVectorTiledLayer *>(list->object);
    if (!layer || !object)
        return;
    // The first matching type wins and the setter runs immediately. With two credentials declared,
    // the second replaces the first in the core layer, while both are appended to the list.
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        layer->setCredential(credential);
    else if (auto *item = qobject_cast<QmlTerrikItem *>(object))
        layer->setItem(item);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        layer->setRequestConfiguration(configuration);
    else if (auto *cache = qobject_cast<QmlVectorTileCache *>(object))
        layer->setVectorTileCache(cache);
    else if (auto *resources = qobject_cast<QmlItemResourceCache *>(object))
        layer->setItemResourceCache(resources);
    // Reached for every non-null object, whether or not a setter matched or accepted it, so
    // unrelated children are kept in the list too.
    QmlObject::objectAppend(list, object);
}
