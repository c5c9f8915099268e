#pragma once

#include "QmlRenderer.h"

#include <memory>

namespace QGVImpl {
class HeatmapRendererImpl;
} // namespace QGVImpl

// A density surface of a layer's features ("HeatmapRenderer"); QML reaches its settings through json only.
class QmlHeatmapRenderer : public QmlRenderer
{
    Q_OBJECT

public:
    QmlHeatmapRenderer(const std::shared_ptr<QGVImpl::HeatmapRendererImpl> &impl, QObject *parent);
    ~QmlHeatmapRenderer() override;
};
