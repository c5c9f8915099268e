#pragma once

#include "CheckPermissionInterface.h"

// The desktop has no run-time permissions to check and no Android packages to find.
class CheckPermissionDesktop : public CheckPermissionInterface
{
    Q_OBJECT

public:
    using CheckPermissionInterface::CheckPermissionInterface;

    bool isCapabilityPermitted(int capability) override;
    bool isAppInstalled(const QString &appIdentifier) override;
};
