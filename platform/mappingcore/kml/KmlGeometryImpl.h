#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class GeometryImpl;

// One geometry of a placemark as KML states it: a WGS 84 geometry with altitude mode, extrusion and
// tessellation. A Model is its location point.
class KmlGeometryImpl : public ObjectImpl
{
    Q_OBJECT

public:
    KmlGeometryImpl(Qelvo::TerrikRuntime::KmlGeometryType type, const std::shared_ptr<GeometryImpl> &geometry,
        Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode, bool extruded, bool tessellated);
    ~KmlGeometryImpl() override;

    Qelvo::TerrikRuntime::KmlGeometryType type() const { return m_type; }
    std::shared_ptr<GeometryImpl> geometry() const { return m_geometry; }
    Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode() const { return m_altitudeMode; }
    bool isExtruded() const { return m_extruded; }
    bool isTessellated() const { return m_tessellated; }

private:
    Qelvo::TerrikRuntime::KmlGeometryType m_type;
    std::shared_ptr<GeometryImpl> m_geometry;
    Qelvo::TerrikRuntime::KmlAltitudeMode m_altitudeMode;
    bool m_extruded;
    bool m_tessellated;
};

} // namespace QGVImpl
