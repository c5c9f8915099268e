#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// The drawing steps that the icon and launch-image writers share.
namespace ImageDrawing {

inline QImage canvas(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Centred per axis; an image larger than the canvas is cut off on both sides.
inline void drawCentered(QImage &canvas, const QImage &image)
{
    QPainter painter(&canvas);
    painter.drawImage((canvas.width() - image.width()) / 2, (canvas.height() - image.height()) / 2, image);
}

inline QColor namedColor(const QVariant &value, const QString &fallback)
{
    QColor color;
    color.setNamedColor(value.isValid() ? value.toString() : fallback);
    return color;
}

} // namespace ImageDrawing
