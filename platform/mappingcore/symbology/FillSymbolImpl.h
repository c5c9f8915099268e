#pragma once

#include "SymbolImpl.h"

#include <QBrush>

namespace QGVImpl {

class LineSymbolImpl;

// Base of the symbols that fill areas: a colour and an outline. JSON members "color" and "outline"
// (the outline symbol's own JSON object).
class FillSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    ~FillSymbolImpl() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // The outline is shared, not copied: later changes of the line show in the fill. JSON may give an
    // outline of a kind the core does not draw, which is kept; null for none.
    std::shared_ptr<SymbolImpl> outline() const { return m_outline; }
    void setOutline(const std::shared_ptr<LineSymbolImpl> &outline);
    // The rings filled and outlined; nothing for points.
    void drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const override;

protected:
    FillSymbolImpl();

    virtual Qt::BrushStyle brushStyle() const { return Qt::SolidPattern; }

    void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QColor m_color = Qt::black;
    std::shared_ptr<SymbolImpl> m_outline;
};

} // namespace QGVImpl
