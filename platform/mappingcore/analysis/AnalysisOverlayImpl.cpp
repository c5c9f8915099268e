/*
 * Passes the surface down to the analyses of a layer and their drawing changes up to whoever draws
 * it. The list's signals drive this: an added analysis is given the current surface and connected,
 * and both additions and removals ask for a redraw.
 */
#include "AnalysisOverlayImpl.h"

#include "AnalysisListImpl.h"
#include "SurfaceImpl.h"

namespace QGVImpl {

AnalysisOverlayImpl::AnalysisOverlayImpl()
    : m_analyses(std::make_shared<AnalysisListImpl>())
{
    connect(m_analyses.get(), &AnalysisListImpl::analysisAdded, this, &AnalysisOverlayImpl::follow);
    connect(m_analyses.get(), &AnalysisListImpl::analysisRemoved, this, &AnalysisOverlayImpl::drawingChanged);
}

AnalysisOverlayImpl::~AnalysisOverlayImpl() = default;

void AnalysisOverlayImpl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit drawingChanged();
}

void AnalysisOverlayImpl::setSurface(const std::shared_ptr<SurfaceImpl> &surface)
{
    m_surface = surface;
    for (const auto &analysis : m_analyses->elements()) {
        if (analysis)
            analysis->setSurface(surface);
    }
}

void AnalysisOverlayImpl::follow(int index)
{
    const auto analysis = m_analyses->at(index);
    if (analysis) {
        analysis->setSurface(m_surface);
        // An analysis that is in the list twice is connected once, so each of its changes is
        // passed on once.
        connect(analysis.get(), &AnalysisImpl::drawingChanged, this, &AnalysisOverlayImpl::drawingChanged,
            Qt::UniqueConnection);
    }
    emit drawingChanged();
}

} // namespace QGVImpl
