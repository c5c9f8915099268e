/*
 * Joins a Qt Quick item to a core view: input events go in through the core's interaction handler,
 * and the core's signals come back as signals of the item, with core objects wrapped for QML.
 * connectSignals builds that return path, while connectNotify adds the mouse move relay only on
 * demand. Overlays and selection properties declared in QML are parked from classBegin until
 * componentComplete hands them over. Viewpoint, bookmark, export and identify calls return task
 * ids, and each kind of identify also keeps its status, running id and last result here. Drawing
 * is left to a renderer that receives the core view.
 */
#include "QmlGeoView.h"

#include "BookmarkImpl.h"
#include "ErrorImpl.h"
#include "GeoViewImpl.h"
#include "GraphicsOverlayImpl.h"
#include "IdentifyGraphicsOverlayResultImpl.h"
#include "IdentifyLayerResultImpl.h"
#include "InteractionHandler.h"
#include "LayerContentImpl.h"
#include "LayerViewStateImpl.h"
#include "PointImpl.h"
#include "QmlBookmark.h"
#include "QmlError.h"
#include "QmlFboRenderer.h"
#include "QmlGraphicsOverlay.h"
#include "QmlGraphicsOverlayListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlKeyEvent.h"
#include "QmlLayer.h"
#include "QmlLayerViewState.h"
#include "QmlMapExportImage.h"
#include "QmlMouseEvent.h"
#include "QmlObject.h"
#include "QmlPropertyConnection.h"
#include "QmlSpatialReference.h"
#include "QmlTimeExtent.h"
#include "QmlViewInsets.h"
#include "QmlViewpoint.h"
#include "QmlViewpointCenter.h"
#include "QmlViewpointExtent.h"
#include "QmlViewpointFactory.h"
#include "QmlWheelEvent.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TimeExtentImpl.h"
#include "ViewpointImpl.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>

#include <cmath>

using GraphicsHardwareResources = QGVImpl::GraphicsHardwareResources;

namespace {
// Compares with a relative tolerance of one part in 10^12. For 1000 and 1000.001 the scaled
// difference is about 10^9, far above 1000, so they differ. The smaller magnitude sets the limit,
// so zero equals only zero. The exact comparison at the end covers equal infinities, whose
// difference is NaN.
bool fuzzyEqual(double a, double b)
{
    return qAbs(a - b) * 1000000000000. <= qMin(qAbs(a), qAbs(b)) || a == b;
}
} // namespace

QmlGeoView::QmlGeoView(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
{
    // A framebuffer object has its first row at the bottom while Qt Quick counts from the top, so
    // the picture is flipped when shown.
    setMirrorVertically(true);
    // Without this flag the scene graph does not ask the item for anything to draw.
    setFlag(QQuickItem::ItemHasContents, true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    // Two fingers come as touch events (a pinch); one finger's are left unaccepted, so that Qt Quick makes
    // mouse events of them.
    setAcceptTouchEvents(true);
    // Every state other than active pauses the view, an inactive but still visible application
    // included. Passing this as the context ends the connection together with the view.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            resume();
        else
            pause(GraphicsHardwareResources::GraphicsHardwareResourcesApplication);
    });
    // The anchor is an item of no size that only marks a height. Its top line is what
    // attributionTop() gives to QML.
    m_attributionAnchor = new QQuickItem();
    m_attributionAnchor->setParentItem(this);
}

QmlGeoView::~QmlGeoView()
{
    // The item base announces losing its window after the subclass and its core view are gone.
    disconnect(this, &QQuickItem::windowChanged, this, nullptr);
    // This relay and the screen connection are held as handles because they come and go during the
    // view's life. Either may be empty here, and disconnecting an empty handle does nothing.
    disconnect(m_mouseMovedConnection);
    disconnect(m_screenConnection);
    // setParentItem sets only the visual parent, which does not own the item, so it has to be
    // deleted here.
    delete m_attributionAnchor;
}

QQuickFramebufferObject::Renderer *QmlGeoView::createRenderer() const
{
    // Qt Quick may call this from its render thread, so it must not change the item. The renderer
    // is given the shared pointer to the core view rather than this item.
    return new QmlFboRenderer(rtGeoViewImplSP());
}

void QmlGeoView::classBegin()
{
    // QML calls this before it assigns properties and children, so geoViewObjectAppend sees the
    // flag for everything declared inside the view.
    m_instantiating = true;
    QQuickFramebufferObject::classBegin();
}

void QmlGeoView::componentComplete()
{
    // The flag goes down first, so an object appended from here on is applied at once instead of
    // being parked after the parked list was taken.
    m_instantiating = false;
    QQuickFramebufferObject::componentComplete();
    // The list is copied and emptied before the loop, so code that reacts to an append finds
    // nothing parked any more. Overlays are added in the order they were declared. If there are
    // any, the core view must exist by now, because the model is used unchecked.
    const auto parked = m_parkedOverlays;
    m_parkedOverlays.clear();
    for (QmlGraphicsOverlay *overlay : parked)
        graphicsOverlays()->append(overlay);
    // Only one object is parked, so of several declared in QML the last one is applied.
    if (m_parkedSelectionProperties)
        setSelectionProperties(m_parkedSelectionProperties);
}

