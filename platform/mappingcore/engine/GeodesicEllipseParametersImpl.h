#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class AngularUnitImpl;
class LinearUnitImpl;
class PointImpl;

// What ellipseGeodesic draws. Defaults: a polygon of at most 10000 vertices, axis direction 0 (north),
// both semi-axes 0, no maximum segment length (NaN), no centre, no units (metres and degrees are taken
// then).
//
// Vertex count: with a positive maxSegmentLength, as many as keep every chord along the outline no longer
// than it (at least 8 for a closed outline), but never more than maxPointCount; without one, maxPointCount.
// Lengths are in linearUnit, directions in angularUnit, clockwise from north.
//
// The wrappers keep their connections to unit and point objects as the dynamic properties
// "Qelvo_angularUnit", "Qelvo_linearUnit" and "Qelvo_center" of this object.
class GeodesicEllipseParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeodesicEllipseParametersImpl();
    ~GeodesicEllipseParametersImpl() override;

    std::shared_ptr<AngularUnitImpl> angularUnit() const { return m_angularUnit; }
    void setAngularUnit(const std::shared_ptr<AngularUnitImpl> &unit) { m_angularUnit = unit; }
    std::shared_ptr<LinearUnitImpl> linearUnit() const { return m_linearUnit; }
    void setLinearUnit(const std::shared_ptr<LinearUnitImpl> &unit) { m_linearUnit = unit; }
    std::shared_ptr<PointImpl> center() const { return m_center; }
    void setCenter(const std::shared_ptr<PointImpl> &center) { m_center = center; }
    Qelvo::TerrikRuntime::GeometryType geometryType() const { return m_geometryType; }
    void setGeometryType(Qelvo::TerrikRuntime::GeometryType type) { m_geometryType = type; }
    quint32 maxPointCount() const { return m_maxPointCount; }
    void setMaxPointCount(quint32 count) { m_maxPointCount = count; }
    double axisDirection() const { return m_axisDirection; }
    void setAxisDirection(double direction) { m_axisDirection = direction; }
    double maxSegmentLength() const { return m_maxSegmentLength; }
    void setMaxSegmentLength(double length) { m_maxSegmentLength = length; }
    double semiAxis1Length() const { return m_semiAxis1Length; }
    void setSemiAxis1Length(double length) { m_semiAxis1Length = length; }
    double semiAxis2Length() const { return m_semiAxis2Length; }
    void setSemiAxis2Length(double length) { m_semiAxis2Length = length; }

private:
    std::shared_ptr<AngularUnitImpl> m_angularUnit;
    std::shared_ptr<LinearUnitImpl> m_linearUnit;
    std::shared_ptr<PointImpl> m_center;
    Qelvo::TerrikRuntime::GeometryType m_geometryType
        = Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon;
    quint32 m_maxPointCount = 10000;
    double m_axisDirection = 0;
    double m_maxSegmentLength = qQNaN();
    double m_semiAxis1Length = 0;
    double m_semiAxis2Length = 0;
};

// What sectorGeodesic draws: the ellipse's arc from startDirection clockwise over sectorAngle (both 0 by
// default), closed through the centre for a polygon; a polyline is the same outline, a multipoint its
// vertices.
class GeodesicSectorParametersImpl : public GeodesicEllipseParametersImpl
{
    Q_OBJECT

public:
    GeodesicSectorParametersImpl();
    ~GeodesicSectorParametersImpl() override;

    double startDirection() const { return m_startDirection; }
    void setStartDirection(double direction) { m_startDirection = direction; }
    double sectorAngle() const { return m_sectorAngle; }
    void setSectorAngle(double angle) { m_sectorAngle = angle; }

private:
    double m_startDirection = 0;
    double m_sectorAngle = 0;
};

} // namespace QGVImpl
