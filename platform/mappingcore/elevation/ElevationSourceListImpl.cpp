/*
 * Construction and destruction only; the header turns list changes into signals.
 */
#include "ElevationSourceListImpl.h"

namespace QGVImpl {

ElevationSourceListImpl::ElevationSourceListImpl() = default;

ElevationSourceListImpl::~ElevationSourceListImpl() = default;

} // namespace QGVImpl
