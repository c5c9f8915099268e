#pragma once

#include "RendererImpl.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QVector>

namespace QGVImpl {

// Draws a layer's features as a density surface. JSON: "type" "heatmap", "blurRadius" (DIPs, 10 when
// absent; held within 1-256 when drawn) and "colorStops", an array of {"ratio" (0-1), "color"} in any order.
// Drawing: each feature adds a radial falloff of blurRadius around its point (a multipoint's points, the
// centre of a line's or polygon's bounds); the summed density, scaled to its peak, is coloured through the
// stops by ratio, interpolated between them (below the first stop: the first colour with no opacity; without
// stops a transparent-to-red ramp).
class HeatmapRendererImpl : public RendererImpl
{
    Q_OBJECT

public:
    struct ColorStop
    {
        double ratio = 0.0;
        QColor color;
    };
    static constexpr int MaximumBlurRadius = 256;

    HeatmapRendererImpl();
    ~HeatmapRendererImpl() override;

    static QString kindName();

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RendererType::RendererTypeHeatmapRenderer;
    }

    double blurRadius() const { return m_blurRadius; }
    QVector<ColorStop> colorStops() const { return m_colorStops; }

    // The coloured density of the points (DIPs) over an image of the size (device pixels at the ratio).
    QImage densityImage(const QVector<QPointF> &points, const QSize &pixelSize, double ratio) const;

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    double m_blurRadius = 10.0;
    QVector<ColorStop> m_colorStops;
};

} // namespace QGVImpl
