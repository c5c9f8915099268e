/*
 * Implements the QML view that draws a scene, forwarding its properties to one implementation
 * object and turning that object's results into QML wrappers. Scenes and analysis overlays
 * declared as children are parked during construction and applied in componentComplete, the scene
 * first. Setting a scene also starts listening for a replaced document, so the view always draws
 * the scene's current one. Asynchronous calls return a task id as text and report their outcome
 * through a completion signal.
 */
#include "QmlSceneView.h"

#include "CameraControllerImpl.h"
#include "CameraImpl.h"
#include "LocationToScreenResultImpl.h"
#include "PointImpl.h"
#include "QmlAnalysisOverlay.h"
#include "QmlAnalysisOverlayListModel.h"
#include "QmlCamera.h"
#include "QmlCameraController.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLocationDisplay.h"
#include "QmlPoint.h"
#include "QmlScene.h"
#include "SceneImpl.h"
#include "SceneViewImpl.h"
#include "ViewpointImpl.h"

// An item usually has no size yet at this point, so the implementation tends to start at 0 by 0.
// The signals are connected in the body because they need m_impl to exist.
QmlSceneView::QmlSceneView(QQuickItem *parent)
    : QmlGeoView(parent)
    , m_impl(std::make_shared<QGVImpl::SceneViewImpl>(static_cast<int>(width()), static_cast<int>(height())))
{
    connectSignals();
}

QmlSceneView::~QmlSceneView()
{
    // Qt would drop this connection only in the QObject destructor, when m_impl is already gone.
    // Cutting it here keeps the lambda from running on a half-destroyed view.
    disconnect(m_sceneConnection);
}

void QmlSceneView::connectSignals()
{
    QGVImpl::SceneViewImpl *impl = m_impl.get();
    // The camera has no change signal of its own; each viewpoint change counts as a camera change
    // too.
    connect(
        impl, &QGVImpl::GeoViewImpl::viewpointChanged, this, &QmlSceneView::currentViewpointCameraChanged);
    connect(impl, &QGVImpl::SceneViewImpl::setViewpointCameraCompleted, this,
        &QmlSceneView::setViewpointCameraCompleted);
    // The task id is dropped, so QML receives just the point. A missing or empty point is passed
    // on as null, which lets a handler test for a miss in one way.
    connect(impl, &QGVImpl::SceneViewImpl::screenToLocationCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::PointImpl> &point) {
            emit screenToLocationCompleted(
                point && !point->isEmpty() ? javaScriptOwned<QmlPoint>(point) : nullptr);
        });
    connect(impl, &QGVImpl::SceneViewImpl::sceneChanged, this, &QmlSceneView::sceneChanged);
    connect(this, &QQuickItem::heightChanged, this, &QmlSceneView::sceneHeightChanged);
    connect(this, &QQuickItem::widthChanged, this, &QmlSceneView::sceneWidthChanged);
    QmlGeoView::connectSignals();
}

