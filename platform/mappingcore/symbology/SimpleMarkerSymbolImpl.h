#pragma once

#include "MarkerSymbolImpl.h"

class QPainterPath;

namespace QGVImpl {

class SimpleLineSymbolImpl;

// A marker of a plain shape (circle, cross, diamond, square, triangle, X) of one size, filled with a
// colour and outlined by a simple line. JSON type "simpleMarkerSymbol", members "color", "outline"
// (the line's own JSON object), "size", "style" besides the marker's.
class SimpleMarkerSymbolImpl : public MarkerSymbolImpl
{
    Q_OBJECT

public:
    SimpleMarkerSymbolImpl();
    ~SimpleMarkerSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleMarkerSymbol;
    }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // Shared, not copied; null for none.
    std::shared_ptr<SimpleLineSymbolImpl> outline() const { return m_outline; }
    void setOutline(const std::shared_ptr<SimpleLineSymbolImpl> &outline) { m_outline = outline; }
    // The side of the shape in device-independent pixels.
    float size() const { return m_size; }
    void setSize(float size) { m_size = size; }
    Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle style() const { return m_style; }
    // A value the enumeration does not have is refused.
    void setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle style);

protected:
    void drawMarker(QPainter &painter) const override;
    // The shape and half the outline's width on every side.
    qreal markerExtent() const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QPainterPath shape() const;

    QColor m_color = Qt::black;
    std::shared_ptr<SimpleLineSymbolImpl> m_outline;
    float m_size = 8.0f;
    Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle m_style
        = Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle;
};

} // namespace QGVImpl
