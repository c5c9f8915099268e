#pragma once

#include "GeoViewImpl.h"
#include "SceneEye.h"
#include "ScenePose.h"

#include <QColor>
#include <QDateTime>
#include <QVector3D>

namespace Qelvo {
namespace TerrikRuntime {

enum class AtmosphereEffect {
    AtmosphereEffectNone = 0,
    AtmosphereEffectHorizonOnly = 1,
    AtmosphereEffectRealistic = 2
};
enum class LightingMode { LightingModeNoLight = 0, LightingModeLight = 1, LightingModeLightAndShadows = 2 };
enum class SceneLocationVisibility {
    SceneLocationVisibilityVisible = 0,
    SceneLocationVisibilityHiddenByBaseSurface = 1,
    SceneLocationVisibilityHiddenByEarth = 2,
    SceneLocationVisibilityHiddenByElevation = 3,
    SceneLocationVisibilityNotOnScreen = 4
};

} // namespace TerrikRuntime
} // namespace Qelvo

namespace QGVImpl {

class AnalysisOverlayListImpl;
class CameraControllerImpl;
class CameraImpl;
class LocationToScreenResultImpl;
class SceneImpl;
class SurfaceImpl;
struct SceneTerrain;
struct Vertex;

// A 3D view of a scene through a camera.
//
// The earth is the WGS 84 ellipsoid (GeographicLib's geocentric frame, as the cameras use it); the ground is
// the ellipsoid raised by the heights of the scene's base surface (its raster sources, first value wins,
// times the exaggeration). The camera looks along its heading and pitch (CameraImpl) with a vertical field
// of view of fieldOfView degrees; screen up is the line of sight turned up by 90 degrees, then the roll.
//
// Drawing (an immutable frame made on the GUI thread): the sky (black space; with an atmosphere a blue glow
// along the horizon, all blue near the ground for the realistic one), the ellipsoid, shaded by the sun at
// sunTime while the lighting mode is not NoLight and lit by the ambient colour; the surface's heights as a
// mesh (at most 64 x 64 samples a grid) drawn far to near. The scene's layers (basemap and operational) are
// drawn over the ground the camera sees by the base's 2D drawing, in Web Mercator when the scene is tiled so
// or its first loaded layer uses it, else in longitude and latitude, and give the ground and the mesh their
// colour; a layer's drawingChanged (tiles or content arriving) draws again. A globe without layer pictures
// shows a plain earth colour with a graticule every 15 degrees and the mesh in the colour of its height. The
// graphics overlays (points as markers, lines, polygons, placed by the overlay's surface placement; a graphic
// without a symbol takes its overlay renderer's); the analysis overlays: lines of sight (visible part and
// obstructed part in the family's colours), viewsheds (their cells' states around the observer, and the
// frustum outline) and distance measurements (the direct line and its horizontal and vertical legs).
//
// Scene symbols on points are solids in metres in the point's east-north-up frame: a simple marker scene
// symbol's shape (cone, cube, cylinder, diamond as an octahedron, sphere, tetrahedron) in its width (east),
// depth (north) and height, turned by heading, pitch and roll, with the point at its bottom, top or centre
// (origin: the centre); a model scene symbol as its bounding box once loaded (the view starts the load),
// origin meaning the model's own origin. Faces are shaded by the sun when lit, else by how squarely they face
// the eye; solids are drawn after the other graphics, far to near, and cut away where the ground (the
// ellipsoid or the surface's mesh) lies nearer to the eye, pixel by pixel; a flat marker whose point the mesh
// hides is left out. With light and shadows, each solid casts its shadow along the sun's rays onto the level
// ground under its point (the sun above the horizon there). A distance composite scene symbol shows the
// symbol of its first range holding the camera's distance to the point (a maximum of 0 or less has no upper
// limit), and nothing when no range does.
//
// The base's 2D navigation state follows the camera: its centre is the ground under the screen centre (or
// under the camera), its resolution the metres per DIP there, its rotation the negative heading; viewpoint
// operations of the base look straight down at their centre from the distance that gives their scale.
//
// Camera controllers: the globe controller (the default, also what a null controller gives) leaves the
// camera to the view: dragging moves the camera over the ground, the wheel zooms toward the point under the
// pointer, a pinch turns the heading. An orbit controller places the camera itself; dragging then changes its
// heading offset (horizontally) and pitch offset (vertically), the wheel its distance, each only while the
// controller has it interactive. While an orbit controller is set, camera operations complete with false.
//
// Camera operations: at once (completion true, queued), or animated at 60 Hz over the duration (location,
// heading the short way, pitch and roll, eased in and out); a new operation, a user's move or cancel() stops
// a running one where it is, and it completes with false.
//
// Screen to surface: the ray through the screen point (DIPs) meets the ground, searched in steps between the
// lowest and highest heights and refined by bisection; null when it misses (sky). screenToLocation is the
// same point, delivered through the completion queue.
//
// Location to screen: visibility 4 (not on screen) for a point behind the camera or outside the view,
// 2 (hidden by the earth) when the ellipsoid lies between, 1 (hidden by the base surface) for a point below
// the ground under it, 3 (hidden by elevation) when the ground rises above the line of sight, else 0.
class SceneViewImpl : public GeoViewImpl
{
    Q_OBJECT

public:
    using AtmosphereEffect = Qelvo::TerrikRuntime::AtmosphereEffect;
    using LightingMode = Qelvo::TerrikRuntime::LightingMode;

    static constexpr double fieldOfView = 45.0;

