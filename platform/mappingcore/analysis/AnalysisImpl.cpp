/*
 * Keeps an analysis's visibility and surface, and calls surfaceChanged() both when the surface is
 * replaced and when it finishes loading.
 */
#include "AnalysisImpl.h"

#include "SurfaceImpl.h"

namespace QGVImpl {

AnalysisImpl::AnalysisImpl(Qelvo::TerrikRuntime::AnalysisType type)
    : m_type(type)
{ }

AnalysisImpl::~AnalysisImpl() = default;

void AnalysisImpl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit drawingChanged();
}

void AnalysisImpl::setSurface(const std::shared_ptr<SurfaceImpl> &surface)
{
    if (surface == m_surface)
        return;
    // A replaced surface may live on elsewhere and finish loading later, which must no longer
    // reach this analysis.
    disconnect(m_surfaceLoaded);
    m_surface = surface;
    // Heights come once the surface's sources have loaded.
    if (m_surface)
        m_surfaceLoaded
            = connect(m_surface.get(), &LoadableImpl::doneLoading, this, [this] { surfaceChanged(); });
    surfaceChanged();
}

} // namespace QGVImpl
