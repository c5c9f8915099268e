#include "QmlRendererFactory.h"

#include "QmlJavaScriptOwned.h"
#include "QmlSimpleRenderer.h"
#include "SimpleRendererImpl.h"

namespace {

// The kind's wrapper when the core object is of the kind's class; null otherwise.
template<typename Wrapper, typename Impl>
QmlRenderer *adopt(const std::shared_ptr<QGVImpl::RendererImpl> &impl)
{
    return javaScriptOwned<Wrapper>(std::dynamic_pointer_cast<Impl>(impl));
}

} // namespace

QmlRenderer *QmlRendererFactory::create(const std::shared_ptr<QGVImpl::RendererImpl> &impl)
{
    if (!impl)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::RendererType;
    switch (impl->rendererType()) {
    case Type::RendererTypeSimpleRenderer:
        return adopt<QmlSimpleRenderer, QGVImpl::SimpleRendererImpl>(impl);
    default:
        // Unsupported and unknown renderers never reach QML; the other kinds join as their wrappers do.
        return nullptr;
    }
}