QmlGraphicsOverlayListModel *QmlGeoView::graphicsOverlays()
{
    // The model is made on first use. Without a core view the result is null and nothing is
    // remembered, so a later call tries again.
    if (!m_graphicsOverlays && rtGeoViewImpl())
        m_graphicsOverlays = new QmlGraphicsOverlayListModel(rtGeoViewImpl()->graphicsOverlays(), this);
    return m_graphicsOverlays;
}

QmlSelectionProperties *QmlGeoView::selectionProperties() const
{
    const QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    return impl ? javaScriptOwned<QmlSelectionProperties>(impl->selectionProperties()) : nullptr;
}

void QmlGeoView::setSelectionProperties(QmlSelectionProperties *properties)
{
    // Null properties are passed on as a null core object. The change signal follows in every
    // case, even for the same object or without a core view.
    if (QGVImpl::GeoViewImpl *impl = rtGeoViewImpl())
        impl->setSelectionProperties(properties ? properties->rtSelectionPropertiesImplSP() : nullptr);
    emit selectionPropertiesChanged();
}

std::shared_ptr<QGVImpl::ViewpointImpl> QmlGeoView::fixViewpointCenter(QmlViewpoint *viewpoint) const
{
    // Null means that the viewpoint needs no fixing. A copy is made only for a centre and scale
    // viewpoint whose target scale is NaN, that is, not given, and only while the view has a scale
    // to lend. With the view at scale 50000, such a viewpoint is rebuilt with 50000 and thus moves
    // the view without zooming.
    auto *center = qobject_cast<QmlViewpointCenter *>(viewpoint);
    if (!center || center->viewpointType() != QmlEnums::ViewpointType::ViewpointTypeCenterAndScale
        || !std::isnan(center->targetScale()) || std::isnan(currentViewScale()))
        return nullptr;
    return center->toViewpointCurrentScale(currentViewScale());
}

std::shared_ptr<QGVImpl::ViewpointImpl> QmlGeoView::viewpointToApply(QmlViewpoint *viewpoint) const
{
    // The viewpoint must not be null: fixViewpointCenter accepts null, but the fallback
    // dereferences it. The setters therefore check before they call this.
    auto fixed = fixViewpointCenter(viewpoint);
    return fixed ? fixed : viewpoint->rtViewpointImplSP();
}

QString QmlGeoView::setViewpoint(QmlViewpoint *viewpoint)
{
    // No task is started for null, so the failure is announced here, before the call returns. For
    // a real viewpoint the completion signal comes from the core view, through the connection made
    // in connectSignals.
    if (!viewpoint) {
        emit setViewpointCompleted(false);
        return invalidTaskId();
    }
    return addTask(rtGeoViewImpl()->setViewpoint(viewpointToApply(viewpoint)), nullptr, {});
}

QString QmlGeoView::setViewpointAndSeconds(QmlViewpoint *viewpoint, float seconds)
{
    // The null case is the same as in setViewpoint; otherwise only the duration handed to the core
    // differs.
    if (!viewpoint) {
        emit setViewpointCompleted(false);
        return invalidTaskId();
    }
    return addTask(rtGeoViewImpl()->setViewpoint(viewpointToApply(viewpoint), seconds), nullptr, {});
}

QString QmlGeoView::setBookmark(QmlBookmark *bookmark)
{
    // Null is reported as a failed completion at once, so a caller waiting for the signal is not
    // left hanging.
    if (!bookmark) {
        emit setBookmarkCompleted(false);
        return invalidTaskId();
    }
    return addTask(rtGeoViewImpl()->setBookmark(bookmark->rtBookmarkImplSP()), nullptr, {});
}

QString QmlGeoView::exportImage(const QUrl &fileUrl)
{
    // The export object is made in connectSignals; until then there is nothing to run the task,
    // and the caller gets the invalid id. Progress shows through exportImageUrl, which changes
    // when the export object announces a new url.
    if (!m_exportImage)
        return invalidTaskId();
    return addTask(m_exportImage->createNewExportImage(fileUrl.toLocalFile()), nullptr, {});
}

QmlLayerViewState *QmlGeoView::layerViewState(QmlLayer *layer)
{
    if (!layer)
        return nullptr;
    return javaScriptOwned<QmlLayerViewState>(rtGeoViewImpl()->layerViewState(layer->rtLayerImplSP()));
}

QmlViewpointCenter *QmlGeoView::currentViewpointCenter() const
{
    // The factory returns a general viewpoint, so the cast narrows it and gives null if it made
    // another kind.
    return qobject_cast<QmlViewpointCenter *>(QmlViewpointFactory::create(
        rtGeoViewImpl()->currentViewpoint(Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale)));
}

QmlViewpointExtent *QmlGeoView::currentViewpointExtent() const
{
    return qobject_cast<QmlViewpointExtent *>(QmlViewpointFactory::create(rtGeoViewImpl()->currentViewpoint(
        Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeBoundingGeometry)));
}

QUrl QmlGeoView::exportImageUrl() const
{
    return m_exportImage ? m_exportImage->url() : QUrl();
}

QmlViewInsets *QmlGeoView::viewInsets()
{
    // The wrapper is made once and kept as a child of the view. As long as the core has no insets
    // the result is null, and each read asks again.
    if (!m_viewInsets) {
        if (const auto insets = rtGeoViewImpl()->viewInsets())
            m_viewInsets = new QmlViewInsets(insets, this);
    }
    return m_viewInsets;
}

bool QmlGeoView::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

