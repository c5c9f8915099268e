#pragma once

#include <memory>

namespace QGVImpl {
class RendererImpl;
} // namespace QGVImpl

class QmlRenderer;

// The only road from a core renderer to QML: a new wrapper of the renderer's kind at every call, owned by
// JavaScript. Null for a null renderer, for kinds no wrapper stands for (unsupported, unknown) and for a
// renderer that reports a kind its class is not.
class QmlRendererFactory
{
public:
    QmlRendererFactory() = delete;
    static QmlRenderer *create(const std::shared_ptr<QGVImpl::RendererImpl> &impl);
};
