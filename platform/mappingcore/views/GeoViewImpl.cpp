/*
 * Holds the state of a map view (centre, resolution, rotation, spatial reference, layers and
 * overlays) and turns it into pictures. Moves end in applyView(), which checks and stores the new
 * state; changes of content call changed() or queue it through changedLater(). changed() copies
 * what painting needs into a Snapshot that is not altered once published, and draw() and
 * exportImage() paint from that copy, so the render thread needs just a short lock. Viewpoint
 * requests answer with a TaskWatcherImpl and a completion signal, and some of them can wait until
 * a spatial reference exists.
 */
#include "GeoViewImpl.h"

#include "BackgroundGridImpl.h"
#include "BookmarkImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeometryEngineImpl.h"
#include "GraphicsOverlayImpl.h"
#include "GridImpl.h"
#include "IdentifyGraphicsOverlayResultImpl.h"
#include "IdentifyLayerResultImpl.h"
#include "InteractionHandler.h"
#include "LayerContentImpl.h"
#include "LayerPicture.h"
#include "LayerViewStateImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TestHooks.h"
#include "TextLabels.h"
#include "TimeExtentImpl.h"
#include "ViewIdentify.h"
#include "ViewInsetsImpl.h"
#include "ViewpointImpl.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QGVImpl {

using Qelvo::TerrikRuntime::DrawStatus;

// One layer's picture with what paintLayers() needs to place it. A layer appears once for each
// copy of the world in view, each time with its own shifted view.
struct GeoViewImpl::DrawnLayer
{
    std::shared_ptr<const LayerPicture> picture;
    float opacity = 1.0f;
    // The view the picture was made for: copies of the world made by wrap-around are shifted.
    ViewState view;
};

// Everything draw() paints, copied from the view on the GUI thread.
struct GeoViewImpl::Snapshot
{
    // Physical pixels, whereas the grid size, the grid line width and the attribution rectangle
    // are in DIPs and get multiplied by ratio while painting.
    QSize pixelSize;
    double ratio = 1.0;
    QPointF center;
    // Map units per DIP, so a width in pixels must be divided by ratio before it is multiplied by
    // this.
    double resolution = 1.0;
    bool gridVisible = true;
    QColor gridColor;
    QColor gridLineColor;
    double gridLineWidth = 1.0;
    double gridSize = 16.0;
    // Left empty while attributionRect is empty.
    QString attributionText;
    QRectF attributionRect;
    double rotation = 0.0;
    // The magnifier, in DIPs.
    bool magnifier = false;
    QPointF magnifierPoint;
    QPointF magnifierCenter;
    // What the layers' pictures cover: the view, or, while it is rotated, the square around its corners.
    ViewState view;
    using Layer = DrawnLayer;
    // Bottom first.
    QVector<Layer> layers;
    // The layers' labels, top first: upper layers place theirs first.
    QVector<TextLabels::Layer> labels;
    // A view's own frame, in place of the 2D drawing.
    FramePainter frame;
};

// A running move of the view from one target to another. moveTo() creates it, animationFrame()
// advances it, and whichever method ends it takes it out of m_animation before it reports the end.
struct GeoViewImpl::Animation
{
    // Lets the cancel callback of an old watcher see that another animation has taken its place.
    int serial = 0;
    Target from;
    Target to;
    // Above zero, since moveTo() applies a move without a positive duration at once;
    // animationFrame() divides by it.
    double durationMs = 0;
    QEasingCurve curve;
    QElapsedTimer clock;
    // Chooses between setBookmarkCompleted and setViewpointCompleted at the end.
    bool bookmark = false;
    std::shared_ptr<TaskWatcherImpl> watcher;
};

namespace {
// Live views, and the attribution a test gave them all (empty: their layers' own). The text has a lock
// of its own: a view of this thread takes the text at once, while the views are locked.
QMutex s_viewsMutex;
QSet<GeoViewImpl *> s_views;
QMutex s_attributionMutex;
QString s_attributionForAll;
// Shared by the views and raised before use, so the first animation gets 1.
int s_animationSerial = 0;

// Metres from the central meridian to the edge of the Web Mercator world: pi times the radius
// 6378137. The full world is twice this.
constexpr double webMercatorHalfWorld = 20037508.342789244;

// Maps curves numbered 1 to 21, three per family, to Qt's four per family. Value 6 gives 1 + 5 / 3
// * 4 + 5 % 3 = 1 + 4 + 2 = 7, which is InOutCubic; value 4 gives 5, InCubic. A value outside the
// range becomes linear.
QEasingCurve::Type easingOf(Qelvo::TerrikRuntime::AnimationCurve curve)
{
    const int value = static_cast<int>(curve);
    if (value < 1 || value > 21)
        return QEasingCurve::Linear;
    // Qt lists In, Out, InOut and OutIn of each family, in the same family order.
    return static_cast<QEasingCurve::Type>(1 + (value - 1) / 3 * 4 + (value - 1) % 3);
}

// Brings an angle into one turn: 450 gives 90. fmod keeps the sign of its first argument, so -90
// stays -90 and needs 360 added to become 270.
double normalizedDegrees(double degrees)
{
    double value = std::fmod(degrees, 360.0);
    if (value < 0)
        value += 360.0;
    return value;
}

// The ratio to start with, until onScreenChanged() names the screen the view is on; 1 when there
// is no screen.
double primaryRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
} // namespace

// Negative sizes become 0. With an empty size, conversions such as screenToLocation() and
// visibleArea() return null until resize() brings a real one.
GeoViewImpl::GeoViewImpl(GeoViewType type, int width, int height)
    : m_type(type)
    , m_pixelSize(qMax(0, width), qMax(0, height))
    , m_ratio(primaryRatio())
    , m_backgroundGrid(std::make_shared<BackgroundGridImpl>())
    , m_interactionHandler(std::make_shared<InteractionHandler>(this))
{
    m_viewInsets = std::make_shared<ViewInsetsImpl>();
    m_graphicsOverlays = std::make_shared<GraphicsOverlayListImpl>();
    // Adding and removing lead to the same slot, which rebuilds the connections to the overlays
    // from scratch.
    connect(m_graphicsOverlays.get(), &GraphicsOverlayListImpl::graphicsOverlayAdded, this,
        &GeoViewImpl::overlaysChanged);
    connect(m_graphicsOverlays.get(), &GraphicsOverlayListImpl::graphicsOverlayRemoved, this,
        &GeoViewImpl::overlaysChanged);
    // Integer division makes this 16 ms. Frames take their progress from the animation's clock
    // rather than from a count of ticks, so a late tick does not lengthen the move.
    m_animationTimer.setInterval(1000 / 60);
    m_animationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_animationTimer, &QTimer::timeout, this, &GeoViewImpl::animationFrame);
    m_magnifierTimer.setInterval(1000 / 60);
    m_magnifierTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_magnifierTimer, &QTimer::timeout, this, &GeoViewImpl::magnifierPanFrame);
    // Insets leave the centre and resolution alone but change visibleArea(), so listeners hear of
    // them as a viewpoint change.
    connect(m_viewInsets.get(), &ViewInsetsImpl::viewInsetsChanged, this, &GeoViewImpl::viewpointChanged);
    // drawStatusChanged crosses from the render thread.
    qRegisterMetaType<Qelvo::TerrikRuntime::DrawStatus>("Qelvo::TerrikRuntime::DrawStatus");
    // The handler's input signals are passed on unchanged as the view's own.
    const InteractionHandler *handler = m_interactionHandler.get();
    connect(handler, &InteractionHandler::mousePressed, this, &GeoViewImpl::mousePressed);
    connect(handler, &InteractionHandler::mouseMoved, this, &GeoViewImpl::mouseMoved);
    connect(handler, &InteractionHandler::mouseReleased, this, &GeoViewImpl::mouseReleased);
    connect(handler, &InteractionHandler::mouseClicked, this, &GeoViewImpl::mouseClicked);
    connect(handler, &InteractionHandler::mouseDoubleClicked, this, &GeoViewImpl::mouseDoubleClicked);
    connect(handler, &InteractionHandler::mousePressedAndHeld, this, &GeoViewImpl::mousePressedAndHeld);
    connect(handler, &InteractionHandler::mouseWheelChanged, this, &GeoViewImpl::mouseWheelChanged);
    connect(handler, &InteractionHandler::keyPressed, this, &GeoViewImpl::keyPressed);
    connect(handler, &InteractionHandler::keyReleased, this, &GeoViewImpl::keyReleased);

    {
        QMutexLocker locker(&s_viewsMutex);
        // Reading the text and joining the set under one lock leaves no gap:
        // setAttributionTextForAll() stores its text before it takes this lock, so a new view
        // either reads the new text here or is in the set when the walk comes.
        m_attributionText = attributionForAll();
        s_views.insert(this);
    }
    // Publishes the first snapshot, so that draw() and exportImage() find one. It reads the
    // overlay list, which must exist by now.
    changed();
}

GeoViewImpl::~GeoViewImpl()
{
    {
        // Leaves the set under the lock, so that setAttributionTextForAll() cannot be reaching for
        // this view while it goes.
        QMutexLocker locker(&s_viewsMutex);
        s_views.remove(this);
    }
    // Layers live on the GUI thread (their timers and replies with them): a view that goes last on the
    // render thread lets the GUI thread drop its hold on them.
    QCoreApplication *application = QCoreApplication::instance();
    if (!m_layers.isEmpty() && application && application->thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(
            application, [layers = std::move(m_layers)]() mutable { layers.clear(); }, Qt::QueuedConnection);
    }
}

