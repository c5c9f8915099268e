#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>

#include <memory>

class QQuickWindow;

namespace QGVImpl {
class GeoViewImpl;
} // namespace QGVImpl

// Draws a view's core object into the framebuffer on the render thread. It shares the core object with
// the item, so whichever goes last releases it.
class QmlFboRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit QmlFboRenderer(const std::shared_ptr<QGVImpl::GeoViewImpl> &view);
    ~QmlFboRenderer() override;

    void render() override;
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;

private:
    std::shared_ptr<QGVImpl::GeoViewImpl> m_view;
    QPointer<QQuickWindow> m_window;
};
