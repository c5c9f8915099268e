/*
 * Permits every number from Location through Microphone, relying on their order, and reports no
 * app as installed.
 */
#include "CheckPermissionDesktop.h"

#include "PermissionType.h"

bool CheckPermissionDesktop::isCapabilityPermitted(int capability)
{
    return capability >= PermissionType::Location && capability <= PermissionType::Microphone;
}

bool CheckPermissionDesktop::isAppInstalled(const QString &appIdentifier)
{
    Q_UNUSED(appIdentifier)
    return false;
}
