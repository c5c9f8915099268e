/*
 * Picks a wrapper class from the kind a core renderer reports, then confirms the object's real
 * class before wrapping it. The switch pairs each wrapper with its core class, and adopt does the
 * checked cast for that pair.
 */
#include "QmlRendererFactory.h"

#include "ClassBreaksRendererImpl.h"
#include "DictionaryRendererImpl.h"
#include "HeatmapRendererImpl.h"
#include "QmlClassBreaksRenderer.h"
#include "QmlDictionaryRenderer.h"
#include "QmlHeatmapRenderer.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSimpleRenderer.h"
#include "QmlUniqueValueRenderer.h"
#include "SimpleRendererImpl.h"
#include "UniqueValueRendererImpl.h"

namespace {

// The kind's wrapper when the core object is of the kind's class; null otherwise.
template<typename Wrapper, typename Impl>
QmlRenderer *adopt(const std::shared_ptr<QGVImpl::RendererImpl> &impl)
{
    // The cast result shares ownership with the argument, so wrapper and core work on one object,
    // not on a copy.
    return javaScriptOwned<Wrapper>(std::dynamic_pointer_cast<Impl>(impl));
}

} // namespace

QmlRenderer *QmlRendererFactory::create(const std::shared_ptr<QGVImpl::RendererImpl> &impl)
{
    if (!impl)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::RendererType;
    // A further kind needs its own case with a matching wrapper and core class; without one it
    // falls to the default and callers such as QmlRenderer::clone get null.
    switch (impl->rendererType()) {
    case Type::RendererTypeClassBreaksRenderer:
        return adopt<QmlClassBreaksRenderer, QGVImpl::ClassBreaksRendererImpl>(impl);
    case Type::RendererTypeUniqueValueRenderer:
        return adopt<QmlUniqueValueRenderer, QGVImpl::UniqueValueRendererImpl>(impl);
    case Type::RendererTypeSimpleRenderer:
        return adopt<QmlSimpleRenderer, QGVImpl::SimpleRendererImpl>(impl);
    case Type::RendererTypeHeatmapRenderer:
        return adopt<QmlHeatmapRenderer, QGVImpl::HeatmapRendererImpl>(impl);
    case Type::RendererTypeDictionaryRenderer:
        return adopt<QmlDictionaryRenderer, QGVImpl::DictionaryRendererImpl>(impl);
    default:
        // Unsupported and unknown renderers never reach QML; the other kinds join as their wrappers do.
        return nullptr;
    }
}
