#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QRectF>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QUuid>
#include <QWheelEvent>

#include <QList>

#include <atomic>
#include <functional>
#include <memory>

class QPainter;

namespace QGVImpl {

// Why a view lets go of its drawing resources: 1 the application left the active state, 0 its renderer
// is gone.
enum class GraphicsHardwareResources {
    GraphicsHardwareResourcesRenderer = 0,
    GraphicsHardwareResourcesApplication = 1
};

class BackgroundGridImpl;
class BookmarkImpl;
class GeometryImpl;
class GraphicImpl;
class GraphicsOverlayImpl;
class GridImpl;
class IdentifyGraphicsOverlayResultImpl;
class IdentifyLayerResultImpl;
class GraphicsOverlayListImpl;
class InteractionHandler;
class LayerImpl;
class LayerViewStateImpl;
class PointImpl;
class PolygonImpl;
class SelectionPropertiesImpl;
class SpatialReferenceImpl;
class TaskWatcherImpl;
class TimeExtentImpl;
class ViewInsetsImpl;
class ViewpointImpl;
struct ViewState;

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
// Graphics overlays: drawn after the layers, in list order, each while visible and in scale (as layers),
// with its opacity; an overlay's drawingChanged makes a new snapshot. Selected graphics take the colour of
// the view's selection properties when set, else their overlay's.
//
// Navigation, one transform: the centre in the spatial reference of the view, the resolution (map units per
// DIP, 1 at start) and the rotation (degrees counter-clockwise), 96 DIPs to the inch. Scale = resolution x
// metres per map unit x 96 / 0.0254, where a degree counts 111319.49079327357 m. It serves the conversions,
// the visible area (the corners of the view less its insets, rotated), the current viewpoints, fitting (the
// envelope of a geometry fills the view less its insets and the padding, centred there) and panning and
// zooming. Points of another spatial reference are projected with PROJ first. Without a spatial reference
// (no map, or one not loaded) the scale is NaN, conversions give nothing and viewpoint operations fail.
//
// Viewpoint operations return watchers. Without a duration the view moves at once and the completion
// (true) follows queued. With one it moves in frames at 60 Hz on the GUI thread: centre linear, resolution
// geometric, rotation the short way, eased by the curve, viewpointChanged each frame, completion (true) at
// the end. A new operation, a pan or zoom of the user or cancel() stops a running one where it is; it then
// completes with false. scaleChanged and rotationChanged come on change only.
//
// Wrap-around: for a geographic or Web Mercator spatial reference while wrapAroundEnabled(), layers are
// drawn again every world width and screen-to-location answers x inside the world.
//
// Layer view states: for each of the view's layers, the flags Error (with the load error), Loading,
// NotVisible and OutOfScale, else Active; layerViewStateChanged whenever a layer's flags change.
//
// Magnifier (where the view allows it: isMagnifierAvailable()): a touch press held still that the
// application takes neither as press nor as hold shows a round lens, magnifierRadius DIPs wide, that
// shows the map around the finger magnifierZoom times as large, the finger's point at its centre (marked
// by a small cross). The lens sits magnifierGap DIPs above the finger, below it where the top of the view
// would cut it, and inside the view sideways. Moving the finger moves the point (the map does not pan);
// lifting it hides the lens. While the view lets the magnifier pan the map (isMagnifierPanningMap()), a
// finger within magnifierEdge DIPs of an edge pans the map at 60 Hz towards that edge, faster the nearer
// it is (up to magnifierPanStep DIPs a frame). The lens is part of the frame and of an export.
//
// Identify: what lies under a screen point, in one graphics overlay, in all of them (top first), in one
// layer or in the operational layers (top first); the rules are ViewIdentify's. The plain forms keep every
// hit, the others at most the maximum given.
//
// Export: exportImage() paints the current snapshot with the routine that draws frames, onto an image of
// the view's pixel size, and completes queued. Frames are painted by the raster engine too and then drawn
// into the framebuffer, so an export equals what the window shows.
class GeoViewImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using DrawStatus = Qelvo::TerrikRuntime::DrawStatus;
    using GeoViewType = Qelvo::TerrikRuntime::GeoViewType;

