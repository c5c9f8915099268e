#pragma once

#include "QmlImageAdjustmentLayer.h"

#include <QJSValue>

namespace QGVImpl {
class ImageTiledLayerImpl;
class TileKeyImpl;
} // namespace QGVImpl

class QmlTileInfo;

// A layer of image tiles that a script supplies ("ImageTiledLayer"), and the base of the tiled kinds. The
// tiling scheme, the extent and the tile callback are fixed once the layer loads.
class QmlImageTiledLayer : public QmlImageAdjustmentLayer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // A new tile info on every read; null without one.
    Q_PROPERTY(QmlTileInfo *tileInfo READ tileInfo WRITE setTileInfo NOTIFY tileInfoChanged REVISION 2)
    Q_PROPERTY(
        QmlEnvelope *fullExtent READ fullExtent WRITE setFullExtent NOTIFY fullExtentChanged REVISION 2)
    Q_PROPERTY(QmlEnums::NoDataTileBehavior noDataTileBehavior READ noDataTileBehavior WRITE
            setNoDataTileBehavior NOTIFY noDataTileBehaviorChanged)
    Q_PROPERTY(QString attribution READ attribution WRITE setAttribution REVISION 1)
    // Called with level, row and column for every tile the layer needs; answers a local path or file URL.
    Q_PROPERTY(
        QJSValue tileCallback READ tileCallback WRITE setTileCallback NOTIFY tileCallbackChanged REVISION 2)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlImageTiledLayer(QObject *parent = nullptr);
    QmlImageTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlImageTiledLayer() override;

    QGVImpl::ImageTiledLayerImpl *rtImageTiledLayerImpl();
    const QGVImpl::ImageTiledLayerImpl *rtImageTiledLayerImpl() const;
    std::shared_ptr<QGVImpl::ImageTiledLayerImpl> rtImageTiledLayerImplSP();
    std::shared_ptr<QGVImpl::ImageTiledLayerImpl> rtImageTiledLayerImplSP() const;

    QmlEnvelope *fullExtent() const override;
    void emitLoadablePropertiesChanged() override;
    virtual QmlTileInfo *tileInfo() const;
    virtual void setTileInfo(QmlTileInfo *tileInfo);
    virtual void setFullExtent(QmlEnvelope *envelope);

    QmlEnums::NoDataTileBehavior noDataTileBehavior() const;
    void setNoDataTileBehavior(QmlEnums::NoDataTileBehavior behavior);
    void setAttribution(const QString &attribution);
    QJSValue tileCallback() const { return m_tileCallback; }
    void setTileCallback(const QJSValue &callback);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void tileInfoChanged();
    void noDataTileBehaviorChanged();
    Q_REVISION(2) void fullExtentChanged();
    Q_REVISION(2) void tileCallbackChanged();

private slots:
    void setTileInfoInternal(QmlTileInfo *tileInfo);

private:
    void onTileRequest(const std::shared_ptr<QGVImpl::TileKeyImpl> &key);

    QJSValue m_tileCallback;
    QMetaObject::Connection m_tileRequestConnection;
    QMetaObject::Connection m_fullExtentConnection;
    QList<QMetaObject::Connection> m_tileInfoConnections;
};
