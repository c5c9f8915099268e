#pragma once

#include "List.h"
#include "ObjectImpl.h"
#include "PopupSourceImpl.h"

#include <QColor>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class GraphicImpl;
class GraphicsOverlayImpl;
class LabelDefinitionListImpl;
class LayerPicture;
class LayerScenePropertiesImpl;
class RendererImpl;
struct ViewState;

// The graphics of one overlay, in order. A graphic that joins learns its overlay; one that leaves forgets it.
class GraphicListImpl : public ObjectImpl, public List<GraphicImpl>
{
    Q_OBJECT

public:
    explicit GraphicListImpl(GraphicsOverlayImpl *overlay);
    ~GraphicListImpl() override;

    // Each graphic is signalled as it joins; the overlay's drawing changes once for them all.
    template<typename Graphics>
    void appendAll(const Graphics &graphics)
    {
        m_appendingAll = true;
        List::appendAll(graphics);
        m_appendingAll = false;
        allAppended();
    }

signals:
    void graphicAdded(int index);
    void graphicRemoved(int index);

protected:
    void elementAdded(int index) override;
    void elementRemoved(int index) override;
    void elementJoined(int index, const std::shared_ptr<GraphicImpl> &graphic) override;
    void elementLeft(int index, const std::shared_ptr<GraphicImpl> &graphic) override;

private:
    void allAppended();

    GraphicsOverlayImpl *m_overlay;
    bool m_appendingAll = false;
};

// A layer of application graphics above a view's layers. Defaults: visible, opacity 1, no scale range
// (0 and 0), selection colour cyan, dynamic rendering (0), labels off, no renderer, scene properties of its
// own (draped), an empty id, popups enabled.
//
// Drawing: each visible graphic with a geometry, by z-index and then in list order, with its own symbol,
// else the renderer's symbol for it, else nothing. Selected graphics get a halo 3 DIPs wide in the selection
// colour the view gives (the overlay's own when the view has none). Static and dynamic rendering draw
// alike. With labels enabled, the label definitions label the drawn graphics from their attributes
// (LabelMaker); a definition with a where clause labels no graphic (graphics have no table to read it
// against) and says so once.
//
// Selection: selectGraphics and unselectGraphics change the given graphics' state; clearSelection
// unselects every graphic; selectedGraphics() lists the selected ones in list order.
//
// The extent is the envelope of the graphics' geometries (GEOS; in the first graphic's spatial
// reference); null without graphics with geometry.
class GraphicsOverlayImpl : public ObjectImpl, public PopupSourceImpl
{
    Q_OBJECT

public:
    // Overlays hand themselves to their graphics, so they are always made shared.
    static std::shared_ptr<GraphicsOverlayImpl> create();
    ~GraphicsOverlayImpl() override;

    std::shared_ptr<GraphicListImpl> graphics() const { return m_graphics; }
    std::shared_ptr<LabelDefinitionListImpl> labelDefinitions() const { return m_labelDefinitions; }
    std::shared_ptr<RendererImpl> renderer() const { return m_renderer; }
    void setRenderer(const std::shared_ptr<RendererImpl> &renderer);
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color);
    int renderingMode() const { return m_renderingMode; }
    void setRenderingMode(int mode) { m_renderingMode = mode; }
    std::shared_ptr<LayerScenePropertiesImpl> sceneProperties() const { return m_sceneProperties; }
    void setSceneProperties(const std::shared_ptr<LayerScenePropertiesImpl> &properties)
    {
        m_sceneProperties = properties;
    }
    double minScale() const { return m_minScale; }
    void setMinScale(double scale);
    double maxScale() const { return m_maxScale; }
    void setMaxScale(double scale);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool labelsEnabled() const { return m_labelsEnabled; }
    void setLabelsEnabled(bool enabled);
    QString overlayId() const { return m_overlayId; }
    void setOverlayId(const QString &id) { m_overlayId = id; }

    // The scale range holds the scale: 0 (or NaN) leaves that side open.
    bool isVisibleAtScale(double scale) const;
    std::shared_ptr<EnvelopeImpl> extent() const;

    void selectGraphics(const QList<std::shared_ptr<GraphicImpl>> &graphics);
    void unselectGraphics(const QList<std::shared_ptr<GraphicImpl>> &graphics);
    void clearSelection();
    QList<std::shared_ptr<GraphicImpl>> selectedGraphics() const;

    bool equals(const std::shared_ptr<GraphicsOverlayImpl> &other) const { return other.get() == this; }

    // The picture of the graphics for one view; the selection colour is the view's (invalid: the overlay's).
    std::shared_ptr<const LayerPicture> picture(
        const ViewState &view, const QColor &viewSelectionColor) const;

signals:
    void drawingChanged();

private:
    friend class GraphicListImpl;
    GraphicsOverlayImpl();

    std::weak_ptr<GraphicsOverlayImpl> m_self;
    std::shared_ptr<GraphicListImpl> m_graphics;
    std::shared_ptr<LabelDefinitionListImpl> m_labelDefinitions;
    std::shared_ptr<RendererImpl> m_renderer;
    QColor m_selectionColor = QColor(0, 255, 255);
    int m_renderingMode = 0;
    std::shared_ptr<LayerScenePropertiesImpl> m_sceneProperties;
    double m_minScale = 0.0;
    double m_maxScale = 0.0;
    float m_opacity = 1.0f;
    bool m_visible = true;
    bool m_labelsEnabled = false;
    QString m_overlayId;
};

// The overlays of a view, bottom first.
class GraphicsOverlayListImpl : public ObjectImpl, public List<GraphicsOverlayImpl>
{
    Q_OBJECT

public:
    GraphicsOverlayListImpl();
    ~GraphicsOverlayListImpl() override;

signals:
    void graphicsOverlayAdded(int index);
    void graphicsOverlayRemoved(int index);

protected:
    void elementAdded(int index) override { emit graphicsOverlayAdded(index); }
    void elementRemoved(int index) override { emit graphicsOverlayRemoved(index); }
};

// The colour a view draws its selected elements in (cyan at first).
class SelectionPropertiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SelectionPropertiesImpl();
    ~SelectionPropertiesImpl() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void colorChanged();

private:
    QColor m_color = QColor(0, 255, 255);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GraphicsOverlayImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SelectionPropertiesImpl>)
