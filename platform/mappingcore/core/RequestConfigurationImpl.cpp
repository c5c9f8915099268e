/*
 * Keeps the process-wide request configuration and user agent text in one function-local state,
 * which the static accessors read and write.
 */
#include "RequestConfigurationImpl.h"

namespace QGVImpl {

namespace {

struct GlobalState
{
    std::shared_ptr<RequestConfigurationImpl> configuration;
    QString additionalUserAgentInfo;
};

// Built on first use, so it is ready even for a call made while other statics are initialised.
GlobalState &globalState()
{
    static GlobalState state;
    return state;
}

} // namespace

RequestConfigurationImpl::RequestConfigurationImpl() = default;

RequestConfigurationImpl::~RequestConfigurationImpl() = default;

std::shared_ptr<RequestConfigurationImpl> RequestConfigurationImpl::globalRequestConfiguration()
{
    return globalState().configuration;
}

void RequestConfigurationImpl::setGlobalRequestConfiguration(
    const std::shared_ptr<RequestConfigurationImpl> &configuration)
{
    // A global configuration can therefore be replaced but not removed. Holders of the former one
    // keep it through their shared pointer.
    if (configuration)
        globalState().configuration = configuration;
}

QString RequestConfigurationImpl::additionalUserAgentInfo()
{
    return globalState().additionalUserAgentInfo;
}

void RequestConfigurationImpl::setAdditionalUserAgentInfo(const QString &additionalUserAgentInfo)
{
    globalState().additionalUserAgentInfo = additionalUserAgentInfo;
}

} // namespace QGVImpl
