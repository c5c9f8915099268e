/*
 * Declares the abstract item that the mapping views derive from; the core view comes from the
 * derived class through the rtGeoViewImpl functions. Input takes two steps: overridden event
 * handlers receive Qt's events, and slots taking the same event types lead to the QML signals. The
 * eight identify methods work on four operation records, one for each method and its twin with a
 * result limit, and each record has its own status signal and stored result. Results and the last
 * error are held as core objects, and QML wrappers for them are made on reading.
 */
#pragma once

#include "GeoViewImpl.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlIdentifyGraphicsOverlayResult.h"
#include "QmlIdentifyLayerResult.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QQuickFramebufferObject>
#include <QRectF>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {
class ErrorImpl;
class GeoViewImpl;
class IdentifyGraphicsOverlayResultImpl;
class IdentifyLayerResultImpl;
class LayerImpl;
class LayerViewStateImpl;
class ObjectImpl;
class ViewpointImpl;
} // namespace QGVImpl

class QmlBookmark;
class QmlError;
class QmlKeyEvent;
class QmlLayer;
class QmlLayerViewState;
class QmlMapExportImage;
class QmlGraphicsOverlay;
class QmlGraphicsOverlayListModel;
class QmlSelectionProperties;
class QmlViewInsets;
class QmlViewpointCenter;
class QmlViewpointExtent;
class QmlMouseEvent;
class QmlWheelEvent;
class QmlSpatialReference;
class QmlTimeExtent;
class QmlViewpoint;

// The Qt Quick item both mapping views are built on ("GeoView"). It draws its core view through a
// framebuffer renderer, follows the application state, its window, screen and size, reports the view's
// state and turns the view's input signals into QML signals with short-lived event objects.
class QmlGeoView : public QQuickFramebufferObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QString objectType READ objectType CONSTANT)
    Q_PROPERTY(QmlEnums::DrawStatus drawStatus READ drawStatus NOTIFY drawStatusChanged)
    Q_PROPERTY(QmlEnums::GeoViewType geoViewType READ geoViewType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference NOTIFY spatialReferenceChanged)
    Q_PROPERTY(QString attributionText READ attributionText NOTIFY attributionTextChanged REVISION 1)
    Q_PROPERTY(bool attributionTextVisible READ attributionTextVisible WRITE setAttributionTextVisible NOTIFY
            attributionTextVisibleChanged)
    // The top edge of the attribution bar, or the view's bottom edge without one, to anchor items to.
    Q_PROPERTY(QVariant attributionTop READ attributionTop NOTIFY attributionTopChanged REVISION 1)
    Q_PROPERTY(QRectF attributionRect READ attributionRect NOTIFY attributionRectChanged REVISION 3)
    Q_PROPERTY(bool navigating READ isNavigating NOTIFY navigatingChanged)
    Q_PROPERTY(bool wrapAroundEnabled READ isWrapAroundEnabled NOTIFY wrapAroundEnabledChanged)
    // One object per core error; null until the view reports one.
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)
    Q_PROPERTY(int heightInPixels READ heightInPixels NOTIFY heightInPixelsChanged REVISION 2)
    Q_PROPERTY(int widthInPixels READ widthInPixels NOTIFY widthInPixelsChanged REVISION 2)
    // A new object per read; null without one.
    Q_PROPERTY(
        QmlTimeExtent *timeExtent READ timeExtent WRITE setTimeExtent NOTIFY timeExtentChanged REVISION 3)
    // New objects on every read; null without a map that has loaded.
    Q_PROPERTY(QmlViewpointCenter *currentViewpointCenter READ currentViewpointCenter NOTIFY viewpointChanged)
    Q_PROPERTY(QmlViewpointExtent *currentViewpointExtent READ currentViewpointExtent NOTIFY viewpointChanged)
    // Empty until an export has completed; reading it starts one.
    Q_PROPERTY(QUrl exportImageUrl READ exportImageUrl NOTIFY exportImageUrlChanged)
    Q_PROPERTY(QmlViewInsets *viewInsets READ viewInsets CONSTANT REVISION 1)
    Q_PROPERTY(QmlGraphicsOverlayListModel *graphicsOverlays READ graphicsOverlays CONSTANT)
    // A new object on every read; null without one.
    Q_PROPERTY(QmlSelectionProperties *selectionProperties READ selectionProperties WRITE
            setSelectionProperties NOTIFY selectionPropertiesChanged REVISION 4)
    Q_PROPERTY(QmlEnums::TaskStatus identifyGraphicsOverlayStatus READ identifyGraphicsOverlayStatus NOTIFY
            identifyGraphicsOverlayStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus identifyGraphicsOverlaysStatus READ identifyGraphicsOverlaysStatus NOTIFY
            identifyGraphicsOverlaysStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus identifyLayerStatus READ identifyLayerStatus NOTIFY identifyLayerStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus identifyLayersStatus READ identifyLayersStatus NOTIFY
            identifyLayersStatusChanged)
    // The last completed identify's results, kept while the next one runs; each read makes new wrappers.
    Q_PROPERTY(QmlIdentifyGraphicsOverlayResult *identifyGraphicsOverlayResult READ
            identifyGraphicsOverlayResult NOTIFY identifyGraphicsOverlayStatusChanged)
    Q_PROPERTY(QQmlListProperty<QmlIdentifyGraphicsOverlayResult> identifyGraphicsOverlaysResults READ
            identifyGraphicsOverlaysResults NOTIFY identifyGraphicsOverlaysStatusChanged)
    Q_PROPERTY(QmlIdentifyLayerResult *identifyLayerResult READ identifyLayerResult NOTIFY
            identifyLayerStatusChanged)
    Q_PROPERTY(QQmlListProperty<QmlIdentifyLayerResult> identifyLayersResults READ identifyLayersResults
            NOTIFY identifyLayersStatusChanged)

