/*
 * Defines the list's constructor and destructor; both are defaulted.
 */
#include "PortalItemCommentListImpl.h"

namespace QGVImpl {

PortalItemCommentListImpl::PortalItemCommentListImpl() = default;

PortalItemCommentListImpl::~PortalItemCommentListImpl() = default;

} // namespace QGVImpl
