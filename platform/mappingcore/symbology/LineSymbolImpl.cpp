/*
 * Turns a colour, a width and an antialiasing flag into strokes. Swatches and fitted geometries
 * both go through drawLine, which builds a path and hands it to strokePath, where pen() decides
 * whether anything is drawn at all. drawLine, reach and penStyle are virtual: a derived symbol
 * that draws past its stroke has to widen reach as well, because the swatch size and the fitting
 * of a geometry into it rest on that value.
 */
#include "LineSymbolImpl.h"

#include "JsonMembers.h"
#include "SwatchPainting.h"

#include <QPainter>
#include <QPainterPath>

namespace QGVImpl {

LineSymbolImpl::LineSymbolImpl() = default;

LineSymbolImpl::~LineSymbolImpl() = default;

QPen LineSymbolImpl::pen() const
{
    const qreal width = SwatchPainting::drawnLength(m_width);
    const Qt::PenStyle style = penStyle();
    // A QPen of width 0 would draw one device pixel: a line without width draws nothing.
    if (width <= 0 || !m_color.isValid() || style == Qt::NoPen)
        return QPen(Qt::NoPen);
    return QPen(QBrush(m_color), width, style, Qt::FlatCap, Qt::MiterJoin);
}

void LineSymbolImpl::drawLine(QPainter &painter, const QPolygonF &points, bool closed) const
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    // Closing joins the last point to the first with a mitre; merely repeating the first point
    // would leave two flat ends there.
    if (closed)
        path.closeSubpath();
    strokePath(painter, path);
}

void LineSymbolImpl::strokePath(QPainter &painter, const QPainterPath &path) const
{
    const QPen linePen = pen();
    if (linePen.style() == Qt::NoPen)
        return;
    // The saved state keeps the antialiasing hint from reaching whatever is drawn next with this
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, m_antiAlias);
    painter.strokePath(path, linePen);
    painter.restore();
}

qreal LineSymbolImpl::halfWidth() const
{
    return SwatchPainting::drawnLength(m_width) / 2;
}

qreal LineSymbolImpl::reach() const
{
    return halfWidth();
}

QSizeF LineSymbolImpl::naturalSwatchSize() const
{
    // At least 16 high and twice as wide: a reach of 3 gives 32 by 16, a reach of 10 gives 40 by
    // 20.
    const qreal side = qMax<qreal>(16, 2 * reach());
    return QSizeF(2 * side, side);
}

void LineSymbolImpl::drawSwatch(
    QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const
{
    if (!geometry) {
        drawLine(painter,
            QPolygonF(QVector<QPointF> {
                QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()) }),
            false);
        return;
    }
    drawParts(painter, SwatchPainting::fit(geometry, rect, reach()));
}

void LineSymbolImpl::drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const
{
    // Points have no path to stroke.
    if (parts.points)
        return;
    for (const QPolygonF &part : parts.parts)
        drawLine(painter, part, parts.closed);
}

void LineSymbolImpl::readMembers(QJsonObject &json)
{
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), m_color);
    m_width = JsonMembers::takeNumber(json, QStringLiteral("width"), m_width);
    m_antiAlias = JsonMembers::takeBool(json, QStringLiteral("antiAlias"), m_antiAlias);
}

void LineSymbolImpl::writeMembers(QJsonObject &json) const
{
    JsonMembers::putColor(json, QStringLiteral("color"), m_color);
    JsonMembers::putNumber(json, QStringLiteral("width"), m_width);
    JsonMembers::putBool(json, QStringLiteral("antiAlias"), m_antiAlias);
}

} // namespace QGVImpl