    // The metres a degree of a geographic spatial reference counts for scales.
    static constexpr double metresPerDegree = 111319.49079327357;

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
    virtual bool isWrapAroundEnabled() const;
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<TimeExtentImpl> timeExtent() const { return m_timeExtent; }
    // Redraws: time-aware layers draw what the extent covers.
    void setTimeExtent(const std::shared_ptr<TimeExtentImpl> &timeExtent);
    virtual std::shared_ptr<PointImpl> screenToLocation(double x, double y) const;
    // DIPs in the item; NaN without a spatial reference or for a point that cannot be projected.
    QPointF locationToScreen(const std::shared_ptr<PointImpl> &point) const;
    // NaN without a spatial reference.
    double scale() const;
    double rotation() const { return m_rotation; }
    double unitsPerDIP() const;
    std::shared_ptr<PolygonImpl> visibleArea() const;
    std::shared_ptr<ViewpointImpl> currentViewpoint(Qelvo::TerrikRuntime::ViewpointType type) const;
    std::shared_ptr<ViewInsetsImpl> viewInsets() const { return m_viewInsets; }

    std::shared_ptr<TaskWatcherImpl> setViewpoint(const std::shared_ptr<ViewpointImpl> &viewpoint);
    std::shared_ptr<TaskWatcherImpl> setViewpoint(
        const std::shared_ptr<ViewpointImpl> &viewpoint, float seconds);
    std::shared_ptr<TaskWatcherImpl> setViewpoint(const std::shared_ptr<ViewpointImpl> &viewpoint,
        float seconds, Qelvo::TerrikRuntime::AnimationCurve curve);
    std::shared_ptr<TaskWatcherImpl> setViewpointCenter(const std::shared_ptr<PointImpl> &center);
    std::shared_ptr<TaskWatcherImpl> setViewpointCenter(
        const std::shared_ptr<PointImpl> &center, double scale);
    std::shared_ptr<TaskWatcherImpl> setViewpointScale(double scale);
    std::shared_ptr<TaskWatcherImpl> setViewpointRotation(double angleDegrees);
    std::shared_ptr<TaskWatcherImpl> setViewpointGeometry(const std::shared_ptr<GeometryImpl> &geometry);
    std::shared_ptr<TaskWatcherImpl> setViewpointGeometry(
        const std::shared_ptr<GeometryImpl> &geometry, double paddingInDips);
    std::shared_ptr<TaskWatcherImpl> setBookmark(const std::shared_ptr<BookmarkImpl> &bookmark);

    // Null for a layer that is not the view's.
    std::shared_ptr<LayerViewStateImpl> layerViewState(const std::shared_ptr<LayerImpl> &layer) const;
    std::shared_ptr<TaskWatcherImpl> exportImage();

