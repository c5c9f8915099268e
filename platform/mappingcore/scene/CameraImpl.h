#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class PointImpl;

// Where a 3D view looks from: a location in WGS 84 degrees with z in metres above the ellipsoid, heading
// clockwise from north, pitch from 0 (straight down) to 90 (at the horizon) and roll, all in degrees. A
// point in another spatial reference is brought into WGS 84 through PROJ; a point without one counts as
// WGS 84. A value: every move makes a new camera. A camera without location (an empty or null point, or one
// PROJ cannot convert) is empty: it equals nothing and every move of it gives null.
class CameraImpl : public ObjectImpl
{
    Q_OBJECT

public:
    CameraImpl(const std::shared_ptr<PointImpl> &location, double heading, double pitch, double roll);
    // Looks at the point from distance metres back along the line of sight given by the angles, which the
    // camera keeps.
    CameraImpl(const std::shared_ptr<PointImpl> &lookAtPoint, double distance, double heading, double pitch,
        double roll);
    ~CameraImpl() override;

    bool isEmpty() const { return m_empty; }
    // A new WGS 84 point with z; null for an empty camera.
    std::shared_ptr<PointImpl> location() const;
    double heading() const { return m_heading; }
    double pitch() const { return m_pitch; }
    double roll() const { return m_roll; }

    // Exact equality of location and angles; an empty camera equals nothing.
    bool operator==(const std::shared_ptr<CameraImpl> &other) const;

    std::shared_ptr<CameraImpl> elevate(double deltaAltitude) const;
    std::shared_ptr<CameraImpl> moveForward(double distance) const;
    std::shared_ptr<CameraImpl> moveTo(const std::shared_ptr<PointImpl> &location) const;
    // Along the straight line to the target, by the distance.
    std::shared_ptr<CameraImpl> moveToward(const std::shared_ptr<PointImpl> &target, double distance) const;
    // Turns the line of sight by the deltas and places the camera at its present distance from the target.
    std::shared_ptr<CameraImpl> rotateAround(const std::shared_ptr<PointImpl> &target, double deltaHeading,
        double deltaPitch, double deltaRoll) const;
    std::shared_ptr<CameraImpl> rotateTo(double heading, double pitch, double roll) const;
    // On the line from the target to the camera, at the distance divided by the factor (a non-zero number).
    std::shared_ptr<CameraImpl> zoomToward(const std::shared_ptr<PointImpl> &target, double factor) const;

    // Longitude, latitude and height in WGS 84 of a point; false for a null or empty point or one PROJ
    // cannot convert. A missing z counts as 0.
    static bool toWgs84(const std::shared_ptr<PointImpl> &point, double &lon, double &lat, double &z);

private:
    CameraImpl() = default;
    static std::shared_ptr<CameraImpl> make(double lon, double lat, double z, double h, double p, double r);

    bool m_empty = true;
    double m_lon = 0;
    double m_lat = 0;
    double m_z = 0;
    double m_heading = 0;
    double m_pitch = 0;
    double m_roll = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CameraImpl>)
