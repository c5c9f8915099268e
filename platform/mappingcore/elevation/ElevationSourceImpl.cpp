/*
 * Fixes the source's kind once, at construction; probe is left to subclasses.
 */
#include "ElevationSourceImpl.h"

namespace QGVImpl {

ElevationSourceImpl::ElevationSourceImpl(Type type)
    : m_type(type)
{ }

ElevationSourceImpl::~ElevationSourceImpl() = default;

} // namespace QGVImpl
