#include "QmlFeatureLayer.h"

#include "FeatureLayerImpl.h"

QmlFeatureLayer::QmlFeatureLayer(const std::shared_ptr<QGVImpl::FeatureLayerImpl> &layer, QObject *parent)
    : QmlObject(parent)
    , m_layer(layer)
{
    connectSignals();
}

QmlFeatureLayer::~QmlFeatureLayer() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureLayer::rtObjectImplSP() const
{
    return m_layer;
}
