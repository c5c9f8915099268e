/*
 * Default construction keeps the initial values given in the class definitions; a sector starts
 * with the ellipse's defaults plus its own two angles.
 */
#include "GeodesicEllipseParametersImpl.h"

#include "AngularUnitImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

GeodesicEllipseParametersImpl::GeodesicEllipseParametersImpl() = default;
GeodesicEllipseParametersImpl::~GeodesicEllipseParametersImpl() = default;

GeodesicSectorParametersImpl::GeodesicSectorParametersImpl() = default;
GeodesicSectorParametersImpl::~GeodesicSectorParametersImpl() = default;

} // namespace QGVImpl
