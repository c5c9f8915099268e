#pragma once

#include "SymbolImpl.h"

#include <QPainterPath>

namespace QGVImpl {

// Base of the 3D point symbols of scenes: a size in the scene's units (width along x, depth along y,
// height up), an orientation in degrees and the anchor the point holds. JSON members "anchorPosition",
// "color", "depth", "heading", "height", "pitch", "roll", "width". Their swatch is flat: the shape seen
// from the front, its width and height kept in proportion within the natural swatch size, filled with the
// colour and edged a shade darker.
class MarkerSceneSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    ~MarkerSceneSymbolImpl() override;

    Qelvo::TerrikRuntime::SceneSymbolAnchorPosition anchorPosition() const { return m_anchorPosition; }
    void setAnchorPosition(Qelvo::TerrikRuntime::SceneSymbolAnchorPosition anchorPosition);
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    double depth() const { return m_depth; }
    void setDepth(double depth) { m_depth = depth; }
    float heading() const { return m_heading; }
    void setHeading(float heading) { m_heading = heading; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    float pitch() const { return m_pitch; }
    void setPitch(float pitch) { m_pitch = pitch; }
    float roll() const { return m_roll; }
    void setRoll(float roll) { m_roll = roll; }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }

protected:
    MarkerSceneSymbolImpl();

    // The front view of the shape filling a box of the given size centred on the origin.
    virtual QPainterPath frontView(const QSizeF &size) const = 0;

    QSizeF naturalSwatchSize() const override;
    void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    Qelvo::TerrikRuntime::SceneSymbolAnchorPosition m_anchorPosition
        = Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionBottom;
    QColor m_color = Qt::gray;
    double m_depth = 10.0;
    float m_heading = 0.0f;
    double m_height = 10.0;
    float m_pitch = 0.0f;
    float m_roll = 0.0f;
    double m_width = 10.0;
};

// A plain 3D shape ("simpleMarkerSceneSymbol", member "style"; a sphere unless told otherwise).
class SimpleMarkerSceneSymbolImpl : public MarkerSceneSymbolImpl
{
    Q_OBJECT

public:
    SimpleMarkerSceneSymbolImpl();
    ~SimpleMarkerSceneSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleMarkerSceneSymbol;
    }
    Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle style() const { return m_style; }
    // A value outside the enumeration is refused, as the JSON could not carry it.
    void setStyle(Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle style);

protected:
    QPainterPath frontView(const QSizeF &size) const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle m_style
        = Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleSphere;
};

} // namespace QGVImpl
