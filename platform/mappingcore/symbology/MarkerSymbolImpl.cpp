/*
 * Places and turns point markers, leaving their actual look to the derived class's drawMarker. A
 * swatch without geometry gets one marker at its centre; otherwise the geometry is fitted and
 * drawParts puts a marker on each vertex. Both ways end in drawAt, the one place where offset and
 * angle are applied. The angle alignment and the leader offsets are kept and written to JSON but
 * have no part in this drawing.
 */
#include "MarkerSymbolImpl.h"

#include "JsonMembers.h"
#include "SwatchPainting.h"

#include <QPainter>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::RotationType;
using Qelvo::TerrikRuntime::SymbolAngleAlignment;

namespace {

// Offsets and angles that are no number draw as 0; offsets stay within reach of the swatch.
qreal drawnOffset(float value)
{
    // For example, 5000 draws as 4096, and a NaN or an infinity as 0.
    return std::isfinite(value) ? qBound<qreal>(-4096, value, 4096) : 0;
}

qreal drawnAngle(float value)
{
    // The remainder keeps the sign of the angle: 450 becomes 90 and -450 becomes -90, the same
    // turn either way. An infinite angle would give NaN here, hence the test.
    return std::isfinite(value) ? std::fmod(qreal(value), 360.0) : 0;
}

} // namespace

MarkerSymbolImpl::MarkerSymbolImpl() = default;

MarkerSymbolImpl::~MarkerSymbolImpl() = default;

void MarkerSymbolImpl::setAngleAlignment(SymbolAngleAlignment angleAlignment)
{
    // Any value other than these two is ignored and the earlier one stays.
    if (angleAlignment == SymbolAngleAlignment::SymbolAngleAlignmentMap
        || angleAlignment == SymbolAngleAlignment::SymbolAngleAlignmentScreen)
        m_angleAlignment = angleAlignment;
}

void MarkerSymbolImpl::setRotationType(RotationType rotationType)
{
    if (rotationType == RotationType::RotationTypeArithmetic
        || rotationType == RotationType::RotationTypeGeographic)
        m_rotationType = rotationType;
}

QSizeF MarkerSymbolImpl::naturalSwatchSize() const
{
    // Neither the offset nor the angle enlarges the swatch.
    const qreal extent = markerExtent();
    return QSizeF(extent, extent);
}

void MarkerSymbolImpl::drawSwatch(
    QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const
{
    if (!geometry) {
        drawAt(painter, rect.center());
        return;
    }
    // Half the extent is how far an unturned marker reaches from its vertex to each side.
    drawParts(painter, SwatchPainting::fit(geometry, rect, markerExtent() / 2));
}

void MarkerSymbolImpl::drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const
{
    // Points, lines and areas are treated alike: only their vertices count, and a vertex that
    // occurs twice is drawn twice.
    for (const QPolygonF &part : parts.parts) {
        for (const QPointF &vertex : part)
            drawAt(painter, vertex);
    }
}

void MarkerSymbolImpl::drawAt(QPainter &painter, const QPointF &position) const
{
    painter.save();
    // Moving before turning keeps the offset along the screen's axes whatever the angle. The y
    // offset is negated because the painter's y grows downwards: offsets of 5 and 3 from (10, 10)
    // lead to (15, 7).
    painter.translate(position + QPointF(drawnOffset(m_offsetX), -drawnOffset(m_offsetY)));
    // QPainter turns clockwise on screen.
    const qreal angle = drawnAngle(m_angle);
    // An angle of 30 thus turns the marker 30 degrees clockwise when geographic and 30
    // counter-clockwise when arithmetic.
    painter.rotate(m_rotationType == RotationType::RotationTypeGeographic ? angle : -angle);
    drawMarker(painter);
    painter.restore();
}

void MarkerSymbolImpl::readMembers(QJsonObject &json)
{
    m_angle = JsonMembers::takeNumber(json, QStringLiteral("angle"), m_angle);
    // The 2 is the number of values the enumeration has, as for the rotation type below.
    m_angleAlignment = SymbolAngleAlignment(
        JsonMembers::takeEnum(json, QStringLiteral("angleAlignment"), int(m_angleAlignment), 2));
    m_leaderOffsetX = JsonMembers::takeNumber(json, QStringLiteral("leaderOffsetX"), m_leaderOffsetX);
    m_leaderOffsetY = JsonMembers::takeNumber(json, QStringLiteral("leaderOffsetY"), m_leaderOffsetY);
    m_offsetX = JsonMembers::takeNumber(json, QStringLiteral("offsetX"), m_offsetX);
    m_offsetY = JsonMembers::takeNumber(json, QStringLiteral("offsetY"), m_offsetY);
    m_rotationType
        = RotationType(JsonMembers::takeEnum(json, QStringLiteral("rotationType"), int(m_rotationType), 2));
}

void MarkerSymbolImpl::writeMembers(QJsonObject &json) const
{
    JsonMembers::putNumber(json, QStringLiteral("angle"), m_angle);
    JsonMembers::putEnum(json, QStringLiteral("angleAlignment"), int(m_angleAlignment));
    JsonMembers::putNumber(json, QStringLiteral("leaderOffsetX"), m_leaderOffsetX);
    JsonMembers::putNumber(json, QStringLiteral("leaderOffsetY"), m_leaderOffsetY);
    JsonMembers::putNumber(json, QStringLiteral("offsetX"), m_offsetX);
    JsonMembers::putNumber(json, QStringLiteral("offsetY"), m_offsetY);
    JsonMembers::putEnum(json, QStringLiteral("rotationType"), int(m_rotationType));
}

} // namespace QGVImpl
