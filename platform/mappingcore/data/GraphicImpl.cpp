/*
 * Holds the state of one drawn element and passes its changes on. The setters end in
 * drawingChange, which emits the graphic's own signal and then calls the overlay's notifier;
 * selection, visibility and z-index skip this when the value stays the same, while geometry and
 * symbol announce each call. One process-wide function pointer serves all graphics.
 */
#include "GraphicImpl.h"

#include "AttributeListImpl.h"
#include "GeometryImpl.h"
#include "SymbolImpl.h"

#include <atomic>

namespace QGVImpl {

GraphicImpl::GraphicImpl()
    : m_attributes(std::make_shared<AttributeListImpl>())
{ }

GraphicImpl::~GraphicImpl() = default;

void GraphicImpl::setGeometry(const std::shared_ptr<GeometryImpl> &geometry)
{
    m_geometry = geometry;
    drawingChange();
}

void GraphicImpl::setSymbol(const std::shared_ptr<SymbolImpl> &symbol)
{
    m_symbol = symbol;
    drawingChange();
}

void GraphicImpl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    drawingChange();
}

void GraphicImpl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    drawingChange();
}

void GraphicImpl::setZIndex(int zIndex)
{
    if (zIndex == m_zIndex)
        return;
    m_zIndex = zIndex;
    drawingChange();
}

namespace {

std::atomic<GraphicImpl::OverlayNotifier> overlayNotifier { nullptr };

// Compared by the overlay object, without taking it (no count changes): lists of many graphics fill fast.
bool sameOverlay(const std::weak_ptr<GraphicsOverlayImpl> &a, const std::weak_ptr<GraphicsOverlayImpl> &b)
{
    // Neither pointer ordering before the other means both share one owner. This holds for expired
    // pointers too.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

// Held by two rows of overlay A and then taken by B, the graphic belongs to B with a count of 1;
// A's later leave calls are ignored.
void GraphicImpl::joinGraphicsOverlay(const std::weak_ptr<GraphicsOverlayImpl> &overlay)
{
    if (m_overlayRows > 0 && sameOverlay(overlay, m_overlay)) {
        ++m_overlayRows;
        return;
    }
    m_overlay = overlay;
    m_overlayRows = 1;
}

void GraphicImpl::leaveGraphicsOverlay(const std::weak_ptr<GraphicsOverlayImpl> &overlay)
{
    if (m_overlayRows <= 0 || !sameOverlay(overlay, m_overlay) || --m_overlayRows > 0)
        return;
    m_overlay.reset();
}

void GraphicImpl::setOverlayNotifier(OverlayNotifier notifier)
{
    overlayNotifier.store(notifier, std::memory_order_release);
}

void GraphicImpl::drawingChange()
{
    emit drawingChanged();
    // The locked pointer keeps the overlay alive while the notifier runs.
    const auto overlay = m_overlay.lock();
    const OverlayNotifier notify = overlayNotifier.load(std::memory_order_acquire);
    if (overlay && notify)
        notify(*overlay);
}

} // namespace QGVImpl
