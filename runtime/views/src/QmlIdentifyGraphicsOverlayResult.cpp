/*
 * Shows QML what an identify found in one graphics overlay, building wrappers only when a script
 * asks for them. The graphics and popups getters copy the core's entries into members and return a
 * list property over that member, so counting and indexing work on storage this object owns. The
 * static list functions serve a list of these results, whose storage arrives through the
 * property's data pointer.
 */
#include "QmlIdentifyGraphicsOverlayResult.h"

#include "ErrorImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "IdentifyGraphicsOverlayResultImpl.h"
#include "PopupImpl.h"
#include "QmlError.h"
#include "QmlGraphic.h"
#include "QmlGraphicsOverlay.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopup.h"

QmlIdentifyGraphicsOverlayResult::QmlIdentifyGraphicsOverlayResult(
    const std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlIdentifyGraphicsOverlayResult::~QmlIdentifyGraphicsOverlayResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlIdentifyGraphicsOverlayResult::rtObjectImplSP() const
{
    return m_impl;
}

QmlError *QmlIdentifyGraphicsOverlayResult::error() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->error()) : nullptr;
}

QQmlListProperty<QmlGraphic> QmlIdentifyGraphicsOverlayResult::graphics()
{
    // An empty list also means "not fetched yet", so a result without graphics asks the core again
    // on every read.
    if (m_graphics.isEmpty() && m_impl)
        m_graphics = m_impl->graphics();
    // Holds only the address of m_graphics, so it must not outlive this object. The null append
    // and clear functions keep scripts from changing the list.
    return QQmlListProperty<QmlGraphic>(
        this, &m_graphics, nullptr, &QmlGraphic::listCount, &QmlGraphic::listAt, nullptr);
}

QmlGraphicsOverlay *QmlIdentifyGraphicsOverlayResult::graphicsOverlay() const
{
    // Hands out the overlay's one shared wrapper, so a script meets the same object it may already
    // hold for that overlay.
    return m_impl ? QmlGraphicsOverlay::wrapperFor(m_impl->graphicsOverlay()) : nullptr;
}

QQmlListProperty<QmlPopup> QmlIdentifyGraphicsOverlayResult::popups()
{
    if (m_popups.isEmpty() && m_impl)
        m_popups = m_impl->popups();
    return QQmlListProperty<QmlPopup>(
        this, &m_popups, nullptr, &QmlPopup::listCount, &QmlPopup::listAt, nullptr);
}

namespace {
QmlIdentifyGraphicsOverlayResult::ImplList *overlayResultEntries(
    QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list)
{
    // The data pointer is untyped, so this cast is valid only for a property built over an
    // ImplList.
    return list ? static_cast<QmlIdentifyGraphicsOverlayResult::ImplList *>(list->data) : nullptr;
}
} // namespace

int QmlIdentifyGraphicsOverlayResult::listCount(QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list)
{
    const ImplList *all = overlayResultEntries(list);
    return all ? all->size() : 0;
}

QmlIdentifyGraphicsOverlayResult *QmlIdentifyGraphicsOverlayResult::listAt(
    QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list, int index)
{
    const ImplList *all = overlayResultEntries(list);
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return javaScriptOwned<QmlIdentifyGraphicsOverlayResult>(all->at(index));
}

void QmlIdentifyGraphicsOverlayResult::listAppend(
    QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list, QmlIdentifyGraphicsOverlayResult *result)
{
    if (ImplList *all = overlayResultEntries(list); all && result)
        all->append(result->m_impl);
}

void QmlIdentifyGraphicsOverlayResult::listClear(QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list)
{
    if (ImplList *all = overlayResultEntries(list))
        all->clear();
}
