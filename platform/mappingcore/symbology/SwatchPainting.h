#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <functional>
#include <memory>

namespace QGVImpl {

class GeometryImpl;

// What the simple symbols share when they draw a swatch.
namespace SwatchPainting {

// A length as drawn: NaN, infinities and negative values draw as 0, and nothing is drawn larger than a
// swatch can be.
qreal drawnLength(float value);

// A geometry's parts in swatch coordinates: its extent scaled (keeping its proportions) and centred
// into rect less margin on every side, y pointing down. A point or multipoint gives its positions as
// one part, a polyline its runs, a polygon its rings and an envelope its four corners as one ring;
// closed tells whether the parts are rings. Vertices without a position are left out.
struct FittedGeometry
{
    QVector<QPolygonF> parts;
    bool closed = false;
    bool points = false;
};
FittedGeometry fit(const std::shared_ptr<GeometryImpl> &geometry, const QRectF &rect, qreal margin);
// The same parts placed by a map-to-device transform, as a view draws them.
FittedGeometry placed(
    const std::shared_ptr<GeometryImpl> &geometry, const std::function<QPointF(double x, double y)> &place);

} // namespace SwatchPainting

} // namespace QGVImpl