    std::shared_ptr<TaskWatcherImpl> identifyGraphicsOverlay(
        const std::shared_ptr<GraphicsOverlayImpl> &overlay, double x, double y, double tolerance,
        bool returnPopupsOnly);
    std::shared_ptr<TaskWatcherImpl> identifyGraphicsOverlay(
        const std::shared_ptr<GraphicsOverlayImpl> &overlay, double x, double y, double tolerance,
        bool returnPopupsOnly, int maximumResults);
    // A view that draws its own frame says which graphics its drawing puts within a tolerance (DIPs) of a
    // screen point; identify then asks it instead of searching around the point's location in 2D. Empty: the
    // 2D search.
    using DrawnGraphicTest = std::function<bool(
        const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic)>;
    virtual DrawnGraphicTest drawnGraphicTest(double x, double y, double tolerance) const
    {
        Q_UNUSED(x)
        Q_UNUSED(y)
        Q_UNUSED(tolerance)
        return {};
    }
    std::shared_ptr<TaskWatcherImpl> identifyGraphicsOverlays(
        double x, double y, double tolerance, bool returnPopupsOnly);
    std::shared_ptr<TaskWatcherImpl> identifyGraphicsOverlays(
        double x, double y, double tolerance, bool returnPopupsOnly, int maximumResultsPerOverlay);
    std::shared_ptr<TaskWatcherImpl> identifyLayer(
        const std::shared_ptr<LayerImpl> &layer, double x, double y, double tolerance, bool returnPopupsOnly);
    std::shared_ptr<TaskWatcherImpl> identifyLayer(const std::shared_ptr<LayerImpl> &layer, double x,
        double y, double tolerance, bool returnPopupsOnly, int maximumResults);
    std::shared_ptr<TaskWatcherImpl> identifyLayers(
        double x, double y, double tolerance, bool returnPopupsOnly);
    std::shared_ptr<TaskWatcherImpl> identifyLayers(
        double x, double y, double tolerance, bool returnPopupsOnly, int maximumResultsPerLayer);
    // The layers identifyLayers searches, bottom first: the drawn ones, unless a document says which are
    // operational.
    virtual QList<std::shared_ptr<LayerImpl>> operationalLayers() const { return m_layers; }
    // The width of the world in map units for wrap-around; 0 without a spatial reference.
    double worldWidth() const;

    static constexpr double magnifierRadius = 60.0;
    static constexpr double magnifierZoom = 2.0;
    static constexpr double magnifierGap = 20.0;
    static constexpr double magnifierEdge = 30.0;
    static constexpr double magnifierPanStep = 8.0;
    virtual bool isMagnifierAvailable() const { return false; }
    virtual bool isMagnifierPanningMap() const { return false; }
    bool isMagnifierShown() const { return m_magnifierShown; }
    // The point magnified and the lens's centre, in DIPs.
    QPointF magnifierPoint() const { return m_magnifierPoint; }
    QPointF magnifierCenter() const;
    // Shows the lens at the point or moves it there; hiding one not shown does nothing.
    void showMagnifier(const QPointF &point);
    void hideMagnifier();

    bool isZoomByPinchingEnabled() const { return m_zoomByPinching; }
    void setZoomByPinchingEnabled(bool enabled) { m_zoomByPinching = enabled; }
    bool isRotationByPinchingEnabled() const { return m_rotationByPinching; }
    void setRotationByPinchingEnabled(bool enabled) { m_rotationByPinching = enabled; }

    std::shared_ptr<BackgroundGridImpl> backgroundGrid() const { return m_backgroundGrid; }
    void setBackgroundGrid(const std::shared_ptr<BackgroundGridImpl> &grid);

    // The layers to draw, bottom first.
    void setLayers(const QList<std::shared_ptr<LayerImpl>> &layers);
    QList<std::shared_ptr<LayerImpl>> layers() const { return m_layers; }
    std::shared_ptr<GraphicsOverlayListImpl> graphicsOverlays() const { return m_graphicsOverlays; }
    // Null for none.
    std::shared_ptr<SelectionPropertiesImpl> selectionProperties() const { return m_selectionProperties; }
    void setSelectionProperties(const std::shared_ptr<SelectionPropertiesImpl> &properties);
    // The coordinate grid, drawn above the layers and below the graphics overlays; null for none.
    std::shared_ptr<GridImpl> grid() const { return m_grid; }
    void setGrid(const std::shared_ptr<GridImpl> &grid);
    // Drawn above the graphics overlays (the location display's); null for none.
    void setDecorationOverlay(const std::shared_ptr<GraphicsOverlayImpl> &overlay);
    // Turns the view to the rotation and moves it so that the map point (in the view's spatial reference)
    // shows at the screen point (DIPs), keeping the resolution; stops a running operation.
    void placeAt(const QPointF &mapPoint, const QPointF &screenPoint, double rotation);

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
    virtual void panBy(const QPointF &deltaInDips);
    virtual void zoomAt(const QPointF &screenPoint, double factor);
    virtual void rotateAt(const QPointF &screenPoint, double degrees);
    void setNavigating(bool navigating);