public:
    // The derived view does not exist yet while this constructor runs, so the pure virtual
    // functions must not be called from it; work on the core view has to wait for a later step
    // such as connectSignals.
    explicit QmlGeoView(QQuickItem *parent = nullptr);
    ~QmlGeoView() override;

    // Qt calls this on the render thread while the GUI thread is blocked, so it may read the item,
    // but the renderer must not touch the item later outside synchronize(). The scene graph owns
    // the returned renderer and deletes it on the render thread.
    Renderer *createRenderer() const override;
    // The QML engine calls this before it assigns any property, and componentComplete once the
    // whole component is built. A view made in C++ gets neither call unless its creator makes
    // them.
    void classBegin() override;
    void componentComplete() override;

    Q_INVOKABLE virtual QString setViewpoint(QmlViewpoint *viewpoint);
    Q_INVOKABLE virtual QString setViewpointAndSeconds(QmlViewpoint *viewpoint, float seconds);
    Q_REVISION(3) Q_INVOKABLE QString setBookmark(QmlBookmark *bookmark);
    Q_INVOKABLE QString exportImage(const QUrl &fileUrl = QUrl());
    Q_INVOKABLE QmlLayerViewState *layerViewState(QmlLayer *layer);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE QString identifyGraphicsOverlay(QmlGraphicsOverlay *graphicsOverlay, double screenX,
        double screenY, double tolerance, bool returnPopupsOnly);
    // Works on the same operation record as identifyGraphicsOverlay, so starting either one moves
    // the same status and leads to the same stored result.
    Q_INVOKABLE QString identifyGraphicsOverlayWithMaxResults(QmlGraphicsOverlay *graphicsOverlay,
        double screenX, double screenY, double tolerance, bool returnPopupsOnly, int maximumResults);
    Q_INVOKABLE QString identifyGraphicsOverlays(
        double screenX, double screenY, double tolerance, bool returnPopupsOnly);
    Q_INVOKABLE QString identifyGraphicsOverlaysWithMaxResults(double screenX, double screenY,
        double tolerance, bool returnPopupsOnly, int maximumResultsPerOverlay);
    Q_INVOKABLE QString identifyLayer(
        QmlLayer *layer, double screenX, double screenY, double tolerance, bool returnPopupsOnly);
    Q_INVOKABLE QString identifyLayerWithMaxResults(QmlLayer *layer, double screenX, double screenY,
        double tolerance, bool returnPopupsOnly, int maximumResults);
    Q_INVOKABLE QString identifyLayers(
        double screenX, double screenY, double tolerance, bool returnPopupsOnly);
    Q_INVOKABLE QString identifyLayersWithMaxResults(
        double screenX, double screenY, double tolerance, bool returnPopupsOnly, int maximumResultsPerLayer);
    // A virtual step apart from the constructor, because the core view it works with is reachable
    // only once the derived object exists. An override that leaves out this version loses whatever
    // it connects.
    virtual void connectSignals();
    virtual std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const;
    // The raw pointers suit use within one call; the shared_ptr versions keep the core view alive
    // beyond it, as a lambda or a running task needs.
    virtual const QGVImpl::GeoViewImpl *rtGeoViewImpl() const = 0;
    virtual QGVImpl::GeoViewImpl *rtGeoViewImpl() = 0;
    virtual std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() const = 0;
    virtual double currentViewScale() const = 0;
    // QmlCancelable cannot be a QObject itself, since a class may have only one QObject base, so
    // its users reach the object behind the interface through this.
    QObject *qobject() override;

    QString objectType() const;
    QmlEnums::DrawStatus drawStatus() const;
    QmlEnums::GeoViewType geoViewType() const;
    QmlSpatialReference *spatialReference() const;
    QString attributionText() const;
    bool attributionTextVisible() const;
    void setAttributionTextVisible(bool visible);
    QVariant attributionTop() const;
    QRectF attributionRect() const { return m_attributionRect; }
    bool isNavigating() const;
    bool isWrapAroundEnabled() const;
    QmlError *error() const;
    int heightInPixels() const;
    int widthInPixels() const;
    QmlTimeExtent *timeExtent() const;
    void setTimeExtent(QmlTimeExtent *timeExtent);
    QmlViewpointCenter *currentViewpointCenter() const;
    QmlViewpointExtent *currentViewpointExtent() const;
    QUrl exportImageUrl() const;
    QmlViewInsets *viewInsets();
    QmlGraphicsOverlayListModel *graphicsOverlays();
    QmlSelectionProperties *selectionProperties() const;
    void setSelectionProperties(QmlSelectionProperties *properties);
    QmlMapExportImage *exportImageObject() const { return m_exportImage; }
    QmlEnums::TaskStatus identifyGraphicsOverlayStatus() const { return m_identifyGraphicsOverlay.status; }
    QmlEnums::TaskStatus identifyGraphicsOverlaysStatus() const { return m_identifyGraphicsOverlays.status; }
    QmlEnums::TaskStatus identifyLayerStatus() const { return m_identifyLayer.status; }
    QmlEnums::TaskStatus identifyLayersStatus() const { return m_identifyLayers.status; }
    QmlIdentifyGraphicsOverlayResult *identifyGraphicsOverlayResult() const;
    // Not const, unlike the getter for a single result, because QQmlListProperty takes a non-const
    // QObject as its owner. It does not copy elements either, so the list behind it has to outlive
    // the call.
    QQmlListProperty<QmlIdentifyGraphicsOverlayResult> identifyGraphicsOverlaysResults();
    QmlIdentifyLayerResult *identifyLayerResult() const;
    QQmlListProperty<QmlIdentifyLayerResult> identifyLayersResults();

    bool isInstantiating() const { return m_instantiating; }
    QQuickItem *geoViewSelf() { return this; }
    // Static because QQmlListProperty takes plain function pointers; the owner has to be found
    // through the list argument.
    static void geoViewObjectAppend(QQmlListProperty<QObject> *list, QObject *object);

    void pause(QGVImpl::GraphicsHardwareResources resources);
    void resume();

