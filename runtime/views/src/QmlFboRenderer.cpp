/*
 * Draws a view inside a Qt Quick item: synchronize picks up the window, then render draws the view
 * into the framebuffer made here.
 */
#include "QmlFboRenderer.h"

#include "GeoViewImpl.h"

#include <QOpenGLFramebufferObject>
#include <QQuickWindow>

QmlFboRenderer::QmlFboRenderer(const std::shared_ptr<QGVImpl::GeoViewImpl> &view)
    : m_view(view)
{ }

QmlFboRenderer::~QmlFboRenderer()
{
    if (m_view)
        m_view->pause(QGVImpl::GraphicsHardwareResources::GraphicsHardwareResourcesRenderer);
    m_window.clear();
    m_view.reset();
}

QOpenGLFramebufferObject *QmlFboRenderer::createFramebufferObject(const QSize &size)
{
    QOpenGLFramebufferObjectFormat format;
    // A framebuffer object has no depth or stencil buffer unless the format asks for one.
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return new QOpenGLFramebufferObject(size, format);
}

void QmlFboRenderer::synchronize(QQuickFramebufferObject *item)
{
    if (m_window)
        return;
    if (item)
        m_window = item->window();
}

void QmlFboRenderer::render()
{
    if (m_view)
        m_view->draw();
    // The view's drawing changes OpenGL state that the Qt Quick scene graph relies on, so it is
    // reset afterwards.
    if (m_window)
        m_window->resetOpenGLState();
}