void GeoViewImpl::setAttributionTextForAll(const QString &text)
{
    {
        QMutexLocker locker(&s_attributionMutex);
        s_attributionForAll = text;
    }
    QMutexLocker locker(&s_viewsMutex);
    for (GeoViewImpl *view : qAsConst(s_views))
        QMetaObject::invokeMethod(view, [view, text] { view->setAttributionText(text); });
}

QString GeoViewImpl::attributionForAll()
{
    QMutexLocker locker(&s_attributionMutex);
    return s_attributionForAll;
}

int GeoViewImpl::width() const
{
    // Drops the fraction: 1001 pixels at a ratio of 1.5 give 667. sizeInDips() keeps it, and the
    // conversions between map and screen use that one.
    return static_cast<int>(m_pixelSize.width() / m_ratio);
}

int GeoViewImpl::height() const
{
    return static_cast<int>(m_pixelSize.height() / m_ratio);
}

void GeoViewImpl::resize(int widthInPixels, int heightInPixels)
{
    TestHooks::noteViewCall(QStringLiteral("resize(%1,%2)").arg(widthInPixels).arg(heightInPixels));
    const QSize size(qMax(0, widthInPixels), qMax(0, heightInPixels));
    if (size == m_pixelSize)
        return;
    // The snapshot is renewed before the signal, so a listener that asks for a draw gets the new
    // size. The rectangle sent is in pixels.
    m_pixelSize = size;
    changed();
    emit rectChanged(QRectF(QPointF(0, 0), QSizeF(size)));
}

void GeoViewImpl::rectChangedEvent(const QRectF &rect)
{
    // The item's rectangle in DIPs. It places the attribution bar and lets onScreenChanged() work
    // out a new pixel size.
    m_itemRect = rect;
    updateAttributionRect();
}

