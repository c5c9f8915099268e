#pragma once

#include "CheckPermissionInterface.h"

// Checks Android run-time permissions without asking for them.
class CheckPermissionAndroid : public CheckPermissionInterface
{
    Q_OBJECT

public:
    using CheckPermissionInterface::CheckPermissionInterface;

    bool isCapabilityPermitted(int capability) override;
    // Asks the app template's activity, which asks the package manager.
    bool isAppInstalled(const QString &appIdentifier) override;

    bool isPermitted(const QString &permission);
};
