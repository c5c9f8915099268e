/*
 * Supplies the two ends of a line of sight from geo elements. The setters store their value and
 * call recompute(), which comes back through currentEnds() to read the elements' geometry afresh,
 * so no position is cached here. The position and follow helpers are static because the geo
 * element viewshed uses them too.
 */
#include "GeoElementLineOfSightImpl.h"

#include "CameraImpl.h"
#include "FeatureImpl.h"
#include "GraphicImpl.h"
#include "PointImpl.h"

#include <GeographicLib/LocalCartesian.hpp>

#include <cmath>

namespace QGVImpl {

GeoElementLineOfSightImpl::GeoElementLineOfSightImpl()
    : LineOfSightImpl(Qelvo::TerrikRuntime::AnalysisType::AnalysisTypeGeoElementLineOfSight)
{ }

GeoElementLineOfSightImpl::~GeoElementLineOfSightImpl() = default;

bool GeoElementLineOfSightImpl::elementPosition(
    const std::shared_ptr<GeoElementImpl> &element, const double offset[3], Position *position)
{
    const auto point = element ? std::dynamic_pointer_cast<PointImpl>(element->geometry()) : nullptr;
    double lon = 0, lat = 0, z = 0;
    if (!CameraImpl::toWgs84(point, lon, lat, z))
        return false;
    // The frame has its origin at the point, and both calls take latitude before longitude.
    // Offsets of 0, 0, 10 raise the point by 10 m.
    const GeographicLib::LocalCartesian frame(lat, lon, z);
    frame.Reverse(offset[0], offset[1], offset[2], position->lat, position->lon, position->z);
    // A result that is not finite counts as a missing end, although *position has been written by
    // then.
    return std::isfinite(position->lat) && std::isfinite(position->lon) && std::isfinite(position->z);
}

QMetaObject::Connection GeoElementLineOfSightImpl::followElement(
    const std::shared_ptr<GeoElementImpl> &element, QObject *context, const std::function<void()> &moved)
{
    if (auto *graphic = dynamic_cast<GraphicImpl *>(element.get()))
        return QObject::connect(graphic, &GraphicImpl::drawingChanged, context, moved);
    // A default connection is invalid, and the setters can disconnect it later without effect.
    return QMetaObject::Connection();
}

void GeoElementLineOfSightImpl::setObserverGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    // The old element may live on elsewhere, and its moves must no longer recompute this line.
    disconnect(m_observerMoves);
    m_observer = element;
    m_observerMoves = followElement(element, this, [this] { recompute(); });
    recompute();
}

void GeoElementLineOfSightImpl::setTargetGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    disconnect(m_targetMoves);
    m_target = element;
    m_targetMoves = followElement(element, this, [this] { recompute(); });
    recompute();
}

void GeoElementLineOfSightImpl::setOffset(double &field, double offset)
{
    field = offset;
    recompute();
}

bool GeoElementLineOfSightImpl::currentEnds(Position *observer, Position *target) const
{
    return elementPosition(m_observer, m_observerOffset, observer)
        && elementPosition(m_target, m_targetOffset, target);
}

} // namespace QGVImpl
