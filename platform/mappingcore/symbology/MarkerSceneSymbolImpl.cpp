/*
 * Draws 3D point symbols as flat swatches and carries their members to and from JSON. drawSwatch
 * scales the symbol's width and height to the swatch, asks the derived class for the outline
 * through frontView, then fills and edges it around the swatch's centre. Depth, heading, pitch,
 * roll and anchor are stored and written but do not change the swatch. The simple symbol adds a
 * style, which selects the outline, and registers a factory for its JSON type name while the
 * program's statics are initialized.
 */
#include "MarkerSceneSymbolImpl.h"

#include "JsonMembers.h"

#include <QPainter>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::SceneSymbolAnchorPosition;
using Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle;

namespace {

// Both counts bound the setters and the JSON reading alike, so each has to grow with its
// enumeration, whose values must run from 0 without gaps.
constexpr int SceneAnchorPositionCount = 4;
constexpr int SceneStyleCount = 6;
// The longer side of a scene symbol's swatch, in device-independent pixels.
constexpr qreal SceneSwatchSide = 24.0;

// Initializing this constant is what performs the registration; the value itself carries nothing.
// The factory makes a new symbol on each call, so symbols made by it share no state.
const bool simpleSceneKindRegistered = [] {
    SymbolImpl::registerKind(QStringLiteral("simpleMarkerSceneSymbol"),
        [] { return std::make_shared<SimpleMarkerSceneSymbolImpl>(); });
    return true;
}();

// A size sceneFitted into a square of the given side keeping its proportions; a side that is no positive
// finite number counts as the other one, and none as a square.
QSizeF sceneFitted(const QSizeF &proportions, qreal side)
{
    // The finite test also refuses infinity, which would pass the comparison with 0 and spoil the
    // scale.
    const auto usable = [](qreal v) { return std::isfinite(v) && v > 0; };
    qreal w = proportions.width();
    qreal h = proportions.height();
    if (!usable(w) && !usable(h))
        w = h = 1;
    else if (!usable(w))
        w = h;
    else if (!usable(h))
        h = w;
    // Both sides are positive by now, so the division is sound. A 10 by 20 symbol in a side of 24
    // has scale 1.2 and becomes 12 by 24; a 100 by 1 symbol would be 0.24 high and is raised to 1.
    const qreal scale = side / qMax(w, h);
    // Never thinner than a pixel, so a very flat shape still shows.
    return QSizeF(qMax(1.0, w * scale), qMax(1.0, h * scale));
}

} // namespace

MarkerSceneSymbolImpl::MarkerSceneSymbolImpl() = default;

MarkerSceneSymbolImpl::~MarkerSceneSymbolImpl() = default;

void MarkerSceneSymbolImpl::setAnchorPosition(SceneSymbolAnchorPosition anchorPosition)
{
    // A value out of range leaves the earlier anchor in place.
    if (int(anchorPosition) >= 0 && int(anchorPosition) < SceneAnchorPositionCount)
        m_anchorPosition = anchorPosition;
}

QSizeF MarkerSceneSymbolImpl::naturalSwatchSize() const
{
    return QSizeF(SceneSwatchSide, SceneSwatchSide);
}

void MarkerSceneSymbolImpl::drawSwatch(
    QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &) const
{
    if (!m_color.isValid())
        return;
    // The shorter side of the rectangle sets the square, so the shape fits whichever way the
    // swatch is stretched.
    const QSizeF size = sceneFitted(QSizeF(m_width, m_height), qMin(rect.width(), rect.height()));
    const QPainterPath shape = frontView(size);
    // A style without an outline gives an empty path, and nothing is drawn.
    if (shape.isEmpty())
        return;
    painter.save();
    // frontView centres its shape on the origin, so moving the origin to the middle of the swatch
    // is all the placing it needs.
    painter.translate(rect.center());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, m_color);
    // The edge goes on after the fill, which would otherwise cover its inner half. A factor of 150
    // divides the brightness by 1.5, leaving two thirds of it.
    painter.strokePath(shape, QPen(m_color.darker(150), 1.0));
    painter.restore();
}

