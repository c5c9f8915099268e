/*
 * Stores an outcome exactly as given; the caller must keep success and error consistent.
 */
#include "PortalResultImpl.h"

#include "ErrorImpl.h"

namespace QGVImpl {

PortalResultImpl::PortalResultImpl(
    const QString &itemId, bool success, const std::shared_ptr<ErrorImpl> &error)
    : m_itemId(itemId)
    , m_success(success)
    , m_error(error)
{ }

PortalResultImpl::~PortalResultImpl() = default;

} // namespace QGVImpl
