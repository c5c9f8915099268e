#pragma once

#include <QObject>

// The platform's permission check behind Corvala's checkCapability and isAppInstalled.
class CheckPermissionInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `capability` is a PermissionType::Capability number; other numbers are not permitted.
    virtual bool isCapabilityPermitted(int capability) = 0;
    virtual bool isAppInstalled(const QString &appIdentifier) = 0;
};