void GeoViewImpl::onScreenChanged(QScreen *screen)
{
    if (!screen)
        return;
    const double ratio = screen->devicePixelRatio();
    if (ratio == m_ratio)
        return;
    // The item keeps its size in DIPs when the screen changes, so the pixel size follows the
    // ratio: an 800 by 600 item going from ratio 1 to 2 is resized to 1600 by 1200.
    m_ratio = ratio;
    const int w = static_cast<int>(m_itemRect.width());
    const int h = static_cast<int>(m_itemRect.height());
    // Before the item has a size there is nothing to compute from; the pixel size stays and the
    // snapshot takes the new ratio.
    if (w >= 1 && h >= 1)
        resize(static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    else
        changed();
}

void GeoViewImpl::setAttributionText(const QString &text)
{
    // This check also ends a loop: changed() queues a call to this method with the layers'
    // attributions, and this method calls changed() again.
    if (text == m_attributionText)
        return;
    m_attributionText = text;
    emit attributionTextChanged();
    // A text that turns empty or stops being empty makes the bar go or come, so the rectangle is
    // worked out before the snapshot is renewed.
    updateAttributionRect();
    changed();
}

void GeoViewImpl::setAttributionTextVisible(bool visible)
{
    if (visible == m_attributionTextVisible)
        return;
    m_attributionTextVisible = visible;
    updateAttributionRect();
    changed();
}

void GeoViewImpl::updateAttributionRect()
{
    QRectF rect;
    if (m_attributionTextVisible && !m_attributionText.isEmpty() && m_itemRect.width() > 0
        && m_itemRect.height() > 0) {
        // The bar spans the item's width at its bottom, one text line high plus 4 DIPs, but no
        // higher than the item. A font height of 15.2 gives 16 + 4 = 20, so in an item 600 high
        // the bar starts at 580.
        const double barHeight = std::ceil(QFontMetricsF(QGuiApplication::font()).height()) + 4.0;
        const double height = qMin(barHeight, m_itemRect.height());
        rect = QRectF(0, m_itemRect.height() - height, m_itemRect.width(), height);
    }
    // Most edits of the text leave the bar where it is; without this check each would renew the
    // snapshot twice.
    if (rect == m_attributionRect)
        return;
    m_attributionRect = rect;
    changed();
    emit attributionRectChanged();
}

QSizeF GeoViewImpl::sizeInDips() const
{
    return QSizeF(m_pixelSize.width() / m_ratio, m_pixelSize.height() / m_ratio);
}

// Offsets from the centre are divided by the resolution, turned counter-clockwise and measured
// from the middle of the view. Screen y grows downwards, hence the minus on ry. With a rotation of
// 90 a point due east of the centre gets rx = 0 and a positive ry, so it appears straight above
// the middle.
QPointF GeoViewImpl::mapToScreen(const QPointF &map) const
{
    const double angle = qDegreesToRadians(m_rotation);
    const double dx = (map.x() - m_center.x()) / m_resolution;
    const double dy = (map.y() - m_center.y()) / m_resolution;
    const double rx = dx * std::cos(angle) - dy * std::sin(angle);
    const double ry = dx * std::sin(angle) + dy * std::cos(angle);
    const QSizeF size = sizeInDips();
    return QPointF(size.width() / 2.0 + rx, size.height() / 2.0 - ry);
}

// The exact inverse of mapToScreen(): the same steps backwards, with the rotation undone by
// swapping the signs of the sines. Both must change together, since panning, zooming and placing
// rely on the round trip.
QPointF GeoViewImpl::screenToMap(const QPointF &screen) const
{
    const double angle = qDegreesToRadians(m_rotation);
    const QSizeF size = sizeInDips();
    const double rx = screen.x() - size.width() / 2.0;
    const double ry = size.height() / 2.0 - screen.y();
    const double dx = rx * std::cos(angle) + ry * std::sin(angle);
    const double dy = -rx * std::sin(angle) + ry * std::cos(angle);
    return m_center + QPointF(dx * m_resolution, dy * m_resolution);
}

QPointF GeoViewImpl::projected(const std::shared_ptr<PointImpl> &point, bool *ok) const
{
    *ok = false;
    if (!point || point->isEmpty() || !m_spatialReference)
        return QPointF();
    // A point that names no spatial reference is taken to be in the view's own, so its coordinates
    // are used as they are.
    std::shared_ptr<GeometryImpl> geometry = point;
    if (point->spatialReference() && !point->spatialReference()->isEmpty()
        && !SpatialReferenceImpl::equal(point->spatialReference(), m_spatialReference)) {
        geometry = GeometryEngineImpl::instance()->project(point, m_spatialReference);
        if (!geometry || geometry->isEmpty())
            return QPointF();
    }
    // The box of a single point has both corners on it, so its minimum is the point itself.
    double xMin, yMin, xMax, yMax;
    if (!geometry->xyBox(&xMin, &yMin, &xMax, &yMax))
        return QPointF();
    *ok = true;
    return QPointF(xMin, yMin);
}

// Width of one turn of the world in map units. For a projected reference it assumes Web Mercator,
// so the result has meaning there only while wrapAroundMayHaveChanged() has found a reference that
// wraps.
double GeoViewImpl::worldWidth() const
{
    if (!m_spatialReference)
        return 0.0;
    return m_spatialReference->isGeographic() ? 360.0 : 2.0 * webMercatorHalfWorld;
}

bool GeoViewImpl::isWrapAroundEnabled() const
{
    return m_wrapAround;
}

void GeoViewImpl::wrapAroundMayHaveChanged()
{
    bool enabled = false;
    // Wrapping needs a reference whose x axis closes on itself after worldWidth(): degrees, or one
    // of the Web Mercator codes. It must run again whenever the reference or the result of
    // wrapAroundAllowed() changes.
    if (wrapAroundAllowed() && m_spatialReference) {
        const int wkid = m_spatialReference->wkid();
        enabled = m_spatialReference->isGeographic() || wkid == 3857 || wkid == 102100 || wkid == 102113
            || wkid == 900913;
    }
    if (enabled == m_wrapAround)
        return;
    m_wrapAround = enabled;
    changed();
    emit wrapAroundEnabledChanged();
}

void GeoViewImpl::setSpatialReferenceInternal(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    const auto previous = m_spatialReference;
    // An empty reference is stored as null, so the other methods need to test for null alone.
    m_spatialReference = spatialReference && !spatialReference->isEmpty() ? spatialReference : nullptr;
    // NaN marks the factor as not found yet. It stays NaN without a reference, which makes
    // resolutionForScale() give NaN and moveTo() refuse such a target.
    m_metresPerUnit = qQNaN();
    if (m_spatialReference) {
        if (m_spatialReference->isGeographic()) {
            m_metresPerUnit = metresPerDegree;
        } else if (auto unit = std::dynamic_pointer_cast<LinearUnitImpl>(m_spatialReference->unit())) {
            // Units per metre, turned round for metres per unit: for feet about 3.2808, giving
            // 0.3048.
            const double perMetre = unit->fromMeters(1.0);
            if (perMetre > 0 && std::isfinite(perMetre))
                m_metresPerUnit = 1.0 / perMetre;
        }
        // A reference whose unit gives no usable factor is treated as if it were in metres.
        if (std::isnan(m_metresPerUnit))
            m_metresPerUnit = 1.0;
    }
    changed();
    // Compares the objects, not their meaning, so another object for an equal reference is
    // reported as a change too.
    if (previous != m_spatialReference)
        emit spatialReferenceChanged();
    // Needs the new reference in place. The scale is reported last, as the metres per unit may
    // differ although the resolution has not moved.
    wrapAroundMayHaveChanged();
    emit scaleChanged();
}

double GeoViewImpl::scale() const
{
    if (!m_spatialReference)
        return qQNaN();
    // A DIP is 1/96 inch and an inch 0.0254 m. One metre per DIP therefore gives 96 / 0.0254, a
    // scale of about 3779.5.
    return m_resolution * m_metresPerUnit * 96.0 / 0.0254;
}

double GeoViewImpl::unitsPerDIP() const
{
    return m_spatialReference ? m_resolution : qQNaN();
}

double GeoViewImpl::resolutionForScale(double scale) const
{
    // Undoes scale(): 3779.5 with metres as the unit gives a resolution of about 1.
    return scale * 0.0254 / 96.0 / m_metresPerUnit;
}

std::shared_ptr<PointImpl> GeoViewImpl::screenToLocation(double x, double y) const
{
    if (!m_spatialReference || m_pixelSize.isEmpty())
        return nullptr;
    QPointF map = screenToMap(QPointF(x, y));
    if (m_wrapAround) {
        const double world = worldWidth();
        // Brings x back into the world's own range, from minus half a world up to plus half. In
        // degrees 190 becomes 190 - 360 * floor(370 / 360) = -170, so a tap on a repeated copy of
        // the world names the real place.
        map.setX(map.x() - world * std::floor((map.x() + world / 2.0) / world));
    }
    return std::make_shared<PointImpl>(map.x(), map.y(), m_spatialReference);
}

QPointF GeoViewImpl::locationToScreen(const std::shared_ptr<PointImpl> &point) const
{
    bool ok = false;
    QPointF map = projected(point, &ok);
    if (!ok)
        return QPointF(qQNaN(), qQNaN());
    if (m_wrapAround) {
        // The copy of the world nearest the view's centre.
        const double world = worldWidth();
        // With the centre at 170 degrees, a point at -170 is moved by 360 * round(340 / 360) to
        // 190. It then lies 20 degrees to the right of the centre instead of 340 to the left.
        map.setX(map.x() + world * std::round((m_center.x() - map.x()) / world));
    }
    return mapToScreen(map);
}

std::shared_ptr<PolygonImpl> GeoViewImpl::visibleArea() const
{
    if (!m_spatialReference || m_pixelSize.isEmpty())
        return nullptr;
    const QSizeF size = sizeInDips();
    // Insets wider than the view are cut down, and right and bottom never fall below left and top.
    // Oversized insets thus shrink the area to a line or a point instead of turning it inside out.
    const double left = qMin(m_viewInsets->left(), size.width());
    const double top = qMin(m_viewInsets->top(), size.height());
    const double right = qMax(left, size.width() - m_viewInsets->right());
    const double bottom = qMax(top, size.height() - m_viewInsets->bottom());
    GeometryModel::Path ring;
    // The corners are converted one by one because a rotated view shows a tilted rectangle on the
    // map, which an extent could not describe.
    for (const QPointF &corner :
        { QPointF(left, bottom), QPointF(left, top), QPointF(right, top), QPointF(right, bottom) }) {
        const QPointF map = screenToMap(corner);
        Vertex vertex;
        vertex.x = map.x();
        vertex.y = map.y();
        ring.append(vertex);
    }
    return std::make_shared<PolygonImpl>(GeometryModel::polygon({ ring }, false, false), m_spatialReference);
}

std::shared_ptr<ViewpointImpl> GeoViewImpl::currentViewpoint(Qelvo::TerrikRuntime::ViewpointType type) const
{
    if (!m_spatialReference || m_pixelSize.isEmpty())
        return nullptr;
    // The centre here is that of the whole view; the insets count only for the bounding geometry
    // below.
    if (type == Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale) {
        return std::make_shared<ViewpointImpl>(
            std::make_shared<PointImpl>(m_center.x(), m_center.y(), m_spatialReference), scale(), m_rotation);
    }
    if (type == Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeBoundingGeometry) {
        const auto area = visibleArea();
        // The extent of the visible area, so in a rotated view it covers more than the view shows.
        const auto extent = area ? area->extent() : nullptr;
        if (!extent)
            return nullptr;
        return std::make_shared<ViewpointImpl>(std::static_pointer_cast<GeometryImpl>(extent), m_rotation);
    }
    return nullptr;
}

bool GeoViewImpl::fit(
    const std::shared_ptr<GeometryImpl> &geometry, double padding, double rotation, Target *target) const
{
    if (!geometry || geometry->isEmpty() || !m_spatialReference || m_pixelSize.isEmpty())
        return false;
    // As in projected(), a geometry without a reference of its own is read in the view's.
    std::shared_ptr<GeometryImpl> inView = geometry;
    if (geometry->spatialReference() && !geometry->spatialReference()->isEmpty()
        && !SpatialReferenceImpl::equal(geometry->spatialReference(), m_spatialReference)) {
        inView = GeometryEngineImpl::instance()->project(geometry, m_spatialReference);
        if (!inView || inView->isEmpty())
            return false;
    }
    double xMin, yMin, xMax, yMax;
    if (!inView->xyBox(&xMin, &yMin, &xMax, &yMax))
        return false;
    const QSizeF size = sizeInDips();
    // Negative or non-finite padding counts as none.
    const double pad = std::isfinite(padding) ? qMax(0.0, padding) : 0.0;
    const double left = m_viewInsets->left() + pad;
    const double top = m_viewInsets->top() + pad;
    const double width = size.width() - m_viewInsets->left() - m_viewInsets->right() - 2 * pad;
    const double height = size.height() - m_viewInsets->top() - m_viewInsets->bottom() - 2 * pad;
    // Insets and padding that use up the view leave no room to fit into, and the divisions below
    // need a positive width and height.
    if (!(width > 0) || !(height > 0))
        return false;
    const double angle = qDegreesToRadians(rotation);
    const double w = xMax - xMin;
    const double h = yMax - yMin;
    // The size of the upright box around the turned geometry box. At 90 degrees the width and
    // height trade places; at 0 they stay as they are.
    const double rotatedWidth = w * std::abs(std::cos(angle)) + h * std::abs(std::sin(angle));
    const double rotatedHeight = w * std::abs(std::sin(angle)) + h * std::abs(std::cos(angle));
    // The coarser of the two resolutions, so both sides fit. A box of 1000 by 500 units in 500 by
    // 500 DIPs gives max(2, 1) = 2.
    double resolution = qMax(rotatedWidth / width, rotatedHeight / height);
    // A point, or a line along an axis of a point's size, keeps the current resolution.
    if (!(resolution > 0) || !std::isfinite(resolution))
        resolution = m_resolution;
    // The geometry's centre goes to the centre of the view less its insets.
    const double rx = left + width / 2.0 - size.width() / 2.0;
    // From here on y points up, as on the map, so the screen offset changes sign.
    const double ry = -(top + height / 2.0 - size.height() / 2.0);
    const double mx = (rx * std::cos(angle) + ry * std::sin(angle)) * resolution;
    const double my = (-rx * std::sin(angle) + ry * std::cos(angle)) * resolution;
    // The offset moves the centre the opposite way. With a view 500 wide, a left inset of 100 and
    // a resolution of 2, rx is 100 + 200 - 250 = 50 and mx is 100: the centre lands 100 units west
    // of the geometry, which then shows 50 DIPs to the right of the middle.
    target->center = QPointF((xMin + xMax) / 2.0 - mx, (yMin + yMax) / 2.0 - my);
    target->resolution = resolution;
    target->rotation = rotation;
    return true;
}

bool GeoViewImpl::targetOf(
    const std::shared_ptr<ViewpointImpl> &viewpoint, double padding, Target *target) const
{
    if (!viewpoint || !m_spatialReference)
        return false;
    // A viewpoint without a finite rotation keeps the view's present one.
    const double rotation = std::isfinite(viewpoint->rotation()) ? viewpoint->rotation() : m_rotation;
    if (viewpoint->viewpointType() == Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale) {
        bool ok = false;
        const QPointF center
            = projected(std::dynamic_pointer_cast<PointImpl>(viewpoint->targetGeometry()), &ok);
        if (!ok)
            return false;
        const double scale = viewpoint->targetScale();
        target->center = center;
        // A missing or non-positive scale keeps the current resolution, so such a viewpoint just
        // recentres the view.
        target->resolution = std::isfinite(scale) && scale > 0 ? resolutionForScale(scale) : m_resolution;
        target->rotation = rotation;
        return true;
    }
    return fit(viewpoint->targetGeometry(), padding, rotation, target);
}

// The common end of the viewpoint requests. It ends a running animation first, even when the new
// target turns out to be unusable, then refuses, jumps or animates. The completion signal is the
// bookmark's or the viewpoint's, as the bookmark argument says.
std::shared_ptr<TaskWatcherImpl> GeoViewImpl::moveTo(
    bool ok, const Target &target, double seconds, Qelvo::TerrikRuntime::AnimationCurve curve, bool bookmark)
{
    stopAnimation();
    auto completed = bookmark ? &GeoViewImpl::setBookmarkCompleted : &GeoViewImpl::setViewpointCompleted;
    if (!ok || !(target.resolution > 0) || !std::isfinite(target.resolution)) {
        return TaskWatcherImpl::start(
            this, [this, completed](const QUuid &) { emit(this->*completed)(false); });
    }
    // Zero, negative, infinite and NaN durations all mean an immediate jump.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        applyView(target.center, target.resolution, target.rotation);
        return TaskWatcherImpl::start(
            this, [this, completed](const QUuid &) { emit(this->*completed)(true); });
    }
    auto animation = std::make_unique<Animation>();
    animation->serial = ++s_animationSerial;
    animation->from = Target { m_center, m_resolution, m_rotation };
    animation->to = target;
    // The short way round.
    animation->to.rotation
        = m_rotation + (std::fmod(normalizedDegrees(target.rotation) - m_rotation + 540.0, 360.0) - 180.0);
    animation->durationMs = seconds * 1000.0;
    animation->curve = QEasingCurve(easingOf(curve));
    animation->bookmark = bookmark;
    QPointer<GeoViewImpl> self(this);
    const int serial = animation->serial;
    // Cancelling stops the animation where it stands and reports false. The guarded pointer and
    // the serial make a late cancel do nothing once the view is gone or another animation runs.
    animation->watcher = std::make_shared<TaskWatcherImpl>([self, serial] {
        if (self && self->m_animation && self->m_animation->serial == serial)
            self->stopAnimation();
    });
    animation->clock.start();
    auto watcher = animation->watcher;
    m_animation = std::move(animation);
    m_animationTimer.start();
    return watcher;
}

