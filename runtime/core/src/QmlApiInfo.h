#pragma once

#include "ApiInfo.h"

// The API information the module hands to the core library: "QML", or what the application sets in its
// property "Qelvo.TerrikRuntime.ApiInfo".
class QmlApiInfo : public QGVImpl::ApiInfo
{
public:
    explicit QmlApiInfo(const QString &apiInfo);
    ~QmlApiInfo() override;

    QString apiInfo() const override { return m_apiInfo; }

private:
    QString m_apiInfo;
};
