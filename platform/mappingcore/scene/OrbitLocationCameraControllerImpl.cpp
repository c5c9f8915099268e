/*
 * Derives the start distance, heading and pitch of an orbit from the target and an initial camera
 * point. Both setters run the derivation again, so they can be called in either order, and a new
 * target replaces the current distance and angles while an initial camera is set.
 */
#include "OrbitLocationCameraControllerImpl.h"

#include "CameraImpl.h"
#include "PointImpl.h"

#include <GeographicLib/LocalCartesian.hpp>

#include <cmath>

namespace QGVImpl {

OrbitLocationCameraControllerImpl::OrbitLocationCameraControllerImpl()
    : OrbitCameraControllerImpl(Type::OrbitLocation)
{ }

OrbitLocationCameraControllerImpl::~OrbitLocationCameraControllerImpl() = default;

void OrbitLocationCameraControllerImpl::setTargetLocation(const std::shared_ptr<PointImpl> &location)
{
    m_target = location;
    placeFromInitialCamera();
    emit cameraChanged();
}

void OrbitLocationCameraControllerImpl::setInitialCameraLocation(const std::shared_ptr<PointImpl> &location)
{
    m_initialCamera = location;
    placeFromInitialCamera();
}

void OrbitLocationCameraControllerImpl::placeFromInitialCamera()
{
    double targetLon = 0, targetLat = 0, targetH = 0, lon = 0, lat = 0, h = 0;
    if (!CameraImpl::toWgs84(m_target, targetLon, targetLat, targetH)
        || !CameraImpl::toWgs84(m_initialCamera, lon, lat, h))
        return;
    const GeographicLib::LocalCartesian frame(targetLat, targetLon, targetH);
    double east = 0, north = 0, up = 0;
    frame.Forward(lat, lon, h, east, north, up);
    const double distance = std::sqrt(east * east + north * north + up * up);
    // A camera at the target has no direction; the negated test also stops a NaN.
    if (!(distance > 0))
        return;
    const double degrees = 180.0 / M_PI;
    // A camera 100 m south and 100 m up gives distance 141.4, heading 0 and pitch 45.
    place(distance, std::atan2(-east, -north) * degrees, std::atan2(std::hypot(east, north), up) * degrees);
}

} // namespace QGVImpl
