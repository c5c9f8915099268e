#pragma once

#include "BarcodeReader.h"

#include <QByteArray>
#include <QRect>
#include <QVideoFrame>

// The grey levels of a captured video frame, read in place from its pixel bytes (the green byte of
// each pixel), optionally turned a quarter turn clockwise and read bottom-up. Draws its diagnostic
// overlays into the same bytes. The buffer (height * bytesPerLine bytes) must outlive the source.
class FilterSource
{
public:
    FilterSource(uchar *data, int width, int height, int bytesPerLine, QVideoFrame::PixelFormat format,
        const QRect &clipRect, int orientation, bool flip);

    // The luminance size: the frame's, or turned for a quarter turn.
    int getWidth() const { return m_rotated ? m_frameHeight : m_frameWidth; }
    int getHeight() const { return m_rotated ? m_frameWidth : m_frameHeight; }

    // Luminance pixel (x, y) lies at data + offset + y * dy + x * dx (plus one for the green byte).
    int getOffset() const { return m_offset; }
    int getDX() const { return m_dx; }
    int getDY() const { return m_dy; }

    // Whether the bytes can be read: one of the eight RGB layouts, with a whole pixel per step.
    bool isReadable() const { return m_readable; }

    // Row y; a new zero-filled row when row is shorter than the width. Untouched for a row outside the
    // image or bytes that cannot be read.
    QByteArray getRow(int y, QByteArray row = QByteArray()) const;
    QByteArray getMatrix() const;
    // The luminance image for the reader; empty when the bytes cannot be read.
    LuminanceView view() const;

    void showGrey();
    void showCorners();
    void showClipRect();

    static bool isReadableFormat(QVideoFrame::PixelFormat format);

private:
    uchar *pixelAt(int x, int y) const { return m_data + m_offset + qptrdiff(y) * m_dy + qptrdiff(x) * m_dx; }

    QRect m_clipRect;
    uchar *m_data = nullptr;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_bytesPerLine = 0;
    int m_bytesPerPixel = 0;
    bool m_flip = false;
    bool m_rotated = false;
    bool m_readable = false;
    int m_offset = 0;
    int m_dx = 0;
    int m_dy = 0;
};
