/*
 * Gives the viewshed base an observer built from a point, a heading and a pitch. A change stores
 * its value and calls recompute(), which calls back currentObserver() to read them.
 */
#include "LocationViewshedImpl.h"

#include "CameraImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

LocationViewshedImpl::LocationViewshedImpl()
    : ViewshedImpl(Qelvo::TerrikRuntime::AnalysisType::AnalysisTypeLocationViewshed)
{ }

LocationViewshedImpl::~LocationViewshedImpl() = default;

void LocationViewshedImpl::setLocation(const std::shared_ptr<PointImpl> &location)
{
    m_location = location;
    recompute();
}

void LocationViewshedImpl::setHeading(double heading)
{
    m_heading = heading;
    recompute();
}

void LocationViewshedImpl::setPitch(double pitch)
{
    m_pitch = pitch;
    recompute();
}

void LocationViewshedImpl::setInitCamera(const std::shared_ptr<CameraImpl> &camera)
{
    // Kept even when null or empty, although the observer then stays as it was.
    m_initCamera = camera;
    updateFromCamera(camera);
}

void LocationViewshedImpl::updateFromCamera(const std::shared_ptr<CameraImpl> &camera)
{
    if (!camera || camera->isEmpty())
        return;
    // Assigned directly, not through the setters, so that one recompute() covers all three values.
    m_location = camera->location();
    m_heading = camera->heading();
    m_pitch = camera->pitch();
    recompute();
}

bool LocationViewshedImpl::currentObserver(Observer *observer) const
{
    // False makes recompute() stop without an observer.
    if (!CameraImpl::toWgs84(m_location, observer->lon, observer->lat, observer->z))
        return false;
    observer->heading = m_heading;
    observer->pitch = m_pitch;
    return true;
}

} // namespace QGVImpl
