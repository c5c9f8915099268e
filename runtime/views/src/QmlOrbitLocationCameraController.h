/*
 * Exposes to QML a camera controller that stays tied to one location, with properties for the
 * camera's offsets, their limits and which of them the user may change. The class declares no
 * fields for those values; its own state is the status of a camera move and the id of that move. A
 * move starts with moveCamera, which returns a string, and cancelTask takes a task id as a string.
 * The two locations differ from the other properties in that both go through one shared helper
 * meant to set them a single time.
 */
#pragma once

#include "QmlCameraController.h"
#include "QmlCancelable.h"

#include <QUuid>

namespace QGVImpl {
// Forward declarations are enough here because the header names these types just inside shared
// pointers and a member function pointer. A source file that calls into them has to include their
// headers.
class OrbitLocationCameraControllerImpl;
class PointImpl;
} // namespace QGVImpl

class QmlPoint;

// Orbits the camera around a fixed location ("OrbitLocationCameraController"); the target and the initial
// camera location are set once each.
class QmlOrbitLocationCameraController : public QmlCameraController, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(
        QmlPoint *targetLocation READ targetLocation WRITE setTargetLocation NOTIFY targetLocationChanged)
    Q_PROPERTY(QmlPoint *initialCameraLocation READ initialCameraLocation WRITE setInitialCameraLocation
            NOTIFY initialCameraLocationChanged REVISION 3)
    Q_PROPERTY(double cameraDistance READ cameraDistance WRITE setCameraDistance NOTIFY cameraDistanceChanged)
    Q_PROPERTY(double cameraHeadingOffset READ cameraHeadingOffset WRITE setCameraHeadingOffset NOTIFY
            cameraHeadingOffsetChanged)
    Q_PROPERTY(double cameraPitchOffset READ cameraPitchOffset WRITE setCameraPitchOffset NOTIFY
            cameraPitchOffsetChanged)
    Q_PROPERTY(bool cameraDistanceInteractive READ cameraDistanceInteractive WRITE
            setCameraDistanceInteractive NOTIFY cameraDistanceInteractiveChanged)
    Q_PROPERTY(bool cameraHeadingOffsetInteractive READ cameraHeadingOffsetInteractive WRITE
            setCameraHeadingOffsetInteractive NOTIFY cameraHeadingOffsetInteractiveChanged)
    Q_PROPERTY(bool cameraPitchOffsetInteractive READ cameraPitchOffsetInteractive WRITE
            setCameraPitchOffsetInteractive NOTIFY cameraPitchOffsetInteractiveChanged)
    Q_PROPERTY(double maxCameraDistance READ maxCameraDistance WRITE setMaxCameraDistance NOTIFY
            maxCameraDistanceChanged)
    Q_PROPERTY(double maxCameraHeadingOffset READ maxCameraHeadingOffset WRITE setMaxCameraHeadingOffset
            NOTIFY maxCameraHeadingOffsetChanged)
    Q_PROPERTY(double maxCameraPitchOffset READ maxCameraPitchOffset WRITE setMaxCameraPitchOffset NOTIFY
            maxCameraPitchOffsetChanged)
    Q_PROPERTY(double minCameraDistance READ minCameraDistance WRITE setMinCameraDistance NOTIFY
            minCameraDistanceChanged)
    Q_PROPERTY(double minCameraHeadingOffset READ minCameraHeadingOffset WRITE setMinCameraHeadingOffset
            NOTIFY minCameraHeadingOffsetChanged)
    Q_PROPERTY(double minCameraPitchOffset READ minCameraPitchOffset WRITE setMinCameraPitchOffset NOTIFY
            minCameraPitchOffsetChanged)
    Q_PROPERTY(QmlEnums::TaskStatus moveCameraStatus READ moveCameraStatus NOTIFY moveCameraStatusChanged)
    Q_CLASSINFO("DefaultProperty", "targetLocation")