    // The text every live and later view reports as its attribution (for tests); empty ends it.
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
    void scaleChanged();
    void rotationChanged();
    void setViewpointCompleted(bool succeeded);
    void setBookmarkCompleted(bool succeeded);
    void layerViewStateChanged(const std::shared_ptr<QGVImpl::LayerImpl> &layer,
        const std::shared_ptr<QGVImpl::LayerViewStateImpl> &state);
    void exportImageCompleted(const QUuid &taskId, const QImage &image);
    void identifyGraphicsOverlayCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> &result);
    void identifyGraphicsOverlaysCompleted(const QUuid &taskId,
        const QList<std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl>> &results);
    void identifyLayerCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> &result);
    void identifyLayersCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::IdentifyLayerResultImpl>> &results);
    void magnifierChanged();
    // A pan, zoom or turn by the user.
    void navigatedByUser();

    void mousePressed(QMouseEvent &event);
    void mouseMoved(QMouseEvent &event);
    void mouseReleased(QMouseEvent &event);
    void mouseClicked(QMouseEvent &event);
    void mouseDoubleClicked(QMouseEvent &event);
    void mousePressedAndHeld(QMouseEvent &event);
    void mouseWheelChanged(QWheelEvent &event);
    void keyPressed(QKeyEvent &event);
    void keyReleased(QKeyEvent &event);

