#pragma once

#include "ApiInfo.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

// The core's process-wide environment. Without an install directory the core runs from what is built
// into it; with one, that folder must exist.
class TerrikRuntimeEnvironmentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static TerrikRuntimeEnvironmentImpl *instance();

    // Takes ownership; a later call replaces the object.
    void setApiInfoObject(std::unique_ptr<ApiInfo> &&apiInfo);
    const ApiInfo *apiInfoObject() const { return m_apiInfo.get(); }

    // True when no install directory is set or the one set is an existing folder.
    bool isInstallOk() const;
    QString installDirectory() const { return m_installDirectory; }
    void setInstallDirectory(const QString &installDirectory);
    // Checks the install; false, with an error through errorOccurred, when it is not usable.
    bool initialize();

private:
    TerrikRuntimeEnvironmentImpl();
    ~TerrikRuntimeEnvironmentImpl() override;

    std::unique_ptr<ApiInfo> m_apiInfo;
    QString m_installDirectory;
};

} // namespace QGVImpl
