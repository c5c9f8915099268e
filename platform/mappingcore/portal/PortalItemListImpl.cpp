#include "PortalItemListImpl.h"

namespace QGVImpl {

PortalItemListImpl::PortalItemListImpl() = default;

PortalItemListImpl::~PortalItemListImpl() = default;

} // namespace QGVImpl
