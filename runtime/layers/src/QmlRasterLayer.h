#pragma once

#include "QmlImageAdjustmentLayer.h"
#include "QmlPopupDefinition.h"
#include "QmlTimeAware.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class RasterLayerImpl;
class TimeAwareImpl;
} // namespace QGVImpl

class QmlRaster;
class QmlRasterRenderer;
class QmlTerrikItem;

// Draws one raster with a raster renderer ("RasterLayer"). The raster and the item are fixed once the
// layer loads or is loading; the renderer may change at any time. A raster, raster renderer or item declared
// inside it is applied at once. Loading announces only the time properties.
class QmlRasterLayer : public QmlImageAdjustmentLayer, public QmlPopupSource, public QmlTimeAware
{
    Q_OBJECT
    Q_INTERFACES(QmlTimeAware)
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlRaster *raster READ raster WRITE setRaster NOTIFY rasterChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlRasterRenderer *renderer READ renderer WRITE setRenderer NOTIFY rendererChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem)
    Q_PROPERTY(bool popupEnabled READ popupEnabled WRITE setPopupEnabled NOTIFY popupEnabledChanged)
    Q_PROPERTY(QmlPopupDefinition *popupDefinition READ popupDefinition WRITE setPopupDefinition NOTIFY
            popupDefinitionChanged)
    QML_TIME_AWARE_PROPERTIES(3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlRasterLayer(QObject *parent = nullptr);
    QmlRasterLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlRasterLayer() override;

    QGVImpl::RasterLayerImpl *rtRasterLayerImpl() const;
    std::shared_ptr<QGVImpl::RasterLayerImpl> rtRasterLayerImplSP() const;
    QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const;

    void emitLoadablePropertiesChanged() override;

    QGVImpl::PopupSourceImpl *rtPopupSourceImpl() override;
    const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() const override;
    bool popupEnabled() const override;
    void setPopupEnabled(bool enabled) override;
    QmlPopupDefinition *popupDefinition() const override;
    void setPopupDefinition(QmlPopupDefinition *definition) override;

    QmlRaster *raster() const;
    void setRaster(QmlRaster *raster);
    QmlRasterRenderer *renderer() const;
    void setRenderer(QmlRasterRenderer *renderer);
    void setItem(QmlTerrikItem *item);

    QML_TIME_AWARE_ACCESSORS

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void rasterChanged();
    void rendererChanged();
    void popupEnabledChanged();
    void popupDefinitionChanged();
    QML_TIME_AWARE_SIGNALS(3)

private:
    QMetaObject::Connection m_rasterConnection;
    QMetaObject::Connection m_itemConnection;
};
