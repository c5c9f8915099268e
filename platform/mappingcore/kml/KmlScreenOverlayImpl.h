#pragma once

#include "KmlNodeImpl.h"

#include <QRectF>

namespace QGVImpl {

// A ScreenOverlay: an image fixed to the screen, its colour, draw order and placement.
class KmlScreenOverlayImpl : public KmlNodeImpl
{
    Q_OBJECT

public:
    // A KML vec2: x and y each in a fraction of the image or screen, in pixels from the lower left, or in
    // pixels in from the upper right.
    struct Vec2
    {
        enum Units { Fraction, Pixels, InsetPixels };
        double x = 0.0;
        double y = 0.0;
        Units xUnits = Fraction;
        Units yUnits = Fraction;
    };
    // The image's point overlayXY lies at the screen's point screenXY; a size of -1 keeps the image's own,
    // 0 keeps its aspect ratio to the other side.
    struct Placement
    {
        Vec2 overlayXY;
        Vec2 screenXY;
        Vec2 size { -1.0, -1.0, Vec2::Pixels, Vec2::Pixels };
    };

    KmlScreenOverlayImpl();
    ~KmlScreenOverlayImpl() override;

    const Placement &placement() const { return m_placement; }
    void setPlacement(const Placement &placement) { m_placement = placement; }
    // The image's rectangle on a screen of that size (y down), for an image of its own size.
    static QRectF placed(const Placement &placement, const QSizeF &image, const QSizeF &screen);

    QColor color() const { return m_color; }
    int drawOrder() const { return m_drawOrder; }
    void setLook(const QColor &color, int drawOrder)
    {
        m_color = color;
        m_drawOrder = drawOrder;
    }

private:
    Placement m_placement;
    QColor m_color = Qt::white;
    int m_drawOrder = 0;
};

} // namespace QGVImpl
