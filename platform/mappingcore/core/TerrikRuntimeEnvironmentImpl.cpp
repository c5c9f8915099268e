#include "TerrikRuntimeEnvironmentImpl.h"

namespace QGVImpl {

TerrikRuntimeEnvironmentImpl::TerrikRuntimeEnvironmentImpl() = default;

TerrikRuntimeEnvironmentImpl::~TerrikRuntimeEnvironmentImpl() = default;

TerrikRuntimeEnvironmentImpl *TerrikRuntimeEnvironmentImpl::instance()
{
    static TerrikRuntimeEnvironmentImpl environment;
    return &environment;
}

void TerrikRuntimeEnvironmentImpl::setApiInfoObject(std::unique_ptr<ApiInfo> &&apiInfo)
{
    m_apiInfo = std::move(apiInfo);
}

} // namespace QGVImpl
