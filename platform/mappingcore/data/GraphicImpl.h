#pragma once

#include "FeatureImpl.h"
#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class AttributeListImpl;
class GeometryImpl;
class GraphicsOverlayImpl;
class SymbolImpl;

// An element the application draws in a graphics overlay: attributes, a geometry, a symbol (none: the
// overlay's renderer chooses), a selection state, a visibility flag and a z-index (0 at first; higher draws
// above). A new graphic is visible, unselected and in no overlay. The overlay that holds it is kept weakly,
// so a graphic never keeps its overlay alive. Two graphics are equal only when they are the same object.
// Every change that shows emits drawingChanged, and the overlay's.
class GraphicImpl : public ObjectImpl, public GeoElementImpl
{
    Q_OBJECT

public:
    GraphicImpl();
    ~GraphicImpl() override;

    std::shared_ptr<AttributeListImpl> attributes() const override { return m_attributes; }
    std::shared_ptr<GeometryImpl> geometry() const override { return m_geometry; }
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) override;

    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    void setSymbol(const std::shared_ptr<SymbolImpl> &symbol);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    int zIndex() const { return m_zIndex; }
    void setZIndex(int zIndex);

    std::shared_ptr<GraphicsOverlayImpl> graphicsOverlay() const { return m_overlay.lock(); }
    // Told by an overlay's list for each row that takes the graphic or lets it go. The graphic belongs to
    // the overlay that took it last until the last of that overlay's rows holding it goes, and tells that
    // overlay of its changes (without a connection per graphic: lists of many graphics fill fast).
    void joinGraphicsOverlay(const std::weak_ptr<GraphicsOverlayImpl> &overlay);
    void leaveGraphicsOverlay(const std::weak_ptr<GraphicsOverlayImpl> &overlay);
    // How a change reaches the overlay that holds the graphic. Overlays stand above the graphics they hold,
    // so their own area hands the way over, when it makes an overlay.
    using OverlayNotifier = void (*)(GraphicsOverlayImpl &overlay);
    static void setOverlayNotifier(OverlayNotifier notifier);

    bool equals(const std::shared_ptr<GraphicImpl> &other) const { return other.get() == this; }

signals:
    void drawingChanged();

private:
    void drawingChange();

    std::shared_ptr<AttributeListImpl> m_attributes;
    std::shared_ptr<GeometryImpl> m_geometry;
    std::shared_ptr<SymbolImpl> m_symbol;
    std::weak_ptr<GraphicsOverlayImpl> m_overlay;
    int m_overlayRows = 0;
    bool m_selected = false;
    bool m_visible = true;
    int m_zIndex = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GraphicImpl>)
