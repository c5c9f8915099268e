#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
class GraphicImpl;
class GraphicsOverlayImpl;
class PopupImpl;

// What an identify found in one graphics overlay: the graphics hit, top-most first, their popups, and the
// error of the search (null when it ran). Fixed once made.
class IdentifyGraphicsOverlayResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    IdentifyGraphicsOverlayResultImpl(const std::shared_ptr<GraphicsOverlayImpl> &overlay,
        const QList<std::shared_ptr<GraphicImpl>> &graphics, const QList<std::shared_ptr<PopupImpl>> &popups,
        const std::shared_ptr<ErrorImpl> &error = nullptr);
    ~IdentifyGraphicsOverlayResultImpl() override;

    std::shared_ptr<GraphicsOverlayImpl> graphicsOverlay() const { return m_overlay; }
    QList<std::shared_ptr<GraphicImpl>> graphics() const { return m_graphics; }
    QList<std::shared_ptr<PopupImpl>> popups() const { return m_popups; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }

private:
    std::shared_ptr<GraphicsOverlayImpl> m_overlay;
    QList<std::shared_ptr<GraphicImpl>> m_graphics;
    QList<std::shared_ptr<PopupImpl>> m_popups;
    std::shared_ptr<ErrorImpl> m_error;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl>>)
