#pragma once

#include "ObjectImpl.h"

#include <QColor>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

// The chequer of lines a map view shows where nothing else draws. Defaults: a light grey fill with
// darker grey lines one DIP wide (never thinner than one device pixel) every 16 DIPs at the view's
// starting scale; the cells scale with zooming, halving or doubling so they stay between 16 and 32 DIPs.
class BackgroundGridImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static constexpr QRgb defaultColor = 0xffe0e0e0;
    static constexpr QRgb defaultGridLineColor = 0xff909090;

    BackgroundGridImpl();
    ~BackgroundGridImpl() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QColor gridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(const QColor &color) { m_gridLineColor = color; }
    double gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(double width) { m_gridLineWidth = width; }
    double gridSize() const { return m_gridSize; }
    void setGridSize(double size) { m_gridSize = size; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    QColor m_color = QColor::fromRgba(defaultColor);
    QColor m_gridLineColor = QColor::fromRgba(defaultGridLineColor);
    double m_gridLineWidth = 1.0;
    double m_gridSize = 16.0;
    bool m_visible = true;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::BackgroundGridImpl>)
