/*
 * Holds a geometry together with its KML type, altitude mode and flags; the geometry is shared
 * with the caller, and no setter changes them later.
 */
#include "KmlGeometryImpl.h"

#include "GeometryImpl.h"

namespace QGVImpl {

KmlGeometryImpl::KmlGeometryImpl(Qelvo::TerrikRuntime::KmlGeometryType type,
    const std::shared_ptr<GeometryImpl> &geometry, Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode,
    bool extruded, bool tessellated)
    : m_type(type)
    , m_geometry(geometry)
    , m_altitudeMode(altitudeMode)
    , m_extruded(extruded)
    , m_tessellated(tessellated)
{ }

KmlGeometryImpl::~KmlGeometryImpl() = default;

} // namespace QGVImpl
