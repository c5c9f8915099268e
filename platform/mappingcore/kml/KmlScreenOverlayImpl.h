#pragma once

#include "KmlNodeImpl.h"

namespace QGVImpl {

// A ScreenOverlay: an image fixed to the screen; only its colour and draw order matter here.
class KmlScreenOverlayImpl : public KmlNodeImpl
{
    Q_OBJECT

public:
    KmlScreenOverlayImpl();
    ~KmlScreenOverlayImpl() override;

    QColor color() const { return m_color; }
    int drawOrder() const { return m_drawOrder; }
    void setLook(const QColor &color, int drawOrder)
    {
        m_color = color;
        m_drawOrder = drawOrder;
    }

private:
    QColor m_color = Qt::white;
    int m_drawOrder = 0;
};

} // namespace QGVImpl
