#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <memory>

// An OpenGL context of the test's own, current on an offscreen surface, and textures made from images
// in it.
class GLTestContext
{
public:
    GLTestContext()
    {
        if (!m_context.create())
            return;
        m_surface.setFormat(m_context.format());
        m_surface.create();
        m_current = m_context.makeCurrent(&m_surface);
    }

    ~GLTestContext()
    {
        if (m_current)
            m_context.doneCurrent();
    }

    bool isCurrent() const { return m_current; }
    QOpenGLContext *context() { return &m_context; }
    QOpenGLFunctions *gl() { return m_context.functions(); }

    // A texture holding the image, row 0 first, as a camera's texture frame does.
    GLuint texture(const QImage &image)
    {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        GLuint name = 0;
        gl()->glGenTextures(1, &name);
        gl()->glBindTexture(GL_TEXTURE_2D, name);
        gl()->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl()->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl()->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA,
            GL_UNSIGNED_BYTE, rgba.constBits());
        gl()->glBindTexture(GL_TEXTURE_2D, 0);
        gl()->glFinish();
        return name;
    }

    // A framebuffer object with a colour texture of its own.
    GLuint framebuffer(const QSize &size)
    {
        const GLuint colour = texture(QImage(size, QImage::Format_RGBA8888));
        GLuint name = 0;
        gl()->glGenFramebuffers(1, &name);
        gl()->glBindFramebuffer(GL_FRAMEBUFFER, name);
        gl()->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        return name;
    }

    GLint boundFramebuffer()
    {
        GLint name = -1;
        gl()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    // How many of the names 1 to limit are framebuffer objects now.
    int framebufferCount(GLuint limit = 4096)
    {
        int count = 0;
        for (GLuint name = 1; name <= limit; ++name)
            count += gl()->glIsFramebuffer(name) ? 1 : 0;
        return count;
    }

private:
    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    bool m_current = false;
};
