#pragma once

#include "SecureStorageInterface.h"

// Keeps the values in the Secret Service of the session (the default collection), one item per key
// with the attributes "application" and "key". Nothing is written anywhere else and no value is logged.
class SecureStorageDesktop : public SecureStorageInterface
{
    Q_OBJECT

public:
    using SecureStorageInterface::SecureStorageInterface;

    bool setValue(const QJSValue &key, const QJSValue &value) override;
    QJSValue value(const QJSValue &key) override;
    int keyLength() override { return MaximumLength; }
    int valueLength() override { return MaximumLength; }

private:
    // Whether a session bus is there and a Secret Service owns or can start its name; else reports
    // the platform as unsupported.
    bool serviceAvailable();
};
