/*
 * Keeps a measured distance and two azimuths together with shared ownership of their units,
 * copying the constructor's arguments as they come, with no check or conversion.
 */
#include "GeodeticDistanceResultImpl.h"

#include "AngularUnitImpl.h"
#include "LinearUnitImpl.h"

namespace QGVImpl {

GeodeticDistanceResultImpl::GeodeticDistanceResultImpl(double distance,
    const std::shared_ptr<LinearUnitImpl> &distanceUnit, double azimuth1, double azimuth2,
    const std::shared_ptr<AngularUnitImpl> &azimuthUnit)
    : m_distance(distance)
    , m_distanceUnit(distanceUnit)
    , m_azimuth1(azimuth1)
    , m_azimuth2(azimuth2)
    , m_azimuthUnit(azimuthUnit)
{ }

GeodeticDistanceResultImpl::~GeodeticDistanceResultImpl() = default;

} // namespace QGVImpl
