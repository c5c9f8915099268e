/*
 * Draws placed elements with an icon or symbol and a selection outline, and keeps projected
 * geometries between drawing passes. place() turns map units into DIPs, paint() scales the painter
 * to match, and paintItem() does the drawing, also for DrawnElements. ViewProjection works apart
 * from them: inView() marks the entries it uses and endPass() drops the unmarked ones.
 */
#include "ElementPicture.h"

#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "SpatialReferenceImpl.h"
#include "SymbolImpl.h"

#include <QPainter>

namespace QGVImpl {

ElementPicture::ElementPicture(QVector<Item> items, const QColor &selectionColor, double selectionWidth)
    : m_items(std::move(items))
    , m_selectionColor(selectionColor)
    , m_selectionWidth(selectionWidth)
{ }

SwatchPainting::FittedGeometry ElementPicture::place(
    const ViewState &view, const std::shared_ptr<GeometryImpl> &geometry)
{
    const double left = view.left();
    const double top = view.top();
    const double resolution = view.resolution;
    // With left 1000, top 500 and resolution 10, the map point (1200, 450) lands at (20, 5).
    return SwatchPainting::placed(geometry, [left, top, resolution](double x, double y) {
        return QPointF((x - left) / resolution, (top - y) / resolution);
    });
}

void ElementPicture::paint(QPainter &painter, const ViewState &view) const
{
    painter.save();
    painter.scale(view.ratio, view.ratio);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Item &item : m_items)
        paintItem(painter, item, m_selectionColor, m_selectionWidth);
    painter.restore();
}

void ElementPicture::paintItem(
    QPainter &painter, const Item &item, const QColor &selectionColor, double selectionWidth)
{
    // An icon wins over the symbol, but only for points.
    if (!item.icon.isNull() && item.parts.points) {
        for (const QPolygonF &part : item.parts.parts) {
            for (const QPointF &point : part) {
                const double side = item.iconSide;
                painter.drawImage(
                    QRectF(point.x() - side / 2.0, point.y() - side / 2.0, side, side), item.icon);
            }
        }
    } else if (item.symbol) {
        item.symbol->drawParts(painter, item.parts);
    }
    if (!item.selected)
        return;
    // The DrawnElements constructor counts on this minimum width and on the radius of 8 below; a
    // larger outline here would be cut at tile edges unless its reach grows too.
    QPen pen(selectionColor, qMax(1.0, selectionWidth));
    // Pen and brush stay changed on return, so callers save and restore the painter around their
    // loop.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF &part : item.parts.parts) {
        if (item.parts.points) {
            for (const QPointF &point : part)
                painter.drawEllipse(point, 8.0, 8.0);
        } else if (item.parts.closed) {
            painter.drawPolygon(part);
        } else {
            painter.drawPolyline(part);
        }
    }
}

std::shared_ptr<GeometryImpl> ViewProjection::inView(const void *element,
    const std::shared_ptr<GeometryImpl> &geometry, const std::shared_ptr<SpatialReferenceImpl> &target)
{
    if (!geometry)
        return nullptr;
    // Kept projections belong to the old reference, so a different one discards them all.
    if (target != m_target && !(target && m_target && SpatialReferenceImpl::equal(target, m_target))) {
        m_entries.clear();
        m_target = target;
    }
    const auto from = geometry->spatialReference();
    if (!target || !from || from->isEmpty() || target->isEmpty() || SpatialReferenceImpl::equal(from, target))
        return geometry;
    Entry &entry = m_entries[element];
    entry.seen = true;
    // The geometry object's identity decides, not its contents. Holding the source keeps its
    // address from being reused, and a null result is remembered too, so a failed projection is
    // not repeated in the next pass.
    if (entry.source != geometry) {
        entry.source = geometry;
        entry.projected = GeometryEngineImpl::instance()->project(geometry, target);
    }
    return entry.projected && !entry.projected->isEmpty() ? entry.projected : nullptr;
}

void ViewProjection::endPass()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->seen) {
            it = m_entries.erase(it);
        } else {
            // Clearing the mark makes the next pass prove the entry's use again.
            it->seen = false;
            ++it;
        }
    }
}

} // namespace QGVImpl
