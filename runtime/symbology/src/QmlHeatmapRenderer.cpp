/*
 * Passes a shared core heatmap renderer to the base renderer and adds no behaviour.
 */
#include "QmlHeatmapRenderer.h"

#include "HeatmapRendererImpl.h"

QmlHeatmapRenderer::QmlHeatmapRenderer(
    const std::shared_ptr<QGVImpl::HeatmapRendererImpl> &impl, QObject *parent)
    : QmlRenderer(impl, parent)
{ }

QmlHeatmapRenderer::~QmlHeatmapRenderer() = default;
