#pragma once

#include "QmlObject.h"

#include <limits>
#include <memory>

namespace QGVImpl {
class CameraImpl;
} // namespace QGVImpl

class QmlPoint;

// Where a scene view looks from ("Camera"): a value declared once from a location, heading, pitch, roll and
// optionally a distance back from the location. After creation only its declared point changes it; every
// move returns a new camera. Before creation ends the properties read the declared values.
class QmlCamera : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "location")

    Q_PROPERTY(QmlPoint *location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(double heading READ heading WRITE setHeading NOTIFY headingChanged)
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY pitchChanged)
    Q_PROPERTY(double roll READ roll WRITE setRoll NOTIFY rollChanged)
    // The declared distance the camera was built from; NaN without one.
    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY distanceChanged)

public:
    Q_INVOKABLE explicit QmlCamera(QObject *parent = nullptr);
    QmlCamera(const std::shared_ptr<QGVImpl::CameraImpl> &camera, QObject *parent);
    ~QmlCamera() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlPoint *location() const;
    void setLocation(QmlPoint *location);
    double heading() const;
    void setHeading(double heading);
    double pitch() const;
    void setPitch(double pitch);
    double roll() const;
    void setRoll(double roll);
    double distance() const;
    void setDistance(double distance);

    Q_INVOKABLE bool equals(QmlCamera *camera) const;
    Q_INVOKABLE QmlCamera *elevate(double deltaAltitude) const;
    Q_INVOKABLE QmlCamera *moveForward(double distance) const;
    Q_INVOKABLE QmlCamera *moveTo(QmlPoint *location) const;
    Q_INVOKABLE QmlCamera *moveToward(QmlPoint *targetPoint, double distance) const;
    Q_INVOKABLE QmlCamera *rotateAround(
        QmlPoint *targetPoint, double deltaHeading, double deltaPitch, double deltaRoll) const;
    Q_INVOKABLE QmlCamera *rotateTo(double heading, double pitch, double roll) const;
    Q_INVOKABLE QmlCamera *zoomToward(QmlPoint *targetPoint, double factor) const;

    QGVImpl::CameraImpl *rtCameraImpl();
    const QGVImpl::CameraImpl *rtCameraImpl() const;
    std::shared_ptr<QGVImpl::CameraImpl> rtCameraImplSP();
    std::shared_ptr<QGVImpl::CameraImpl> rtCameraImplSP() const;

signals:
    Q_REVISION(4) void locationChanged();
    Q_REVISION(4) void headingChanged();
    Q_REVISION(4) void pitchChanged();
    Q_REVISION(4) void rollChanged();
    Q_REVISION(4) void distanceChanged();

private:
    void setDeclared(double &stored, double value);
    void rebuild();
    bool readsDeclared() const;
    static QmlCamera *derived(const std::shared_ptr<QGVImpl::CameraImpl> &camera);

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    std::shared_ptr<QGVImpl::CameraImpl> m_camera;
    QmlPoint *m_location = nullptr;
    double m_heading = NaN;
    double m_pitch = NaN;
    double m_roll = NaN;
    double m_distance = NaN;
    double m_builtDistance = NaN;
    QMetaObject::Connection m_locationConnection;
};
