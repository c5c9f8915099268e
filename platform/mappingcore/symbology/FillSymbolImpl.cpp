/*
 * Fills rings with a colour and brush pattern and strokes an outline over them. A swatch is turned
 * into rings first, either the fitted geometry or a plain rectangle, and then goes through the
 * same drawParts() as other drawing. The outline may be any symbol, but only a LineSymbolImpl is
 * drawn.
 */
#include "FillSymbolImpl.h"

#include "JsonMembers.h"
#include "LineSymbolImpl.h"
#include "SwatchPainting.h"

#include <QPainter>
#include <QPainterPath>

namespace QGVImpl {

namespace {

const QString FillOutlineKey = QStringLiteral("outline");

} // namespace

FillSymbolImpl::FillSymbolImpl() = default;

FillSymbolImpl::~FillSymbolImpl() = default;

void FillSymbolImpl::setOutline(const std::shared_ptr<LineSymbolImpl> &outline)
{
    m_outline = outline;
}

void FillSymbolImpl::drawSwatch(
    QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const
{
    const auto line = std::dynamic_pointer_cast<LineSymbolImpl>(m_outline);
    // Leaves room for the outer half of the outline: with a half width of 3, a rect 40 wide gives
    // a ring 34 wide, and the stroke ends at the rect's edge.
    const qreal margin = line ? line->halfWidth() : 0;
    if (geometry) {
        drawParts(painter, SwatchPainting::fit(geometry, rect, margin));
        return;
    }
    SwatchPainting::FittedGeometry square;
    square.closed = true;
    square.parts.append(QPolygonF(rect.adjusted(margin, margin, -margin, -margin)));
    drawParts(painter, square);
}

void FillSymbolImpl::drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const
{
    if (parts.points)
        return;
    const QVector<QPolygonF> &rings = parts.parts;
    const auto line = std::dynamic_pointer_cast<LineSymbolImpl>(m_outline);
    const Qt::BrushStyle style = brushStyle();
    // An invalid colour or an empty brush skips only the fill; the outline below is still drawn.
    if (m_color.isValid() && style != Qt::NoBrush) {
        QPainterPath area;
        // With the odd-even rule a ring inside another becomes a hole, whichever way its points
        // run.
        area.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF &ring : rings) {
            area.addPolygon(ring);
            area.closeSubpath();
        }
        painter.fillPath(area, QBrush(m_color, style));
    }
    if (line) {
        for (const QPolygonF &ring : rings)
            line->drawLine(painter, ring, true);
    }
}

void FillSymbolImpl::readMembers(QJsonObject &json)
{
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), m_color);
    // An outline that is no symbol object stays in the unknown JSON.
    m_outline = JsonMembers::nestedSymbol(json, FillOutlineKey);
    if (m_outline)
        json.remove(FillOutlineKey);
}

void FillSymbolImpl::writeMembers(QJsonObject &json) const
{
    JsonMembers::putColor(json, QStringLiteral("color"), m_color);
    if (m_outline)
        json.insert(FillOutlineKey, m_outline->toJsonObject());
}

} // namespace QGVImpl
