#include "GeoViewImpl.h"

#include "BackgroundGridImpl.h"
#include "InteractionHandler.h"
#include "LayerContentImpl.h"
#include "LayerPicture.h"
#include "PointImpl.h"
#include "TestHooks.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::DrawStatus;

// Everything draw() paints, copied from the view on the GUI thread.
struct GeoViewImpl::Snapshot
{
    QSize pixelSize;
    double ratio = 1.0;
    QPointF center;
    double resolution = 1.0;
    bool gridVisible = true;
    QColor gridColor;
    QColor gridLineColor;
    double gridLineWidth = 1.0;
    double gridSize = 16.0;
    QString attributionText;
    QRectF attributionRect;
    ViewState view;
    // The layers' pictures with their opacity, bottom first.
    QVector<QPair<std::shared_ptr<const LayerPicture>, float>> layers;
};

namespace {
// Live views, for the attribution test hook.
QMutex s_viewsMutex;
QSet<GeoViewImpl *> s_views;

double primaryRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
} // namespace

GeoViewImpl::GeoViewImpl(GeoViewType type, int width, int height)
    : m_type(type)
    , m_pixelSize(qMax(0, width), qMax(0, height))
    , m_ratio(primaryRatio())
    , m_backgroundGrid(std::make_shared<BackgroundGridImpl>())
    , m_interactionHandler(std::make_shared<InteractionHandler>(this))
{
    // drawStatusChanged crosses from the render thread.
    qRegisterMetaType<Qelvo::TerrikRuntime::DrawStatus>("Qelvo::TerrikRuntime::DrawStatus");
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

    m_attributionText = TestHooks::attributionText();
    {
        QMutexLocker locker(&s_viewsMutex);
        s_views.insert(this);
    }
    changed();
}

GeoViewImpl::~GeoViewImpl()
{
    {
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
    QMutexLocker locker(&s_viewsMutex);
    for (GeoViewImpl *view : qAsConst(s_views))
        QMetaObject::invokeMethod(view, [view, text] { view->setAttributionText(text); });
}

int GeoViewImpl::width() const
{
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
    m_pixelSize = size;
    changed();
    emit rectChanged(QRectF(QPointF(0, 0), QSizeF(size)));
}

void GeoViewImpl::rectChangedEvent(const QRectF &rect)
{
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
    m_ratio = ratio;
    const int w = static_cast<int>(m_itemRect.width());
    const int h = static_cast<int>(m_itemRect.height());
    if (w >= 1 && h >= 1)
        resize(static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    else
        changed();
}

void GeoViewImpl::setAttributionText(const QString &text)
{
    if (text == m_attributionText)
        return;
    m_attributionText = text;
    emit attributionTextChanged();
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
        const double barHeight = std::ceil(QFontMetricsF(QGuiApplication::font()).height()) + 4.0;
        const double height = qMin(barHeight, m_itemRect.height());
        rect = QRectF(0, m_itemRect.height() - height, m_itemRect.width(), height);
    }
    if (rect == m_attributionRect)
        return;
    m_attributionRect = rect;
    changed();
    emit attributionRectChanged();
}

std::shared_ptr<PointImpl> GeoViewImpl::screenToLocation(double, double) const
{
    return nullptr;
}

void GeoViewImpl::setBackgroundGrid(const std::shared_ptr<BackgroundGridImpl> &grid)
{
    m_backgroundGrid = grid;
    changed();
}

void GeoViewImpl::setLayers(const QList<std::shared_ptr<LayerImpl>> &layers)
{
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
        if (layer->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded)
            layer->load();
    }
    changed();
}

void GeoViewImpl::setViewpointCenter(const QPointF &center, double resolution)
{
    if (!(resolution > 0) || !std::isfinite(resolution) || !std::isfinite(center.x())
        || !std::isfinite(center.y()))
        return;
    m_center = center;
    m_resolution = resolution;
    changed();
    emit viewpointChanged();
}

void GeoViewImpl::changedLater()
{
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changeQueued = false;
            changed();
        },
        Qt::QueuedConnection);
}

void GeoViewImpl::pause(GraphicsHardwareResources resources)
{
    TestHooks::noteViewCall(QStringLiteral("pause(%1)").arg(static_cast<int>(resources)));
    m_paused.store(true);
}

void GeoViewImpl::resume()
{
    TestHooks::noteViewCall(QStringLiteral("resume()"));
    m_paused.store(false);
}

void GeoViewImpl::panBy(const QPointF &deltaInDips)
{
    // Screen y grows downwards, map y upwards.
    m_center += QPointF(-deltaInDips.x() * m_resolution, deltaInDips.y() * m_resolution);
    changed();
    emit viewpointChanged();
}

void GeoViewImpl::zoomAt(const QPointF &screenPoint, double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    // The map point under the pointer stays there.
    const QPointF fromCenter = screenPoint - QPointF(m_itemRect.width() / 2.0, m_itemRect.height() / 2.0);
    const QPointF mapPoint
        = m_center + QPointF(fromCenter.x() * m_resolution, -fromCenter.y() * m_resolution);
    m_resolution /= factor;
    m_center = mapPoint - QPointF(fromCenter.x() * m_resolution, -fromCenter.y() * m_resolution);
    changed();
    emit viewpointChanged();
}

void GeoViewImpl::setNavigating(bool navigating)
{
    if (navigating == m_navigating)
        return;
    m_navigating = navigating;
    emit navigatingChanged();
}

