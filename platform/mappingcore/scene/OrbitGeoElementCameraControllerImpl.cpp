/*
 * Turns a geo element and three local offsets into the point the orbit camera looks at. The point
 * is not stored: targetPoint works it out from the element's current geometry on each call, so a
 * change of element or offsets only has to be kept and announced with cameraChanged. The
 * single-axis setters and the animated one all go through setOffsets.
 */
#include "OrbitGeoElementCameraControllerImpl.h"

#include "CameraImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureImpl.h"
#include "GraphicImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <GeographicLib/LocalCartesian.hpp>

namespace QGVImpl {

OrbitGeoElementCameraControllerImpl::OrbitGeoElementCameraControllerImpl()
    : OrbitCameraControllerImpl(Type::OrbitGeoElement)
{ }

OrbitGeoElementCameraControllerImpl::~OrbitGeoElementCameraControllerImpl() = default;

void OrbitGeoElementCameraControllerImpl::setTargetGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    // The old connection goes first, or a graphic that is no longer the target would still emit
    // cameraChanged here. For an element that is not a GraphicImpl, nothing is connected in its
    // place.
    disconnect(m_moves);
    m_element = element;
    if (auto *graphic = dynamic_cast<GraphicImpl *>(element.get()))
        m_moves = connect(graphic, &GraphicImpl::drawingChanged, this, &CameraControllerImpl::cameraChanged);
    emit cameraChanged();
}

void OrbitGeoElementCameraControllerImpl::setOffsets(double x, double y, double z)
{
    // The comparison is exact, so setting the same offsets again emits nothing.
    if (x == m_offset[0] && y == m_offset[1] && z == m_offset[2])
        return;
    m_offset[0] = x;
    m_offset[1] = y;
    m_offset[2] = z;
    emit cameraChanged();
}

void OrbitGeoElementCameraControllerImpl::setTargetOffsetX(double offset)
{
    setOffsets(offset, m_offset[1], m_offset[2]);
}

void OrbitGeoElementCameraControllerImpl::setTargetOffsetY(double offset)
{
    setOffsets(m_offset[0], offset, m_offset[2]);
}

void OrbitGeoElementCameraControllerImpl::setTargetOffsetZ(double offset)
{
    setOffsets(m_offset[0], m_offset[1], offset);
}

std::shared_ptr<TaskWatcherImpl> OrbitGeoElementCameraControllerImpl::setTargetOffsets(
    double x, double y, double z, float duration)
{
    // The start values are captured once, so each frame interpolates from the same origin instead
    // of from the previous frame: from 10 to 30, a progress of 0.25 gives 15.
    const double x0 = m_offset[0];
    const double y0 = m_offset[1];
    const double z0 = m_offset[2];
    return animate(
        m_offsets, duration,
        [this, x0, y0, z0, x, y, z](double progress) {
            setOffsets(x0 + (x - x0) * progress, y0 + (y - y0) * progress, z0 + (z - z0) * progress);
        },
        [this](const QUuid &taskId, bool succeeded) { emit setTargetOffsetsCompleted(taskId, succeeded); });
}

std::shared_ptr<PointImpl> OrbitGeoElementCameraControllerImpl::targetPoint() const
{
    const auto geometry = m_element ? m_element->geometry() : nullptr;
    if (!geometry || geometry->isEmpty())
        return nullptr;
    std::shared_ptr<PointImpl> point = std::dynamic_pointer_cast<PointImpl>(geometry);
    if (!point) {
        const auto extent = geometry->extent();
        if (!extent)
            return nullptr;
        // An extent from 10 to 20 in x gives 15. The centre is built from x and y alone, so
        // heights within the geometry do not count.
        point = std::make_shared<PointImpl>((extent->xMin() + extent->xMax()) / 2.0,
            (extent->yMin() + extent->yMax()) / 2.0, geometry->spatialReference());
    }
    double lon = 0, lat = 0, h = 0;
    if (!CameraImpl::toWgs84(point, lon, lat, h))
        return nullptr;
    // LocalCartesian takes latitude before longitude, PointImpl longitude before latitude. Reverse
    // turns east, north and up metres into a position, so offsets of 0, 0, 10 give a point 10 m
    // above the target.
    const GeographicLib::LocalCartesian frame(lat, lon, h);
    double offsetLat = 0, offsetLon = 0, offsetH = 0;
    frame.Reverse(m_offset[0], m_offset[1], m_offset[2], offsetLat, offsetLon, offsetH);
    return std::make_shared<PointImpl>(offsetLon, offsetLat, offsetH, SpatialReferenceImpl::wgs84());
}

} // namespace QGVImpl
