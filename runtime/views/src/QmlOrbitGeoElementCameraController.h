/*
 * Exposes an orbiting camera controller to QML as properties, signals and invokable calls. The
 * orbit values are not stored here: the data members hold nothing but the status and task id of
 * the two timed operations, while the core object is reached through a typed accessor. moveCamera
 * and setTargetOffsets each take a duration, return a string and have a read-only status property
 * of their own. Setters and timed calls work on the same core, so both can affect what the bound
 * getters report.
 */
#pragma once

#include "QmlCameraController.h"
#include "QmlCancelable.h"

#include <QUuid>

namespace QGVImpl {
// A forward declaration is enough, because this header names the class just as the type argument
// of a shared_ptr.
class OrbitGeoElementCameraControllerImpl;
} // namespace QGVImpl

class QmlPoint;

// Orbits the camera around a geo element ("OrbitGeoElementCameraController"); the target is set once.
class QmlOrbitGeoElementCameraController : public QmlCameraController, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QmlObject *targetGeoElement READ targetGeoElement WRITE setTargetGeoElement NOTIFY
            targetGeoElementChanged)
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
    Q_PROPERTY(bool autoHeadingEnabled READ autoHeadingEnabled WRITE setAutoHeadingEnabled NOTIFY
            autoHeadingEnabledChanged)
    Q_PROPERTY(
        bool autoPitchEnabled READ autoPitchEnabled WRITE setAutoPitchEnabled NOTIFY autoPitchEnabledChanged)
    Q_PROPERTY(
        bool autoRollEnabled READ autoRollEnabled WRITE setAutoRollEnabled NOTIFY autoRollEnabledChanged)
    Q_PROPERTY(float targetVerticalScreenFactor READ targetVerticalScreenFactor WRITE
            setTargetVerticalScreenFactor NOTIFY targetVerticalScreenFactorChanged)
    Q_PROPERTY(double targetOffsetX READ targetOffsetX WRITE setTargetOffsetX NOTIFY targetOffsetXChanged)
    Q_PROPERTY(double targetOffsetY READ targetOffsetY WRITE setTargetOffsetY NOTIFY targetOffsetYChanged)
    Q_PROPERTY(double targetOffsetZ READ targetOffsetZ WRITE setTargetOffsetZ NOTIFY targetOffsetZChanged)
    Q_PROPERTY(QmlEnums::TaskStatus moveCameraStatus READ moveCameraStatus NOTIFY moveCameraStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus setTargetOffsetsStatus READ setTargetOffsetsStatus NOTIFY
            setTargetOffsetsStatusChanged)
    Q_CLASSINFO("DefaultProperty", "targetGeoElement")

public:
    // Being invokable, this constructor can be reached through the meta-object as well as from
    // C++; explicit stops a bare QObject pointer from turning into a controller.
    Q_INVOKABLE explicit QmlOrbitGeoElementCameraController(QObject *parent = nullptr);
    // The core arrives as the base type, so the compiler does not reject a core of some other
    // controller kind.
    QmlOrbitGeoElementCameraController(
        const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent);
    ~QmlOrbitGeoElementCameraController() override;

    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    // The conversion needs no cast because QmlCameraController brings in QObject. That base must
    // stay first in the inheritance list, as moc requires of a class with several bases.
    QObject *qobject() override { return this; }

    // Returns a shared_ptr by value, so a caller that keeps the result in a local holds the core
    // alive while using it.
    std::shared_ptr<QGVImpl::OrbitGeoElementCameraControllerImpl>
    rtOrbitGeoElementCameraControllerImplSP() const;

    // Typed as the general QmlObject, so the compiler cannot narrow what is assigned. The
    // DefaultProperty class info also sends an object declared inside the QML element to this
    // property.
    QmlObject *targetGeoElement() const;
    void setTargetGeoElement(QmlObject *element);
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
    // Each setter takes one end of a range, so moving both ends needs two calls with a mixed range
    // in between. To go from 10..20 to 30..40, raising the maximum first passes through 10..40,
    // while raising the minimum first passes through 30..20.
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
    bool autoHeadingEnabled() const;
    void setAutoHeadingEnabled(bool value);
    bool autoPitchEnabled() const;
    void setAutoPitchEnabled(bool value);
    bool autoRollEnabled() const;
    void setAutoRollEnabled(bool value);
    // A float, unlike the double properties around it. A QML number is a double and gets narrowed
    // on the way in, so 0.1 reads back as about 0.1000000015 and should not be compared for exact
    // equality.
    float targetVerticalScreenFactor() const;
    void setTargetVerticalScreenFactor(float value);
    double targetOffsetX() const;
    void setTargetOffsetX(double value);
    double targetOffsetY() const;
    void setTargetOffsetY(double value);
    double targetOffsetZ() const;
    void setTargetOffsetZ(double value);
    // Reads the stored field without asking the core. The property has no WRITE part, so QML can
    // watch the status but not assign it.
    QmlEnums::TaskStatus moveCameraStatus() const { return m_moveCameraStatus; }
    QmlEnums::TaskStatus setTargetOffsetsStatus() const { return m_setTargetOffsetsStatus; }

    Q_INVOKABLE QString moveCamera(
        double distanceDelta, double headingDelta, double pitchDelta, float duration);
    // Covers all three axes in one call with a duration, where the targetOffsetX, Y and Z
    // properties are written one at a time.
    Q_INVOKABLE QString setTargetOffsets(double x, double y, double z, float duration);

signals:
    // These names must match the NOTIFY entries above, or moc rejects the class. They carry no
    // value: a binding that is notified calls the getter again, so the new value has to be in
    // place before the signal goes out.
    void targetGeoElementChanged();
    void setTargetOffsetsStatusChanged();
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
    void autoHeadingEnabledChanged();
    void autoPitchEnabledChanged();
    void autoRollEnabledChanged();
    void targetVerticalScreenFactorChanged();
    void targetOffsetXChanged();
    void targetOffsetYChanged();
    void targetOffsetZChanged();
    void moveCameraStatusChanged();

private:
    // Starts as ready, so a binding gets a defined status before any move was requested.
    QmlEnums::TaskStatus m_moveCameraStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // A default QUuid is null, so it matches no generated task id until a move is recorded.
    QUuid m_runningMove;
    // Kept apart from the move's status and id, so that the end of one operation cannot be taken
    // for the end of the other.
    QmlEnums::TaskStatus m_setTargetOffsetsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QUuid m_runningOffsets;
};
