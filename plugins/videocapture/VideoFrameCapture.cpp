/*
 * Converts video frames to QImage in two ways and names their pixel formats. Frames in memory go
 * through Qt's own conversion, while OpenGL textures are attached to a temporary framebuffer and
 * read back into the image. The read-back needs the context that owns or shares the texture to be
 * current on the calling thread, and it puts back the framebuffer binding and pack alignment it
 * changes.
 */
#include "VideoFrameCapture.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <iterator>

QImage VideoFrameCapture::image(const QVideoFrame &frame)
{
    // Qt 5.15 looks its converter up by the pixel format without a bounds check: a user format
    // (Format_User and above) would call through a pointer past the end of its table.
    if (frame.pixelFormat() < 0 || frame.pixelFormat() >= QVideoFrame::NPixelFormats)
        return QImage();
    return frame.image();
}

QImage VideoFrameCapture::readTexture(const QVideoFrame &frame)
{
    const QSize size = frame.size();
    if (frame.handleType() != QAbstractVideoBuffer::GLTextureHandle || size.isEmpty())
        return QImage();
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context) {
        qWarning() << Q_FUNC_INFO << "no current OpenGL context";
        return QImage();
    }
    bool ok = false;
    // The handle is a QVariant holding the texture name; 0 is never the name of a texture object
    // in OpenGL.
    const GLuint texture = frame.handle().toUInt(&ok);
    if (!ok || texture == 0)
        return QImage();
    QImage image(size, QImage::Format_RGBA8888);
    if (image.isNull())
        return QImage();

    QOpenGLFunctions *gl = context->functions();
    GLint previous = 0;
    // Whoever rendered before may have a framebuffer of its own bound, so the binding is
    // remembered rather than assumed to be 0.
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    if (framebuffer == 0)
        return QImage();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // The image's rows are packed (4 bytes a pixel); keep GL from padding them otherwise.
        GLint alignment = 4;
        gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Four bytes in the order R, G, B, A match Format_RGBA8888. Row 0 of the image is the row
        // at y = 0 in GL; nothing is flipped here.
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    gl->glDeleteFramebuffers(1, &framebuffer);
    // Without a complete framebuffer the image's pixels were never written, so it must not be
    // handed out.
    return complete ? image : QImage();
}

// The value is used directly as an index, so the names must stay in the order of the enum: 22
// gives "Format_NV12", and 33 is past the end and gives a null string.
QString VideoFrameCapture::pixelFormatName(int pixelFormat)
{
    static const char *const names[] = { "Format_Invalid", "Format_ARGB32", "Format_ARGB32_Premultiplied",
        "Format_RGB32", "Format_RGB24", "Format_RGB565", "Format_RGB555", "Format_ARGB8565_Premultiplied",
        "Format_BGRA32", "Format_BGRA32_Premultiplied", "Format_BGR32", "Format_BGR24", "Format_BGR565",
        "Format_BGR555", "Format_BGRA5658_Premultiplied", "Format_AYUV444", "Format_AYUV444_Premultiplied",
        "Format_YUV444", "Format_YUV420P", "Format_YV12", "Format_UYVY", "Format_YUYV", "Format_NV12",
        "Format_NV21", "Format_IMC1", "Format_IMC2", "Format_IMC3", "Format_IMC4", "Format_Y8", "Format_Y16",
        "Format_Jpeg", "Format_CameraRaw", "Format_AdobeDng" };
    if (pixelFormat < 0 || pixelFormat >= int(std::size(names)))
        return QString();
    return QString::fromLatin1(names[pixelFormat]);
}
