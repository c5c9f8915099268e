#pragma once

#include <QImage>
#include <QString>
#include <QVideoFrame>

// Turns a video frame into an image the filters can read: Qt's conversion of a frame in memory, or
// an OpenGL read-back of a texture frame on the render thread's current context.
class VideoFrameCapture
{
public:
    // Qt's conversion of a frame without a handle; null for formats Qt cannot convert (user formats
    // among them) and for frames it cannot map (texture and user handles).
    static QImage image(const QVideoFrame &frame);

    // The texture of an OpenGL texture frame, read back through a framebuffer object that lives only
    // for this call, as an RGBA8888 image of the frame's size. The framebuffer bound before is bound
    // again. Null without a current context, for an empty frame or when the texture cannot be attached.
    static QImage readTexture(const QVideoFrame &frame);

    // Qt's name of a pixel format from Format_Invalid (0) to Format_AdobeDng (32); a null string for
    // any other value.
    static QString pixelFormatName(int pixelFormat);
};
