#pragma once

#include "BarcodeReader.h"

#include <QByteArray>
#include <QImage>

// The grey levels of a still image: L = (11 R + 16 G + 5 B) >> 5 for every pixel, alpha ignored.
class ImageSource
{
public:
    explicit ImageSource(const QImage &image);

    // Keeps a copy of the image; false (keeping nothing) for a null image.
    bool setImage(const QImage &image);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    int getPixel(int x, int y) const;
    // Row y, left to right; a new zero-filled row of the width when row is shorter than the width.
    QByteArray getRow(int y, QByteArray row = QByteArray()) const;
    // Every row, top to bottom.
    QByteArray getMatrix() const;

    static int luminance(QRgb rgb) { return (11 * qRed(rgb) + 16 * qGreen(rgb) + 5 * qBlue(rgb)) >> 5; }

private:
    QImage m_image; // ARGB32, so every pixel is read the same way
    int m_width = 0;
    int m_height = 0;
};
