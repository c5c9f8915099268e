#pragma once

#include "QmlLayer.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class FeatureCollectionLayerImpl;
} // namespace QGVImpl

class QmlFeatureCollection;

// Shows a feature collection: one feature layer per table ("FeatureCollectionLayer"). The collection is
// fixed once the layer is loaded or loading.
class QmlFeatureCollectionLayer : public QmlLayer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlFeatureCollection *featureCollection READ featureCollection WRITE setFeatureCollection
            NOTIFY featureCollectionChanged)
    // Empty until the layer has loaded; layersChanged follows each end of a load.
    Q_PROPERTY(QQmlListProperty<QmlLayer> layers READ layers NOTIFY layersChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlFeatureCollectionLayer(QObject *parent = nullptr);
    QmlFeatureCollectionLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlFeatureCollectionLayer() override;

    QGVImpl::FeatureCollectionLayerImpl *rtFeatureCollectionLayerImpl();
    const QGVImpl::FeatureCollectionLayerImpl *rtFeatureCollectionLayerImpl() const;
    std::shared_ptr<QGVImpl::FeatureCollectionLayerImpl> rtFeatureCollectionLayerImplSP();
    std::shared_ptr<QGVImpl::FeatureCollectionLayerImpl> rtFeatureCollectionLayerImplSP() const;

    void componentComplete() override;
    void emitLoadablePropertiesChanged() override;

    QmlFeatureCollection *featureCollection() const;
    void setFeatureCollection(QmlFeatureCollection *collection);
    QQmlListProperty<QmlLayer> layers();

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void featureCollectionChanged();
    void layersChanged();

private:
    QmlFeatureCollection *m_parkedCollection = nullptr;
    QList<std::shared_ptr<QGVImpl::LayerImpl>> m_layers;
};