QObject *QmlGeoView::qobject()
{
    return this;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoView::rtObjectImplSP() const
{
    // The view offers no core object through this interface; its core view is reached through
    // rtGeoViewImpl() and rtGeoViewImplSP().
    return {};
}

void QmlGeoView::connectSignals()
{
    // Needs an existing core view, since the pointer is used unchecked. Call it once per core
    // view: the connections are not unique ones, so a second call would deliver every signal
    // twice.
    QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    // mouseMoved is missing from this list on purpose of cost: each relayed event needs a screen
    // to location conversion, so connectNotify connects it only when someone listens.
    connect(impl, &QGVImpl::GeoViewImpl::mousePressed, this, &QmlGeoView::onMousePressed);
    connect(impl, &QGVImpl::GeoViewImpl::mouseReleased, this, &QmlGeoView::onMouseReleased);
    connect(impl, &QGVImpl::GeoViewImpl::mouseClicked, this, &QmlGeoView::onMouseClicked);
    connect(impl, &QGVImpl::GeoViewImpl::mouseDoubleClicked, this, &QmlGeoView::onMouseDoubleClicked);
    connect(impl, &QGVImpl::GeoViewImpl::mousePressedAndHeld, this, &QmlGeoView::onMousePressedAndHeld);
    connect(impl, &QGVImpl::GeoViewImpl::mouseWheelChanged, this, &QmlGeoView::onMouseWheelChanged);
    connect(impl, &QGVImpl::GeoViewImpl::keyPressed, this, &QmlGeoView::onKeyPressed);
    connect(impl, &QGVImpl::GeoViewImpl::keyReleased, this, &QmlGeoView::onKeyReleased);
    // A draw request only schedules a repaint of the item; the drawing itself happens later in the
    // renderer.
    connect(impl, &QGVImpl::GeoViewImpl::drawRequested, this, &QQuickItem::update);
    connect(impl, &QGVImpl::GeoViewImpl::spatialReferenceChanged, this, &QmlGeoView::spatialReferenceChanged);
    connect(impl, &QGVImpl::GeoViewImpl::viewpointChanged, this, &QmlGeoView::viewpointChanged);
    connect(impl, &QGVImpl::GeoViewImpl::navigatingChanged, this, &QmlGeoView::navigatingChanged);
    connect(impl, &QGVImpl::GeoViewImpl::attributionTextChanged, this, &QmlGeoView::attributionTextChanged);
    connect(
        impl, &QGVImpl::GeoViewImpl::wrapAroundEnabledChanged, this, &QmlGeoView::wrapAroundEnabledChanged);
    // One change of the core's rectangle may alter both sizes, so it notifies both properties.
    connect(impl, &QGVImpl::GeoViewImpl::rectChanged, this, &QmlGeoView::widthInPixelsChanged);
    connect(impl, &QGVImpl::GeoViewImpl::rectChanged, this, &QmlGeoView::heightInPixelsChanged);
    connect(impl, &QGVImpl::GeoViewImpl::drawStatusChanged, this, &QmlGeoView::drawStatusChanged);
    connect(impl, &QGVImpl::GeoViewImpl::attributionRectChanged, this, &QmlGeoView::onAttributionRectChanged);
    connect(impl, &QGVImpl::ObjectImpl::errorOccurred, this, &QmlGeoView::setError);
    connect(impl, &QGVImpl::GeoViewImpl::setViewpointCompleted, this, &QmlGeoView::setViewpointCompleted);
    connect(impl, &QGVImpl::GeoViewImpl::setBookmarkCompleted, this, &QmlGeoView::setBookmarkCompleted);
    if (!m_exportImage) {
        m_exportImage = new QmlMapExportImage(this);
        connect(m_exportImage, &QmlMapExportImage::urlChanged, this, &QmlGeoView::exportImageUrlChanged);
    }
    // This signal carries core objects, which QML cannot use, so it is converted here instead of
    // being connected straight through.
    connect(impl, &QGVImpl::GeoViewImpl::layerViewStateChanged, this,
        [this](const std::shared_ptr<QGVImpl::LayerImpl> &layer,
            const std::shared_ptr<QGVImpl::LayerViewStateImpl> &state) {
            // Wrappers only for someone who listens.
            if (!isSignalConnected(QMetaMethod::fromSignal(&QmlGeoView::layerViewStateChanged)))
                return;
            emit layerViewStateChanged(
                QmlLayerFactory::create(layer), javaScriptOwned<QmlLayerViewState>(state));
        });
    connectIdentifySignals();
    // Whenever the view gets a window it follows that window's screen alone, starting with the current one.
    watchScreenOf(window());
    connect(this, &QQuickItem::windowChanged, this, &QmlGeoView::watchScreenOf);
}

void QmlGeoView::connectIdentifySignals()
{
    // Each kind of identify has its own operation record, result member and status signal. A
    // completion first has to pass identifyCompletes; then its result is kept in core form and
    // wrapped only when QML reads it.
    QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    connect(impl, &QGVImpl::GeoViewImpl::identifyGraphicsOverlayCompleted, this,
        [this](
            const QUuid &taskId, const std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> &result) {
            if (!identifyCompletes(m_identifyGraphicsOverlay, taskId))
                return;
            // The result is stored before the signal, so a handler that reacts to the completed
            // status already reads the new result.
            m_identifyGraphicsOverlayResult = result;
            emit identifyGraphicsOverlayStatusChanged();
        });
    connect(impl, &QGVImpl::GeoViewImpl::identifyGraphicsOverlaysCompleted, this,
        [this](const QUuid &taskId, const QmlIdentifyGraphicsOverlayResult::ImplList &results) {
            if (!identifyCompletes(m_identifyGraphicsOverlays, taskId))
                return;
            m_identifyGraphicsOverlaysResults = results;
            emit identifyGraphicsOverlaysStatusChanged();
        });
    connect(impl, &QGVImpl::GeoViewImpl::identifyLayerCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> &result) {
            if (!identifyCompletes(m_identifyLayer, taskId))
                return;
            m_identifyLayerResult = result;
            emit identifyLayerStatusChanged();
        });
    connect(impl, &QGVImpl::GeoViewImpl::identifyLayersCompleted, this,
        [this](const QUuid &taskId, const QmlIdentifyLayerResult::ImplList &results) {
            if (!identifyCompletes(m_identifyLayers, taskId))
                return;
            m_identifyLayersResults = results;
            emit identifyLayersStatusChanged();
        });
}

