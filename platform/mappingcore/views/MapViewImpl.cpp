#include "MapViewImpl.h"

#include <limits>

namespace QGVImpl {

MapViewImpl::MapViewImpl(int width, int height)
    : GeoViewImpl(GeoViewType::GeoViewTypeMapView, width, height)
{ }

MapViewImpl::~MapViewImpl() = default;

double MapViewImpl::scale() const
{
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace QGVImpl
