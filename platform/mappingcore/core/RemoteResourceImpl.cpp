/*
 * Chooses the configuration for a resource's requests; the result is not null, so callers need no
 * check.
 */
#include "RemoteResourceImpl.h"

#include "CredentialImpl.h"
#include "RequestConfigurationImpl.h"

namespace QGVImpl {

RemoteResourceImpl::~RemoteResourceImpl() = default;

std::shared_ptr<RequestConfigurationImpl> RemoteResourceImpl::effectiveRequestConfiguration() const
{
    if (m_requestConfiguration)
        return m_requestConfiguration;
    if (auto global = RequestConfigurationImpl::globalRequestConfiguration())
        return global;
    // A new object at each call: changing it affects no other request.
    return std::make_shared<RequestConfigurationImpl>();
}

} // namespace QGVImpl
