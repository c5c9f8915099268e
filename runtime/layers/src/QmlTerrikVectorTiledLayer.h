/*
 * Declares the QML face of a core TerrikVectorTiledLayerImpl. The layer state visible to QML lives
 * in the core object; the class itself stores only the connection used to follow a portal item.
 * Setters pass values to the core and emit the matching signal, and loading announces the source
 * information and style through emitLoadablePropertiesChanged(). As a QmlLayer it takes part in a
 * map, and as a QmlRemoteResource it offers its URL, credential and request configuration to code
 * that knows only that interface.
 */
#pragma once

#include "QmlLayer.h"
#include "QmlRemoteResource.h"

#include <QUrl>

namespace QGVImpl {
class TerrikVectorTiledLayerImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlItemResourceCache;
class QmlRequestConfiguration;
class QmlVectorTileCache;
class QmlVectorTileSourceInfo;
class QmlVectorTileStyle;

// Vector tiles drawn with a style ("TerrikVectorTiledLayer"), from a URL, a portal item or a local vector
// tile cache, optionally with a local item resource cache. Every child declared inside it is applied at once.
class QmlTerrikVectorTiledLayer : public QmlLayer, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    // New wrappers on every read.
    Q_PROPERTY(QmlVectorTileSourceInfo *sourceInfo READ sourceInfo NOTIFY sourceInfoChanged)
    Q_PROPERTY(QmlVectorTileStyle *style READ style NOTIFY styleChanged)
    Q_PROPERTY(QmlVectorTileCache *vectorTileCache READ vectorTileCache WRITE setVectorTileCache NOTIFY
            vectorTileCacheChanged REVISION 2)
    Q_PROPERTY(QmlItemResourceCache *itemResourceCache READ itemResourceCache WRITE setItemResourceCache
            NOTIFY itemResourceCacheChanged REVISION 2)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Q_INVOKABLE makes the constructor callable through the meta-object; it creates a fresh core
    // layer and delegates to the constructor below.
    Q_INVOKABLE explicit QmlTerrikVectorTiledLayer(QObject *parent = nullptr);
    // Wraps an existing core layer, which must be a TerrikVectorTiledLayerImpl although the
    // parameter type allows any LayerImpl.
    QmlTerrikVectorTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlTerrikVectorTiledLayer() override;

    QGVImpl::TerrikVectorTiledLayerImpl *rtTerrikVectorTiledLayerImpl();
    const QGVImpl::TerrikVectorTiledLayerImpl *rtTerrikVectorTiledLayerImpl() const;
    std::shared_ptr<QGVImpl::TerrikVectorTiledLayerImpl> rtTerrikVectorTiledLayerImplSP();
    std::shared_ptr<QGVImpl::TerrikVectorTiledLayerImpl> rtTerrikVectorTiledLayerImplSP() const;

    // These four give the same core layer as the accessors above, seen as its RemoteResourceImpl
    // base.
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    void emitLoadablePropertiesChanged() override;

    void setUrl(const QUrl &url);
    // Ignores null and is refused once the layer has loaded, as are the two cache setters below.
    void setItem(QmlTerrikItem *item);
    // Read-only, and null when there is no core layer.
    QmlVectorTileSourceInfo *sourceInfo() const;
    QmlVectorTileStyle *style() const;
    QmlVectorTileCache *vectorTileCache() const;
    void setVectorTileCache(QmlVectorTileCache *cache);
    QmlItemResourceCache *itemResourceCache() const;
    void setItemResourceCache(QmlItemResourceCache *cache);

    QQmlListProperty<QObject> objects();
    // Must keep this exact signature, since objects() passes it to QQmlListProperty as a function
    // pointer.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    void sourceInfoChanged();
    void styleChanged();
    // The revision must match the REVISION of its property, so that both become visible to QML
    // from the same module version; the cache signals use 2 for the same reason.
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(2) void vectorTileCacheChanged();
    Q_REVISION(2) void itemResourceCacheChanged();

private:
    // Handed to followItem() by setItem(), and kept as a member so that it lasts from one item to
    // the next.
    QMetaObject::Connection m_itemConnection;
};