signals:
    // QML sees a member with a revision only when the imported version was registered with that
    // revision, so a member added later needs a new number to keep older imports free of name
    // clashes.
    Q_REVISION(4) void selectionPropertiesChanged();
    Q_REVISION(1) void attributionTextChanged();
    void attributionTextVisibleChanged();
    Q_REVISION(1) void attributionTopChanged();
    Q_REVISION(3) void attributionRectChanged();
    void drawStatusChanged();
    void spatialReferenceChanged();
    // Both current viewpoint properties notify through this signal, so each emission makes a
    // binding on either one read again and create another object.
    void viewpointChanged();
    Q_REVISION(4) void wrapAroundEnabledChanged();
    void navigatingChanged();
    void errorChanged();
    Q_REVISION(2) void heightInPixelsChanged();
    Q_REVISION(2) void widthInPixelsChanged();
    Q_REVISION(3) void timeExtentChanged();
    void layerViewStateChanged(QmlLayer *layer, QmlLayerViewState *layerViewState);
    void exportImageUrlChanged();
    void setViewpointCompleted(bool succeeded);
    Q_REVISION(3) void setBookmarkCompleted(bool succeeded);
    // Status and result share this notification, so a new result has to be stored before the
    // emission: a binding on the result reads it at that moment and is not told again.
    void identifyGraphicsOverlayStatusChanged();
    void identifyGraphicsOverlaysStatusChanged();
    void identifyLayerStatusChanged();
    void identifyLayersStatusChanged();

    void mousePressed(QmlMouseEvent *mouse);
    void mousePositionChanged(QmlMouseEvent *mouse);
    void mouseReleased(QmlMouseEvent *mouse);
    void mouseClicked(QmlMouseEvent *mouse);
    void mouseDoubleClicked(QmlMouseEvent *mouse);
    void mousePressedAndHeld(QmlMouseEvent *mouse);
    void mouseWheelChanged(QmlWheelEvent *wheel);
    void keyPressed(QmlKeyEvent *key);
    void keyReleased(QmlKeyEvent *key);

