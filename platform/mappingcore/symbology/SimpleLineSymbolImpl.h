#pragma once

#include "LineSymbolImpl.h"

namespace QGVImpl {

// A line drawn with one of Qt's pen styles, optionally with arrow heads at its ends. JSON type
// "simpleLineSymbol", members "style", "markerStyle", "markerPlacement" besides the line's.
class SimpleLineSymbolImpl : public LineSymbolImpl
{
    Q_OBJECT

public:
    SimpleLineSymbolImpl();
    ~SimpleLineSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleLineSymbol;
    }

    // Values the enumerations do not have are refused: the symbol keeps what it had.
    Qelvo::TerrikRuntime::SimpleLineSymbolStyle style() const { return m_style; }
    void setStyle(Qelvo::TerrikRuntime::SimpleLineSymbolStyle style);
    Qelvo::TerrikRuntime::SimpleLineSymbolMarkerStyle markerStyle() const { return m_markerStyle; }
    void setMarkerStyle(Qelvo::TerrikRuntime::SimpleLineSymbolMarkerStyle markerStyle);
    Qelvo::TerrikRuntime::SimpleLineSymbolMarkerPlacement markerPlacement() const
    {
        return m_markerPlacement;
    }
    void setMarkerPlacement(Qelvo::TerrikRuntime::SimpleLineSymbolMarkerPlacement markerPlacement);

    void drawLine(QPainter &painter, const QPolygonF &points, bool closed) const override;
    qreal reach() const override;

protected:
    Qt::PenStyle penStyle() const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    qreal arrowLength() const;
    void drawArrow(QPainter &painter, const QPolygonF &points, bool atEnd) const;

    Qelvo::TerrikRuntime::SimpleLineSymbolStyle m_style
        = Qelvo::TerrikRuntime::SimpleLineSymbolStyle::SimpleLineSymbolStyleSolid;
    Qelvo::TerrikRuntime::SimpleLineSymbolMarkerStyle m_markerStyle
        = Qelvo::TerrikRuntime::SimpleLineSymbolMarkerStyle::SimpleLineSymbolMarkerStyleNone;
    Qelvo::TerrikRuntime::SimpleLineSymbolMarkerPlacement m_markerPlacement
        = Qelvo::TerrikRuntime::SimpleLineSymbolMarkerPlacement::SimpleLineSymbolMarkerPlacementEnd;
};

} // namespace QGVImpl
