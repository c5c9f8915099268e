/*
 * Defines the list's constructor and destructor, both with default behaviour.
 */
#include "PortalPrivilegeListImpl.h"

namespace QGVImpl {

PortalPrivilegeListImpl::PortalPrivilegeListImpl() = default;

PortalPrivilegeListImpl::~PortalPrivilegeListImpl() = default;

} // namespace QGVImpl
