#pragma once

#include "QmlServiceImageTiledLayer.h"

#include <QStringList>

namespace QGVImpl {
class OpenStreetMapLayerImpl;
class WebTiledLayerImpl;
} // namespace QGVImpl

// Tiles from a server addressed by a URL template ("WebTiledLayer"); the core fills the template.
class QmlWebTiledLayer : public QmlServiceImageTiledLayer
{
    Q_OBJECT

    Q_PROPERTY(QString templateUrl READ templateUrl WRITE setTemplateUrl NOTIFY templateUrlChanged)
    Q_PROPERTY(QStringList subDomains READ subDomains WRITE setSubDomains NOTIFY subDomainsChanged)

public:
    Q_INVOKABLE explicit QmlWebTiledLayer(QObject *parent = nullptr);
    QmlWebTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlWebTiledLayer() override;

    QGVImpl::WebTiledLayerImpl *rtWebTiledLayerImpl();
    const QGVImpl::WebTiledLayerImpl *rtWebTiledLayerImpl() const;
    std::shared_ptr<QGVImpl::WebTiledLayerImpl> rtWebTiledLayerImplSP();
    std::shared_ptr<QGVImpl::WebTiledLayerImpl> rtWebTiledLayerImplSP() const;

    QString templateUrl() const;
    void setTemplateUrl(const QString &templateUrl);
    QStringList subDomains() const;
    void setSubDomains(const QStringList &subDomains);

signals:
    void templateUrlChanged();
    void subDomainsChanged();
};

// The OpenStreetMap tile service, preset by the core ("OpenStreetMapLayer"); its tiling and extent are
// constants.
class QmlOpenStreetMapLayer : public QmlWebTiledLayer
{
    Q_OBJECT

    // New objects on every read.
    Q_PROPERTY(QmlTileInfo *tileInfo READ tileInfo CONSTANT REVISION 2)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent CONSTANT REVISION 2)

public:
    Q_INVOKABLE explicit QmlOpenStreetMapLayer(QObject *parent = nullptr);
    QmlOpenStreetMapLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlOpenStreetMapLayer() override;

    QGVImpl::OpenStreetMapLayerImpl *rtOpenStreetMapLayerImpl();
    const QGVImpl::OpenStreetMapLayerImpl *rtOpenStreetMapLayerImpl() const;
    std::shared_ptr<QGVImpl::OpenStreetMapLayerImpl> rtOpenStreetMapLayerImplSP();
    std::shared_ptr<QGVImpl::OpenStreetMapLayerImpl> rtOpenStreetMapLayerImplSP() const;

    QmlEnvelope *fullExtent() const override;
    QmlTileInfo *tileInfo() const override;
    // Loading changes none of the layer's properties as far as QML is told.
    void emitLoadablePropertiesChanged() override;
};
