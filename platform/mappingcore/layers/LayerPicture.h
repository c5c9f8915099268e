#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QtNumeric>

#include <cmath>
#include <memory>
#include <utility>

class QPainter;

namespace QGVImpl {

class SpatialReferenceImpl;
class TextLabels;

// Where a view looks, as its layers need it to make their pictures: the map point at its centre, its
// resolution in map units per device-independent pixel, its size in device pixels and their ratio to
// DIPs, the view's spatial reference (null: the layers' own) and its time extent (invalid ends: open; none:
// no time filter). Map y grows upwards, screen y downwards.
struct ViewState
{
    QPointF center;
    double resolution = 1.0;
    QSize pixelSize;
    double ratio = 1.0;
    std::shared_ptr<SpatialReferenceImpl> spatialReference;
    bool hasTimeExtent = false;
    QDateTime timeStart;
    QDateTime timeEnd;
    // The view's map scale as the view gives it (in units other than metres too); NaN: from the resolution.
    double viewScale = qQNaN();

    // The map scale of the view: 96 DIPs to the inch, 0.0254 metres to the inch.
    double scale() const { return resolution * 96.0 / 0.0254; }
    double mapScale() const { return std::isnan(viewScale) ? scale() : viewScale; }
    double left() const { return center.x() - pixelSize.width() / ratio / 2.0 * resolution; }
    double right() const { return center.x() + pixelSize.width() / ratio / 2.0 * resolution; }
    double top() const { return center.y() + pixelSize.height() / ratio / 2.0 * resolution; }
    double bottom() const { return center.y() - pixelSize.height() / ratio / 2.0 * resolution; }
    // A map point in device pixels.
    QPointF toPixels(double x, double y) const
    {
        return QPointF((x - left()) / resolution * ratio, (top() - y) / resolution * ratio);
    }
    // A map rectangle (xmin, ymin, xmax, ymax) in device pixels.
    QRectF toPixels(double xMin, double yMin, double xMax, double yMax) const
    {
        return QRectF(toPixels(xMin, yMax), toPixels(xMax, yMin));
    }
    bool operator==(const ViewState &other) const
    {
        return center == other.center && resolution == other.resolution && pixelSize == other.pixelSize
            && ratio == other.ratio && spatialReference == other.spatialReference
            && hasTimeExtent == other.hasTimeExtent && timeStart == other.timeStart
            && timeEnd == other.timeEnd;
    }
    bool operator!=(const ViewState &other) const { return !(*this == other); }
};

// An immutable picture of one layer for one view state, made on the GUI thread and painted on the render
// thread; it shares nothing that changes.
class LayerPicture
{
public:
    virtual ~LayerPicture() = default;
    virtual void paint(QPainter &painter, const ViewState &view) const = 0;

    // The layer's texts for the same view, which the view paints above all layers; null for none.
    std::shared_ptr<const TextLabels> labels() const { return m_labels; }
    void setLabels(std::shared_ptr<const TextLabels> labels) { m_labels = std::move(labels); }

private:
    std::shared_ptr<const TextLabels> m_labels;
};

} // namespace QGVImpl