bool QmlGeoView::identifyCompletes(IdentifyOperation &operation, const QUuid &taskId)
{
    // A late completion of a cancelled or replaced run must not end the run now in progress.
    if (operation.status == QmlEnums::TaskStatus::TaskStatusInProgress && operation.running != taskId)
        return false;
    // Also reached when no run is in progress: such a completion is accepted whatever its id. With
    // run B in progress, a late completion of run A fails the check above, because the running id
    // is B's.
    operation.running = QUuid();
    operation.status = QmlEnums::TaskStatus::TaskStatusCompleted;
    return true;
}

QString QmlGeoView::startIdentify(IdentifyOperation &operation, const char *signature, const QString &name,
    const WatcherCall &call, void (QmlGeoView::*statusChanged)())
{
    // Only one run of each kind is allowed at a time. The check comes before the call, so a
    // refused request starts nothing in the core; it sets the view's error and returns the invalid
    // id.
    if (operation.status == QmlEnums::TaskStatus::TaskStatusInProgress) {
        const QString message
            = QStringLiteral("There is an %1 operation currently in progress.Please try again "
                             "after the current operation completes.")
                  .arg(name);
        qCDebug(QML_MAP()).noquote() << signature << message;
        setError(QmlObject::errorWithMessage(message));
        return invalidTaskId();
    }
    // The call runs here, within this function, and starts the task in the core.
    const auto watcher = call();
    // A watcher that watches nothing started nothing: errored, like no watcher at all.
    const QString taskId = trackTask(watcher, &operation.status, [this, &operation, statusChanged] {
        operation.running = QUuid();
        emit(this->*statusChanged)();
    });
    // The id is kept so that identifyCompletes can tell this run from an earlier one. Without a
    // valid watcher it is the null id, which stands for no run.
    operation.running = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    // Announced last, when both the status and the running id are settled, so a handler sees them
    // agree.
    emit(this->*statusChanged)();
    return taskId;
}

QString QmlGeoView::identifyGraphicsOverlayTaskHelper(const WatcherCall &call, const QString &name)
{
    // Binds the call to its own operation record and status signal. The variants with and without
    // a result limit share the record, so one refuses to start while the other runs, and the
    // message names the refused function. Other kinds have other records and may run at the same
    // time.
    return startIdentify(m_identifyGraphicsOverlay,
        "QString QmlGeoView::identifyGraphicsOverlayTaskHelper(const "
        "std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()>&, const QString&)",
        name, call, &QmlGeoView::identifyGraphicsOverlayStatusChanged);
}

QString QmlGeoView::identifyGraphicsOverlaysTaskHelper(const WatcherCall &call, const QString &name)
{
    // The signature text goes only to the debug log; the name goes into the message the user of
    // the view sees.
    return startIdentify(m_identifyGraphicsOverlays,
        "QString QmlGeoView::identifyGraphicsOverlaysTaskHelper(const "
        "std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()>&, const QString&)",
        name, call, &QmlGeoView::identifyGraphicsOverlaysStatusChanged);
}

QString QmlGeoView::identifyLayerTaskHelper(const WatcherCall &call, const QString &name)
{
    return startIdentify(m_identifyLayer,
        "QString QmlGeoView::identifyLayerTaskHelper(const "
        "std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()>&, const QString&)",
        name, call, &QmlGeoView::identifyLayerStatusChanged);
}

QString QmlGeoView::identifyLayersTaskHelper(const WatcherCall &call, const QString &name)
{
    return startIdentify(m_identifyLayers,
        "QString QmlGeoView::identifyLayersTaskHelper(const "
        "std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()>&, const QString&)",
        name, call, &QmlGeoView::identifyLayersStatusChanged);
}

QString QmlGeoView::identifyGraphicsOverlay(QmlGraphicsOverlay *graphicsOverlay, double screenX,
    double screenY, double tolerance, bool returnPopupsOnly)
{
    // The core overlay is taken out of its wrapper first, so the call holds a shared pointer and
    // does not depend on the QML object. A null overlay is passed to the core as null.
    const auto overlay = graphicsOverlay ? graphicsOverlay->rtGraphicsOverlayImplSP() : nullptr;
    return identifyGraphicsOverlayTaskHelper(
        [=] {
            return rtGeoViewImpl()->identifyGraphicsOverlay(
                overlay, screenX, screenY, tolerance, returnPopupsOnly);
        },
        QStringLiteral("identifyGraphicsOverlay"));
}