    SceneViewImpl(int width, int height);
    ~SceneViewImpl() override;

    std::shared_ptr<SceneImpl> scene() const { return m_scene; }
    void setScene(const std::shared_ptr<SceneImpl> &scene);

    QColor ambientLightColor() const { return m_ambientLightColor; }
    void setAmbientLightColor(const QColor &color);
    AtmosphereEffect atmosphereEffect() const { return m_atmosphereEffect; }
    void setAtmosphereEffect(AtmosphereEffect effect);
    QDateTime sunTime() const { return m_sunTime; }
    void setSunTime(const QDateTime &time);
    LightingMode sunLighting() const { return m_sunLighting; }
    void setSunLighting(LightingMode mode);

    // A copy of the camera the view looks through; never null.
    std::shared_ptr<CameraImpl> currentViewpointCamera() const;
    std::shared_ptr<CameraControllerImpl> cameraController() const { return m_cameraController; }
    void setCameraController(const std::shared_ptr<CameraControllerImpl> &controller);
    std::shared_ptr<AnalysisOverlayListImpl> analysisOverlays() const { return m_analysisOverlays; }

    // Hides the base's plain conversion: a scene's answer carries the visibility.
    std::shared_ptr<LocationToScreenResultImpl> locationToScreen(
        const std::shared_ptr<PointImpl> &point) const;
    std::shared_ptr<PointImpl> screenToBaseSurface(double x, double y) const;
    std::shared_ptr<PointImpl> screenToLocation(double x, double y) const override;
    std::shared_ptr<TaskWatcherImpl> screenToLocationAsync(double x, double y);

    std::shared_ptr<TaskWatcherImpl> setViewpointCamera(const std::shared_ptr<CameraImpl> &camera);
    std::shared_ptr<TaskWatcherImpl> setViewpointCamera(
        const std::shared_ptr<CameraImpl> &camera, float seconds);
    void setViewpointCameraAndWait(const std::shared_ptr<CameraImpl> &camera);

    // The process-wide memory limit (bytes, 0: no limit) of every scene view; this core keeps no caches
    // that grow with it, so it only stores the value. Any thread.
    static quint64 memoryLimit();
    static void setMemoryLimit(quint64 limit);

    // The ground height (metres above the ellipsoid, exaggerated) at a WGS 84 position; 0 where the surface
    // has none.
    double groundHeight(double lon, double lat) const;
    // The height a graphic's vertex (WGS 84) is drawn at: its z (absolute), the ground plus its z
    // (relative), or the ground (draped); no z counts as 0.
    double placedHeight(Qelvo::TerrikRuntime::SurfacePlacement placement, const Vertex &vertex) const;

    // Identify meets what is drawn: markers and scene symbols where they show on the screen, lines and areas
    // as projected, each within the tolerance.
    DrawnGraphicTest drawnGraphicTest(double x, double y, double tolerance) const override;
    void panBy(const QPointF &deltaInDips) override;
    void zoomAt(const QPointF &screenPoint, double factor) override;
    void rotateAt(const QPointF &screenPoint, double degrees) override;

signals:
    void sceneChanged();
    void setViewpointCameraCompleted(bool succeeded);
    void screenToLocationCompleted(const QUuid &taskId, const std::shared_ptr<QGVImpl::PointImpl> &point);

protected:
    void applyView(const QPointF &center, double resolution, double rotation) override;
    FramePainter framePainter() const override;
    std::shared_ptr<TaskWatcherImpl> moveToCamera(
        const std::shared_ptr<ViewpointImpl> &viewpoint, float seconds, bool bookmark) override;

private:
    // The renderer and the hit test read the view as it is when they are made.
    friend class SceneFrameRenderer;
    friend class SceneHitTest;
    struct CameraAnimation;

    SceneEye eye() const;
    QSizeF sizeInDips() const;
    // The first ground point along a ray from the eye; false when it misses.
    bool intersectGround(
        const SceneEye &eye, const double direction[3], double *lon, double *lat, double *h) const;

    // Moves to the pose, at once or animated; completion reports through the signal.
    std::shared_ptr<TaskWatcherImpl> moveToPose(
        const ScenePose &pose, float seconds, void (SceneViewImpl::*completed)(bool));
    void setPose(const ScenePose &pose);
    void followController();
    void stopCameraAnimation();
    void cameraFrame();
    void sceneLoaded();
    void surfaceChanged();
    void overlayAdded(int index);
    void overlayRemoved(int index);
    void connectOverlays();

    std::shared_ptr<SceneImpl> m_scene;
    QList<QMetaObject::Connection> m_sceneConnections;
    std::shared_ptr<SurfaceImpl> m_surface;
    std::shared_ptr<const SceneTerrain> m_terrain;
    QColor m_ambientLightColor = QColor(220, 220, 220);
    AtmosphereEffect m_atmosphereEffect = AtmosphereEffect::AtmosphereEffectHorizonOnly;
    QDateTime m_sunTime;
    LightingMode m_sunLighting = LightingMode::LightingModeNoLight;
    ScenePose m_pose;
    std::shared_ptr<CameraControllerImpl> m_cameraController;
    QMetaObject::Connection m_controllerConnection;
    std::shared_ptr<AnalysisOverlayListImpl> m_analysisOverlays;
    QList<QMetaObject::Connection> m_overlayConnections;
    std::unique_ptr<CameraAnimation> m_cameraAnimation;
    QTimer m_cameraTimer;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SceneViewImpl>)
