/*
 * Wraps a core TerrikTiledLayerImpl for QML: the properties read and write through the getters and
 * setters, and the signals tell bindings when to read again. The core object comes in through the
 * constructor or is created with the layer, and the rt accessors hand it out under its own type or
 * as a remote resource. Children declared inside the layer reach it through objects() and
 * objectAppend().
 */
#pragma once

#include "QmlImageTiledLayer.h"
#include "QmlRemoteResource.h"

namespace QGVImpl {
class TerrikSublayerImpl;
class TerrikTiledLayerImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;
class QmlTerrikMapServiceInfo;
class QmlTerrikSublayer;
class QmlTileCache;

// A cached map service drawn as tiles ("TerrikTiledLayer"), from a URL, a portal item or a tile cache.
class QmlTerrikTiledLayer : public QmlImageTiledLayer, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTerrikMapServiceInfo *mapServiceInfo READ mapServiceInfo NOTIFY mapServiceInfoChanged)
    // A new cache wrapper on every read.
    Q_PROPERTY(QmlTileCache *tileCache READ tileCache WRITE setTileCache NOTIFY tileCacheChanged)
    Q_PROPERTY(
        QQmlListProperty<QmlTerrikSublayer> tiledSublayers READ tiledSublayers NOTIFY tiledSublayersChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    // Milliseconds; the low 32 bits of the core's count.
    Q_PROPERTY(quint32 refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY
            refreshIntervalChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlTerrikTiledLayer(QObject *parent = nullptr);
    // The parameter has the base type LayerImpl, so the compiler does not check the kind of layer;
    // callers are expected to pass a TerrikTiledLayerImpl.
    QmlTerrikTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlTerrikTiledLayer() override;

    QGVImpl::TerrikTiledLayerImpl *rtTerrikTiledLayerImpl();
    const QGVImpl::TerrikTiledLayerImpl *rtTerrikTiledLayerImpl() const;
    std::shared_ptr<QGVImpl::TerrikTiledLayerImpl> rtTerrikTiledLayerImplSP() const;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    // The QML engine calls this after the declared properties and children have been set, so work
    // that needs several of them together can wait until here.
    void componentComplete() override;
    void emitLoadablePropertiesChanged() override;

    void setUrl(const QUrl &url);
    void setItem(QmlTerrikItem *item);
    QmlTerrikMapServiceInfo *mapServiceInfo() const;
    QmlTileCache *tileCache() const;
    void setTileCache(QmlTileCache *tileCache);
    QQmlListProperty<QmlTerrikSublayer> tiledSublayers();
    // A quint32 of milliseconds ends at 4,294,967,295, a little under 50 days.
    quint32 refreshInterval() const;
    void setRefreshInterval(quint32 interval);

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty stores plain function pointers; the layer has to be found
    // through list->object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    void mapServiceInfoChanged();
    void tileCacheChanged();
    void tiledSublayersChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(1) void refreshIntervalChanged();

private:
    QList<std::shared_ptr<QGVImpl::TerrikSublayerImpl>> m_sublayers;
    QmlTileCache *m_parkedTileCache = nullptr;
    // Destroying a QMetaObject::Connection does not disconnect it, so the handle is kept to allow
    // an explicit disconnect when another cache takes over.
    QMetaObject::Connection m_tileCacheConnection;
    QMetaObject::Connection m_itemConnection;
};
