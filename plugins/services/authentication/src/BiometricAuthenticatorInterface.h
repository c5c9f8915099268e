/*
 * Abstract contract for a platform's fingerprint back-end: authenticate() returns nothing, and the
 * outcome comes later through accepted() or rejected().
 */
#pragma once

#include "ReasonType.h"

#include <QObject>

class BiometricAuthenticatorInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() = 0;
    virtual bool isActivated() = 0;
    virtual void authenticate() = 0;
    virtual void setMessage(QString message) = 0;
    virtual QString getErrorMessage() = 0;

signals:
    void accepted();
    void rejected(ReasonType::Reason reason);
};
