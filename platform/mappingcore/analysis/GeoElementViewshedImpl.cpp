/*
 * Gives a viewshed its observer from a geo element, using the same position and follow helpers as
 * the line of sight between geo elements. The setters store their value and recompute, and
 * currentObserver() builds the observer from what is stored.
 */
#include "GeoElementViewshedImpl.h"

#include "GeoElementLineOfSightImpl.h"

namespace QGVImpl {

GeoElementViewshedImpl::GeoElementViewshedImpl()
    : ViewshedImpl(Qelvo::TerrikRuntime::AnalysisType::AnalysisTypeGeoElementViewshed)
{ }

GeoElementViewshedImpl::~GeoElementViewshedImpl() = default;

void GeoElementViewshedImpl::setGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    // Done before the connection is replaced, or the previous element would go on triggering
    // recomputes.
    disconnect(m_moves);
    m_element = element;
    m_moves = GeoElementLineOfSightImpl::followElement(element, this, [this] { recompute(); });
    recompute();
}

void GeoElementViewshedImpl::setHeadingOffset(double offset)
{
    m_headingOffset = offset;
    recompute();
}

void GeoElementViewshedImpl::setPitchOffset(double offset)
{
    m_pitchOffset = offset;
    recompute();
}

void GeoElementViewshedImpl::setOffsetX(double offset)
{
    m_offset[0] = offset;
    recompute();
}

void GeoElementViewshedImpl::setOffsetY(double offset)
{
    m_offset[1] = offset;
    recompute();
}

void GeoElementViewshedImpl::setOffsetZ(double offset)
{
    m_offset[2] = offset;
    recompute();
}

bool GeoElementViewshedImpl::currentObserver(Observer *observer) const
{
    LineOfSightImpl::Position position;
    if (!GeoElementLineOfSightImpl::elementPosition(m_element, m_offset, &position))
        return false;
    observer->lon = position.lon;
    observer->lat = position.lat;
    observer->z = position.z;
    // The offset is the heading itself: the element contributes its position only, not a direction
    // of its own.
    observer->heading = m_headingOffset;
    // A pitch of 90 is the horizon, so an offset of -10 gives 80.
    observer->pitch = 90.0 + m_pitchOffset;
    return true;
}

} // namespace QGVImpl