public:
    // Q_INVOKABLE on a constructor lets the meta-object system create the object by way of
    // QMetaObject::newInstance.
    Q_INVOKABLE explicit QmlOrbitLocationCameraController(QObject *parent = nullptr);
    // Wraps an implementation that already exists. The parameter has the base implementation type,
    // so the compiler does not check that it is really an orbit-location one. The parent has no
    // default, so the caller must decide on ownership, even if that means passing null.
    QmlOrbitLocationCameraController(
        const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent);
    ~QmlOrbitLocationCameraController() override;

    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    // Gives code that holds just the QmlCancelable interface a way back to the QObject, since that
    // interface is a separate base class.
    QObject *qobject() override { return this; }

    std::shared_ptr<QGVImpl::OrbitLocationCameraControllerImpl> rtOrbitLocationCameraControllerImplSP() const;

    QmlPoint *targetLocation() const;
    void setTargetLocation(QmlPoint *location);
    QmlPoint *initialCameraLocation() const;
    // This property is tagged REVISION 3, so QML sees it only through a registration that carries
    // revision 3. The registration code has one at version 3; an import at version 1 or 2 gets the
    // type without this property.
    void setInitialCameraLocation(QmlPoint *location);
    double cameraDistance() const;
    void setCameraDistance(double value);
    double cameraHeadingOffset() const;
    void setCameraHeadingOffset(double value);
    double cameraPitchOffset() const;
    void setCameraPitchOffset(double value);
    bool cameraDistanceInteractive() const;
    void setCameraDistanceInteractive(bool value);
    bool cameraHeadingOffsetInteractive() const;
    void setCameraHeadingOffsetInteractive(bool value);
    bool cameraPitchOffsetInteractive() const;
    void setCameraPitchOffsetInteractive(bool value);
    double maxCameraDistance() const;
    void setMaxCameraDistance(double value);
    double maxCameraHeadingOffset() const;
    void setMaxCameraHeadingOffset(double value);
    double maxCameraPitchOffset() const;
    void setMaxCameraPitchOffset(double value);
    double minCameraDistance() const;
    void setMinCameraDistance(double value);
    double minCameraHeadingOffset() const;
    void setMinCameraHeadingOffset(double value);
    double minCameraPitchOffset() const;
    void setMinCameraPitchOffset(double value);
    // Has no matching setter in the property declaration, so QML can read and bind to the status
    // but cannot assign it.
    QmlEnums::TaskStatus moveCameraStatus() const { return m_moveCameraStatus; }

    Q_INVOKABLE QString moveCamera(
        double distanceDelta, double headingDelta, double pitchDelta, float duration);

signals:
    // These signals carry no value. A binding reacts by calling the getter again, so the new value
    // must already be readable when the signal is emitted.
    void targetLocationChanged();
    // The revision has to match the one on the property; otherwise an older import could see the
    // signal without the property or the reverse.
    Q_REVISION(3) void initialCameraLocationChanged();
    void cameraDistanceChanged();
    void cameraHeadingOffsetChanged();
    void cameraPitchOffsetChanged();
    void cameraDistanceInteractiveChanged();
    void cameraHeadingOffsetInteractiveChanged();
    void cameraPitchOffsetInteractiveChanged();
    void maxCameraDistanceChanged();
    void maxCameraHeadingOffsetChanged();
    void maxCameraPitchOffsetChanged();
    void minCameraDistanceChanged();
    void minCameraHeadingOffsetChanged();
    void minCameraPitchOffsetChanged();
    void moveCameraStatusChanged();

private:
    // Starts as ready, so a binding evaluated before the first move reads a defined status.
    QmlEnums::TaskStatus m_moveCameraStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // A default-constructed QUuid is null, so a new controller holds no real task id here.
    QUuid m_runningMove;
    using PointSetter
        = void (QGVImpl::OrbitLocationCameraControllerImpl::*)(const std::shared_ptr<QGVImpl::PointImpl> &);
    // Receives the implementation's setter as a member pointer, which lets one function serve both
    // locations. The caller works out alreadySet, because this function is not told which of the
    // two properties it is dealing with.
    bool setLocationOnce(QmlPoint *location, bool alreadySet, PointSetter setter, const char *function,
        const QString &refusal);
};
