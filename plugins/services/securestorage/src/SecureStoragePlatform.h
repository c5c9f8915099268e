#pragma once

class SecureStorageInterface;

class SecureStoragePlatform
{
public:
    // The Android back-end when the process runs as Android, the Secret Service one otherwise.
    static SecureStorageInterface *getPlatform();
};