protected:
    // A centre viewpoint without a scale, at the view's current scale; null when that does not apply.
    std::shared_ptr<QGVImpl::ViewpointImpl> fixViewpointCenter(QmlViewpoint *viewpoint) const;
    std::shared_ptr<QGVImpl::ViewpointImpl> viewpointToApply(QmlViewpoint *viewpoint) const;
    void connectNotify(const QMetaMethod &signal) override;
    // When all signals are disconnected at once, Qt passes an invalid method here, so comparing
    // the argument with one signal is not enough to notice that case.
    void disconnectNotify(const QMetaMethod &signal) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Qt sends the moves and the release that follow to this item only if it accepts the press,
    // and the press arrives only for buttons set as accepted.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    // Qt requires an override to call the base version too, which announces the new width and
    // height and updates the items anchored to this one.
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

protected slots:
    // Protected, unlike the slots below, so that derived views can call or connect it themselves.
    void onMouseMoved(QMouseEvent &event);

private slots:
    // These slots take the event by reference, which a queued call cannot store, so they need
    // direct connections and run while the event is alive. What they change on it, such as its
    // accepted flag, is visible to the sender.
    void onMousePressed(QMouseEvent &event);
    void onMouseReleased(QMouseEvent &event);
    void onMouseClicked(QMouseEvent &event);
    void onMouseDoubleClicked(QMouseEvent &event);
    void onMousePressedAndHeld(QMouseEvent &event);
    void onMouseWheelChanged(QWheelEvent &event);
    void onKeyPressed(QKeyEvent &event);
    void onKeyReleased(QKeyEvent &event);

private:
    void dropUnwatchedMouseRelay();

    // One identify operation: its status and the task its running start began.
    struct IdentifyOperation
    {
        QmlEnums::TaskStatus status = QmlEnums::TaskStatus::TaskStatusReady;
        // A default QUuid is null and equals no generated id, so an operation that has never been
        // started matches no real task.
        QUuid running;
    };
    using WatcherCall = std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()>;
    // The core call arrives unmade, as a function, so the helpers can share startIdentify although
    // their core calls take different arguments.
    QString identifyGraphicsOverlayTaskHelper(const WatcherCall &call, const QString &name);
    QString identifyGraphicsOverlaysTaskHelper(const WatcherCall &call, const QString &name);
    QString identifyLayerTaskHelper(const WatcherCall &call, const QString &name);
    QString identifyLayersTaskHelper(const WatcherCall &call, const QString &name);
    // The record and the status signal are arguments, which lets one function serve all four
    // kinds. They have to belong together: a record passed with another kind's signal would change
    // a status without telling its bindings.
    QString startIdentify(IdentifyOperation &operation, const char *signature, const QString &name,
        const WatcherCall &call, void (QmlGeoView::*statusChanged)());
    // Whether a completion of the task ends the operation: not while another run of it is in progress.
    static bool identifyCompletes(IdentifyOperation &operation, const QUuid &taskId);
    void connectIdentifySignals();

    void emitMouse(QMouseEvent &event, void (QmlGeoView::*signal)(QmlMouseEvent *));
    void onAttributionRectChanged();
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    void watchScreenOf(QQuickWindow *window);
    void placeAnchorAtBottom();

    QQuickItem *m_attributionAnchor = nullptr;
    QRectF m_attributionRect;
    bool m_instantiating = false;
    std::shared_ptr<QGVImpl::ErrorImpl> m_lastError;
    // Mutable because the const getter fills it. A QPointer clears itself when the wrapper is
    // deleted, for instance by JavaScript's garbage collection, so a later read can make another
    // instead of returning a dangling pointer.
    mutable QPointer<QmlError> m_errorWrapper;
    // The stored handle lets this one connection be cut without disturbing other receivers of the
    // same signal.
    QMetaObject::Connection m_mouseMovedConnection;
    QMetaObject::Connection m_screenConnection;
    QmlViewInsets *m_viewInsets = nullptr;
    QmlMapExportImage *m_exportImage = nullptr;
    QmlGraphicsOverlayListModel *m_graphicsOverlays = nullptr;
    // Plain pointers that do not own the overlays; the list holds them, in order, until they can
    // be added to the view.
    QList<QmlGraphicsOverlay *> m_parkedOverlays;
    QmlSelectionProperties *m_parkedSelectionProperties = nullptr;
    IdentifyOperation m_identifyGraphicsOverlay;
    IdentifyOperation m_identifyGraphicsOverlays;
    IdentifyOperation m_identifyLayer;
    IdentifyOperation m_identifyLayers;
    // Since the core result is stored and not its wrapper, a wrapper collected by JavaScript takes
    // no data with it.
    std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> m_identifyGraphicsOverlayResult;
    QmlIdentifyGraphicsOverlayResult::ImplList m_identifyGraphicsOverlaysResults;
    std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> m_identifyLayerResult;
    QmlIdentifyLayerResult::ImplList m_identifyLayersResults;
};