QString QmlGeoView::identifyGraphicsOverlayWithMaxResults(QmlGraphicsOverlay *graphicsOverlay, double screenX,
    double screenY, double tolerance, bool returnPopupsOnly, int maximumResults)
{
    const auto overlay = graphicsOverlay ? graphicsOverlay->rtGraphicsOverlayImplSP() : nullptr;
    // Uses the same helper as the variant without a limit, so the two exclude each other.
    return identifyGraphicsOverlayTaskHelper(
        [=] {
            return rtGeoViewImpl()->identifyGraphicsOverlay(
                overlay, screenX, screenY, tolerance, returnPopupsOnly, maximumResults);
        },
        QStringLiteral("identifyGraphicsOverlayWithMaxResults"));
}

QString QmlGeoView::identifyGraphicsOverlays(
    double screenX, double screenY, double tolerance, bool returnPopupsOnly)
{
    // This kind keeps its state apart from the single overlay one, so both can be in progress
    // together.
    return identifyGraphicsOverlaysTaskHelper(
        [=] {
            return rtGeoViewImpl()->identifyGraphicsOverlays(screenX, screenY, tolerance, returnPopupsOnly);
        },
        QStringLiteral("identifyGraphicsOverlays"));
}

QString QmlGeoView::identifyGraphicsOverlaysWithMaxResults(
    double screenX, double screenY, double tolerance, bool returnPopupsOnly, int maximumResultsPerOverlay)
{
    return identifyGraphicsOverlaysTaskHelper(
        [=] {
            return rtGeoViewImpl()->identifyGraphicsOverlays(
                screenX, screenY, tolerance, returnPopupsOnly, maximumResultsPerOverlay);
        },
        QStringLiteral("identifyGraphicsOverlaysWithMaxResults"));
}

QString QmlGeoView::identifyLayer(
    QmlLayer *layer, double screenX, double screenY, double tolerance, bool returnPopupsOnly)
{
    // As with overlays, the captured value is the core layer, not its wrapper, and null is passed
    // on as null.
    const auto impl = layer ? layer->rtLayerImplSP() : nullptr;
    return identifyLayerTaskHelper(
        [=] { return rtGeoViewImpl()->identifyLayer(impl, screenX, screenY, tolerance, returnPopupsOnly); },
        QStringLiteral("identifyLayer"));
}

QString QmlGeoView::identifyLayerWithMaxResults(QmlLayer *layer, double screenX, double screenY,
    double tolerance, bool returnPopupsOnly, int maximumResults)
{
    const auto impl = layer ? layer->rtLayerImplSP() : nullptr;
    return identifyLayerTaskHelper(
        [=] {
            return rtGeoViewImpl()->identifyLayer(
                impl, screenX, screenY, tolerance, returnPopupsOnly, maximumResults);
        },
        QStringLiteral("identifyLayerWithMaxResults"));
}

QString QmlGeoView::identifyLayers(double screenX, double screenY, double tolerance, bool returnPopupsOnly)
{
    // The capture by value includes this and the plain numbers; the call has returned before
    // startIdentify does, so the view outlives it.
    return identifyLayersTaskHelper(
        [=] { return rtGeoViewImpl()->identifyLayers(screenX, screenY, tolerance, returnPopupsOnly); },
        QStringLiteral("identifyLayers"));
}

QString QmlGeoView::identifyLayersWithMaxResults(
    double screenX, double screenY, double tolerance, bool returnPopupsOnly, int maximumResultsPerLayer)
{
    return identifyLayersTaskHelper(
        [=] {
            return rtGeoViewImpl()->identifyLayers(
                screenX, screenY, tolerance, returnPopupsOnly, maximumResultsPerLayer);
        },
        QStringLiteral("identifyLayersWithMaxResults"));
}

QmlIdentifyGraphicsOverlayResult *QmlGeoView::identifyGraphicsOverlayResult() const
{
    // Starting a new run does not clear the stored result, so until the next completion this still
    // gives the previous one.
    return javaScriptOwned<QmlIdentifyGraphicsOverlayResult>(m_identifyGraphicsOverlayResult);
}

QQmlListProperty<QmlIdentifyGraphicsOverlayResult> QmlGeoView::identifyGraphicsOverlaysResults()
{
    // The list reads straight from the member, so its contents change with the next completion.
    // The null append and clear functions make it read-only for QML.
    return QQmlListProperty<QmlIdentifyGraphicsOverlayResult>(this, &m_identifyGraphicsOverlaysResults,
        nullptr, &QmlIdentifyGraphicsOverlayResult::listCount, &QmlIdentifyGraphicsOverlayResult::listAt,
        nullptr);
}

QmlIdentifyLayerResult *QmlGeoView::identifyLayerResult() const
{
    return javaScriptOwned<QmlIdentifyLayerResult>(m_identifyLayerResult);
}

QQmlListProperty<QmlIdentifyLayerResult> QmlGeoView::identifyLayersResults()
{
    // Read-only in the same way: only the count and at functions are supplied.
    return QQmlListProperty<QmlIdentifyLayerResult>(this, &m_identifyLayersResults, nullptr,
        &QmlIdentifyLayerResult::listCount, &QmlIdentifyLayerResult::listAt, nullptr);
}

