#include "EncEnvironmentSettingsImpl.h"

#include "EncDisplaySettingsImpl.h"
#include "ErrorImpl.h"

#include <QFileInfo>

namespace QGVImpl {

EncEnvironmentSettingsImpl *EncEnvironmentSettingsImpl::instance()
{
    // Static teardown destroys it; whatever connects to it must let go before (the wrappers do so in a
    // post routine of the application).
    static EncEnvironmentSettingsImpl settings;
    return &settings;
}

EncEnvironmentSettingsImpl::EncEnvironmentSettingsImpl()
    : m_displaySettings(std::make_shared<EncDisplaySettingsImpl>())
{ }

EncEnvironmentSettingsImpl::~EncEnvironmentSettingsImpl() = default;

void EncEnvironmentSettingsImpl::setResourcePath(const QString &path)
{
    m_resourcePath = path;
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        emit errorOccurred(
            std::make_shared<ErrorImpl>(QStringLiteral("The ENC resource path is no folder: %1").arg(path),
                Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
}

} // namespace QGVImpl
