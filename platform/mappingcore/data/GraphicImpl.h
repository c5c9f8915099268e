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
// Every change that shows emits drawingChanged.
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
    // Set by the overlay's list as the graphic joins or leaves it.
    void setGraphicsOverlay(const std::shared_ptr<GraphicsOverlayImpl> &overlay) { m_overlay = overlay; }

    bool equals(const std::shared_ptr<GraphicImpl> &other) const { return other.get() == this; }

signals:
    void drawingChanged();

private:
    std::shared_ptr<AttributeListImpl> m_attributes;
    std::shared_ptr<GeometryImpl> m_geometry;
    std::shared_ptr<SymbolImpl> m_symbol;
    std::weak_ptr<GraphicsOverlayImpl> m_overlay;
    bool m_selected = false;
    bool m_visible = true;
    int m_zIndex = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GraphicImpl>)
