/*
 * Keeps the one process-wide environment object and checks its install directory. Setting a
 * directory only stores it; the disk is looked at when isInstallOk() or initialize() runs, so set
 * it before initialize() for the check to cover it.
 */
#include "TerrikRuntimeEnvironmentImpl.h"

#include "ErrorImpl.h"

#include <QFileInfo>

namespace QGVImpl {

TerrikRuntimeEnvironmentImpl::TerrikRuntimeEnvironmentImpl() = default;

TerrikRuntimeEnvironmentImpl::~TerrikRuntimeEnvironmentImpl() = default;

TerrikRuntimeEnvironmentImpl *TerrikRuntimeEnvironmentImpl::instance()
{
    // Built on the first call, once even when threads race for it; callers never own the pointer.
    static TerrikRuntimeEnvironmentImpl environment;
    return &environment;
}

void TerrikRuntimeEnvironmentImpl::setApiInfoObject(std::unique_ptr<ApiInfo> &&apiInfo)
{
    m_apiInfo = std::move(apiInfo);
}

bool TerrikRuntimeEnvironmentImpl::isInstallOk() const
{
    return m_installDirectory.isEmpty() || QFileInfo(m_installDirectory).isDir();
}

void TerrikRuntimeEnvironmentImpl::setInstallDirectory(const QString &installDirectory)
{
    m_installDirectory = installDirectory;
}

bool TerrikRuntimeEnvironmentImpl::initialize()
{
    if (isInstallOk())
        return true;
    auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeFileNotFound);
    error->setAdditionalMessage(
        QStringLiteral("The install directory does not exist: %1").arg(m_installDirectory));
    emit errorOccurred(error);
    return false;
}

} // namespace QGVImpl
