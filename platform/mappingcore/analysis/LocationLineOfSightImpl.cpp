/*
 * Feeds the line of sight base with two stored points: a setter keeps the new point and
 * recomputes, and currentEnds() delivers both in WGS 84.
 */
#include "LocationLineOfSightImpl.h"

#include "CameraImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

LocationLineOfSightImpl::LocationLineOfSightImpl()
    : LineOfSightImpl(Qelvo::TerrikRuntime::AnalysisType::AnalysisTypeLocationLineOfSight)
{ }

LocationLineOfSightImpl::~LocationLineOfSightImpl() = default;

void LocationLineOfSightImpl::setObserverLocation(const std::shared_ptr<PointImpl> &location)
{
    m_observer = location;
    recompute();
}

void LocationLineOfSightImpl::setTargetLocation(const std::shared_ptr<PointImpl> &location)
{
    m_target = location;
    recompute();
}

bool LocationLineOfSightImpl::currentEnds(Position *observer, Position *target) const
{
    // The && stops at a failed observer, leaving the target unwritten, so use both ends only on
    // true.
    return CameraImpl::toWgs84(m_observer, observer->lon, observer->lat, observer->z)
        && CameraImpl::toWgs84(m_target, target->lon, target->lat, target->z);
}

} // namespace QGVImpl
