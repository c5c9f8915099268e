/*
 * Passes a QML element's url, credential, item and tile cache on to a tiled elevation source
 * implementation kept by the base class. Each setter asks refuseWhenLoaded first, so a refused
 * write leaves the implementation and the signals untouched. Children declared inside arrive
 * through objectAppend, which picks a setter by type; a tile cache met during creation is parked
 * and reaches setTileCache only after the base class has completed. For the item and the tile
 * cache, a connection to objectChanged hands over the wrapper's current implementation when that
 * signal fires.
 */
#include "QmlTerrikTiledElevationSource.h"

#include "CredentialImpl.h"
#include "ItemImpl.h"
#include "QmlCredential.h"
#include "QmlJavaScriptOwned.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlTileCache.h"
#include "TerrikTiledElevationSourceImpl.h"
#include "TileCacheImpl.h"

#include <utility>

QmlTerrikTiledElevationSource::QmlTerrikTiledElevationSource(QObject *parent)
    : QmlElevationSource(std::make_shared<QGVImpl::TerrikTiledElevationSourceImpl>(), parent)
{ }

// impl must really be a TerrikTiledElevationSourceImpl although the parameter type is wider: the
// accessor below casts it without a check.
QmlTerrikTiledElevationSource::QmlTerrikTiledElevationSource(
    const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl, QObject *parent)
    : QmlElevationSource(impl, parent)
{ }

QmlTerrikTiledElevationSource::~QmlTerrikTiledElevationSource()
{
    // The connected lambdas use members of this class, so they are cut here; QObject would drop
    // them only in its own destructor.
    disconnect(m_itemConnection);
    disconnect(m_tileCacheConnection);
}

QGVImpl::TerrikTiledElevationSourceImpl *
QmlTerrikTiledElevationSource::rtTerrikTiledElevationSourceImpl() const
{
    return rtTerrikTiledElevationSourceImplSP().get();
}

std::shared_ptr<QGVImpl::TerrikTiledElevationSourceImpl>
QmlTerrikTiledElevationSource::rtTerrikTiledElevationSourceImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikTiledElevationSourceImpl>(rtElevationSourceImplSP());
}

void QmlTerrikTiledElevationSource::componentComplete()
{
    QmlElevationSource::componentComplete();
    // The exchange empties the slot, so a parked cache is applied once. It comes after any
    // tileCache assigned as a property during creation and so replaces it.
    if (QmlTileCache *parked = std::exchange(m_parkedTileCache, nullptr))
        setTileCache(parked);
}

QUrl QmlTerrikTiledElevationSource::url() const
{
    return rtTerrikTiledElevationSourceImpl()->url();
}

void QmlTerrikTiledElevationSource::setUrl(const QUrl &url)
{
    // The refusal comes before the comparison, so once loaded even a write of the present url is
    // refused.
    if (refuseWhenLoaded("void QmlTerrikTiledElevationSource::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on an Terrik tiled elevation source after it's loaded")))
        return;
    if (url == rtTerrikTiledElevationSourceImpl()->url())
        return;
    rtTerrikTiledElevationSourceImpl()->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlTerrikTiledElevationSource::credential() const
{
    return CreateModeOneToOne::wrapperFor<QmlCredential>(rtTerrikTiledElevationSourceImpl()->credential());
}

void QmlTerrikTiledElevationSource::setCredential(QmlCredential *credential)
{
    if (refuseWhenLoaded("void QmlTerrikTiledElevationSource::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on an Terrik tiled elevation source after it's loaded")))
        return;
    // Null passes a null implementation on. Nothing is compared, so an accepted write emits even
    // for the same credential.
    rtTerrikTiledElevationSourceImpl()->setCredential(
        credential ? credential->rtCredentialImplSP() : nullptr);
    emit credentialChanged();
}

QmlTerrikItem *QmlTerrikTiledElevationSource::item() const
{
    return QmlTerrikItemFactory::create(rtTerrikTiledElevationSourceImpl()->item());
}

void QmlTerrikTiledElevationSource::setItem(QmlTerrikItem *item)
{
    if (refuseWhenLoaded("void QmlTerrikTiledElevationSource::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set an item on an Terrik tiled elevation source after it's loaded")))
        return;
    // The old item is let go first; otherwise its next objectChanged would put it back over the
    // new one.
    disconnect(m_itemConnection);
    if (item) {
        m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, item] {
            // The wrapper is asked again for its implementation, because objectChanged can mean
            // that it now holds another one.
            rtTerrikTiledElevationSourceImpl()->setItem(item->rtTerrikItemImplSP());
            emit itemChanged();
        });
    }
    rtTerrikTiledElevationSourceImpl()->setItem(item ? item->rtTerrikItemImplSP() : nullptr);
    emit itemChanged();
}

QmlTileCache *QmlTerrikTiledElevationSource::tileCache() const
{
    const auto cache = rtTerrikTiledElevationSourceImpl()->tileCache();
    // Each read builds a new wrapper owned by JavaScript, so two reads give different objects over
    // the same cache. A parked cache does not show here yet.
    return cache ? javaScriptOwned(new QmlTileCache(cache, nullptr)) : nullptr;
}

void QmlTerrikTiledElevationSource::setTileCache(QmlTileCache *tileCache)
{
    if (refuseWhenLoaded("void QmlTerrikTiledElevationSource::setTileCache(QmlTileCache*)",
            QStringLiteral("Cannot set tileCache on TerrikTiledElevationSource after it's loaded")))
        return;
    if (tileCache) {
        disconnect(m_tileCacheConnection);
        m_tileCacheConnection = connect(tileCache, &QmlObject::objectChanged, this, [this, tileCache] {
            rtTerrikTiledElevationSourceImpl()->setTileCache(tileCache->rtTileCacheImplSP());
        });
        rtTerrikTiledElevationSourceImpl()->setTileCache(tileCache->rtTileCacheImplSP());
    } else {
        rtTerrikTiledElevationSourceImpl()->setTileCache(nullptr);
    }
    emit tileCacheChanged();
}

QQmlListProperty<QObject> QmlTerrikTiledElevationSource::objects()
{
    // The data pointer stays null; objectAppend finds its source through list->object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlTerrikTiledElevationSource::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTerrikTiledElevationSource::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *source = qobject_cast<QmlTerrikTiledElevationSource *>(list->object);
    if (!object || !source)
        return;
    if (auto *cache = qobject_cast<QmlTileCache *>(object)) {
        // Of two caches declared inside, the second overwrites the parked pointer and is the one
        // applied.
        if (source->isInstantiating())
            source->m_parkedTileCache = cache;
        else
            source->setTileCache(cache);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        source->setItem(item);
    } else if (auto *credential = qobject_cast<QmlCredential *>(object)) {
        source->setCredential(credential);
    }
    // Objects that no setter takes still join the list; only null or a foreign list owner ends
    // earlier.
    QmlObject::objectAppend(list, object);
}