void QmlGeoView::watchScreenOf(QQuickWindow *window)
{
    // The old window is dropped first, even when there is no new one; otherwise a view moved from
    // window A to window B would still follow A's screen.
    disconnect(m_screenConnection);
    QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    if (!window || !impl)
        return;
    m_screenConnection
        = connect(window, &QWindow::screenChanged, impl, &QGVImpl::GeoViewImpl::onScreenChanged);
    // The signal reports only later changes, so the screen the window is on now has to be passed
    // by hand.
    impl->onScreenChanged(window->screen());
}

void QmlGeoView::pause(GraphicsHardwareResources resources)
{
    if (QGVImpl::GeoViewImpl *impl = rtGeoViewImpl())
        impl->pause(resources);
}

void QmlGeoView::resume()
{
    QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    // The application can become active while the view is not paused, so only a paused core view
    // is resumed.
    if (impl && impl->isPaused())
        impl->resume();
}

QString QmlGeoView::objectType() const
{
    // A view QML extends with members of its own has a generated class in between; skip it.
    const QMetaObject *meta = metaObject();
    // For a class named QmlGeoView_QML_5 the loop steps up to QmlGeoView, and cutting the first
    // three letters gives GeoView. It repeats, since several generated classes may lie on top of
    // each other.
    while (meta && QByteArray(meta->className()).contains("_QML_"))
        meta = meta->superClass();
    const QString name = QString::fromLatin1(meta ? meta->className() : "QmlGeoView");
    return name.mid(3);
}

QmlEnums::DrawStatus QmlGeoView::drawStatus() const
{
    // A plain cast between two enums: their values must stay numerically equal, so a change to one
    // needs the same change in the other.
    return static_cast<QmlEnums::DrawStatus>(rtGeoViewImpl()->drawStatus());
}

QmlEnums::GeoViewType QmlGeoView::geoViewType() const
{
    return static_cast<QmlEnums::GeoViewType>(rtGeoViewImpl()->geoViewType());
}

QmlSpatialReference *QmlGeoView::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(rtGeoViewImpl()->spatialReference());
}

QString QmlGeoView::attributionText() const
{
    return rtGeoViewImpl()->attributionText();
}

bool QmlGeoView::attributionTextVisible() const
{
    return rtGeoViewImpl()->attributionTextVisible();
}

void QmlGeoView::setAttributionTextVisible(bool visible)
{
    // Setting the same value again does nothing, which keeps a two-way binding from looping on the
    // change signal.
    if (visible == rtGeoViewImpl()->attributionTextVisible())
        return;
    rtGeoViewImpl()->setAttributionTextVisible(visible);
    emit attributionTextVisibleChanged();
}

QVariant QmlGeoView::attributionTop() const
{
    // The anchor line has a type private to Qt Quick, so it is read by property name and handed on
    // as a QVariant. It refers to the anchor item and follows when that item moves.
    return QQmlProperty::read(m_attributionAnchor, QStringLiteral("top"));
}

void QmlGeoView::placeAnchorAtBottom()
{
    // The anchor's top at the full height means that the attribution takes no space, so items
    // anchored to it sit on the view's lower edge.
    m_attributionAnchor->setY(height());
    emit attributionTopChanged();
}

void QmlGeoView::onAttributionRectChanged()
{
    const QRectF rect = rtGeoViewImpl()->attributionRect();
    // An empty rectangle means no attribution is shown. In a view 600 high, a rectangle at y 580
    // puts the anchor at 580, and an empty one puts it at 600.
    if (rect.width() <= 0 || rect.height() <= 0) {
        placeAnchorAtBottom();
    } else {
        m_attributionAnchor->setY(rect.y());
        // Compares with the rectangle from the previous call, so it must run before
        // m_attributionRect is replaced below.
        if (rect.y() != m_attributionRect.y())
            emit attributionTopChanged();
    }
    // The fuzzy comparison keeps rounding noise from being announced as a change.
    if (!fuzzyEqual(rect.x(), m_attributionRect.x()) || !fuzzyEqual(rect.y(), m_attributionRect.y())
        || !fuzzyEqual(rect.width(), m_attributionRect.width())
        || !fuzzyEqual(rect.height(), m_attributionRect.height())) {
        m_attributionRect = rect;
        emit attributionRectChanged();
    }
}

bool QmlGeoView::isNavigating() const
{
    return rtGeoViewImpl()->isNavigating();
}

bool QmlGeoView::isWrapAroundEnabled() const
{
    return rtGeoViewImpl()->isWrapAroundEnabled();
}

QmlError *QmlGeoView::error() const
{
    if (!m_lastError)
        return nullptr;
    // The wrapper is made at the first read after an error and reused, so repeated reads give the
    // same object until setError clears it.
    if (!m_errorWrapper) {
        auto *self = const_cast<QmlGeoView *>(this);
        m_errorWrapper = new QmlError(m_lastError, self);
        QQmlEngine::setObjectOwnership(m_errorWrapper, QQmlEngine::JavaScriptOwnership);
    }
    return m_errorWrapper;
}

void QmlGeoView::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    // Errors come from the core view's signal and from a refused identify. The new error must be
    // stored and the old wrapper cleared before the signal, or a handler reading error() would
    // still get the old one.
    m_lastError = error;
    // The next read wraps the new error; the old wrapper stays with whoever holds it.
    m_errorWrapper.clear();
    emit errorChanged();
}

int QmlGeoView::heightInPixels() const
{
    return rtGeoViewImpl()->heightInPixels();
}

int QmlGeoView::widthInPixels() const
{
    return rtGeoViewImpl()->widthInPixels();
}

