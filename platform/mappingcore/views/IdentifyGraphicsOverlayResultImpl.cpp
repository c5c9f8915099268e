/*
 * Copies the shared pointers and lists it is given, so a result keeps its overlay, graphics and
 * popups alive for as long as it exists.
 */
#include "IdentifyGraphicsOverlayResultImpl.h"

#include "ErrorImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "PopupImpl.h"

namespace QGVImpl {

// Stores the arguments unchecked; the order of the graphics is the caller's to set.
IdentifyGraphicsOverlayResultImpl::IdentifyGraphicsOverlayResultImpl(
    const std::shared_ptr<GraphicsOverlayImpl> &overlay, const QList<std::shared_ptr<GraphicImpl>> &graphics,
    const QList<std::shared_ptr<PopupImpl>> &popups, const std::shared_ptr<ErrorImpl> &error)
    : m_overlay(overlay)
    , m_graphics(graphics)
    , m_popups(popups)
    , m_error(error)
{ }

IdentifyGraphicsOverlayResultImpl::~IdentifyGraphicsOverlayResultImpl() = default;

} // namespace QGVImpl
