/*
 * Draws a line in one of Qt's pen styles and can put a filled arrow head on either end or both.
 * drawLine lets the base class draw the line, then picks the ends from the placement and calls
 * drawArrow for each. arrowLength sets the size of the head, and reach reports how far line or
 * head extends sideways, so the two have to change together. The three styles are stored in JSON
 * as numbers, and their setters ignore values out of range.
 */
#include "SimpleLineSymbolImpl.h"

#include "JsonMembers.h"
#include "SwatchPainting.h"

#include <QLineF>
#include <QPainter>

namespace QGVImpl {

using Qelvo::TerrikRuntime::SimpleLineSymbolMarkerPlacement;
using Qelvo::TerrikRuntime::SimpleLineSymbolMarkerStyle;
using Qelvo::TerrikRuntime::SimpleLineSymbolStyle;

namespace {

constexpr int LineStyleCount = 6;
constexpr int LineMarkerStyleCount = 2;
constexpr int LineMarkerPlacementCount = 3;

// Registers the factory during static initialization, under the name that typeName also returns.
const bool lineKindRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("simpleLineSymbol"), [] { return std::make_shared<SimpleLineSymbolImpl>(); });
    return true;
}();

bool inRange(int value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

SimpleLineSymbolImpl::SimpleLineSymbolImpl()
{
    Q_UNUSED(lineKindRegistered)
}

SimpleLineSymbolImpl::~SimpleLineSymbolImpl() = default;

void SimpleLineSymbolImpl::setStyle(SimpleLineSymbolStyle style)
{
    if (inRange(int(style), LineStyleCount))
        m_style = style;
}

void SimpleLineSymbolImpl::setMarkerStyle(SimpleLineSymbolMarkerStyle markerStyle)
{
    if (inRange(int(markerStyle), LineMarkerStyleCount))
        m_markerStyle = markerStyle;
}

void SimpleLineSymbolImpl::setMarkerPlacement(SimpleLineSymbolMarkerPlacement markerPlacement)
{
    if (inRange(int(markerPlacement), LineMarkerPlacementCount))
        m_markerPlacement = markerPlacement;
}

Qt::PenStyle SimpleLineSymbolImpl::penStyle() const
{
    switch (m_style) {
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDash:
        return Qt::DashLine;
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDashDot:
        return Qt::DashDotLine;
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDashDotDot:
        return Qt::DashDotDotLine;
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDot:
        return Qt::DotLine;
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleNull:
        return Qt::NoPen;
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleSolid:
        // Solid shares the return after the switch, as would a value without a case.
        break;
    }
    return Qt::SolidLine;
}

qreal SimpleLineSymbolImpl::arrowLength() const
{
    // Zero means no arrow; drawLine tests for it and reach then falls back to the line's half
    // width.
    if (m_markerStyle != SimpleLineSymbolMarkerStyle::SimpleLineSymbolMarkerStyleArrow)
        return 0;
    // Three times the drawn width but at least 6, so thin lines still get a visible head: a drawn
    // width of 1 gives 6, and 4 gives 12.
    return qMax<qreal>(6, 3 * SwatchPainting::drawnLength(width()));
}

qreal SimpleLineSymbolImpl::reach() const
{
    // The head's base is as wide as the head is long, half to each side: a head of 12 extends 6
    // from the line.
    return qMax(halfWidth(), arrowLength() / 2);
}

void SimpleLineSymbolImpl::drawLine(QPainter &painter, const QPolygonF &points, bool closed) const
{
    LineSymbolImpl::drawLine(painter, points, closed);
    // Rings have no ends to mark.
    if (closed || arrowLength() <= 0 || pen().style() == Qt::NoPen)
        return;
    // Both tests exclude the opposite end, so the third placement passes both and gets two arrows.
    if (m_markerPlacement != SimpleLineSymbolMarkerPlacement::SimpleLineSymbolMarkerPlacementEnd)
        drawArrow(painter, points, false);
    if (m_markerPlacement != SimpleLineSymbolMarkerPlacement::SimpleLineSymbolMarkerPlacementBegin)
        drawArrow(painter, points, true);
}

void SimpleLineSymbolImpl::drawArrow(QPainter &painter, const QPolygonF &points, bool atEnd) const
{
    // The tip sits on the end vertex, pointing away from the nearest vertex that differs from it.
    const int count = points.size();
    // Also keeps first() and last() from being called on an empty polygon.
    if (count < 2)
        return;
    const QPointF tip = atEnd ? points.last() : points.first();
    QPointF from = tip;
    // Walks inward past vertices equal to the tip, which would give no direction. For (0,0),
    // (5,5), (10,0), (10,0) at the end, the tip is (10,0), the first step finds its duplicate and
    // the second stops at (5,5).
    for (int i = 1; i < count && from == tip; ++i)
        from = atEnd ? points.at(count - 1 - i) : points.at(i);
    if (from == tip)
        return;
    // Runs from the tip into the line, so once shortened its far end is the middle of the head's
    // base. For a line (0,0) to (20,0) with length 12, the tip is (20,0), the base middle (8,0)
    // and the corners (8,6) and (8,-6).
    QLineF direction(tip, from);
    direction.setLength(arrowLength());
    QLineF side = direction.normalVector();
    side.setLength(arrowLength() / 2);
    const QPointF back = direction.p2();
    // The normal starts at the tip; subtracting its start leaves a plain offset that can be
    // applied at the base.
    const QPointF across = side.p2() - side.p1();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, isAntiAlias());
    // Without a pen the head stays within the size that reach allows for.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawPolygon(QPolygonF({ tip, back + across, back - across }));
    painter.restore();
}

QString SimpleLineSymbolImpl::typeName() const
{
    return QStringLiteral("simpleLineSymbol");
}

void SimpleLineSymbolImpl::readMembers(QJsonObject &json)
{
    LineSymbolImpl::readMembers(json);
    m_style = SimpleLineSymbolStyle(
        JsonMembers::takeEnum(json, QStringLiteral("style"), int(m_style), LineStyleCount));
    m_markerStyle = SimpleLineSymbolMarkerStyle(
        JsonMembers::takeEnum(json, QStringLiteral("markerStyle"), int(m_markerStyle), LineMarkerStyleCount));
    m_markerPlacement = SimpleLineSymbolMarkerPlacement(JsonMembers::takeEnum(
        json, QStringLiteral("markerPlacement"), int(m_markerPlacement), LineMarkerPlacementCount));
}

void SimpleLineSymbolImpl::writeMembers(QJsonObject &json) const
{
    LineSymbolImpl::writeMembers(json);
    // The number is the enumerator's value, so reordering the enumeration would change the meaning
    // of stored symbols.
    JsonMembers::putEnum(json, QStringLiteral("style"), int(m_style));
    JsonMembers::putEnum(json, QStringLiteral("markerStyle"), int(m_markerStyle));
    JsonMembers::putEnum(json, QStringLiteral("markerPlacement"), int(m_markerPlacement));
}

} // namespace QGVImpl
