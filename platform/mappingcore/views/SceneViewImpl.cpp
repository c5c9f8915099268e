/*
 * Keeps one camera pose for a 3D view and derives the rest from it: the eye for screen rays and
 * projection, and the base class's 2D centre, resolution and rotation. Controllers, gestures,
 * animation frames and base navigation move the camera through setPose(), which stores the pose
 * before it updates the base. Scene and surface signals rebuild the terrain snapshot that ground
 * queries and ray searches read; it is null until the surface has loaded. A move that takes over
 * stops the running animation first, which then reports false.
 */
#include "SceneViewImpl.h"

#include "AnalysisOverlayImpl.h"
#include "AnalysisOverlayListImpl.h"
#include "CameraControllerImpl.h"
#include "CameraImpl.h"
#include "LocationToScreenResultImpl.h"
#include "OrbitCameraControllerImpl.h"
#include "PointImpl.h"
#include "SceneFrameRenderer.h"
#include "SceneGeometry.h"
#include "SceneHitTest.h"
#include "SceneImpl.h"
#include "SceneTerrain.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TaskWatcherImpl.h"
#include "ViewpointImpl.h"

#include <GeographicLib/Geocentric.hpp>

#include <QCoreApplication>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cmath>

namespace QGVImpl {

using namespace SceneGeometry;

// One running camera move. The serial ties a watcher to its own animation, and completed is the
// signal that reports the end, so that viewpoint, bookmark and camera moves can share the same
// code.
struct SceneViewImpl::CameraAnimation
{
    int serial = 0;
    ScenePose from;
    ScenePose to;
    double durationMs = 0;
    QElapsedTimer clock;
    std::shared_ptr<TaskWatcherImpl> watcher;
    void (SceneViewImpl::*completed)(bool) = &SceneViewImpl::setViewpointCameraCompleted;
};

namespace {

// Atomic because the limit may be read and set from any thread.
std::atomic<quint64> sceneMemoryLimit { 0 };
int s_cameraSerial = 0;

} // namespace

quint64 SceneViewImpl::memoryLimit()
{
    return sceneMemoryLimit.load();
}

void SceneViewImpl::setMemoryLimit(quint64 limit)
{
    sceneMemoryLimit.store(limit);
}

SceneViewImpl::SceneViewImpl(int width, int height)
    : GeoViewImpl(GeoViewType::GeoViewTypeSceneView, width, height)
    , m_sunTime(QDateTime::currentDateTimeUtc())
    , m_cameraController(std::make_shared<GlobeCameraControllerImpl>())
    , m_analysisOverlays(std::make_shared<AnalysisOverlayListImpl>())
{
    // The whole earth in view at first.
    m_pose.z = 2.0e7;
    // Integer division gives 16 ms. The interval only sets how often frames come; cameraFrame()
    // takes progress from the clock.
    m_cameraTimer.setInterval(1000 / 60);
    m_cameraTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_cameraTimer, &QTimer::timeout, this, &SceneViewImpl::cameraFrame);
    connect(m_analysisOverlays.get(), &AnalysisOverlayListImpl::analysisOverlayAdded, this,
        &SceneViewImpl::overlayAdded);
    connect(m_analysisOverlays.get(), &AnalysisOverlayListImpl::analysisOverlayRemoved, this,
        &SceneViewImpl::overlayRemoved);
    // A new size changes the focal length and the ray through the centre, so the base's 2D state
    // is derived again from the same pose.
    connect(this, &GeoViewImpl::rectChanged, this, [this] { setPose(m_pose); });
    setPose(m_pose);
}

SceneViewImpl::~SceneViewImpl()
{
    // Connections are cut before the members go, so that no signal reaches a view that is half
    // destroyed.
    for (const auto &connection : qAsConst(m_sceneConnections))
        disconnect(connection);
    for (const auto &connection : qAsConst(m_overlayConnections))
        disconnect(connection);
    disconnect(m_controllerConnection);
    // The scene, its surface, the overlays and the controller live on the GUI thread: a view that goes last
    // on the render thread lets the GUI thread drop its hold on them.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() != QThread::currentThread()) {
        // Moving the pointers into the queued call leaves the members null, so the rest of this
        // destructor releases nothing on the wrong thread.
        QMetaObject::invokeMethod(
            application,
            [scene = std::move(m_scene), surface = std::move(m_surface),
                overlays = std::move(m_analysisOverlays),
                controller = std::move(m_cameraController)]() mutable {
                // Reset inside the call, so that the hold ends on the application's thread and not
                // wherever the closure itself is destroyed.
                scene.reset();
                surface.reset();
                overlays.reset();
                controller.reset();
            },
            Qt::QueuedConnection);
    }
}

