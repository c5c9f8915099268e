#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class FeatureLayerImpl;
} // namespace QGVImpl

// A layer that draws a feature table ("FeatureLayer"). Only the adopting side so far.
class QmlFeatureLayer : public QmlObject
{
    Q_OBJECT

public:
    QmlFeatureLayer(const std::shared_ptr<QGVImpl::FeatureLayerImpl> &layer, QObject *parent);
    ~QmlFeatureLayer() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::FeatureLayerImpl> rtFeatureLayerImplSP() const { return m_layer; }

private:
    std::shared_ptr<QGVImpl::FeatureLayerImpl> m_layer;
};