void MarkerSceneSymbolImpl::readMembers(QJsonObject &json)
{
    m_anchorPosition = JsonMembers::takeEnum(
        json, QStringLiteral("anchorPosition"), m_anchorPosition, SceneAnchorPositionCount);
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), m_color);
    m_depth = JsonMembers::takeDouble(json, QStringLiteral("depth"), m_depth);
    m_heading = JsonMembers::takeNumber(json, QStringLiteral("heading"), m_heading);
    m_height = JsonMembers::takeDouble(json, QStringLiteral("height"), m_height);
    m_pitch = JsonMembers::takeNumber(json, QStringLiteral("pitch"), m_pitch);
    m_roll = JsonMembers::takeNumber(json, QStringLiteral("roll"), m_roll);
    m_width = JsonMembers::takeDouble(json, QStringLiteral("width"), m_width);
}

void MarkerSceneSymbolImpl::writeMembers(QJsonObject &json) const
{
    JsonMembers::putEnum(json, QStringLiteral("anchorPosition"), m_anchorPosition);
    JsonMembers::putColor(json, QStringLiteral("color"), m_color);
    JsonMembers::putDouble(json, QStringLiteral("depth"), m_depth);
    JsonMembers::putNumber(json, QStringLiteral("heading"), m_heading);
    JsonMembers::putDouble(json, QStringLiteral("height"), m_height);
    JsonMembers::putNumber(json, QStringLiteral("pitch"), m_pitch);
    JsonMembers::putNumber(json, QStringLiteral("roll"), m_roll);
    JsonMembers::putDouble(json, QStringLiteral("width"), m_width);
}

SimpleMarkerSceneSymbolImpl::SimpleMarkerSceneSymbolImpl()
{
    // Refers to the constant so that it does not count as unused.
    Q_UNUSED(simpleSceneKindRegistered)
}

SimpleMarkerSceneSymbolImpl::~SimpleMarkerSceneSymbolImpl() = default;

void SimpleMarkerSceneSymbolImpl::setStyle(SimpleMarkerSceneSymbolStyle style)
{
    if (int(style) >= 0 && int(style) < SceneStyleCount)
        m_style = style;
}

QPainterPath SimpleMarkerSceneSymbolImpl::frontView(const QSizeF &size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The box spans the origin and y grows downwards, so top() is negative and 0 is the middle on
    // either axis.
    const QRectF box(-w / 2, -h / 2, w, h);
    QPainterPath path;
    switch (m_style) {
    case SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCone:
        path.addPolygon(QPolygonF({ QPointF(0, box.top()), box.bottomRight(), box.bottomLeft() }));
        path.closeSubpath();
        break;
    case SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCube:
        path.addRect(box);
        break;
    case SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCylinder: {
        // The side with the rounded rims of its ends.
        const qreal rim = qMin(h / 4, w / 4);
        // A horizontal radius of half the width lets the two corner arcs meet in the middle, so
        // each end is half an ellipse. A 12 by 24 box gets radii of 6 and 3.
        path.addRoundedRect(box, w / 2, rim);
        break;
    }
    case SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleDiamond:
        path.addPolygon(QPolygonF({ QPointF(0, box.top()), QPointF(box.right(), 0), QPointF(0, box.bottom()),
            QPointF(box.left(), 0) }));
        path.closeSubpath();
        break;
    case SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleSphere:
        path.addEllipse(box);
        break;
    case SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleTetrahedron:
        // The front face with the edge to the apex behind it.
        path.addPolygon(QPolygonF({ QPointF(0, box.top()), box.bottomRight(), box.bottomLeft() }));
        path.closeSubpath();
        // A second, open subpath: a single line encloses no area, so it adds nothing to the fill
        // and shows only in the edge stroke. In a box 24 wide it ends 3 right of the middle.
        path.moveTo(0, box.top());
        path.lineTo(w / 8, box.bottom());
        break;
    }
    return path;
}

QString SimpleMarkerSceneSymbolImpl::typeName() const
{
    // Has to stay the same text as the kind registered above.
    return QStringLiteral("simpleMarkerSceneSymbol");
}

void SimpleMarkerSceneSymbolImpl::readMembers(QJsonObject &json)
{
    // The base takes its own members first; this class handles only the style.
    MarkerSceneSymbolImpl::readMembers(json);
    m_style = JsonMembers::takeEnum(json, QStringLiteral("style"), m_style, SceneStyleCount);
}

void SimpleMarkerSceneSymbolImpl::writeMembers(QJsonObject &json) const
{
    MarkerSceneSymbolImpl::writeMembers(json);
    JsonMembers::putEnum(json, QStringLiteral("style"), m_style);
}

} // namespace QGVImpl
