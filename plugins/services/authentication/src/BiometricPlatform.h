#pragma once

class BiometricAuthenticatorInterface;

class BiometricPlatform
{
public:
    // The Android back-end when the process runs as Android, the desktop one otherwise.
    static BiometricAuthenticatorInterface *getPlatform();
};
