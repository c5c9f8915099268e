#pragma once

#include "SymbolImpl.h"

namespace QGVImpl {

// Base of the symbols that mark points: angle, offsets and how the angle is read. JSON members
// "angle", "angleAlignment", "leaderOffsetX", "leaderOffsetY", "offsetX", "offsetY", "rotationType".
// Offsets are in device-independent pixels, x to the right and y up.
class MarkerSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    ~MarkerSymbolImpl() override;

    float angle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    Qelvo::TerrikRuntime::SymbolAngleAlignment angleAlignment() const { return m_angleAlignment; }
    void setAngleAlignment(Qelvo::TerrikRuntime::SymbolAngleAlignment angleAlignment);
    float leaderOffsetX() const { return m_leaderOffsetX; }
    void setLeaderOffsetX(float leaderOffsetX) { m_leaderOffsetX = leaderOffsetX; }
    float leaderOffsetY() const { return m_leaderOffsetY; }
    void setLeaderOffsetY(float leaderOffsetY) { m_leaderOffsetY = leaderOffsetY; }
    float offsetX() const { return m_offsetX; }
    void setOffsetX(float offsetX) { m_offsetX = offsetX; }
    float offsetY() const { return m_offsetY; }
    void setOffsetY(float offsetY) { m_offsetY = offsetY; }
    // Arithmetic angles turn counter-clockwise from east, geographic ones clockwise from north.
    Qelvo::TerrikRuntime::RotationType rotationType() const { return m_rotationType; }
    void setRotationType(Qelvo::TerrikRuntime::RotationType rotationType);

    // The side of the square the marker fills, unturned; what a label beside it keeps clear of.
    qreal extent() const { return markerExtent(); }

    // A marker at every vertex.
    void drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const override;

protected:
    MarkerSymbolImpl();

    // Draws the marker centred on the painter's origin, unturned.
    virtual void drawMarker(QPainter &painter) const = 0;
    // The side of the square the marker fills.
    virtual qreal markerExtent() const = 0;

    QSizeF naturalSwatchSize() const override;
    // The marker at the middle of the swatch, or at each vertex of the geometry.
    void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    void drawAt(QPainter &painter, const QPointF &position) const;

    float m_angle = 0.0f;
    Qelvo::TerrikRuntime::SymbolAngleAlignment m_angleAlignment
        = Qelvo::TerrikRuntime::SymbolAngleAlignment::SymbolAngleAlignmentScreen;
    float m_leaderOffsetX = 0.0f;
    float m_leaderOffsetY = 0.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    Qelvo::TerrikRuntime::RotationType m_rotationType
        = Qelvo::TerrikRuntime::RotationType::RotationTypeArithmetic;
};

} // namespace QGVImpl
