/*
 * Defaults the constructor and destructor with the geometry and point headers included.
 */
#include "SuggestParametersImpl.h"

#include "GeometryImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

SuggestParametersImpl::SuggestParametersImpl() = default;
SuggestParametersImpl::~SuggestParametersImpl() = default;

} // namespace QGVImpl
