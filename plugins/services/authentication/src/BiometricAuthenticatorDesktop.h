#pragma once

#include "BiometricAuthenticatorInterface.h"

// A desktop offers no fingerprint authentication: every request is rejected as unsupported.
class BiometricAuthenticatorDesktop : public BiometricAuthenticatorInterface
{
    Q_OBJECT

public:
    using BiometricAuthenticatorInterface::BiometricAuthenticatorInterface;

    bool isSupported() override { return false; }
    bool isActivated() override { return false; }
    void authenticate() override;
    void setMessage(QString message) override { Q_UNUSED(message) }
    QString getErrorMessage() override;
};
