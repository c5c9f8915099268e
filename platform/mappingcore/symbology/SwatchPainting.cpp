/*
 * Turns geometries into polygons in drawing coordinates and limits lengths for the symbols'
 * painting code. fit works out a scale and centre from the geometry's bounds and hands them as a
 * transform to placed, which walks the vertices and builds the parts. Nothing is kept between
 * calls; a null geometry gives a result without parts.
 */
#include "SwatchPainting.h"

#include "GeometryImpl.h"

#include <cmath>
#include <functional>

namespace QGVImpl {
namespace SwatchPainting {

namespace {

// Larger than any swatch: keeps pens and shapes at sizes QPainter handles well.
constexpr qreal LargestLength = 4096;

} // namespace

qreal drawnLength(float value)
{
    // Written as a negated comparison so that NaN, for which value > 0 is false, also gives 0.
    if (!(value > 0))
        return 0;
    return qMin(qreal(value), LargestLength);
}

FittedGeometry fit(const std::shared_ptr<GeometryImpl> &geometry, const QRectF &rect, qreal margin)
{
    FittedGeometry fitted;
    if (!geometry)
        return fitted;
    const GeometryModel &model = geometry->model();
    Vertex lower;
    Vertex upper;
    if (!model.bounds(&lower, &upper))
        return fitted;
    const double width = upper.x - lower.x;
    const double height = upper.y - lower.y;
    // Catches NaN bounds and extents whose difference overflows, which would spoil the scale
    // below.
    if (!std::isfinite(width) || !std::isfinite(height))
        return fitted;

    const QRectF area = rect.adjusted(margin, margin, -margin, -margin);
    const qreal areaWidth = qMax<qreal>(0, area.width());
    const qreal areaHeight = qMax<qreal>(0, area.height());
    // A flat extent is scaled by its other side alone, avoiding a division by zero, and a single
    // position keeps scale 0 and lands on the centre. For example, a 200 by 100 extent in a 100 by
    // 100 rect with margin 10 has an area of 80 by 80, so the scale is min(0.4, 0.8) = 0.4 and it
    // is drawn 80 by 40.
    double scale = 0;
    if (width > 0 && height > 0)
        scale = qMin(areaWidth / width, areaHeight / height);
    else if (width > 0)
        scale = areaWidth / width;
    else if (height > 0)
        scale = areaHeight / height;
    const double middleX = lower.x + width / 2;
    const double middleY = lower.y + height / 2;
    const QPointF centre = rect.center();
    // Map y grows upwards and device y downwards, hence the minus.
    return placed(geometry, [&](double x, double y) {
        return QPointF(centre.x() + (x - middleX) * scale, centre.y() - (y - middleY) * scale);
    });
}

FittedGeometry placed(
    const std::shared_ptr<GeometryImpl> &geometry, const std::function<QPointF(double, double)> &place)
{
    using Qelvo::TerrikRuntime::GeometryType;
    FittedGeometry fitted;
    if (!geometry)
        return fitted;
    const GeometryModel &model = geometry->model();
    switch (model.type()) {
    case GeometryType::GeometryTypePoint:
    case GeometryType::GeometryTypeMultipoint:
        fitted.points = true;
        break;
    case GeometryType::GeometryTypePolygon:
        fitted.closed = true;
        break;
    case GeometryType::GeometryTypeEnvelope: {
        Vertex lower;
        Vertex upper;
        if (!model.bounds(&lower, &upper))
            return fitted;
        const QPointF a = place(lower.x, lower.y);
        const QPointF b = place(upper.x, upper.y);
        fitted.closed = true;
        fitted.parts.append(QPolygonF({ a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y()) }));
        return fitted;
    }
    default:
        break;
    }
    for (const GeometryModel::Path &path : model.parts()) {
        QPolygonF part;
        for (const Vertex &vertex : path) {
            if (!vertex.hasXY())
                continue;
            const QPointF point = place(vertex.x, vertex.y);
            // A dropped vertex does not split the part: its neighbours become adjacent.
            if (std::isfinite(point.x()) && std::isfinite(point.y()))
                part.append(point);
        }
        if (!part.isEmpty())
            fitted.parts.append(part);
    }
    return fitted;
}

} // namespace SwatchPainting
} // namespace QGVImpl