QmlTimeExtent *QmlGeoView::timeExtent() const
{
    return javaScriptOwned<QmlTimeExtent>(rtGeoViewImpl()->timeExtent());
}

void QmlGeoView::setTimeExtent(QmlTimeExtent *timeExtent)
{
    QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    if (timeExtent) {
        // The extent object can be edited after it was set. Each announced change hands its core
        // extent over again, so the view follows without a new assignment.
        const auto connection = connect(timeExtent, &QmlObject::objectChanged, this, [this, timeExtent] {
            rtGeoViewImpl()->setTimeExtent(timeExtent->rtTimeExtentImplSP());
            emit timeExtentChanged();
        });
        QmlPropertyConnection::keep(impl, "timeExtent", connection);
    }
    // Null is handed to the core as null, and the change signal follows without a comparison with
    // the old value.
    impl->setTimeExtent(timeExtent ? timeExtent->rtTimeExtentImplSP() : nullptr);
    emit timeExtentChanged();
}

void QmlGeoView::geoViewObjectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    // This is the append function of a list property, a static one, so the view is recovered from
    // the property's owner.
    auto *view = qobject_cast<QmlGeoView *>(list->object);
    if (!view)
        return;
    if (auto *overlay = qobject_cast<QmlGraphicsOverlay *>(object)) {
        // While QML is still building the view, objects are only remembered, and componentComplete
        // applies them. Objects added later take effect at once.
        if (view->isInstantiating())
            view->m_parkedOverlays.append(overlay);
        else if (view->graphicsOverlays())
            view->graphicsOverlays()->append(overlay);
    } else if (auto *properties = qobject_cast<QmlSelectionProperties *>(object)) {
        if (view->isInstantiating())
            view->m_parkedSelectionProperties = properties;
        else
            view->setSelectionProperties(properties);
    }
    // Every object gets the view as its owner, also those of a kind not handled above. This sets
    // the QObject parent only, not the visual one.
    object->setParent(view);
}

void QmlGeoView::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QGVImpl::GeoViewImpl *impl = rtGeoViewImpl();
    if (!impl)
        return;
    QQuickFramebufferObject::geometryChanged(newGeometry, oldGeometry);
    // The core gets the rectangle in item units here, while resize below expects device pixels.
    impl->rectChangedEvent(newGeometry);
    // A move alone resizes nothing.
    if (!fuzzyEqual(newGeometry.width(), oldGeometry.width())
        || !fuzzyEqual(newGeometry.height(), oldGeometry.height())) {
        const int w = static_cast<int>(width());
        const int h = static_cast<int>(height());
        // A view narrower or lower than one unit is not resized, since the cast would give a size
        // of zero: a width of 0.5 becomes 0.
        if (w >= 1 && h >= 1) {
            const double ratio = impl->devicePixelRatio();
            // The size is cut to whole units before scaling. A view of 400.6 by 300 at ratio 1.5
            // becomes 400 by 300 and then 600 by 450 pixels.
            impl->resize(static_cast<int>(w * ratio), static_cast<int>(h * ratio));
        }
    } else if (fuzzyEqual(newGeometry.x(), oldGeometry.x()) && fuzzyEqual(newGeometry.y(), oldGeometry.y())) {
        // Neither size nor position changed, so the anchor can stay where it is.
        return;
    }
    // Without an attribution the anchor rests at the view's height, which may just have changed.
    // With one, onAttributionRectChanged places it.
    const QRectF rect = impl->attributionRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        placeAnchorAtBottom();
}

void QmlGeoView::connectNotify(const QMetaMethod &signal)
{
    // Qt calls this for each connection made to the view. The handle shows whether the relay is
    // already in place, so a second listener does not connect it again and get every move twice.
    if (signal == QMetaMethod::fromSignal(&QmlGeoView::mousePositionChanged) && !m_mouseMovedConnection
        && rtGeoViewImpl()) {
        m_mouseMovedConnection
            = connect(rtGeoViewImpl(), &QGVImpl::GeoViewImpl::mouseMoved, this, &QmlGeoView::onMouseMoved);
        // The constructor turned hover on, but dropUnwatchedMouseRelay turns it off, so a
        // returning listener needs it on again.
        setAcceptHoverEvents(true);
    }
    QQuickFramebufferObject::connectNotify(signal);
}

void QmlGeoView::disconnectNotify(const QMetaMethod &signal)
{
    // Counting receivers here could take a signal lock Qt holds while it calls this hook: count later.
    if (signal == QMetaMethod::fromSignal(&QmlGeoView::mousePositionChanged) && m_mouseMovedConnection)
        QMetaObject::invokeMethod(this, &QmlGeoView::dropUnwatchedMouseRelay, Qt::QueuedConnection);
    QQuickFramebufferObject::disconnectNotify(signal);
}

void QmlGeoView::dropUnwatchedMouseRelay()
{
    // This runs later from the event loop, so the state is checked afresh: if one listener left
    // and another came in between, the count is 1 and the relay stays. The signature text must
    // match the signal's declaration, or the count would not be for this signal.
    if (m_mouseMovedConnection && receivers(SIGNAL(mousePositionChanged(QmlMouseEvent *))) == 0) {
        disconnect(m_mouseMovedConnection);
        // The handle is emptied so that connectNotify sees no relay and connects a new one for the
        // next listener.
        m_mouseMovedConnection = {};
        setAcceptHoverEvents(false);
    }
}