void GeoViewImpl::changed()
{
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->pixelSize = m_pixelSize;
    snapshot->ratio = m_ratio;
    snapshot->center = m_center;
    snapshot->resolution = m_resolution;
    if (m_backgroundGrid) {
        snapshot->gridVisible = m_backgroundGrid->isVisible();
        snapshot->gridColor = m_backgroundGrid->color();
        snapshot->gridLineColor = m_backgroundGrid->gridLineColor();
        snapshot->gridLineWidth = m_backgroundGrid->gridLineWidth();
        snapshot->gridSize = m_backgroundGrid->gridSize();
    } else {
        snapshot->gridVisible = false;
    }
    if (!m_attributionRect.isEmpty())
        snapshot->attributionText = m_attributionText;
    snapshot->attributionRect = m_attributionRect;
    snapshot->view.center = m_center;
    snapshot->view.resolution = m_resolution;
    snapshot->view.pixelSize = m_pixelSize;
    snapshot->view.ratio = m_ratio;
    const double scale = snapshot->view.scale();
    for (const auto &layer : qAsConst(m_layers)) {
        if (!layer || !layer->isVisible() || !layer->isVisibleAtScale(scale))
            continue;
        if (auto picture = layer->picture(snapshot->view))
            snapshot->layers.append(qMakePair(picture, layer->opacity()));
    }
    int previous = 0;
    {
        QMutexLocker locker(&m_snapshotMutex);
        m_snapshot = snapshot;
        previous = m_drawStatus.exchange(static_cast<int>(DrawStatus::DrawStatusInProgress));
    }
    if (previous != static_cast<int>(DrawStatus::DrawStatusInProgress))
        emit drawStatusChanged(DrawStatus::DrawStatusInProgress);
    emit drawRequested();
}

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

    QOpenGLPaintDevice device(snapshot->pixelSize);
    QPainter painter(&device);
    const double ratio = snapshot->ratio;
    const QRectF all(QPointF(0, 0), QSizeF(snapshot->pixelSize));
    if (snapshot->gridVisible) {
        painter.fillRect(all, snapshot->gridColor);
        // The cells follow zooming by powers of two so that they stay between one and two grid sizes.
        const double zoom = 1.0 / snapshot->resolution;
        const double octave = std::log2(zoom);
        const double cellDips = snapshot->gridSize * std::pow(2.0, octave - std::floor(octave));
        const double cell = cellDips * ratio;
        const double worldCell = cellDips * snapshot->resolution;
        const double lineWidth = qMax(1.0, std::round(snapshot->gridLineWidth * ratio));
        if (cell >= 2.0) {
            // The map point at the view's top left, in cells.
            const double left
                = snapshot->center.x() - snapshot->pixelSize.width() / ratio / 2.0 * snapshot->resolution;
            const double top
                = snapshot->center.y() + snapshot->pixelSize.height() / ratio / 2.0 * snapshot->resolution;
            const double phaseX = (std::ceil(left / worldCell) - left / worldCell) * cell;
            const double phaseY = (top / worldCell - std::floor(top / worldCell)) * cell;
            for (double x = phaseX; x < all.width(); x += cell)
                painter.fillRect(QRectF(std::floor(x), 0, lineWidth, all.height()), snapshot->gridLineColor);
            for (double y = phaseY; y < all.height(); y += cell)
                painter.fillRect(QRectF(0, std::floor(y), all.width(), lineWidth), snapshot->gridLineColor);
        }
    } else {
        painter.fillRect(all, Qt::white);
    }
    for (const auto &layer : snapshot->layers) {
        const float opacity = std::isfinite(layer.second) ? qBound(0.0f, layer.second, 1.0f) : 1.0f;
        if (opacity <= 0.0f)
            continue;
        painter.save();
        painter.setOpacity(opacity);
        painter.setClipRect(all);
        layer.first->paint(painter, snapshot->view);
        painter.restore();
    }
    if (!snapshot->attributionRect.isEmpty()) {
        const QRectF bar(snapshot->attributionRect.x() * ratio, snapshot->attributionRect.y() * ratio,
            snapshot->attributionRect.width() * ratio, snapshot->attributionRect.height() * ratio);
        painter.fillRect(bar, QColor(255, 255, 255, 220));
        QFont font = QGuiApplication::font();
        if (font.pixelSize() > 0)
            font.setPixelSize(qRound(font.pixelSize() * ratio));
        else
            font.setPointSizeF(font.pointSizeF() * ratio);
        painter.setFont(font);
        painter.setPen(QColor(0x32, 0x32, 0x32));
        painter.drawText(bar.adjusted(4 * ratio, 0, -4 * ratio, 0), Qt::AlignVCenter | Qt::AlignLeft,
            snapshot->attributionText);
    }
    painter.end();

    // Completed only when no newer snapshot came in meanwhile; that one has asked for its own draw.
    int previous = static_cast<int>(DrawStatus::DrawStatusCompleted);
    {
        QMutexLocker locker(&m_snapshotMutex);
        if (m_snapshot == snapshot)
            previous = m_drawStatus.exchange(static_cast<int>(DrawStatus::DrawStatusCompleted));
    }
    if (previous != static_cast<int>(DrawStatus::DrawStatusCompleted))
        emit drawStatusChanged(DrawStatus::DrawStatusCompleted);
}

} // namespace QGVImpl