protected:
    // What a map gives the view: its spatial reference (null for none) and whether wrap-around applies.
    void setSpatialReferenceInternal(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    void wrapAroundMayHaveChanged();
    virtual bool wrapAroundAllowed() const { return false; }
    // Whether the layers' labels are drawn.
    virtual bool labelsShown() const { return true; }
    // Fits the layers' full extent, for a map without an initial viewpoint.
    void fitLayersExtent();
    // Applies the viewpoint operation asked for before the view had a spatial reference; false when none
    // waits (or the view still has none).
    bool applyPendingViewpoint();
    // Where every navigation of the base lands: the centre (the view's spatial reference), the resolution
    // (map units per DIP) and the rotation; emits viewpointChanged and asks for a frame.
    virtual void applyView(const QPointF &center, double resolution, double rotation);
    // A view that draws its own frame (a scene through its camera) hands the base a painter of it, made on
    // the GUI thread from an immutable copy of what it shows. It then replaces the background grid, layers,
    // grid and overlays of the 2D drawing; the attribution bar, the lens and exports stay the base's.
    using FramePainter = std::function<void(QPainter &painter, const QSize &pixelSize, double ratio)>;
    virtual FramePainter framePainter() const { return {}; }
    // A new snapshot now, or once control returns to the event loop.
    void requestFrame() { changed(); }
    void requestFrameLater() { changedLater(); }
    // A view that moves by a viewpoint's camera takes the operation here (a watcher), else null: the base
    // then moves to the viewpoint's centre or geometry.
    virtual std::shared_ptr<TaskWatcherImpl> moveToCamera(
        const std::shared_ptr<ViewpointImpl> &viewpoint, float seconds, bool bookmark)
    {
        Q_UNUSED(viewpoint)
        Q_UNUSED(seconds)
        Q_UNUSED(bookmark)
        return nullptr;
    }
    // Stops a running viewpoint operation (it completes with false).
    void stopViewpointOperation() { stopAnimation(); }
    // The visible layers in scale (viewScale) drawn for a view state of their own, as this view draws them
    // in 2D, on a transparent image of the state's pixel size (null when no layer has a picture): what a view
    // that draws its own frame drapes over it. Wrap-around copies follow the state's spatial reference
    // (geographic or Web Mercator).
    QImage layersImage(const ViewState &view, double viewScale) const;

private:
    struct DrawnLayer;
    struct Snapshot;
    struct Target
    {
        QPointF center;
        double resolution = 1.0;
        double rotation = 0.0;
    };
    struct Animation;

    // The screen (DIPs) and the map.
    QPointF mapToScreen(const QPointF &map) const;
    QPointF screenToMap(const QPointF &screen) const;
    QPointF projected(const std::shared_ptr<PointImpl> &point, bool *ok) const;
    double metresPerUnit() const { return m_metresPerUnit; }
    double resolutionForScale(double scale) const;
    QSizeF sizeInDips() const;
    bool targetOf(const std::shared_ptr<ViewpointImpl> &viewpoint, double padding, Target *target) const;
    bool fit(
        const std::shared_ptr<GeometryImpl> &geometry, double padding, double rotation, Target *target) const;
    // Starts an operation towards the target (none: fails), stopping a running one first.
    std::shared_ptr<TaskWatcherImpl> moveTo(bool ok, const Target &target, double seconds,
        Qelvo::TerrikRuntime::AnimationCurve curve, bool bookmark = false);
    void stopAnimation();
    void animationFrame();
    void updateLayerViewStates();
    int layerFlags(const std::shared_ptr<LayerImpl> &layer) const;
    static QVector<double> worldShifts(const ViewState &view, double world);
    void appendLayerPictures(QVector<DrawnLayer> &pictures, const ViewState &view, double viewScale,
        const QVector<double> &shifts) const;
    static void paintLayers(
        QPainter &painter, const QVector<DrawnLayer> &layers, const QRectF &all, double rotation);
    static void paint(QPainter &painter, const Snapshot &snapshot);
    static void paintMap(QPainter &painter, const Snapshot &snapshot);
    void magnifierPanFrame();

    void setAttributionText(const QString &text);
    // The text setAttributionTextForAll gave, empty when none is in force.
    static QString attributionForAll();
    void updateAttributionRect();
    // Publishes what draw() paints next and asks for a draw.
    void changed();
    // The same once control returns to the event loop: layers change in bursts.
    void changedLater();
    void overlaysChanged();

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
    double m_rotation = 0.0;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    double m_metresPerUnit = qQNaN();
    bool m_wrapAround = false;
    std::shared_ptr<ViewInsetsImpl> m_viewInsets;
    bool m_zoomByPinching = true;
    bool m_rotationByPinching = false;
    std::unique_ptr<Animation> m_animation;
    QTimer m_animationTimer;
    // A viewpoint operation waiting for a spatial reference (apps set their start viewpoint before the map
    // has loaded); a newer one replaces it.
    struct PendingViewpoint
    {
        std::function<std::shared_ptr<TaskWatcherImpl>()> apply;
        std::shared_ptr<TaskWatcherImpl> watcher;
    };
    std::unique_ptr<PendingViewpoint> m_pendingViewpoint;
    std::shared_ptr<TaskWatcherImpl> pendViewpoint(
        const std::function<std::shared_ptr<TaskWatcherImpl>()> &apply);
    QHash<LayerImpl *, int> m_layerFlags;
    std::shared_ptr<TimeExtentImpl> m_timeExtent;
    std::shared_ptr<BackgroundGridImpl> m_backgroundGrid;
    std::shared_ptr<InteractionHandler> m_interactionHandler;
    bool m_magnifierShown = false;
    QPointF m_magnifierPoint;
    QTimer m_magnifierTimer;
    QList<std::shared_ptr<LayerImpl>> m_layers;
    QList<QMetaObject::Connection> m_layerConnections;
    std::shared_ptr<GraphicsOverlayListImpl> m_graphicsOverlays;
    QList<QMetaObject::Connection> m_overlayConnections;
    std::shared_ptr<SelectionPropertiesImpl> m_selectionProperties;
    std::shared_ptr<GraphicsOverlayImpl> m_decorationOverlay;
    std::shared_ptr<GridImpl> m_grid;
    QMetaObject::Connection m_gridConnection;
    QMetaObject::Connection m_decorationConnection;
    QMetaObject::Connection m_selectionConnection;
    bool m_changeQueued = false;

    std::atomic<int> m_drawStatus { static_cast<int>(DrawStatus::DrawStatusInProgress) };
    std::atomic<bool> m_paused { false };
    mutable QMutex m_snapshotMutex;
    std::shared_ptr<const Snapshot> m_snapshot;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeoViewImpl>)
