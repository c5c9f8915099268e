/*
 * Reports the portal item type for this kind of item; the rest is inherited.
 */
#include "PortalItemImpl.h"

namespace QGVImpl {

PortalItemImpl::PortalItemImpl() = default;

PortalItemImpl::~PortalItemImpl() = default;

Qelvo::TerrikRuntime::ItemType PortalItemImpl::itemType() const
{
    return Qelvo::TerrikRuntime::ItemType::ItemTypePortalItem;
}

} // namespace QGVImpl