void GeoViewImpl::stopAnimation()
{
    if (!m_animation)
        return;
    m_animationTimer.stop();
    // Taken out of the member before the signal: a slot that starts another move then finds no
    // animation here to stop a second time.
    std::unique_ptr<Animation> animation = std::move(m_animation);
    if (animation->bookmark)
        emit setBookmarkCompleted(false);
    else
        emit setViewpointCompleted(false);
    animation->watcher->finish();
}

void GeoViewImpl::animationFrame()
{
    if (!m_animation) {
        m_animationTimer.stop();
        return;
    }
    const Animation &a = *m_animation;
    // Progress runs from 0 to 1 by elapsed time; after 150 of 600 ms it is 0.25. The curve then
    // bends it, and some curves leave that range on the way, which is why the bound applies to t
    // and not to e.
    const double t = qBound(0.0, a.clock.elapsed() / a.durationMs, 1.0);
    const double e = a.curve.valueForProgress(t);
    const QPointF center = a.from.center + (a.to.center - a.from.center) * e;
    // The resolution changes by equal factors rather than equal steps, so zooming looks even.
    // Halfway from 4 to 1 it is 4 * (1/4)^0.5 = 2, where a straight line would give 2.5.
    const double resolution = a.from.resolution * std::pow(a.to.resolution / a.from.resolution, e);
    const double rotation = a.from.rotation + (a.to.rotation - a.from.rotation) * e;
    if (t < 1.0) {
        applyView(center, resolution, rotation);
        return;
    }
    applyView(a.to.center, a.to.resolution, a.to.rotation);
    m_animationTimer.stop();
    std::unique_ptr<Animation> done = std::move(m_animation);
    if (done->bookmark)
        emit setBookmarkCompleted(true);
    else
        emit setViewpointCompleted(true);
    done->watcher->finish();
}

