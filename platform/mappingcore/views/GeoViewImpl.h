#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QRectF>
#include <QScreen>
#include <QSize>
#include <QWheelEvent>

#include <QList>

#include <atomic>
#include <memory>

namespace QGVImpl {

// Why a view lets go of its drawing resources: 1 the application left the active state, 0 its renderer
// is gone.
enum class GraphicsHardwareResources {
    GraphicsHardwareResourcesRenderer = 0,
    GraphicsHardwareResourcesApplication = 1
};

class BackgroundGridImpl;
class InteractionHandler;
class LayerImpl;
class PointImpl;
class SpatialReferenceImpl;
class TimeExtentImpl;

// A view of the core: its size, what it shows, and its drawing into the framebuffer Qt Quick binds. Lives
// on the GUI thread, except draw(), pause(), resume() and isPaused(), which the render thread may call, and
// its destruction, which may come last on the render thread.
//
// Sizes: resize() takes device pixels; width() and height() are DIPs. The ratio between them is the
// primary screen's until onScreenChanged(); a new ratio resizes from the last item rectangle.
//
// Drawing: every change builds a new immutable snapshot, swapped in under a mutex, sets the draw status to
// in progress and asks for a draw; draw() paints the latest snapshot (y down, with QPainter) and then
// reports completed. What it paints: the background grid, which follows pans and zooms, then the layers
// bottom first, then the attribution bar (a full-width bar at the bottom, as high as its text) while the
// text is visible and not empty.
//
// Layers: setLayers() gives the view its layers (a map hands them over); the view loads those not loaded
// and, for every snapshot, asks each visible layer whose scale range holds the view's scale
// (resolution x 96 / 0.0254) for its picture, painted with the layer's opacity. A layer's drawingChanged
// makes a new snapshot.
//
// Navigation: the view's own centre and resolution (map units per DIP, 1 at start); without a map there is
// no spatial reference, no wrap-around and no location under a screen point.
class GeoViewImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using DrawStatus = Qelvo::TerrikRuntime::DrawStatus;
    using GeoViewType = Qelvo::TerrikRuntime::GeoViewType;

    GeoViewImpl(GeoViewType type, int width, int height);
    ~GeoViewImpl() override;

    GeoViewType geoViewType() const { return m_type; }
    // Thread-safe.
    DrawStatus drawStatus() const { return static_cast<DrawStatus>(m_drawStatus.load()); }

    void resize(int widthInPixels, int heightInPixels);
    int widthInPixels() const { return m_pixelSize.width(); }
    int heightInPixels() const { return m_pixelSize.height(); }
    int width() const;
    int height() const;
    double devicePixelRatio() const { return m_ratio; }
    void rectChangedEvent(const QRectF &rect);

    QString attributionText() const { return m_attributionText; }
    bool attributionTextVisible() const { return m_attributionTextVisible; }
    void setAttributionTextVisible(bool visible);
    QRectF attributionRect() const { return m_attributionRect; }

    bool isNavigating() const { return m_navigating; }
    bool isWrapAroundEnabled() const { return false; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return nullptr; }
    std::shared_ptr<TimeExtentImpl> timeExtent() const { return m_timeExtent; }
    void setTimeExtent(const std::shared_ptr<TimeExtentImpl> &timeExtent) { m_timeExtent = timeExtent; }
    virtual std::shared_ptr<PointImpl> screenToLocation(double x, double y) const;

    std::shared_ptr<BackgroundGridImpl> backgroundGrid() const { return m_backgroundGrid; }
    void setBackgroundGrid(const std::shared_ptr<BackgroundGridImpl> &grid);

    // The layers to draw, bottom first.
    void setLayers(const QList<std::shared_ptr<LayerImpl>> &layers);
    QList<std::shared_ptr<LayerImpl>> layers() const { return m_layers; }
    // The view's centre and resolution (map units per DIP); the resolution must be positive and finite.
    QPointF center() const { return m_center; }
    double resolution() const { return m_resolution; }
    void setViewpointCenter(const QPointF &center, double resolution);

    // Thread-safe: recorded at once.
    void pause(GraphicsHardwareResources resources);
    void resume();
    bool isPaused() const { return m_paused.load(); }

    // Render thread: paints the latest snapshot into the bound framebuffer.
    void draw();

    std::shared_ptr<InteractionHandler> interactionHandler() const { return m_interactionHandler; }

    // Navigation by the interaction handler.
    void panBy(const QPointF &deltaInDips);
    void zoomAt(const QPointF &screenPoint, double factor);
    void setNavigating(bool navigating);

    // The text every view reports as its attribution (test hook); empty ends it.
    static void setAttributionTextForAll(const QString &text);

public slots:
    void onScreenChanged(QScreen *screen);

signals:
    void attributionRectChanged();
    void attributionTextChanged();
    void drawRequested();
    void drawStatusChanged(Qelvo::TerrikRuntime::DrawStatus status);
    void navigatingChanged();
    void rectChanged(const QRectF &rect);
    void spatialReferenceChanged();
    void viewpointChanged();
    void wrapAroundEnabledChanged();

    void mousePressed(QMouseEvent &event);
    void mouseMoved(QMouseEvent &event);
    void mouseReleased(QMouseEvent &event);
    void mouseClicked(QMouseEvent &event);
    void mouseDoubleClicked(QMouseEvent &event);
    void mousePressedAndHeld(QMouseEvent &event);
    void mouseWheelChanged(QWheelEvent &event);
    void keyPressed(QKeyEvent &event);
    void keyReleased(QKeyEvent &event);

private:
    struct Snapshot;

    void setAttributionText(const QString &text);
    void updateAttributionRect();
    // Publishes what draw() paints next and asks for a draw.
    void changed();
    // The same once control returns to the event loop: layers change in bursts.
    void changedLater();

    const GeoViewType m_type;
    QSize m_pixelSize;
    double m_ratio = 1.0;
    QRectF m_itemRect;
    QString m_attributionText;
    bool m_attributionTextVisible = true;
    QRectF m_attributionRect;
    bool m_navigating = false;
    QPointF m_center;
    double m_resolution = 1.0;
    std::shared_ptr<TimeExtentImpl> m_timeExtent;
    std::shared_ptr<BackgroundGridImpl> m_backgroundGrid;
    std::shared_ptr<InteractionHandler> m_interactionHandler;
    QList<std::shared_ptr<LayerImpl>> m_layers;
    QList<QMetaObject::Connection> m_layerConnections;
    bool m_changeQueued = false;

    std::atomic<int> m_drawStatus { static_cast<int>(DrawStatus::DrawStatusInProgress) };
    std::atomic<bool> m_paused { false };
    mutable QMutex m_snapshotMutex;
    std::shared_ptr<const Snapshot> m_snapshot;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeoViewImpl>)
