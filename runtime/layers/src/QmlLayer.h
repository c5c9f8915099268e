#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLayerContent.h"
#include "QmlLoadable.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class LayerImpl;
class ObjectImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlError;
class QmlSpatialReference;
class QmlTerrikItem;

// The base of every layer kind ("Layer"): loading, item, extent, scale range, opacity. One wrapper per
// core layer; it registers itself on its implementation object as soon as it exists.
class QmlLayer : public QmlLayerContent, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::LayerType layerType READ layerType CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item NOTIFY itemChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString attribution READ attribution NOTIFY attributionChanged)
    // A new envelope on every read; null when the layer has none.
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent NOTIFY fullExtentChanged)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference NOTIFY spatialReferenceChanged)
    Q_PROPERTY(QString layerId READ layerId WRITE setLayerId NOTIFY layerIdChanged)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale NOTIFY minScaleChanged)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale NOTIFY maxScaleChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool identifyEnabled READ identifyEnabled NOTIFY identifyEnabledChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    QmlLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlLayer() override;

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    virtual const QGVImpl::LayerImpl *rtLayerImpl() const;
    virtual QGVImpl::LayerImpl *rtLayerImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    virtual QmlEnvelope *fullExtent() const;
    QmlEnums::LoadStatus loadStatus() const override;
    void emitLoadablePropertiesChanged() override;

    QString name() const override;
    void setName(const QString &name);
    bool visible() const override;
    void setVisible(bool visible) override;
    bool canChangeVisibility() const override;
    bool showInLegend() const override;
    void setShowInLegend(bool showInLegend) override;
    bool autoFetchLegendInfos() const override;
    QmlLegendInfoListModel *legendInfos() override;
    void setAutoFetchLegendInfos(bool autoFetch) override;
    QQmlListProperty<QmlLayerContent> subLayerContents() override;
    bool isVisibleAtScale(double scale) const override;
    const QGVImpl::LayerContentImpl *rtLayerContentImpl() const override;
    QGVImpl::LayerContentImpl *rtLayerContentImpl() override;
    std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() override;
    std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() const override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    std::shared_ptr<QGVImpl::LayerImpl> rtLayerImplSP() { return m_layer; }
    std::shared_ptr<QGVImpl::LayerImpl> rtLayerImplSP() const { return m_layer; }

    QmlEnums::LayerType layerType() const;
    QmlTerrikItem *item() const;
    QString description() const;
    void setDescription(const QString &description);
    QString attribution() const;
    QmlSpatialReference *spatialReference() const;
    QString layerId() const;
    void setLayerId(const QString &layerId);
    double minScale() const;
    void setMinScale(double minScale);
    double maxScale() const;
    void setMaxScale(double maxScale);
    float opacity() const;
    void setOpacity(float opacity);
    bool identifyEnabled() const;
    QmlError *loadError() const;

    // Wires loading, then the content base's signals.
    void connectSignals();

    static int listCount(QQmlListProperty<QmlLayer> *list);
    static QmlLayer *listAt(QQmlListProperty<QmlLayer> *list, int index);
    static void listAppend(QQmlListProperty<QmlLayer> *list, QmlLayer *layer);
    static void listClear(QQmlListProperty<QmlLayer> *list);

signals:
    void itemChanged();
    void descriptionChanged();
    void attributionChanged();
    void fullExtentChanged();
    void spatialReferenceChanged();
    void layerIdChanged();
    void minScaleChanged();
    void maxScaleChanged();
    void opacityChanged();
    void identifyEnabledChanged();
    void loadErrorChanged();
    void loadStatusChanged();

protected:
    // The refusal of a setter while the layer is loaded or loading; true when it refused.
    bool refuseWhenLoaded(const char *function, const QString &message);

private:
    std::shared_ptr<QGVImpl::LayerImpl> m_layer;
};

// The only road from a core layer to its wrapper: the registered one, else a new one of the layer's kind.
class QmlLayerFactory
{
public:
    QmlLayerFactory() = delete;
    static QmlLayer *create(const std::shared_ptr<QGVImpl::LayerImpl> &impl);
};

// The same for any layer content: layers through QmlLayerFactory; sublayer kinds join as they are built.
class QmlLayerContentFactory
{
public:
    QmlLayerContentFactory() = delete;
    static QmlLayerContent *create(const std::shared_ptr<QGVImpl::LayerContentImpl> &impl);
};

// A layer of a kind the core does not know ("UnknownLayer").
class QmlUnknownLayer : public QmlLayer
{
    Q_OBJECT

public:
    QmlUnknownLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlUnknownLayer() override;
};

// A layer of a kind the core knows but does not support ("UnsupportedLayer").
class QmlUnsupportedLayer : public QmlLayer
{
    Q_OBJECT

public:
    QmlUnsupportedLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlUnsupportedLayer() override;
};