void GeoViewImpl::applyView(const QPointF &center, double resolution, double rotation)
{
    // Unusable values leave the view as it was, without signals. Writing !(resolution > 0) also
    // catches NaN, for which the comparison is false.
    if (!(resolution > 0) || !std::isfinite(resolution) || !std::isfinite(center.x())
        || !std::isfinite(center.y()) || !std::isfinite(rotation))
        return;
    // The old values are read before the members change. Methods that try out members first, such
    // as zoomAt(), must therefore restore them before they call this one.
    const double previousScale = scale();
    const double previousRotation = m_rotation;
    m_center = center;
    m_resolution = resolution;
    m_rotation = normalizedDegrees(rotation);
    // The snapshot is renewed before the signals, so a slot that exports or reads the view meets
    // the new state.
    changed();
    emit viewpointChanged();
    const double newScale = scale();
    // Two NaN scales count as equal, though NaN == NaN is false. Otherwise each move of a view
    // without a spatial reference would report a change of scale.
    if (!(previousScale == newScale) && !(std::isnan(previousScale) && std::isnan(newScale)))
        emit scaleChanged();
    if (previousRotation != m_rotation)
        emit rotationChanged();
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpoint(const std::shared_ptr<ViewpointImpl> &viewpoint)
{
    return setViewpoint(viewpoint, 0.0f);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpoint(
    const std::shared_ptr<ViewpointImpl> &viewpoint, float seconds)
{
    return setViewpoint(
        viewpoint, seconds, Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveEaseInOutCubic);
}

// Keeps a request until applyPendingViewpoint() can run it. There is room for one; the caller gets
// its watcher now, and apply is the original call with its arguments.
std::shared_ptr<TaskWatcherImpl> GeoViewImpl::pendViewpoint(
    const std::function<std::shared_ptr<TaskWatcherImpl>()> &apply)
{
    // The one it replaces is not applied: it completes with false.
    if (auto replaced = std::move(m_pendingViewpoint)) {
        emit setViewpointCompleted(false);
        replaced->watcher->finish();
    }
    QPointer<GeoViewImpl> self(this);
    auto pending = std::make_unique<PendingViewpoint>();
    // A cancel drops this operation only, not a newer one.
    auto cancelled = std::make_shared<const TaskWatcherImpl *>(nullptr);
    // The callback is made before the watcher it has to compare with exists, so the pointer
    // travels in a shared cell that is filled in just below.
    pending->watcher = std::make_shared<TaskWatcherImpl>([self, cancelled] {
        if (self && self->m_pendingViewpoint && self->m_pendingViewpoint->watcher.get() == *cancelled)
            self->m_pendingViewpoint.reset();
    });
    *cancelled = pending->watcher.get();
    pending->apply = apply;
    auto watcher = pending->watcher;
    m_pendingViewpoint = std::move(pending);
    return watcher;
}

// Runs the waiting request once a spatial reference is there. True means that a request was taken
// up, not that the view moved: the request itself may still complete with false.
bool GeoViewImpl::applyPendingViewpoint()
{
    if (!m_pendingViewpoint || !m_spatialReference)
        return false;
    // Taken out first, so that apply() finds nothing pending. With a reference now set, the call
    // it repeats moves the view instead of waiting again.
    std::unique_ptr<PendingViewpoint> pending = std::move(m_pendingViewpoint);
    const auto applied = pending->apply();
    const auto watcher = pending->watcher;
    // The caller holds the watcher from pendViewpoint(), not the one made now. It finishes
    // together with the new one: at once if that is done or absent, otherwise on its completion,
    // for example at the end of an animation.
    if (!applied || applied->isDone()) {
        watcher->finish();
        return true;
    }
    connect(applied.get(), &TaskWatcherImpl::taskCompleted, watcher.get(), [watcher] { watcher->finish(); });
    return true;
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpoint(const std::shared_ptr<ViewpointImpl> &viewpoint,
    float seconds, Qelvo::TerrikRuntime::AnimationCurve curve)
{
    // moveToCamera() gets the first chance; a watcher from it means that it has taken over the
    // move.
    if (auto watcher = moveToCamera(viewpoint, seconds, false))
        return watcher;
    // Without a reference a scale or a geometry cannot be turned into a resolution, so the request
    // waits and is repeated later with the same arguments. A null viewpoint does not wait;
    // targetOf() refuses it.
    if (!m_spatialReference && viewpoint)
        return pendViewpoint(
            [this, viewpoint, seconds, curve] { return setViewpoint(viewpoint, seconds, curve); });
    Target target;
    const bool ok = targetOf(viewpoint, 0.0, &target);
    return moveTo(ok, target, seconds, curve);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpointCenter(const std::shared_ptr<PointImpl> &center)
{
    bool ok = false;
    // projected() sets ok while target is being built, so ok must not be read before this line.
    // Without a spatial reference it stays false and the move completes with false.
    Target target { projected(center, &ok), m_resolution, m_rotation };
    return moveTo(ok, target, 0, Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveLinear);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpointCenter(
    const std::shared_ptr<PointImpl> &center, double scale)
{
    if (!m_spatialReference && center)
        return pendViewpoint([this, center, scale] { return setViewpointCenter(center, scale); });
    bool ok = false;
    // A resolution of 0 makes moveTo() refuse. A zero, negative or NaN scale ends the same way,
    // whereas targetOf() keeps the current resolution for it.
    Target target { projected(center, &ok), m_spatialReference ? resolutionForScale(scale) : 0.0,
        m_rotation };
    return moveTo(ok, target, 0, Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveLinear);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpointScale(double scale)
{
    // Zooms about the view's centre. Without a spatial reference the scale has no meaning and the
    // move completes with false.
    Target target { m_center, m_spatialReference ? resolutionForScale(scale) : 0.0, m_rotation };
    return moveTo(
        m_spatialReference != nullptr, target, 0, Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveLinear);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpointRotation(double angleDegrees)
{
    // The angle need not lie within one turn: 370 is accepted and applyView() stores 10.
    Target target { m_center, m_resolution, angleDegrees };
    return moveTo(m_spatialReference && std::isfinite(angleDegrees), target, 0,
        Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveLinear);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpointGeometry(
    const std::shared_ptr<GeometryImpl> &geometry)
{
    return setViewpointGeometry(geometry, 0.0);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setViewpointGeometry(
    const std::shared_ptr<GeometryImpl> &geometry, double paddingInDips)
{
    if (!m_spatialReference && geometry)
        return pendViewpoint(
            [this, geometry, paddingInDips] { return setViewpointGeometry(geometry, paddingInDips); });
    Target target;
    // Fits at the present rotation, so in a turned view the resolution allows for the tilted box.
    const bool ok = fit(geometry, paddingInDips, m_rotation, &target);
    return moveTo(ok, target, 0, Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveLinear);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::setBookmark(const std::shared_ptr<BookmarkImpl> &bookmark)
{
    if (bookmark) {
        // Asked before the 2D path, as for a viewpoint; the last argument marks the move as a
        // bookmark's.
        if (auto watcher = moveToCamera(bookmark->viewpoint(), 0.0f, true))
            return watcher;
    }
    Target target;
    // A null bookmark, one without a viewpoint and a view without a spatial reference all leave ok
    // false, and setBookmarkCompleted(false) follows.
    const bool ok = bookmark && targetOf(bookmark->viewpoint(), 0.0, &target);
    return moveTo(ok, target, 0, Qelvo::TerrikRuntime::AnimationCurve::AnimationCurveLinear, true);
}

// Moves the view to the union of the layers' full extents. It goes straight to applyView(), so it
// reports no completion, and it does nothing when no layer has a usable extent or fit() finds no
// room.
void GeoViewImpl::fitLayersExtent()
{
    std::shared_ptr<GeometryImpl> all;
    for (const auto &layer : qAsConst(m_layers)) {
        if (!layer || !layer->fullExtent() || layer->fullExtent()->isEmpty())
            continue;
        std::shared_ptr<GeometryImpl> extent = layer->fullExtent();
        // Extents are brought into the view's reference before they are joined, as coordinates in
        // different units cannot be compared. One that fails to project is left out and does not
        // spoil the rest.
        if (m_spatialReference && extent->spatialReference() && !extent->spatialReference()->isEmpty()
            && !SpatialReferenceImpl::equal(extent->spatialReference(), m_spatialReference))
            extent = GeometryEngineImpl::instance()->project(extent, m_spatialReference);
        if (!extent || extent->isEmpty())
            continue;
        all = all ? std::static_pointer_cast<GeometryImpl>(
                  GeometryEngineImpl::instance()->combineExtents(all, extent))
                  : extent;
    }
    Target target;
    if (all && fit(all, 0.0, m_rotation, &target))
        applyView(target.center, target.resolution, target.rotation);
}

int GeoViewImpl::layerFlags(const std::shared_ptr<LayerImpl> &layer) const
{
    using Qelvo::TerrikRuntime::LoadStatus;
    // Flags add up: a hidden layer that is still loading carries both Loading and NotVisible.
    // Active stands alone, for a layer with nothing against it.
    int flags = 0;
    if (layer->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        flags |= LayerViewStateImpl::Error;
    else if (layer->loadStatus() != LoadStatus::LoadStatusLoaded)
        flags |= LayerViewStateImpl::Loading;
    if (!layer->isVisible())
        flags |= LayerViewStateImpl::NotVisible;
    // Without a spatial reference scale() is NaN and could not be compared with a layer's scale
    // range, so the resolution is read as metres per DIP.
    double viewScale = scale();
    if (std::isnan(viewScale))
        viewScale = m_resolution * 96.0 / 0.0254;
    if (!layer->isVisibleAtScale(viewScale))
        flags |= LayerViewStateImpl::OutOfScale;
    return flags ? flags : int(LayerViewStateImpl::Active);
}

std::shared_ptr<LayerViewStateImpl> GeoViewImpl::layerViewState(const std::shared_ptr<LayerImpl> &layer) const
{
    // A layer that is not in this view has no state here, hence null rather than an inactive
    // state.
    if (!layer || !m_layers.contains(layer))
        return nullptr;
    const int flags = layerFlags(layer);
    return std::make_shared<LayerViewStateImpl>(
        flags, (flags & LayerViewStateImpl::Error) ? layer->loadError() : nullptr);
}

// Reports the layers whose flags differ from those last reported. It runs at the end of each
// changed(), so visibility, loading and scale need no signals of their own.
void GeoViewImpl::updateLayerViewStates()
{
    QHash<LayerImpl *, int> seen;
    for (const auto &layer : qAsConst(m_layers)) {
        // A layer listed twice is reported once.
        if (!layer || seen.contains(layer.get()))
            continue;
        const int flags = layerFlags(layer);
        seen.insert(layer.get(), flags);
        // 0 stands for a layer not reported yet.
        if (m_layerFlags.value(layer.get(), 0) == flags)
            continue;
        // Recorded before the signal, so that a slot which leads back into this method does not
        // get the same state again.
        m_layerFlags.insert(layer.get(), flags);
        emit layerViewStateChanged(layer,
            std::make_shared<LayerViewStateImpl>(
                flags, (flags & LayerViewStateImpl::Error) ? layer->loadError() : nullptr));
    }
    // Replacing the table drops layers that have left the view. Its keys are plain pointers, so an
    // old entry could otherwise be taken for a new layer at the same address.
    m_layerFlags = seen;
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::exportImage()
{
    return TaskWatcherImpl::start(this, [this](const QUuid &taskId) {
        std::shared_ptr<const Snapshot> snapshot;
        {
            // The snapshot is fetched when the task runs, and the lock covers just the copying of
            // the pointer. Painting goes on without it, because a published snapshot is not
            // altered but replaced.
            QMutexLocker locker(&m_snapshotMutex);
            snapshot = m_snapshot;
        }
        QImage image;
        // An empty view completes with a null image.
        if (snapshot && !snapshot->pixelSize.isEmpty()) {
            image = QImage(snapshot->pixelSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            paint(painter, *snapshot);
        }
        emit exportImageCompleted(taskId, image);
    });
}

namespace {
// The plain forms keep every hit.
constexpr int identifyAll = std::numeric_limits<int>::max();
} // namespace

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyGraphicsOverlay(
    const std::shared_ptr<GraphicsOverlayImpl> &overlay, double x, double y, double tolerance,
    bool returnPopupsOnly)
{
    return identifyGraphicsOverlay(overlay, x, y, tolerance, returnPopupsOnly, identifyAll);
}

namespace {

// Adds to the plain probe a test against the graphics as they are drawn in the view, which the
// overlay searches use. A NaN tolerance counts as 0, and others are kept within 0 to 100.
ViewIdentify::Probe graphicsProbe(const GeoViewImpl &view, double x, double y, double tolerance)
{
    ViewIdentify::Probe probe = ViewIdentify::probe(view, x, y, tolerance);
    probe.graphicHit
        = view.drawnGraphicTest(x, y, std::isnan(tolerance) ? 0.0 : qBound(0.0, tolerance, 100.0));
    if (probe.graphicHit && !probe.valid && view.widthInPixels() > 0 && view.heightInPixels() > 0) {
        // A point on the sky still meets what is drawn there.
        probe.valid = true;
        probe.scale = view.scale();
    }
    return probe;
}

} // namespace

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyGraphicsOverlay(
    const std::shared_ptr<GraphicsOverlayImpl> &overlay, double x, double y, double tolerance,
    bool returnPopupsOnly, int maximumResults)
{
    // The search happens now, against the view and graphics as they stand at the call; the task
    // merely delivers the finished result. A negative maximum becomes 0.
    const auto result = ViewIdentify::searchOverlay(
        graphicsProbe(*this, x, y, tolerance), overlay, returnPopupsOnly, qMax(0, maximumResults));
    return TaskWatcherImpl::start(
        this, [this, result](const QUuid &taskId) { emit identifyGraphicsOverlayCompleted(taskId, result); });
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyGraphicsOverlays(
    double x, double y, double tolerance, bool returnPopupsOnly)
{
    return identifyGraphicsOverlays(x, y, tolerance, returnPopupsOnly, identifyAll);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyGraphicsOverlays(
    double x, double y, double tolerance, bool returnPopupsOnly, int maximumResultsPerOverlay)
{
    // One probe serves all overlays, so they are searched at the same place and scale.
    const ViewIdentify::Probe probe = graphicsProbe(*this, x, y, tolerance);
    QList<std::shared_ptr<IdentifyGraphicsOverlayResultImpl>> results;
    const auto overlays = m_graphicsOverlays->elements();
    // Later overlays are drawn over earlier ones, so walking backwards puts the topmost result
    // first.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        if (!*it)
            continue;
        auto result
            = ViewIdentify::searchOverlay(probe, *it, returnPopupsOnly, qMax(0, maximumResultsPerOverlay));
        // Overlays with nothing to report are left out, so the list may be shorter than the number
        // of overlays, or empty.
        if (ViewIdentify::reportsAnything(*result))
            results.append(result);
    }
    return TaskWatcherImpl::start(this,
        [this, results](const QUuid &taskId) { emit identifyGraphicsOverlaysCompleted(taskId, results); });
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyLayer(
    const std::shared_ptr<LayerImpl> &layer, double x, double y, double tolerance, bool returnPopupsOnly)
{
    return identifyLayer(layer, x, y, tolerance, returnPopupsOnly, identifyAll);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyLayer(const std::shared_ptr<LayerImpl> &layer, double x,
    double y, double tolerance, bool returnPopupsOnly, int maximumResults)
{
    return ViewIdentify::searchLayers(this, ViewIdentify::probe(*this, x, y, tolerance), { layer },
        returnPopupsOnly, qMax(0, maximumResults), true,
        [this](const QUuid &taskId, const QList<std::shared_ptr<IdentifyLayerResultImpl>> &results) {
            // value(0) gives a null result when the search returned an empty list, where indexing
            // would fail.
            emit identifyLayerCompleted(taskId, results.value(0));
        });
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyLayers(
    double x, double y, double tolerance, bool returnPopupsOnly)
{
    return identifyLayers(x, y, tolerance, returnPopupsOnly, identifyAll);
}

std::shared_ptr<TaskWatcherImpl> GeoViewImpl::identifyLayers(
    double x, double y, double tolerance, bool returnPopupsOnly, int maximumResultsPerLayer)
{
    QList<std::shared_ptr<LayerImpl>> layers = operationalLayers();
    // Reversed in this local list, like the overlays above; the view's own order stays.
    std::reverse(layers.begin(), layers.end());
    return ViewIdentify::searchLayers(this, ViewIdentify::probe(*this, x, y, tolerance), layers,
        returnPopupsOnly, qMax(0, maximumResultsPerLayer), false,
        [this](const QUuid &taskId, const QList<std::shared_ptr<IdentifyLayerResultImpl>> &results) {
            emit identifyLayersCompleted(taskId, results);
        });
}

// The lens sits above the magnified point, clear of the finger or pointer, and goes below it when
// its top would leave the view. Sideways it is kept inside the view.
QPointF GeoViewImpl::magnifierCenter() const
{
    const QSizeF size = sizeInDips();
    QPointF center = m_magnifierPoint - QPointF(0, magnifierRadius + magnifierGap);
    if (center.y() - magnifierRadius < 0)
        center = m_magnifierPoint + QPointF(0, magnifierRadius + magnifierGap);
    // In a view narrower than the lens the lower bound would exceed the upper one, so the lens
    // then stays centred on the point.
    if (size.width() >= 2 * magnifierRadius)
        center.setX(qBound(magnifierRadius, center.x(), size.width() - magnifierRadius));
    return center;
}

void GeoViewImpl::showMagnifier(const QPointF &point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    if (m_magnifierShown && point == m_magnifierPoint)
        return;
    m_magnifierShown = true;
    m_magnifierPoint = point;
    const QSizeF size = sizeInDips();
    // Within magnifierEdge of a side the map scrolls under the lens. The timer keeps it going
    // while the pointer rests there, since a point that does not move brings no further calls.
    const bool nearEdge = point.x() < magnifierEdge || point.y() < magnifierEdge
        || point.x() > size.width() - magnifierEdge || point.y() > size.height() - magnifierEdge;
    if (nearEdge && isMagnifierPanningMap()) {
        if (!m_magnifierTimer.isActive())
            m_magnifierTimer.start();
    } else {
        m_magnifierTimer.stop();
    }
    changed();
    emit magnifierChanged();
}

void GeoViewImpl::hideMagnifier()
{
    // Stopped even when no lens is shown, so that no panning outlives it.
    m_magnifierTimer.stop();
    if (!m_magnifierShown)
        return;
    m_magnifierShown = false;
    changed();
    emit magnifierChanged();
}

void GeoViewImpl::magnifierPanFrame()
{
    // The lens, the setting or the reference may have gone since the timer started, so each tick
    // checks them again.
    if (!m_magnifierShown || !isMagnifierPanningMap() || !m_spatialReference) {
        m_magnifierTimer.stop();
        return;
    }
    // The map moves the other way to the edge, bringing in what lies beyond it.
    const QSizeF size = sizeInDips();
    // The step grows with the depth into the edge zone: none at its inner border, half of
    // magnifierPanStep midway, the full step at the view's side and beyond.
    const auto step = [](double depth) { return qBound(0.0, depth / magnifierEdge, 1.0) * magnifierPanStep; };
    const QPointF &p = m_magnifierPoint;
    // At the left side the first term is the full step and the second 0, so x is positive: the map
    // moves right and shows more of the west. On the right the sign turns.
    const QPointF delta(step(magnifierEdge - p.x()) - step(p.x() - (size.width() - magnifierEdge)),
        step(magnifierEdge - p.y()) - step(p.y() - (size.height() - magnifierEdge)));
    if (delta.isNull()) {
        m_magnifierTimer.stop();
        return;
    }
    // Counts as navigation by the user: panBy() also stops an animation and emits navigatedByUser.
    panBy(delta);
}

void GeoViewImpl::setBackgroundGrid(const std::shared_ptr<BackgroundGridImpl> &grid)
{
    // A null grid is allowed: changed() then marks the grid as hidden, and paintMap() fills the
    // background with white.
    m_backgroundGrid = grid;
    changed();
}

void GeoViewImpl::setLayers(const QList<std::shared_ptr<LayerImpl>> &layers)
{
    // Links to the former layers go first; a layer in both lists would otherwise be connected
    // twice, and one that has left could still cause redraws.
    for (const auto &connection : qAsConst(m_layerConnections))
        disconnect(connection);
    m_layerConnections.clear();
    m_layers = layers;
    for (const auto &layer : layers) {
        if (!layer)
            continue;
        m_layerConnections.append(
            connect(layer.get(), &LayerImpl::drawingChanged, this, &GeoViewImpl::changedLater));
        m_layerConnections.append(
            connect(layer.get(), &LoadableImpl::loadStatusChanged, this, &GeoViewImpl::changedLater));
        // Being put in a view is what starts a layer's loading. One that is loading, loaded or
        // failed is left alone, and its next change of status renews the picture.
        if (layer->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded)
            layer->load();
    }
    changed();
}

void GeoViewImpl::overlaysChanged()
{
    // Connections are dropped and made anew for the whole list, which avoids having to find the
    // one that belongs to a removed overlay.
    for (const auto &connection : qAsConst(m_overlayConnections))
        disconnect(connection);
    m_overlayConnections.clear();
    for (const auto &overlay : m_graphicsOverlays->elements()) {
        m_overlayConnections.append(
            connect(overlay.get(), &GraphicsOverlayImpl::drawingChanged, this, &GeoViewImpl::changedLater));
    }
    changedLater();
}

void GeoViewImpl::setGrid(const std::shared_ptr<GridImpl> &grid)
{
    // Cuts the link to the former grid, so that it can no longer cause redraws. A null grid takes
    // the grid away.
    disconnect(m_gridConnection);
    m_grid = grid;
    if (grid)
        m_gridConnection = connect(grid.get(), &GridImpl::drawingChanged, this, &GeoViewImpl::changedLater);
    changedLater();
}

void GeoViewImpl::setDecorationOverlay(const std::shared_ptr<GraphicsOverlayImpl> &overlay)
{
    // The decoration overlay is apart from the overlay list: identifyGraphicsOverlays() does not
    // search it, and changed() puts it above the other overlays.
    disconnect(m_decorationConnection);
    m_decorationOverlay = overlay;
    if (overlay) {
        m_decorationConnection
            = connect(overlay.get(), &GraphicsOverlayImpl::drawingChanged, this, &GeoViewImpl::changedLater);
    }
    changedLater();
}

void GeoViewImpl::placeAt(const QPointF &mapPoint, const QPointF &screenPoint, double rotation)
{
    stopAnimation();
    // The map point under a screen point moves with the centre: centred on the map point first, the
    // screen point shows mapPoint + d, so the centre goes to mapPoint - d.
    const QPointF keptCenter = m_center;
    const double keptRotation = m_rotation;
    m_center = mapPoint;
    m_rotation = normalizedDegrees(rotation);
    const QPointF shown = screenToMap(screenPoint);
    // The trial values are undone before applyView(), which compares with the old rotation to
    // decide whether to emit rotationChanged.
    m_center = keptCenter;
    m_rotation = keptRotation;
    // With mapPoint at (100, 50), if the trial shows (130, 50) under the screen point, the centre
    // becomes (70, 50) and the screen point then shows (100, 50).
    applyView(mapPoint - (shown - mapPoint), m_resolution, rotation);
}

void GeoViewImpl::setSelectionProperties(const std::shared_ptr<SelectionPropertiesImpl> &properties)
{
    disconnect(m_selectionConnection);
    m_selectionProperties = properties;
    if (properties) {
        m_selectionConnection = connect(
            properties.get(), &SelectionPropertiesImpl::colorChanged, this, &GeoViewImpl::changedLater);
    }
    changedLater();
}

void GeoViewImpl::setViewpointCenter(const QPointF &center, double resolution)
{
    // The new position is applied directly, without a completion signal; just an animation it
    // interrupts reports its end.
    stopAnimation();
    applyView(center, resolution, m_rotation);
}

void GeoViewImpl::changedLater()
{
    // Gathers a burst of changes into one snapshot: ten graphics edited in a row cause one call of
    // changed() when the event loop comes round.
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a change made during changed() queues another round
            // and is not lost.
            m_changeQueued = false;
            changed();
        },
        Qt::QueuedConnection);
}

void GeoViewImpl::pause(GraphicsHardwareResources resources)
{
    TestHooks::noteViewCall(QStringLiteral("pause(%1)").arg(static_cast<int>(resources)));
    // Atomic, so the flag can be read from another thread without a lock.
    m_paused.store(true);
}

void GeoViewImpl::resume()
{
    TestHooks::noteViewCall(QStringLiteral("resume()"));
    m_paused.store(false);
}

void GeoViewImpl::panBy(const QPointF &deltaInDips)
{
    // The user takes over from a running operation.
    stopAnimation();
    emit navigatedByUser();
    const QPointF origin(0, 0);
    // The difference of two converted points carries the resolution and rotation but not the
    // centre. The map follows the drag, so the centre goes the other way: 10 DIPs to the right at
    // a resolution of 4 move it 40 units west in an unrotated view.
    applyView(m_center - (screenToMap(origin + deltaInDips) - screenToMap(origin)), m_resolution, m_rotation);
}

void GeoViewImpl::zoomAt(const QPointF &screenPoint, double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    stopAnimation();
    emit navigatedByUser();
    // The map point under the pointer stays there.
    const QPointF mapPoint = screenToMap(screenPoint);
    const QPointF keptCenter = m_center;
    const double keptResolution = m_resolution;
    // The new resolution is tried for one conversion and then put back, since applyView() needs
    // the old one to notice the change of scale.
    m_resolution = keptResolution / factor;
    const QPointF moved = screenToMap(screenPoint);
    m_resolution = keptResolution;
    // A factor of 2 halves the resolution. From 4 to 2, a point 100 DIPs right of the middle was
    // 400 units from the centre and would now be 200 away, so the centre moves 200 units towards
    // it.
    applyView(keptCenter + (mapPoint - moved), keptResolution / factor, m_rotation);
}

void GeoViewImpl::rotateAt(const QPointF &screenPoint, double degrees)
{
    if (!std::isfinite(degrees))
        return;
    stopAnimation();
    emit navigatedByUser();
    const QPointF mapPoint = screenToMap(screenPoint);
    const double keptRotation = m_rotation;
    // The same method as in zoomAt(), with the rotation tried and put back: the shift between the
    // two map points keeps the one under screenPoint in place.
    m_rotation = normalizedDegrees(keptRotation + degrees);
    const QPointF moved = screenToMap(screenPoint);
    m_rotation = keptRotation;
    applyView(m_center + (mapPoint - moved), m_resolution, keptRotation + degrees);
}

void GeoViewImpl::setNavigating(bool navigating)
{
    if (navigating == m_navigating)
        return;
    m_navigating = navigating;
    emit navigatingChanged();
}

void GeoViewImpl::setTimeExtent(const std::shared_ptr<TimeExtentImpl> &timeExtent)
{
    m_timeExtent = timeExtent;
    changedLater();
}

// Builds a new snapshot from the whole state, publishes it, marks drawing as in progress and asks
// for a draw. Pictures are collected bottom to top: layers, coordinate grid, overlays, decoration.
// It must run on the thread that owns the layers and overlays, since it reads them without a lock.
void GeoViewImpl::changed()
{
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->pixelSize = m_pixelSize;
    snapshot->ratio = m_ratio;
    snapshot->center = m_center;
    snapshot->resolution = m_resolution;
    snapshot->rotation = m_rotation;
    if (m_backgroundGrid) {
        snapshot->gridVisible = m_backgroundGrid->isVisible();
        snapshot->gridColor = m_backgroundGrid->color();
        snapshot->gridLineColor = m_backgroundGrid->gridLineColor();
        snapshot->gridLineWidth = m_backgroundGrid->gridLineWidth();
        snapshot->gridSize = m_backgroundGrid->gridSize();
    } else {
        snapshot->gridVisible = false;
    }
    // The text goes along only if there is a bar to show it in.
    if (!m_attributionRect.isEmpty())
        snapshot->attributionText = m_attributionText;
    snapshot->attributionRect = m_attributionRect;
    snapshot->magnifier = m_magnifierShown;
    snapshot->magnifierPoint = m_magnifierPoint;
    snapshot->magnifierCenter = magnifierCenter();
    ViewState &view = snapshot->view;
    view.center = m_center;
    view.resolution = m_resolution;
    view.pixelSize = m_pixelSize;
    view.ratio = m_ratio;
    view.spatialReference = m_spatialReference;
    if (m_timeExtent) {
        view.hasTimeExtent = true;
        view.timeStart = m_timeExtent->startTime();
        view.timeEnd = m_timeExtent->endTime();
    }
    // A turned view needs map beyond its own corners, so pictures are made for a square as wide as
    // the view's diagonal. A view of 800 by 600 pixels gives hypot = 1000 on each side, and
    // paintLayers() turns that square about the common centre.
    if (m_rotation != 0.0) {
        const int side = static_cast<int>(std::ceil(std::hypot(m_pixelSize.width(), m_pixelSize.height())));
        view.pixelSize = QSize(side, side);
    }
    // When this gives a painter, it draws the whole frame, and the 2D pictures below are skipped.
    snapshot->frame = framePainter();
    double viewScale = scale();
    // Without a spatial reference scale() is NaN, and the scale is then taken from the picture's
    // view, so that visibility by scale can still be decided.
    if (std::isnan(viewScale))
        viewScale = view.scale();
    view.viewScale = viewScale;
    // Worked out from the enlarged square, so a turned view also gets the copies of the world that
    // show in its corners.
    const QVector<double> shifts = worldShifts(view, m_wrapAround ? worldWidth() : 0.0);
    // Texts in layer order, each once, from layers visible at this scale: layers with A, B and A
    // again give "A, B".
    QStringList attributions;
    for (const auto &layer : qAsConst(m_layers)) {
        if (!layer || !layer->isVisible() || !layer->isVisibleAtScale(viewScale))
            continue;
        if (!layer->attribution().isEmpty() && !attributions.contains(layer->attribution()))
            attributions.append(layer->attribution());
    }
    if (!snapshot->frame)
        appendLayerPictures(snapshot->layers, view, viewScale, shifts);
    if (m_grid && !snapshot->frame) {
        // Made once for the unshifted view, unlike the layers and overlays with their copies.
        if (auto picture = m_grid->picture(view))
            snapshot->layers.append(Snapshot::Layer { picture, 1.0f, view });
    }
    const QColor selectionColor = m_selectionProperties ? m_selectionProperties->color() : QColor();
    for (const auto &overlay : m_graphicsOverlays->elements()) {
        if (snapshot->frame || !overlay->isVisible() || !overlay->isVisibleAtScale(viewScale))
            continue;
        for (double shift : qAsConst(shifts)) {
            ViewState shifted = view;
            // Moving the centre back by a shift has the same effect as moving the data forward:
            // with a shift of 360, a view centred on 190 asks for the picture around -170.
            shifted.center.rx() -= shift;
            if (auto picture = overlay->picture(shifted, selectionColor))
                snapshot->layers.append(Snapshot::Layer { picture, overlay->opacity(), shifted });
        }
    }
    if (m_decorationOverlay && m_decorationOverlay->isVisible() && !snapshot->frame) {
        if (auto picture = m_decorationOverlay->picture(view, QColor()))
            snapshot->layers.append(Snapshot::Layer { picture, m_decorationOverlay->opacity(), view });
    }
    if (labelsShown()) {
        // Walked from the top, so that upper pictures claim room for their labels first. Each
        // label set keeps the opacity of its picture.
        for (auto it = snapshot->layers.crbegin(); it != snapshot->layers.crend(); ++it) {
            if (auto labels = it->picture->labels())
                snapshot->labels.append(TextLabels::Layer { labels, it->opacity });
        }
    }
    int previous = 0;
    {
        // Snapshot and status change under one lock, as draw() checks and completes them under the
        // same one. Otherwise a draw that is just ending could mark this new snapshot as
        // completed.
        QMutexLocker locker(&m_snapshotMutex);
        m_snapshot = snapshot;
        previous = m_drawStatus.exchange(static_cast<int>(DrawStatus::DrawStatusInProgress));
    }
    // Emitted outside the lock, so that a slot may lead to another snapshot without a deadlock,
    // and only on a real change, so a row of changes reports one start.
    if (previous != static_cast<int>(DrawStatus::DrawStatusInProgress))
        emit drawStatusChanged(DrawStatus::DrawStatusInProgress);
    emit drawRequested();
    updateLayerViewStates();
    // The layers' attributions, unless a test has set the text of every view.
    if (attributionForAll().isEmpty() && !m_layers.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, text = attributions.join(QStringLiteral(", "))] { setAttributionText(text); },
            Qt::QueuedConnection);
}

QVector<double> GeoViewImpl::worldShifts(const ViewState &view, double world)
{
    // The copies of the world the view shows: a few at most, the one it centres on first.
    QVector<double> shifts { 0.0 };
    // Copy k covers k * world plus or minus half a world. With a world of 360 and a view from 100
    // to 300, first is ceil(-80 / 360) = 0 and last is floor(480 / 360) = 1, so the shifts are 0
    // and 360.
    if (world > 0) {
        const double first = std::ceil((view.left() - world / 2.0) / world);
        const double last = std::floor((view.right() + world / 2.0) / world);
        // Caps the work at eight copies. Zoomed out beyond that, the unshifted world alone is
        // drawn.
        if (last - first < 8) {
            shifts.clear();
            for (double k = first; k <= last; ++k)
                shifts.append(k * world);
        }
    }
    return shifts;
}

// Adds the pictures of the visible layers, bottom first, one for each copy of the world. A layer
// that has no picture yet is passed over; its drawingChanged brings another round.
void GeoViewImpl::appendLayerPictures(QVector<DrawnLayer> &pictures, const ViewState &view, double viewScale,
    const QVector<double> &shifts) const
{
    for (const auto &layer : m_layers) {
        if (!layer || !layer->isVisible() || !layer->isVisibleAtScale(viewScale))
            continue;
        for (double shift : shifts) {
            ViewState shifted = view;
            shifted.center.rx() -= shift;
            if (auto picture = layer->picture(shifted))
                pictures.append(DrawnLayer { picture, layer->opacity(), shifted });
        }
    }
}

// Draws the layers for a view passed in instead of the current one, without rotation, background,
// overlays or labels. A null image means that there was nothing to draw.
QImage GeoViewImpl::layersImage(const ViewState &view, double viewScale) const
{
    if (view.pixelSize.isEmpty())
        return QImage();
    // Whether the world repeats follows from the given view's reference, not from m_wrapAround,
    // which belongs to this view's own.
    const auto &sr = view.spatialReference;
    double world = 0.0;
    if (sr && sr->isGeographic())
        world = 360.0;
    else if (sr && (sr->wkid() == 3857 || sr->wkid() == 102100 || sr->wkid() == 102113))
        world = 2.0 * webMercatorHalfWorld;
    QVector<DrawnLayer> pictures;
    appendLayerPictures(pictures, view, viewScale, worldShifts(view, world));
    if (pictures.isEmpty())
        return QImage();
    QImage image(view.pixelSize, QImage::Format_ARGB32_Premultiplied);
    // Transparent, so that the caller can lay the image over something else.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLayers(painter, pictures, QRectF(QPointF(0, 0), QSizeF(view.pixelSize)), 0.0);
    return image;
}

// Paints map, attribution and magnifier in that order, from the snapshot alone. draw() and
// exportImage() both come here, so a change shows in both.
void GeoViewImpl::paint(QPainter &painter, const Snapshot &snapshot)
{
    paintMap(painter, snapshot);
    const double ratio = snapshot.ratio;
    if (!snapshot.attributionRect.isEmpty()) {
        const QRectF bar(snapshot.attributionRect.x() * ratio, snapshot.attributionRect.y() * ratio,
            snapshot.attributionRect.width() * ratio, snapshot.attributionRect.height() * ratio);
        painter.fillRect(bar, QColor(255, 255, 255, 220));
        QFont font = QGuiApplication::font();
        // A QFont is sized either in pixels or in points, and pixelSize() is -1 for the latter;
        // the size that is set gets scaled to the pixels of the image.
        if (font.pixelSize() > 0)
            font.setPixelSize(qRound(font.pixelSize() * ratio));
        else
            font.setPointSizeF(font.pointSizeF() * ratio);
        painter.setFont(font);
        painter.setPen(QColor(0x32, 0x32, 0x32));
        painter.drawText(bar.adjusted(4 * ratio, 0, -4 * ratio, 0), Qt::AlignVCenter | Qt::AlignLeft,
            snapshot.attributionText);
    }
    if (snapshot.magnifier) {
        // The same map again, scaled about the magnified point into the lens.
        const QPointF lens = snapshot.magnifierCenter * ratio;
        const double radius = magnifierRadius * ratio;
        QPainterPath circle;
        circle.addEllipse(lens, radius, radius);
        painter.save();
        painter.setClipPath(circle);
        painter.fillRect(circle.boundingRect(), Qt::white);
        // Read from the last step to the first: the magnified point goes to the origin, is
        // enlarged there and then lands in the middle of the lens. Any other order would move the
        // point away from the cross.
        painter.translate(lens);
        painter.scale(magnifierZoom, magnifierZoom);
        painter.translate(-snapshot.magnifierPoint * ratio);
        // The map without the attribution bar. Where the lens reaches past the map's edge, the
        // white fill remains.
        paintMap(painter, snapshot);
        painter.restore();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x32, 0x32, 0x32), 2.0 * ratio));
        painter.drawEllipse(lens, radius, radius);
        painter.setPen(QPen(QColor(0x32, 0x32, 0x32), 1.0 * ratio));
        const double arm = 6.0 * ratio;
        painter.drawLine(lens - QPointF(arm, 0), lens + QPointF(arm, 0));
        painter.drawLine(lens - QPointF(0, arm), lens + QPointF(0, arm));
        painter.restore();
    }
}

void GeoViewImpl::paintMap(QPainter &painter, const Snapshot &snapshot)
{
    const double ratio = snapshot.ratio;
    const QRectF all(QPointF(0, 0), QSizeF(snapshot.pixelSize));
    // A view's own frame replaces the grid, layers and labels; the clip that is set, such as the
    // lens, still holds.
    if (snapshot.frame) {
        painter.save();
        painter.setClipRect(all, Qt::IntersectClip);
        snapshot.frame(painter, snapshot.pixelSize, ratio);
        painter.restore();
        return;
    }
    if (snapshot.gridVisible) {
        painter.fillRect(all, snapshot.gridColor);
        // The cells follow zooming by powers of two so that they stay between one and two grid sizes.
        const double zoom = 1.0 / snapshot.resolution;
        const double octave = std::log2(zoom);
        // Going by the fraction of the octave keeps the lines at fixed places on the map. With a
        // grid size of 16 and a resolution of 3, log2(1/3) is -1.585 and the fraction 0.415, so a
        // cell is 16 * 1.333 = 21.3 DIPs or 64 units; it stays 64 units for resolutions above 2 up
        // to 4.
        const double cellDips = snapshot.gridSize * std::pow(2.0, octave - std::floor(octave));
        const double cell = cellDips * ratio;
        const double worldCell = cellDips * snapshot.resolution;
        const double lineWidth = qMax(1.0, std::round(snapshot.gridLineWidth * ratio));
        // Cells below two pixels would fill the view with lines, and a size of 0 would keep the
        // loops below from ever ending.
        if (cell >= 2.0) {
            // The map point at the view's top left, in cells.
            const double left
                = snapshot.center.x() - snapshot.pixelSize.width() / ratio / 2.0 * snapshot.resolution;
            const double top
                = snapshot.center.y() + snapshot.pixelSize.height() / ratio / 2.0 * snapshot.resolution;
            // Distance to the first line, a multiple of worldCell. With left at -100 and cells of
            // 64, ceil(-1.5625) + 1.5625 = 0.5625 cells, which is the line at -64.
            const double phaseX = (std::ceil(left / worldCell) - left / worldCell) * cell;
            // The map's y falls going down the screen, so the first line is the next multiple
            // below the top, hence floor here and ceil above.
            const double phaseY = (top / worldCell - std::floor(top / worldCell)) * cell;
            for (double x = phaseX; x < all.width(); x += cell)
                painter.fillRect(QRectF(std::floor(x), 0, lineWidth, all.height()), snapshot.gridLineColor);
            for (double y = phaseY; y < all.height(); y += cell)
                painter.fillRect(QRectF(0, std::floor(y), all.width(), lineWidth), snapshot.gridLineColor);
        }
    } else {
        painter.fillRect(all, Qt::white);
    }
    // The rotation reaches the layers and labels but not the background grid, which stays upright.
    paintLayers(painter, snapshot.layers, all, snapshot.rotation);
    if (snapshot.labels.isEmpty())
        return;
    // In the layers' frame, as paintLayers places them.
    painter.save();
    painter.setClipRect(all, Qt::IntersectClip);
    if (snapshot.rotation != 0.0) {
        painter.translate(all.center());
        painter.rotate(-snapshot.rotation);
        painter.translate(-snapshot.view.pixelSize.width() / 2.0, -snapshot.view.pixelSize.height() / 2.0);
    }
    // Last of the transforms, because the offsets above are in pixels while the labels are laid
    // out in DIPs.
    painter.scale(ratio, ratio);
    TextLabels::paint(painter, snapshot.labels,
        QRectF(QPointF(0, 0), QSizeF(snapshot.view.pixelSize) / snapshot.view.ratio));
    painter.restore();
}

void GeoViewImpl::paintLayers(
    QPainter &painter, const QVector<DrawnLayer> &layers, const QRectF &all, double rotation)
{
    for (const auto &layer : layers) {
        // A non-finite opacity counts as opaque, and others are held within 0 to 1; fully
        // transparent layers are skipped without painting.
        const float opacity = std::isfinite(layer.opacity) ? qBound(0.0f, layer.opacity, 1.0f) : 1.0f;
        if (opacity <= 0.0f)
            continue;
        painter.save();
        painter.setOpacity(opacity);
        // Within any clip already set (the magnifier's lens).
        painter.setClipRect(all, Qt::IntersectClip);
        if (rotation != 0.0) {
            // Counter-clockwise on the screen, about the view's centre.
            painter.translate(all.center());
            painter.rotate(-rotation);
            // The picture is the square made for a turned view, larger than the view, so its own
            // size and not the view's brings its centre onto the pivot.
            painter.translate(-layer.view.pixelSize.width() / 2.0, -layer.view.pixelSize.height() / 2.0);
        }
        layer.picture->paint(painter, layer.view);
        painter.restore();
    }
}

// Paints the latest snapshot into the current framebuffer. It needs a current OpenGL context and
// may run on the render thread, so it takes the snapshot under the lock and touches no layers or
// overlays of the view.
void GeoViewImpl::draw()
{
    TestHooks::noteDraw();
    std::shared_ptr<const Snapshot> snapshot;
    {
        QMutexLocker locker(&m_snapshotMutex);
        snapshot = m_snapshot;
    }
    if (!snapshot || snapshot->pixelSize.isEmpty())
        return;

    // The raster engine paints, as it does for an export; the framebuffer only takes its image, so that
    // frames and exports agree to the pixel.
    QImage image(snapshot->pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint(painter, *snapshot);
    }
    // Sized in physical pixels like the image, so the copy is one to one.
    QOpenGLPaintDevice device(snapshot->pixelSize);
    QPainter painter(&device);
    painter.drawImage(QPointF(0, 0), image);
    painter.end();

    // Completed only when no newer snapshot came in meanwhile; that one has asked for its own draw.
    int previous = static_cast<int>(DrawStatus::DrawStatusCompleted);
    {
        QMutexLocker locker(&m_snapshotMutex);
        // If another snapshot has come in, previous keeps its initial value, the check below fails
        // and the status stays in progress until that snapshot is drawn.
        if (m_snapshot == snapshot)
            previous = m_drawStatus.exchange(static_cast<int>(DrawStatus::DrawStatusCompleted));
    }
    // A repeated draw of the same snapshot finds the status already completed and emits nothing.
    if (previous != static_cast<int>(DrawStatus::DrawStatusCompleted))
        emit drawStatusChanged(DrawStatus::DrawStatusCompleted);
}

} // namespace QGVImpl