void SceneViewImpl::setScene(const std::shared_ptr<SceneImpl> &scene)
{
    if (scene == m_scene)
        return;
    for (const auto &connection : qAsConst(m_sceneConnections))
        disconnect(connection);
    m_sceneConnections.clear();
    m_scene = scene;
    // The view has no spatial reference until sceneLoaded() sets one, so the previous scene's does
    // not linger while the new one loads.
    setSpatialReferenceInternal(nullptr);
    if (scene) {
        SceneImpl *raw = scene.get();
        m_sceneConnections.append(connect(raw, &MapImpl::drawnLayersChanged, this, [this] {
            if (m_scene)
                setLayers(m_scene->drawnLayers());
        }));
        m_sceneConnections.append(
            connect(raw, &LoadableImpl::doneLoading, this, &SceneViewImpl::sceneLoaded));
        setLayers(scene->drawnLayers());
        // A scene that is already loaded will not announce it again, so its handler is called
        // directly.
        if (scene->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
            sceneLoaded();
        else
            scene->load();
    } else {
        setLayers({});
    }
    // Needed for a null or still loading scene. After sceneLoaded() the surface is usually the
    // same, and the call then only builds the terrain again.
    surfaceChanged();
    setPose(m_pose);
    emit sceneChanged();
}

void SceneViewImpl::sceneLoaded()
{
    // doneLoading also comes after a failed load, so the status is checked here.
    if (!m_scene || m_scene->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return;
    setLayers(m_scene->drawnLayers());
    // A scene view works in longitude and latitude, whatever its scene's layers use.
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
    surfaceChanged();
    const auto initial = m_scene->initialViewpoint();
    bool ok = false;
    // A usable camera in the initial viewpoint wins, as it gives the full pose. Without one the
    // base's setViewpoint() handles the viewpoint, and with no viewpoint at all the present pose
    // is applied again.
    const ScenePose pose = initial ? ScenePose::of(initial->camera(), &ok) : ScenePose();
    if (ok)
        setPose(pose);
    else if (initial)
        setViewpoint(initial);
    else
        setPose(m_pose);
}

void SceneViewImpl::surfaceChanged()
{
    const auto surface = m_scene ? m_scene->baseSurface() : nullptr;
    if (surface != m_surface) {
        m_surface = surface;
        if (surface) {
            // The handler reads m_surface when it runs and not the surface it was connected to, so
            // a late signal from an earlier surface still builds the terrain of the present one.
            m_sceneConnections.append(connect(surface.get(), &LoadableImpl::doneLoading, this, [this] {
                m_terrain = SceneTerrain::of(m_surface);
                requestFrameLater();
            }));
            if (surface->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded)
                surface->load();
        }
        for (const auto &overlay : m_analysisOverlays->elements())
            overlay->setSurface(m_surface);
    }
    // Built on every call, even for an unchanged surface. The result is null while the surface
    // loads, and the ground is the bare ellipsoid until doneLoading brings the heights.
    m_terrain = SceneTerrain::of(m_surface);
    requestFrameLater();
}

void SceneViewImpl::overlayAdded(int index)
{
    // surfaceChanged() reaches only the overlays present at that time, so a later one gets the
    // surface here.
    if (const auto overlay = m_analysisOverlays->at(index))
        overlay->setSurface(m_surface);
    connectOverlays();
}

void SceneViewImpl::overlayRemoved(int)
{
    connectOverlays();
}

// Drops all overlay connections and makes them anew from the list. This leaves one connection per
// listed overlay without tracking which index was added or removed.
void SceneViewImpl::connectOverlays()
{
    for (const auto &connection : qAsConst(m_overlayConnections))
        disconnect(connection);
    m_overlayConnections.clear();
    for (const auto &overlay : m_analysisOverlays->elements()) {
        m_overlayConnections.append(connect(
            overlay.get(), &AnalysisOverlayImpl::drawingChanged, this, &SceneViewImpl::requestFrameLater));
    }
    requestFrameLater();
}

void SceneViewImpl::setAmbientLightColor(const QColor &color)
{
    if (color == m_ambientLightColor)
        return;
    m_ambientLightColor = color;
    requestFrame();
}

void SceneViewImpl::setAtmosphereEffect(AtmosphereEffect effect)
{
    if (effect == m_atmosphereEffect)
        return;
    m_atmosphereEffect = effect;
    requestFrame();
}

void SceneViewImpl::setSunTime(const QDateTime &time)
{
    if (time == m_sunTime)
        return;
    m_sunTime = time;
    requestFrame();
}

void SceneViewImpl::setSunLighting(LightingMode mode)
{
    if (mode == m_sunLighting)
        return;
    m_sunLighting = mode;
    requestFrame();
}

std::shared_ptr<CameraImpl> SceneViewImpl::currentViewpointCamera() const
{
    return m_pose.camera();
}

void SceneViewImpl::setCameraController(const std::shared_ptr<CameraControllerImpl> &controller)
{
    // The old controller may live on elsewhere; without this its camera changes would go on moving
    // the view.
    disconnect(m_controllerConnection);
    m_cameraController = controller ? controller : std::make_shared<GlobeCameraControllerImpl>();
    m_controllerConnection = connect(m_cameraController.get(), &CameraControllerImpl::cameraChanged, this,
        &SceneViewImpl::followController);
    // Takes the new controller's camera at once instead of waiting for its first change.
    followController();
}

void SceneViewImpl::followController()
{
    bool ok = false;
    const ScenePose pose = ScenePose::of(m_cameraController->camera(), &ok);
    // A controller whose camera gives no valid pose leaves the view and any running move alone.
    if (!ok)
        return;
    // Both are stopped before the pose is set, or their next frame would overwrite the
    // controller's camera.
    stopCameraAnimation();
    stopViewpointOperation();
    setPose(pose);
}

// Screen points, rays and the focal length are in these units: 1600 pixels at a ratio of 2 are 800
// DIPs. A ratio that is not positive counts as 1, which avoids a division by zero.
QSizeF SceneViewImpl::sizeInDips() const
{
    const double ratio = devicePixelRatio() > 0 ? devicePixelRatio() : 1.0;
    return QSizeF(widthInPixels() / ratio, heightInPixels() / ratio);
}

SceneEye SceneViewImpl::eye() const
{
    return SceneEye::of(m_pose, sizeInDips(), fieldOfView);
}

double SceneViewImpl::groundHeight(double lon, double lat) const
{
    return m_terrain ? m_terrain->heightAt(lon, lat) : 0.0;
}

double SceneViewImpl::placedHeight(
    Qelvo::TerrikRuntime::SurfacePlacement placement, const Vertex &vertex) const
{
    // A vertex without a height may carry NaN, which would otherwise spread into the projected
    // position.
    const double z = std::isfinite(vertex.z) ? vertex.z : 0.0;
    switch (placement) {
    case Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementAbsolute:
        return z;
    case Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementRelative:
        return groundHeight(vertex.x, vertex.y) + z;
    default:
        // Draped and any other placement ignore z. With ground at 120 and z 10, absolute gives 10,
        // relative 130 and this branch 120.
        return groundHeight(vertex.x, vertex.y);
    }
}

// Marches along the ray between the shells at the terrain's highest and lowest heights, then
// bisects the first step that goes below ground. The outputs hold a ground point only when it
// returns true.
bool SceneViewImpl::intersectGround(
    const SceneEye &eye, const double direction[3], double *lon, double *lat, double *h) const
{
    const SceneTerrain *terrain = m_terrain.get();
    auto at = [&](double t, double *x, double *y, double *z) {
        const double p[3] = { eye.position[0] + t * direction[0], eye.position[1] + t * direction[1],
            eye.position[2] + t * direction[2] };
        // GeographicLib returns latitude before longitude, hence y before x.
        earth().Reverse(p[0], p[1], p[2], *y, *x, *z);
    };
    if (!terrain) {
        const double t = ellipsoidHit(eye.position, direction, 0.0);
        if (t < 0)
            return false;
        at(t, lon, lat, h);
        *h = 0.0;
        return true;
    }
    double cameraLon, cameraLat, cameraHeight;
    at(0, &cameraLon, &cameraLat, &cameraHeight);
    double start = 0.0;
    // No ground lies above maxHeight, so a camera higher than that can skip to the top shell, and
    // a ray that misses the shell misses all ground. A lower camera starts the search at itself.
    if (cameraHeight > terrain->maxHeight) {
        start = ellipsoidHit(eye.position, direction, terrain->maxHeight);
        if (start < 0)
            return false;
    }
    double end = ellipsoidHit(eye.position, direction, terrain->minHeight);
    // A ray near the horizon can cross the top shell without reaching the lowest one; the search
    // then ends at the top shell.
    if (end < 0)
        end = ellipsoidHit(eye.position, direction, terrain->maxHeight, true);
    // Written as a negation so that NaN fails too, along with an end still negative after both
    // attempts.
    if (!(end > start))
        return false;
    // Above ground is positive.
    auto clearance = [&](double t) {
        double x, y, z;
        at(t, &x, &y, &z);
        return z - terrain->heightAt(x, y);
    };
    const int steps = 256;
    double previous = start;
    // The start is already at or below ground, as for a camera inside a hill. That point is
    // returned with its own height, not the terrain's.
    if (clearance(start) <= 0) {
        at(start, lon, lat, h);
        return true;
    }
    for (int i = 1; i <= steps; ++i) {
        // A span of 25600 m is tested every 100 m. previous keeps the last position known to be
        // above ground.
        const double t = start + (end - start) * i / steps;
        if (clearance(t) > 0) {
            previous = t;
            continue;
        }
        double low = previous, high = t;
        // Throughout, low is above ground and high is at or below it, so the crossing stays
        // between them. Forty halvings bring a 100 m step far below a millimetre.
        for (int k = 0; k < 40; ++k) {
            const double middle = (low + high) / 2.0;
            if (clearance(middle) > 0)
                low = middle;
            else
                high = middle;
        }
        // Position comes from the ray and height from the terrain, so the result lies exactly on
        // the ground that heightAt() reports there.
        at(high, lon, lat, h);
        *h = terrain->heightAt(*lon, *lat);
        return true;
    }
    return false;
}

std::shared_ptr<PointImpl> SceneViewImpl::screenToBaseSurface(double x, double y) const
{
    const QSizeF size = sizeInDips();
    if (size.isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    const SceneEye view = eye();
    double direction[3];
    view.ray(QPointF(x, y), direction);
    double lon, lat, h;
    if (!intersectGround(view, direction, &lon, &lat, &h))
        return nullptr;
    return std::make_shared<PointImpl>(lon, lat, h, SpatialReferenceImpl::wgs84());
}

std::shared_ptr<PointImpl> SceneViewImpl::screenToLocation(double x, double y) const
{
    return screenToBaseSurface(x, y);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::screenToLocationAsync(double x, double y)
{
    // Found before the task starts, so the answer belongs to the camera at the time of the call
    // even if the view moves before delivery.
    const auto point = screenToBaseSurface(x, y);
    return TaskWatcherImpl::start(
        this, [this, point](const QUuid &taskId) { emit screenToLocationCompleted(taskId, point); });
}

std::shared_ptr<LocationToScreenResultImpl> SceneViewImpl::locationToScreen(
    const std::shared_ptr<PointImpl> &point) const
{
    double lon, lat, z;
    if (!CameraImpl::toWgs84(point, lon, lat, z))
        return nullptr;
    const SceneEye view = eye();
    double p[3];
    toEcef(lon, lat, z, p);
    QPointF screen(qQNaN(), qQNaN());
    using Visibility = Qelvo::TerrikRuntime::SceneLocationVisibility;
    // Captures screen by reference, so each result carries what project() has written by then, or
    // NaN if it wrote nothing.
    auto result = [&](Visibility visibility) {
        return std::make_shared<LocationToScreenResultImpl>(screen, static_cast<int>(visibility));
    };
    // The tests run from the coarsest to the finest and the first that applies decides, so a point
    // off screen is never reported as hidden.
    if (!view.project(p, &screen) || screen.x() < 0 || screen.y() < 0 || screen.x() > view.size.width()
        || screen.y() > view.size.height())
        return result(Visibility::SceneLocationVisibilityNotOnScreen);
    // The earth hides what lies beyond its horizon; the point lifted to the ground tells that apart from a
    // point below the ground nearby.
    const double ground = groundHeight(lon, lat);
    double lifted[3];
    // A point at -50 under ground at 120 is tested at 120; without the lift the ellipsoid itself
    // would seem to hide it.
    toEcef(lon, lat, qMax(z, qMax(ground, 0.0)), lifted);
    if (view.beyondHorizon(lifted))
        return result(Visibility::SceneLocationVisibilityHiddenByEarth);
    // The half metre absorbs rounding for points placed on the ground: with ground at 100, a
    // height of 99.7 passes and 99 is hidden.
    if (z < ground - 0.5)
        return result(Visibility::SceneLocationVisibilityHiddenByBaseSurface);
    if (m_terrain) {
        for (int i = 1; i < 128; ++i) {
            // The last sample lies at about 0.972 of the way, so the ground right at the point
            // does not count as standing in front of it.
            const double f = 0.98 * i / 128.0;
            double x, y, h;
            earth().Reverse(view.position[0] + (p[0] - view.position[0]) * f,
                view.position[1] + (p[1] - view.position[1]) * f,
                view.position[2] + (p[2] - view.position[2]) * f, y, x, h);
            if (h < groundHeight(x, y) - 0.5)
                return result(Visibility::SceneLocationVisibilityHiddenByElevation);
        }
    }
    return result(Visibility::SceneLocationVisibilityVisible);
}

void SceneViewImpl::setPose(const ScenePose &pose)
{
    m_pose = pose;
    // Wraps to -180 up to but not including 180: 190 becomes -170 and -190 becomes 170. The second
    // fmod is needed because the first keeps the sign of a negative value.
    m_pose.lon = std::fmod(std::fmod(pose.lon + 180.0, 360.0) + 360.0, 360.0) - 180.0;
    m_pose.lat = qBound(-90.0, pose.lat, 90.0);
    // The base's 2D state: the ground under the screen centre, or under the camera.
    const SceneEye view = eye();
    double direction[3];
    view.ray(QPointF(view.size.width() / 2.0, view.size.height() / 2.0), direction);
    // Used when the centre ray meets only sky: the position under the camera, with its height as
    // the distance, kept at 1 m or more so the resolution stays positive.
    QPointF center(m_pose.lon, m_pose.lat);
    double distance = qMax(1.0, m_pose.z);
    const double t = ellipsoidHit(view.position, direction, 0.0);
    if (t > 0) {
        double lon, lat, h;
        earth().Reverse(view.position[0] + t * direction[0], view.position[1] + t * direction[1],
            view.position[2] + t * direction[2], lat, lon, h);
        center = QPointF(lon, lat);
        distance = qMax(1.0, t);
    }
    const double metresPerDip = distance / view.focal;
    // The base version is called by name. The override would stop the running animation and come
    // back to setPose() with a camera looking straight down.
    GeoViewImpl::applyView(center, metresPerDip / metresPerDegree, -m_pose.heading);
}

// The base's way of moving the view. It undoes the arithmetic in setPose(): degrees per DIP times
// metres per degree times the focal length gives the distance from the target.
void SceneViewImpl::applyView(const QPointF &center, double resolution, double rotation)
{
    if (!(resolution > 0) || !std::isfinite(resolution) || !std::isfinite(center.x())
        || !std::isfinite(center.y()) || !std::isfinite(rotation))
        return;
    stopCameraAnimation();
    const SceneEye view = eye();
    const double distance = resolution * metresPerDegree * view.focal;
    const auto target = std::make_shared<PointImpl>(
        center.x(), center.y(), groundHeight(center.x(), center.y()), SpatialReferenceImpl::wgs84());
    bool ok = false;
    // Pitch and roll are 0, so the camera looks straight down, and the heading is the negated
    // rotation.
    const ScenePose pose
        = ScenePose::of(std::make_shared<CameraImpl>(target, distance, -rotation, 0.0, 0.0), &ok);
    if (ok)
        setPose(pose);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::setViewpointCamera(const std::shared_ptr<CameraImpl> &camera)
{
    return setViewpointCamera(camera, 0.0f);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::setViewpointCamera(
    const std::shared_ptr<CameraImpl> &camera, float seconds)
{
    bool ok = false;
    const ScenePose pose = ScenePose::of(camera, &ok);
    // An orbit controller places the camera itself.
    if (!ok || m_cameraController->cameraControllerType() != CameraControllerImpl::Type::Globe) {
        return TaskWatcherImpl::start(
            this, [this](const QUuid &) { emit setViewpointCameraCompleted(false); });
    }
    return moveToPose(pose, seconds, &SceneViewImpl::setViewpointCameraCompleted);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::moveToCamera(
    const std::shared_ptr<ViewpointImpl> &viewpoint, float seconds, bool bookmark)
{
    bool ok = false;
    const ScenePose pose = viewpoint ? ScenePose::of(viewpoint->camera(), &ok) : ScenePose();
    // Null means the viewpoint holds no usable camera; nothing has been stopped or moved and no
    // completion is sent.
    if (!ok)
        return nullptr;
    const auto completed
        = bookmark ? &SceneViewImpl::setBookmarkCompleted : &SceneViewImpl::setViewpointCompleted;
    if (m_cameraController->cameraControllerType() != CameraControllerImpl::Type::Globe)
        return TaskWatcherImpl::start(
            this, [this, completed](const QUuid &) { emit(this->*completed)(false); });
    return moveToPose(pose, seconds, completed);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::moveToPose(
    const ScenePose &pose, float seconds, void (SceneViewImpl::*completed)(bool))
{
    // Stopping comes first, so the earlier move reports false before the new one changes the pose
    // or reports anything.
    stopCameraAnimation();
    stopViewpointOperation();
    // The negated test also catches NaN; such durations move at once and still report success.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        setPose(pose);
        return TaskWatcherImpl::start(
            this, [this, completed](const QUuid &) { emit(this->*completed)(true); });
    }
    auto animation = std::make_unique<CameraAnimation>();
    animation->serial = ++s_cameraSerial;
    animation->from = m_pose;
    animation->to = pose;
    animation->durationMs = seconds * 1000.0;
    animation->completed = completed;
    QPointer<SceneViewImpl> self(this);
    const int serial = animation->serial;
    // The watcher can outlive both the view and its animation. The guarded pointer covers the
    // first, and the serial keeps a late cancel from stopping a newer move.
    animation->watcher = std::make_shared<TaskWatcherImpl>([self, serial] {
        if (self && self->m_cameraAnimation && self->m_cameraAnimation->serial == serial)
            self->stopCameraAnimation();
    });
    animation->clock.start();
    auto watcher = animation->watcher;
    m_cameraAnimation = std::move(animation);
    m_cameraTimer.start();
    return watcher;
}

// Moves without a completion signal of its own, though a move it interrupts still reports false.
// An unusable camera or an orbit controller makes it do nothing.
void SceneViewImpl::setViewpointCameraAndWait(const std::shared_ptr<CameraImpl> &camera)
{
    bool ok = false;
    const ScenePose pose = ScenePose::of(camera, &ok);
    if (!ok || m_cameraController->cameraControllerType() != CameraControllerImpl::Type::Globe)
        return;
    stopCameraAnimation();
    stopViewpointOperation();
    setPose(pose);
}

void SceneViewImpl::stopCameraAnimation()
{
    if (!m_cameraAnimation)
        return;
    // The timer stops and the animation leaves the member before the signal goes out. A handler
    // may start a new move, which would otherwise be stopped or overwritten here.
    m_cameraTimer.stop();
    std::unique_ptr<CameraAnimation> animation = std::move(m_cameraAnimation);
    emit(this->*animation->completed)(false);
    animation->watcher->finish();
}

void SceneViewImpl::cameraFrame()
{
    if (!m_cameraAnimation) {
        m_cameraTimer.stop();
        return;
    }
    const CameraAnimation &a = *m_cameraAnimation;
    // Progress follows elapsed time, so late ticks skip ahead and do not lengthen the move. With
    // the easing below, a quarter of the time covers 0.0625 of the way.
    const double t = qBound(0.0, a.clock.elapsed() / a.durationMs, 1.0);
    if (t < 1.0) {
        setPose(a.from.towards(a.to, QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t)));
        return;
    }
    m_cameraTimer.stop();
    std::unique_ptr<CameraAnimation> done = std::move(m_cameraAnimation);
    // Sets the target itself, so the end does not depend on interpolation. As in
    // stopCameraAnimation(), the member is already empty when the handlers run.
    setPose(done->to);
    emit(this->*done->completed)(true);
    done->watcher->finish();
}

void SceneViewImpl::panBy(const QPointF &deltaInDips)
{
    emit navigatedByUser();
    // The offsets are changed on the controller, not the pose; its cameraChanged signal then
    // brings the camera back through followController(). A drag of 40 DIPs to the right lowers the
    // heading offset by 10 degrees.
    if (auto orbit = std::dynamic_pointer_cast<OrbitCameraControllerImpl>(m_cameraController)) {
        if (orbit->isCameraHeadingOffsetInteractive())
            orbit->setCameraHeadingOffset(orbit->cameraHeadingOffset() - deltaInDips.x() * 0.25);
        if (orbit->isCameraPitchOffsetInteractive())
            orbit->setCameraPitchOffset(orbit->cameraPitchOffset() - deltaInDips.y() * 0.25);
        return;
    }
    stopCameraAnimation();
    stopViewpointOperation();
    // The ground that was at the centre less the drag comes to the centre.
    const QSizeF size = sizeInDips();
    const QPointF middle(size.width() / 2.0, size.height() / 2.0);
    const auto here = screenToBaseSurface(middle.x(), middle.y());
    const auto there = screenToBaseSurface(middle.x() - deltaInDips.x(), middle.y() - deltaInDips.y());
    // If either point is in the sky there is no ground distance to move by, so the drag has no
    // effect.
    if (!here || !there)
        return;
    ScenePose pose = m_pose;
    // The short way keeps a drag across the antimeridian from turning into almost a full circle;
    // setPose() wraps the sum.
    pose.lon += shortWay(here->x(), there->x());
    // Held just short of the poles, where longitude loses its meaning.
    pose.lat = qBound(-89.9, pose.lat + there->y() - here->y(), 89.9);
    setPose(pose);
}

void SceneViewImpl::zoomAt(const QPointF &screenPoint, double factor)
{
    // Also keeps the divisions below away from zero and NaN.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    emit navigatedByUser();
    if (auto orbit = std::dynamic_pointer_cast<OrbitCameraControllerImpl>(m_cameraController)) {
        // A factor of 2 takes a distance of 1000 to 500.
        if (orbit->isCameraDistanceInteractive())
            orbit->setCameraDistance(orbit->cameraDistance() / factor);
        return;
    }
    stopCameraAnimation();
    stopViewpointOperation();
    bool ok = false;
    ScenePose pose;
    if (const auto target = screenToBaseSurface(screenPoint.x(), screenPoint.y())) {
        pose = ScenePose::of(m_pose.camera()->zoomToward(target, factor), &ok);
        // Looking the same way as before, the target stays under the pointer.
        if (ok)
            pose = pose.looking(eye());
    }
    if (!ok) {
        // With no ground under the pointer, only the camera's height is divided by the factor.
        pose = m_pose;
        pose.z = m_pose.z / factor;
        ok = true;
    }
    setPose(pose);
}

void SceneViewImpl::rotateAt(const QPointF &screenPoint, double degrees)
{
    Q_UNUSED(screenPoint)
    if (!std::isfinite(degrees))
        return;
    emit navigatedByUser();
    if (auto orbit = std::dynamic_pointer_cast<OrbitCameraControllerImpl>(m_cameraController)) {
        if (orbit->isCameraHeadingOffsetInteractive())
            orbit->setCameraHeadingOffset(orbit->cameraHeadingOffset() - degrees);
        return;
    }
    stopCameraAnimation();
    stopViewpointOperation();
    // Counter-clockwise on the screen turns the heading back, about the ground at the centre.
    const QSizeF size = sizeInDips();
    bool ok = false;
    ScenePose pose;
    if (const auto target = screenToBaseSurface(size.width() / 2.0, size.height() / 2.0))
        pose = ScenePose::of(m_pose.camera()->rotateAround(target, -degrees, 0.0, 0.0), &ok);
    if (!ok) {
        // With no ground at the centre to turn about, the camera turns on the spot.
        pose = m_pose;
        pose.heading -= degrees;
    }
    setPose(pose);
}

GeoViewImpl::DrawnGraphicTest SceneViewImpl::drawnGraphicTest(double x, double y, double tolerance) const
{
    return SceneHitTest(*this, QPointF(x, y), tolerance);
}

GeoViewImpl::FramePainter SceneViewImpl::framePainter() const
{
    // The frame is painted now, from the view's present state. The closure shares only the
    // finished image and never touches the view, so it stays valid after the view changes or goes.
    const std::shared_ptr<const QImage> frame = SceneFrameRenderer(*this).paint();
    if (!frame)
        return [](QPainter &, const QSize &, double) {};
    return [frame](QPainter &target, const QSize &, double) { target.drawImage(QPointF(0, 0), *frame); };
}

} // namespace QGVImpl
