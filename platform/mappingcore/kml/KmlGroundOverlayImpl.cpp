/*
 * Stores where a ground overlay lies and derives the node's extent from its geometry, so container
 * unions above it follow each new placement; a null geometry clears the extent.
 */
#include "KmlGroundOverlayImpl.h"

#include "EnvelopeImpl.h"
#include "GeometryImpl.h"

namespace QGVImpl {

KmlGroundOverlayImpl::KmlGroundOverlayImpl()
    : KmlNodeImpl(Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlGroundOverlay)
{ }

KmlGroundOverlayImpl::~KmlGroundOverlayImpl() = default;

void KmlGroundOverlayImpl::setPlacement(const std::shared_ptr<GeometryImpl> &geometry, double rotation,
    double altitude, Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode)
{
    m_geometry = geometry;
    m_rotation = rotation;
    m_altitude = altitude;
    m_altitudeMode = altitudeMode;
    setExtent(geometry ? geometry->extent() : nullptr);
}

} // namespace QGVImpl
