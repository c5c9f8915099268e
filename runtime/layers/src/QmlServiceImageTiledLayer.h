/*
 * Declares a layer that is both a tiled image layer and a remote resource, with one core object
 * behind the two roles. A script supplies tile URLs either as the return value of tileUrlCallback
 * or by calling setTileUrl(). The wrapper itself stores only the callback and the link that feeds
 * it; the other settings live in the core object.
 */
#pragma once

#include "QmlImageTiledLayer.h"
#include "QmlRemoteResource.h"

namespace QGVImpl {
// The name alone is enough for the pointers below. Converting to RemoteResourceImpl needs the full
// class, which is why those accessors are defined in the .cpp.
class ServiceImageTiledLayerImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;
class QmlTileKey;

// A tiled layer whose tile URLs a script names ("ServiceImageTiledLayer"); the core fetches them.
class QmlServiceImageTiledLayer : public QmlImageTiledLayer, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url CONSTANT)
    // A new configuration on every read.
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    // Called with level, row and column for every tile the layer needs; answers its URL.
    Q_PROPERTY(QJSValue tileUrlCallback READ tileUrlCallback WRITE setTileUrlCallback NOTIFY
            tileUrlCallbackChanged REVISION 2)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlServiceImageTiledLayer(QObject *parent = nullptr);
    // impl must really be a ServiceImageTiledLayerImpl, as the typed accessors cast it without a
    // check.
    QmlServiceImageTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlServiceImageTiledLayer() override;

    QGVImpl::ServiceImageTiledLayerImpl *rtServiceImageTiledLayerImpl();
    const QGVImpl::ServiceImageTiledLayerImpl *rtServiceImageTiledLayerImpl() const;
    std::shared_ptr<QGVImpl::ServiceImageTiledLayerImpl> rtServiceImageTiledLayerImplSP();
    std::shared_ptr<QGVImpl::ServiceImageTiledLayerImpl> rtServiceImageTiledLayerImplSP() const;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    // Returns what was last accepted, callable or not; it is undefined until a script sets it.
    QJSValue tileUrlCallback() const { return m_tileUrlCallback; }
    void setTileUrlCallback(const QJSValue &callback);
    Q_REVISION(2) Q_INVOKABLE void setTileUrl(QmlTileKey *tileKey, const QUrl &url);

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty takes a plain function pointer; the layer is found again
    // through list->object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void credentialChanged();
    void requestConfigurationChanged();
    // The revision must match the REVISION 2 of the property it notifies, so that QML sees both or
    // neither for a given import version.
    Q_REVISION(2) void tileUrlCallbackChanged();

private:
    void onTileUrlRequest(const std::shared_ptr<QGVImpl::TileKeyImpl> &key);

    QJSValue m_tileUrlCallback;
    // Valid only while a callable callback is set; kept so that the next assignment can cut the
    // link.
    QMetaObject::Connection m_tileUrlConnection;
};