void QmlGeoView::mousePressEvent(QMouseEvent *event)
{
    QQuickFramebufferObject::mousePressEvent(event);
    if (rtGeoViewImpl() && event) {
        // The base class handles the event first, and its verdict is passed on, so the interaction
        // handler knows whether the event was already taken.
        rtGeoViewImpl()->interactionHandler()->mousePressEvent(*event, event->isAccepted());
        // Qt Quick sends the moves and the release only to the item that accepted the press, so
        // without this a drag would never reach the view.
        event->accept();
    }
}

void QmlGeoView::mouseMoveEvent(QMouseEvent *event)
{
    QQuickFramebufferObject::mouseMoveEvent(event);
    // Comes while a button is held after an accepted press; acceptance is left as the base class
    // and the handler set it.
    if (rtGeoViewImpl() && event)
        rtGeoViewImpl()->interactionHandler()->mouseMoveEvent(*event, event->isAccepted());
}

void QmlGeoView::mouseReleaseEvent(QMouseEvent *event)
{
    QQuickFramebufferObject::mouseReleaseEvent(event);
    if (rtGeoViewImpl() && event)
        rtGeoViewImpl()->interactionHandler()->mouseReleaseEvent(*event, event->isAccepted());
}

void QmlGeoView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QQuickFramebufferObject::mouseDoubleClickEvent(event);
    if (!event)
        return;
    // Any verdict of the base class is dropped, and the handler is told that the event was not
    // accepted.
    event->ignore();
    if (rtGeoViewImpl())
        rtGeoViewImpl()->interactionHandler()->mouseDoubleClickEvent(*event, false);
}

void QmlGeoView::wheelEvent(QWheelEvent *event)
{
    QQuickFramebufferObject::wheelEvent(event);
    if (rtGeoViewImpl() && event) {
        rtGeoViewImpl()->interactionHandler()->mouseWheelEvent(*event, event->isAccepted());
        // An accepted wheel event goes no further, so a flickable item around the view does not
        // scroll while the map zooms.
        event->accept();
    }
}

void QmlGeoView::touchEvent(QTouchEvent *event)
{
    QQuickFramebufferObject::touchEvent(event);
    if (rtGeoViewImpl() && event) {
        // The event is not accepted here, unlike a press, because one finger's touches must stay
        // unaccepted to become mouse events.
        rtGeoViewImpl()->interactionHandler()->touchEvent(*event, event->isAccepted());
        // Every touch event asks for a repaint, whatever the handler made of it.
        update();
    }
}

void QmlGeoView::keyPressEvent(QKeyEvent *event)
{
    QQuickFramebufferObject::keyPressEvent(event);
    // Key events reach the item only while it has active focus.
    if (rtGeoViewImpl() && event)
        rtGeoViewImpl()->interactionHandler()->keyPressEvent(*event, event->isAccepted());
}

void QmlGeoView::keyReleaseEvent(QKeyEvent *event)
{
    QQuickFramebufferObject::keyReleaseEvent(event);
    if (rtGeoViewImpl() && event)
        rtGeoViewImpl()->interactionHandler()->keyReleaseEvent(*event, event->isAccepted());
}

void QmlGeoView::emitMouse(QMouseEvent &event, void (QmlGeoView::*signal)(QmlMouseEvent *))
{
    // The wrapper lives on the stack and is gone when the signal returns. Receivers must be
    // connected directly and must not keep the pointer. The core view is used unchecked, which
    // holds because the callers are slots of its own signals.
    QmlMouseEvent mouse(event, rtGeoViewImpl()->screenToLocation(event.x(), event.y()), this);
    emit(this->*signal)(&mouse);
}

void QmlGeoView::onMousePressed(QMouseEvent &event)
{
    emitMouse(event, &QmlGeoView::mousePressed);
}

void QmlGeoView::onMouseMoved(QMouseEvent &event)
{
    // Reached only while the relay from connectNotify is in place.
    emitMouse(event, &QmlGeoView::mousePositionChanged);
}

void QmlGeoView::onMouseReleased(QMouseEvent &event)
{
    emitMouse(event, &QmlGeoView::mouseReleased);
}

void QmlGeoView::onMouseClicked(QMouseEvent &event)
{
    emitMouse(event, &QmlGeoView::mouseClicked);
}

void QmlGeoView::onMouseDoubleClicked(QMouseEvent &event)
{
    emitMouse(event, &QmlGeoView::mouseDoubleClicked);
}

void QmlGeoView::onMousePressedAndHeld(QMouseEvent &event)
{
    emitMouse(event, &QmlGeoView::mousePressedAndHeld);
}

void QmlGeoView::onMouseWheelChanged(QWheelEvent &event)
{
    // The wheel position is fractional and is cut to whole units for the conversion, so 10.8
    // becomes 10. Like the mouse wrapper, this one lasts only for the emission.
    QmlWheelEvent wheel(event,
        rtGeoViewImpl()->screenToLocation(
            static_cast<int>(event.position().x()), static_cast<int>(event.position().y())),
        this);
    emit mouseWheelChanged(&wheel);
}

void QmlGeoView::onKeyPressed(QKeyEvent &event)
{
    // Valid only during the signal, too; being on the stack, it needs no parent to delete it.
    QmlKeyEvent key(event, nullptr);
    emit keyPressed(&key);
}

void QmlGeoView::onKeyReleased(QKeyEvent &event)
{
    QmlKeyEvent key(event, nullptr);
    emit keyReleased(&key);
}
