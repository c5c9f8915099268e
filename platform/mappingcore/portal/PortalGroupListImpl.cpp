/*
 * Defines the empty constructor and destructor of the group list.
 */
#include "PortalGroupListImpl.h"

namespace QGVImpl {

PortalGroupListImpl::PortalGroupListImpl() = default;

PortalGroupListImpl::~PortalGroupListImpl() = default;

} // namespace QGVImpl
