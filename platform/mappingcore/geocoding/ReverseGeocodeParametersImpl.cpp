/*
 * Defaults the constructor and destructor out of line, with SpatialReferenceImpl.h included.
 */
#include "ReverseGeocodeParametersImpl.h"

#include "SpatialReferenceImpl.h"

namespace QGVImpl {

ReverseGeocodeParametersImpl::ReverseGeocodeParametersImpl() = default;
ReverseGeocodeParametersImpl::~ReverseGeocodeParametersImpl() = default;

} // namespace QGVImpl
