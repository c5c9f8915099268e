/*
 * Defines the constructor and destructor; the default values come from the header's member
 * initializers.
 */
#include "GeocodeParametersImpl.h"

#include "GeometryImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

GeocodeParametersImpl::GeocodeParametersImpl() = default;
GeocodeParametersImpl::~GeocodeParametersImpl() = default;

} // namespace QGVImpl
