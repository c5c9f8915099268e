#pragma once

#include <QAbstractVideoBuffer>
#include <QColor>
#include <QImage>
#include <QVariant>
#include <QVideoFrame>
#include <QtGlobal>

// Video frames that the video filter tests feed to runnables and video outputs.
namespace VideoTestFrames {

// A buffer that only carries a handle (an OpenGL texture name, a user handle); it cannot be mapped,
// as a camera's texture frames cannot.
class HandleBuffer : public QAbstractVideoBuffer
{
public:
    HandleBuffer(HandleType type, const QVariant &handle)
        : QAbstractVideoBuffer(type)
        , m_handle(handle)
    { }

    MapMode mapMode() const override { return NotMapped; }
    uchar *map(MapMode, int *, int *) override { return nullptr; }
    void unmap() override { }
    QVariant handle() const override { return m_handle; }

private:
    QVariant m_handle;
};

inline QVideoFrame handleFrame(QAbstractVideoBuffer::HandleType type, const QVariant &handle,
    const QSize &size, QVideoFrame::PixelFormat format = QVideoFrame::Format_ARGB32)
{
    return QVideoFrame(new HandleBuffer(type, handle), size, format);
}

inline int clampByte(int value)
{
    return qBound(0, value, 255);
}

// BT.601 studio-swing luma and chroma of an RGB colour.
inline void toYuv(QRgb rgb, int *y, int *u, int *v)
{
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    *y = clampByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    *u = clampByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    *v = clampByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

// The image as a planar YUV 4:2:0 frame (Format_YUV420P) or a semi-planar one (Format_NV12); the
// image's width and height must be even.
inline QVideoFrame yuvFrame(const QImage &source, QVideoFrame::PixelFormat format)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const int lumaSize = width * height;
    QVideoFrame frame(lumaSize * 3 / 2, image.size(), width, format);
    if (!frame.map(QAbstractVideoBuffer::WriteOnly))
        return QVideoFrame();
    uchar *luma = frame.bits();
    uchar *chroma = luma + lumaSize;
    for (int y = 0; y < height; ++y) {
        const auto line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            int Y, U, V;
            toYuv(line[x], &Y, &U, &V);
            luma[y * width + x] = uchar(Y);
            if ((x | y) & 1)
                continue;
            const int index = (y / 2) * (width / 2) + x / 2;
            if (format == QVideoFrame::Format_NV12) {
                chroma[2 * index] = uchar(U);
                chroma[2 * index + 1] = uchar(V);
            } else {
                chroma[index] = uchar(U);
                chroma[lumaSize / 4 + index] = uchar(V);
            }
        }
    }
    frame.unmap();
    return frame;
}

} // namespace VideoTestFrames
