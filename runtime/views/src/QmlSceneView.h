/*
 * Declares the QML item that puts a 3D scene on screen, built on the general map view base and
 * tied to one shared SceneViewImpl. Objects declared in QML enter through the default list
 * property; a scene or overlay among them waits until the item is complete, which is why the class
 * keeps parked members beside the real view. Queries and camera moves come in two styles: some
 * give their answer directly, others return a string at once and report the end through a signal.
 * Change signals carry revisions so that QML written against an older registration does not see
 * newer names.
 */
#pragma once

#include "QmlGeoView.h"

#include <QColor>
#include <QDateTime>

namespace QGVImpl {
class PointImpl;
class SceneViewImpl;
} // namespace QGVImpl

class QmlAnalysisOverlay;
class QmlAnalysisOverlayListModel;
class QmlCamera;
class QmlCameraController;
class QmlLocationToScreenResult;
class QmlPoint;
class QmlScene;

// The item that shows a 3D scene through a camera ("SceneView"). A scene and analysis overlays declared
// inside are set once the item is complete; items declared inside become its child items.
class QmlSceneView : public QmlGeoView
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlScene *scene READ scene WRITE setScene NOTIFY sceneChanged)
    Q_PROPERTY(QColor ambientLightColor READ ambientLightColor WRITE setAmbientLightColor NOTIFY
            ambientLightColorChanged REVISION 1)
    Q_PROPERTY(QmlEnums::AtmosphereEffect atmosphereEffect READ atmosphereEffect WRITE setAtmosphereEffect
            NOTIFY atmosphereEffectChanged)
    Q_PROPERTY(QDateTime sunTime READ sunTime WRITE setSunTime NOTIFY sunTimeChanged REVISION 1)
    Q_PROPERTY(QmlEnums::LightingMode sunLighting READ sunLighting WRITE setSunLighting NOTIFY
            sunLightingChanged REVISION 1)
    // A new camera on every read.
    Q_PROPERTY(
        QmlCamera *currentViewpointCamera READ currentViewpointCamera NOTIFY currentViewpointCameraChanged)
    // A new wrapper of the view's controller on every read.
    Q_PROPERTY(QmlCameraController *cameraController READ cameraController WRITE setCameraController NOTIFY
            cameraControllerChanged REVISION 1)
    Q_PROPERTY(QmlAnalysisOverlayListModel *analysisOverlays READ analysisOverlays CONSTANT REVISION 2)
    Q_PROPERTY(int sceneHeight READ sceneHeight NOTIFY sceneHeightChanged)
    Q_PROPERTY(int sceneWidth READ sceneWidth NOTIFY sceneWidthChanged)
    // Takes declared children; reads empty.
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Invokable so that the meta-object system can construct the item; explicit so that a bare
    // QQuickItem pointer never converts into a view by accident.
    Q_INVOKABLE explicit QmlSceneView(QQuickItem *parent = nullptr);
    ~QmlSceneView() override;

    // The QML engine calls this after it has assigned the declared properties and children, so
    // declaration order inside the item does not matter to whatever is set here.
    void componentComplete() override;
    void connectSignals() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Turning a SceneViewImpl pointer into one to its base needs the full class, which is only
    // forward declared here, so a body that does this cannot be moved inline.
    const QGVImpl::GeoViewImpl *rtGeoViewImpl() const override;
    QGVImpl::GeoViewImpl *rtGeoViewImpl() override;
    std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() override;
    std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() const override;
    double currentViewScale() const override;

    // Borrowed pointer: it stays valid only while some shared pointer holds the view, so take the
    // shared form below to keep it longer.
    QGVImpl::SceneViewImpl *rtSceneViewImpl() { return m_impl.get(); }
    const QGVImpl::SceneViewImpl *rtSceneViewImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SceneViewImpl> rtSceneViewImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::SceneViewImpl> rtSceneViewImplSP() const { return m_impl; }

    QmlScene *scene() const;
    void setScene(QmlScene *scene);
    QColor ambientLightColor() const;
    void setAmbientLightColor(const QColor &color);
    QmlEnums::AtmosphereEffect atmosphereEffect() const;
    void setAtmosphereEffect(QmlEnums::AtmosphereEffect effect);
    QDateTime sunTime() const;
    void setSunTime(const QDateTime &time);
    QmlEnums::LightingMode sunLighting() const;
    void setSunLighting(QmlEnums::LightingMode mode);
    QmlCamera *currentViewpointCamera() const;
    QmlCameraController *cameraController() const;
    void setCameraController(QmlCameraController *controller);
    // The property is CONSTANT, so bindings read it once and never again; the model must not be
    // exchanged after its first read.
    QmlAnalysisOverlayListModel *analysisOverlays();
    int sceneHeight() const;
    int sceneWidth() const;
    QQmlListProperty<QObject> objects();

    // Null for a null point; else where the view shows it and whether it is seen.
    Q_INVOKABLE QmlLocationToScreenResult *locationToScreen(QmlPoint *scenePoint) const;
    // The ground under the screen point (DIPs); null where there is none.
    Q_INVOKABLE QmlPoint *screenToBaseSurface(double screenX, double screenY) const;
    // The same point, delivered by screenToLocationCompleted.
    Q_INVOKABLE QString screenToLocation(double screenX, double screenY);
    Q_INVOKABLE void setViewpointCameraAndWait(QmlCamera *camera);
    Q_INVOKABLE QString setViewpointCamera(QmlCamera *camera);
    Q_INVOKABLE QString setViewpointCameraAndSeconds(QmlCamera *camera, float durationSeconds);

signals:
    void sceneChanged();
    Q_REVISION(1) void ambientLightColorChanged();
    void atmosphereEffectChanged();
    Q_REVISION(1) void sunTimeChanged();
    Q_REVISION(1) void sunLightingChanged();
    void currentViewpointCameraChanged();
    Q_REVISION(1) void cameraControllerChanged();
    Q_REVISION(4) void sceneHeightChanged();
    Q_REVISION(4) void sceneWidthChanged();
    // Carries the point but no task id, so a listener cannot tell from the argument which call it
    // answers.
    void screenToLocationCompleted(QmlPoint *location);
    void setViewpointCameraCompleted(bool succeeded);

protected:
    // Qt calls these in the thread that makes or breaks the connection, which need not be the
    // item's own.
    void connectNotify(const QMetaMethod &signal) override;
    // When all signals are disconnected at once the method passed is invalid, so it cannot be
    // relied on to name a signal.
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    // Static because QQmlListProperty stores plain function pointers; the view has to be recovered
    // from the list's object field.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    static int objectsCount(QQmlListProperty<QObject> *list);

    std::shared_ptr<QGVImpl::SceneViewImpl> m_impl;
    QmlScene *m_parkedScene = nullptr;
    // The handle allows one connection to be cut without touching others; a default handle is
    // harmless to disconnect.
    QMetaObject::Connection m_sceneConnection;
    QmlAnalysisOverlayListModel *m_analysisOverlays = nullptr;
    // Plain pointers: dropping an entry or the list does not delete the overlay.
    QList<QmlAnalysisOverlay *> m_parkedOverlays;
};
