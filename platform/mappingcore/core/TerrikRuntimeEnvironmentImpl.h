#pragma once

#include "ApiInfo.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

// The core's process-wide environment.
class TerrikRuntimeEnvironmentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static TerrikRuntimeEnvironmentImpl *instance();

    // Takes ownership; a later call replaces the object.
    void setApiInfoObject(std::unique_ptr<ApiInfo> &&apiInfo);
    const ApiInfo *apiInfoObject() const { return m_apiInfo.get(); }

private:
    TerrikRuntimeEnvironmentImpl();
    ~TerrikRuntimeEnvironmentImpl() override;

    std::unique_ptr<ApiInfo> m_apiInfo;
};

} // namespace QGVImpl
