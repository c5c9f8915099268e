/*
 * Draws a plain shape centred on the origin, filled with a colour and optionally stroked by a
 * simple line symbol. shape builds the path from size and style, drawMarker fills and then strokes
 * it, and markerExtent gives the room both need. The outline is a nested symbol with its own JSON
 * object, and one that is not a simple line is left in the JSON being read. Sizes pass through
 * drawnLength both when drawing and when measuring, so the two agree.
 */
#include "SimpleMarkerSymbolImpl.h"

#include "JsonMembers.h"
#include "SimpleLineSymbolImpl.h"
#include "SwatchPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle;

namespace {

constexpr int MarkerSymbolStyleCount = 6;
const QString MarkerOutlineKey = QStringLiteral("outline");

// Registers the factory during static initialization, under the name that typeName also returns.
const bool markerKindRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("simpleMarkerSymbol"), [] { return std::make_shared<SimpleMarkerSymbolImpl>(); });
    return true;
}();

// A plus of two bars of the given length and thickness, centred on the origin, as one outline.
QPainterPath plus(qreal length, qreal thickness)
{
    QPainterPath horizontal;
    horizontal.addRect(QRectF(-length / 2, -thickness / 2, length, thickness));
    QPainterPath vertical;
    vertical.addRect(QRectF(-thickness / 2, -length / 2, thickness, length));
    // Uniting the bars removes the edges where they cross, so an outline follows only the outer
    // contour. Length 8 and thickness 2 give bars of 8 by 2 and 2 by 8.
    return horizontal.united(vertical);
}

} // namespace

SimpleMarkerSymbolImpl::SimpleMarkerSymbolImpl()
{
    Q_UNUSED(markerKindRegistered)
}

SimpleMarkerSymbolImpl::~SimpleMarkerSymbolImpl() = default;

void SimpleMarkerSymbolImpl::setStyle(SimpleMarkerSymbolStyle style)
{
    if (int(style) >= 0 && int(style) < MarkerSymbolStyleCount)
        m_style = style;
}

qreal SimpleMarkerSymbolImpl::markerExtent() const
{
    // Half the line's width lies outside the shape on each side, so a side of 8 with a half width
    // of 1 needs 10.
    const qreal outlineWidth = m_outline ? 2 * m_outline->halfWidth() : 0;
    return SwatchPainting::drawnLength(m_size) + outlineWidth;
}

QPainterPath SimpleMarkerSymbolImpl::shape() const
{
    const qreal side = SwatchPainting::drawnLength(m_size);
    const qreal half = side / 2;
    QPainterPath path;
    // An empty path makes drawMarker stop, so a marker of no size shows no outline either.
    if (side <= 0)
        return path;
    switch (m_style) {
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCross:
        return plus(side, side / 4);
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleDiamond:
        path.addPolygon(
            QPolygonF({ QPointF(0, -half), QPointF(half, 0), QPointF(0, half), QPointF(-half, 0) }));
        // addPolygon leaves the path open; closing it makes the stroke join the last corner to the
        // first.
        path.closeSubpath();
        return path;
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleSquare:
        path.addRect(QRectF(-half, -half, side, side));
        return path;
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleTriangle:
        // In Qt's default coordinates y grows downwards, so the apex at -half is at the top. The
        // origin is the middle of the bounding square, not the triangle's centroid.
        path.addPolygon(QPolygonF({ QPointF(0, -half), QPointF(half, half), QPointF(-half, half) }));
        path.closeSubpath();
        return path;
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleX: {
        // Bars along the diagonals whose ends stay inside the square.
        const qreal thickness = side / 4;
        // A bar turned by 45 degrees reaches (length + thickness) / (2 * sqrt(2)) from the centre,
        // so taking the thickness off the diagonal makes that exactly half the side. With side 8
        // the bars are 2 thick and about 9.31 long, and their corners reach 4.
        return QTransform().rotate(45).map(plus(side * std::sqrt(2.0) - thickness, thickness));
    }
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle:
        break;
    }
    // The circle is also what a style without a case would get.
    path.addEllipse(QPointF(0, 0), half, half);
    return path;
}

void SimpleMarkerSymbolImpl::drawMarker(QPainter &painter) const
{
    const QPainterPath path = shape();
    if (path.isEmpty())
        return;
    // An invalid colour means no fill, leaving just the outline.
    if (m_color.isValid())
        painter.fillPath(path, m_color);
    // Stroked after the fill, which would otherwise cover the inner half of the line.
    if (m_outline)
        m_outline->strokePath(painter, path);
}

QString SimpleMarkerSymbolImpl::typeName() const
{
    return QStringLiteral("simpleMarkerSymbol");
}

void SimpleMarkerSymbolImpl::readMembers(QJsonObject &json)
{
    MarkerSymbolImpl::readMembers(json);
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), m_color);
    // Only a simple line outlines a simple marker; any other outline stays in the unknown JSON.
    m_outline
        = std::dynamic_pointer_cast<SimpleLineSymbolImpl>(JsonMembers::nestedSymbol(json, MarkerOutlineKey));
    // Removed only once it has been read as a line, so the JSON does not hold it twice.
    if (m_outline)
        json.remove(MarkerOutlineKey);
    m_size = JsonMembers::takeNumber(json, QStringLiteral("size"), m_size);
    m_style = SimpleMarkerSymbolStyle(
        JsonMembers::takeEnum(json, QStringLiteral("style"), int(m_style), MarkerSymbolStyleCount));
}

void SimpleMarkerSymbolImpl::writeMembers(QJsonObject &json) const
{
    MarkerSymbolImpl::writeMembers(json);
    JsonMembers::putColor(json, QStringLiteral("color"), m_color);
    // A line replaces whatever is under the key; without one the key is left as it stands.
    if (m_outline)
        json.insert(MarkerOutlineKey, m_outline->toJsonObject());
    JsonMembers::putNumber(json, QStringLiteral("size"), m_size);
    JsonMembers::putEnum(json, QStringLiteral("style"), int(m_style));
}

} // namespace QGVImpl
