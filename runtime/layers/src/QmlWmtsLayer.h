#pragma once

#include "QmlImageTiledLayer.h"
#include "QmlRemoteResource.h"

namespace QGVImpl {
class WmtsLayerImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlRequestConfiguration;
class QmlWmtsLayerInfo;
class QmlWmtsTileMatrixSet;

// One layer of an OGC Web Map Tile Service drawn as tiles ("WmtsLayer"), chosen by ids or by a layer info
// and tile matrix set.
class QmlWmtsLayer : public QmlImageTiledLayer, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString wmtsLayerId READ wmtsLayerId WRITE setWmtsLayerId NOTIFY wmtsLayerIdChanged)
    Q_PROPERTY(
        QString tileMatrixSetId READ tileMatrixSetId WRITE setTileMatrixSetId NOTIFY tileMatrixSetIdChanged)
    Q_PROPERTY(QmlEnums::TileImageFormat preferredImageFormat READ preferredImageFormat WRITE
            setPreferredImageFormat NOTIFY preferredImageFormatChanged)
    // New wrappers on every read.
    Q_PROPERTY(QmlWmtsLayerInfo *layerInfo READ layerInfo WRITE setLayerInfo NOTIFY layerInfoChanged)
    Q_PROPERTY(QmlWmtsTileMatrixSet *tileMatrixSet READ tileMatrixSet WRITE setTileMatrixSet NOTIFY
            tileMatrixSetChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlWmtsLayer(QObject *parent = nullptr);
    QmlWmtsLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlWmtsLayer() override;

    QGVImpl::WmtsLayerImpl *rtWmtsLayerImpl();
    const QGVImpl::WmtsLayerImpl *rtWmtsLayerImpl() const;
    std::shared_ptr<QGVImpl::WmtsLayerImpl> rtWmtsLayerImplSP();
    std::shared_ptr<QGVImpl::WmtsLayerImpl> rtWmtsLayerImplSP() const;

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
    QString wmtsLayerId() const;
    void setWmtsLayerId(const QString &id);
    QString tileMatrixSetId() const;
    void setTileMatrixSetId(const QString &id);
    QmlEnums::TileImageFormat preferredImageFormat() const;
    void setPreferredImageFormat(QmlEnums::TileImageFormat format);
    QmlWmtsLayerInfo *layerInfo() const;
    void setLayerInfo(QmlWmtsLayerInfo *info);
    QmlWmtsTileMatrixSet *tileMatrixSet() const;
    void setTileMatrixSet(QmlWmtsTileMatrixSet *set);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void wmtsLayerIdChanged();
    void tileMatrixSetIdChanged();
    void preferredImageFormatChanged();
    void layerInfoChanged();
    void tileMatrixSetChanged();
    void credentialChanged();
    void requestConfigurationChanged();
};
