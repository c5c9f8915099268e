#pragma once

#include "SymbolImpl.h"

#include <QPen>
#include <QPolygonF>

class QPainterPath;

namespace QGVImpl {

// Base of the symbols that draw lines: colour, width and antialiasing. JSON members "color",
// "width", "antiAlias".
class LineSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    ~LineSymbolImpl() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    bool isAntiAlias() const { return m_antiAlias; }
    void setAntiAlias(bool antiAlias) { m_antiAlias = antiAlias; }

    // The pen of the line; no pen when it draws nothing (no width, no colour, the null style).
    QPen pen() const;
    // Draws the line along points, a ring when closed (fills and markers draw their outlines so).
    virtual void drawLine(QPainter &painter, const QPolygonF &points, bool closed) const;
    void strokePath(QPainter &painter, const QPainterPath &path) const;
    // Half the drawn width: how far a stroke reaches to either side of its path.
    qreal halfWidth() const;
    // How far the drawing of a line (arrow heads included) reaches to either side of it.
    virtual qreal reach() const;
    // Along each part; nothing for points.
    void drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const override;

protected:
    LineSymbolImpl();

    virtual Qt::PenStyle penStyle() const { return Qt::SolidLine; }

    QSizeF naturalSwatchSize() const override;
    void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QColor m_color = Qt::black;
    float m_width = 1.0f;
    bool m_antiAlias = true;
};

} // namespace QGVImpl
