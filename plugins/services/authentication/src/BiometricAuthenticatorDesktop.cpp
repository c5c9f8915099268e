#include "BiometricAuthenticatorDesktop.h"

#include "UIStrings.h"

void BiometricAuthenticatorDesktop::authenticate()
{
    // Later, as the answer of a real dialog would come: a handler connected after the call still hears it.
    QMetaObject::invokeMethod(
        this, [this] { emit rejected(ReasonType::PlatformNotSupported); }, Qt::QueuedConnection);
}

QString BiometricAuthenticatorDesktop::getErrorMessage()
{
    return LINUX_ERROR_MESSAGE;
}