void QmlSceneView::componentComplete()
{
    QmlGeoView::componentComplete();
    if (m_parkedScene)
        setScene(m_parkedScene);
    // Works on a copy and clears the member first, so the parked list is already empty while the
    // overlays are being appended.
    const auto parked = m_parkedOverlays;
    m_parkedOverlays.clear();
    for (QmlAnalysisOverlay *overlay : parked)
        analysisOverlays()->append(overlay);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlSceneView::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::GeoViewImpl *QmlSceneView::rtGeoViewImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoViewImpl *QmlSceneView::rtGeoViewImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::GeoViewImpl> QmlSceneView::rtGeoViewImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeoViewImpl> QmlSceneView::rtGeoViewImplSP() const
{
    return m_impl;
}

double QmlSceneView::currentViewScale() const
{
    const auto viewpoint
        = m_impl->currentViewpoint(Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale);
    // Without a viewpoint the scale is NaN, not 0. NaN compares unequal to everything, itself
    // included, so test it with isNaN.
    return viewpoint ? viewpoint->targetScale() : qQNaN();
}

QmlScene *QmlSceneView::scene() const
{
    const auto impl = m_impl->scene();
    if (!impl)
        return nullptr;
    // Reuses the wrapper that already belongs to this implementation. Otherwise each read would
    // give QML a different object, and comparing two reads of the same scene would fail.
    if (auto *existing = qobject_cast<QmlScene *>(QmlObject::liveOuter(impl)))
        return existing;
    auto *scene = new QmlScene(impl, nullptr);
    impl->setOuter(scene);
    // Nothing in C++ owns the new wrapper, as it has no parent, so the JavaScript side takes
    // charge of it.
    return javaScriptOwned(scene);
}

void QmlSceneView::setScene(QmlScene *scene)
{
    // Must come before the new scene is connected. If the old link stayed, the previous scene
    // could put itself back into the view as soon as its document was replaced.
    disconnect(m_sceneConnection);
    // A scene given a new document (json, initUrl) is drawn from that document.
    if (scene) {
        // Capturing the raw scene pointer works because the scene is the sender: Qt removes the
        // connection when the scene is destroyed, so the lambda cannot run after that.
        m_sceneConnection = connect(scene, &QmlObject::objectChanged, this, [this, scene] {
            m_impl->setScene(scene->rtSceneImplSP());
            update();
        });
    }
    // Null clears the scene. No change signal is emitted here, since sceneChanged is forwarded
    // from the implementation in connectSignals.
    m_impl->setScene(scene ? scene->rtSceneImplSP() : nullptr);
    update();
}

QColor QmlSceneView::ambientLightColor() const
{
    return m_impl->ambientLightColor();
}

void QmlSceneView::setAmbientLightColor(const QColor &color)
{
    // Returning early on an equal value stops a two-way binding from triggering itself again and
    // again.
    if (color == m_impl->ambientLightColor())
        return;
    m_impl->setAmbientLightColor(color);
    emit ambientLightColorChanged();
}

QmlEnums::AtmosphereEffect QmlSceneView::atmosphereEffect() const
{
    return static_cast<QmlEnums::AtmosphereEffect>(m_impl->atmosphereEffect());
}

void QmlSceneView::setAtmosphereEffect(QmlEnums::AtmosphereEffect effect)
{
    // Converts by number, so the QML and implementation enumerations must list their values
    // identically; the getter relies on the same match in the other direction.
    const auto value = static_cast<QGVImpl::SceneViewImpl::AtmosphereEffect>(effect);
    if (value == m_impl->atmosphereEffect())
        return;
    m_impl->setAtmosphereEffect(value);
    emit atmosphereEffectChanged();
}

QDateTime QmlSceneView::sunTime() const
{
    return m_impl->sunTime();
}

void QmlSceneView::setSunTime(const QDateTime &time)
{
    // QDateTime compares moments, so the same instant written in another time zone counts as
    // unchanged and is not stored.
    if (time == m_impl->sunTime())
        return;
    m_impl->setSunTime(time);
    emit sunTimeChanged();
}

QmlEnums::LightingMode QmlSceneView::sunLighting() const
{
    return static_cast<QmlEnums::LightingMode>(m_impl->sunLighting());
}

void QmlSceneView::setSunLighting(QmlEnums::LightingMode mode)
{
    const auto value = static_cast<QGVImpl::SceneViewImpl::LightingMode>(mode);
    if (value == m_impl->sunLighting())
        return;
    m_impl->setSunLighting(value);
    emit sunLightingChanged();
}

QmlCamera *QmlSceneView::currentViewpointCamera() const
{
    return javaScriptOwned<QmlCamera>(m_impl->currentViewpointCamera());
}

QmlCameraController *QmlSceneView::cameraController() const
{
    return QmlCameraControllerFactory::create(m_impl->cameraController());
}

void QmlSceneView::setCameraController(QmlCameraController *controller)
{
    // Null is passed through as a null implementation. There is no comparison with the current
    // controller, so the signal is emitted even when the same one is set again.
    m_impl->setCameraController(controller ? controller->rtCameraControllerImplSP() : nullptr);
    emit cameraControllerChanged();
}

QmlAnalysisOverlayListModel *QmlSceneView::analysisOverlays()
{
    // Created on first use and then reused, so callers share one model. The view is its parent and
    // deletes it.
    if (!m_analysisOverlays)
        m_analysisOverlays = new QmlAnalysisOverlayListModel(m_impl->analysisOverlays(), this);
    return m_analysisOverlays;
}

int QmlSceneView::sceneHeight() const
{
    return m_impl->height();
}

int QmlSceneView::sceneWidth() const
{
    return m_impl->width();
}

QmlLocationToScreenResult *QmlSceneView::locationToScreen(QmlPoint *scenePoint) const
{
    // Null in, null out: this avoids dereferencing a missing point from QML.
    if (!scenePoint)
        return nullptr;
    return javaScriptOwned<QmlLocationToScreenResult>(m_impl->locationToScreen(scenePoint->rtPointImplSP()));
}

QmlPoint *QmlSceneView::screenToBaseSurface(double screenX, double screenY) const
{
    return javaScriptOwned<QmlPoint>(m_impl->screenToBaseSurface(screenX, screenY));
}

QString QmlSceneView::screenToLocation(double screenX, double screenY)
{
    // The returned text is the task id; the point itself arrives later through
    // screenToLocationCompleted.
    return addTask(m_impl->screenToLocationAsync(screenX, screenY), nullptr, {});
}

void QmlSceneView::setViewpointCameraAndWait(QmlCamera *camera)
{
    // A null camera is silently ignored here, whereas the asynchronous variants below report it as
    // a failure.
    if (camera)
        m_impl->setViewpointCameraAndWait(camera->rtCameraImplSP());
}

QString QmlSceneView::setViewpointCamera(QmlCamera *camera)
{
    // The failure signal is emitted before the method returns, so a handler runs before the caller
    // has received the invalid id.
    if (!camera) {
        emit setViewpointCameraCompleted(false);
        return invalidTaskId();
    }
    return addTask(m_impl->setViewpointCamera(camera->rtCameraImplSP()), nullptr, {});
}

QString QmlSceneView::setViewpointCameraAndSeconds(QmlCamera *camera, float durationSeconds)
{
    if (!camera) {
        emit setViewpointCameraCompleted(false);
        return invalidTaskId();
    }
    // Completes through the same signal as setViewpointCamera, so a handler cannot tell from the
    // signal alone which of the two calls has ended.
    return addTask(m_impl->setViewpointCamera(camera->rtCameraImplSP(), durationSeconds), nullptr, {});
}

void QmlSceneView::connectNotify(const QMetaMethod &signal)
{
    QmlGeoView::connectNotify(signal);
}

void QmlSceneView::disconnectNotify(const QMetaMethod &signal)
{
    QmlGeoView::disconnectNotify(signal);
}

QQmlListProperty<QObject> QmlSceneView::objects()
{
    // The last two functions, for reading by index and for clearing, are left null, so QML can
    // append children but not read them back or remove them through this list.
    return QQmlListProperty<QObject>(
        this, nullptr, &QmlSceneView::objectAppend, &QmlSceneView::objectsCount, nullptr, nullptr);
}

// Sorts a declared child by type: scenes and overlays have their own handling, visual items become
// children of the view, and the rest goes to the base view. The order matters, because the first
// match ends the search.
void QmlSceneView::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *view = qobject_cast<QmlSceneView *>(list->object);
    if (!object || !view)
        return;
    if (auto *scene = qobject_cast<QmlScene *>(object)) {
        // Only one scene can be parked, so with two declared scenes the later one is used.
        if (view->isInstantiating())
            view->m_parkedScene = scene;
        else
            view->setScene(scene);
        return;
    }
    if (auto *overlay = qobject_cast<QmlAnalysisOverlay *>(object)) {
        if (view->isInstantiating())
            view->m_parkedOverlays.append(overlay);
        else
            view->analysisOverlays()->append(overlay);
        return;
    }
    // Looks for the base class by name and gets back an untyped pointer already adjusted to the
    // QQuickItem part, which is why the static_cast is valid. Setting the parent item is what
    // makes the child appear inside the view.
    if (object->qt_metacast("QQuickItem")) {
        static_cast<QQuickItem *>(object->qt_metacast("QQuickItem"))->setParentItem(view);
        return;
    }
    QmlGeoView::geoViewObjectAppend(list, object);
}

int QmlSceneView::objectsCount(QQmlListProperty<QObject> *)
{
    // Appended children are handed on and not kept in a list, so the count stays 0 however many
    // were declared.
    return 0;
}
