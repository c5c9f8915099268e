#pragma once

class CheckPermissionInterface;

class CheckPermissionPlatform
{
public:
    CheckPermissionPlatform() = delete;

    // A new permission check for this platform, without parent; the caller keeps it.
    static CheckPermissionInterface *getPlatform();
    // The process-wide permission check, made on first use and freed when the process ends.
    static CheckPermissionInterface *instance();
};
