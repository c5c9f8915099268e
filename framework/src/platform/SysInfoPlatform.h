#pragma once

class SysInfoInterface;

class SysInfoPlatform
{
public:
    SysInfoPlatform() = delete;

    // A new system information back-end for this platform, without parent; the caller keeps it.
    static SysInfoInterface *getPlatform();
};
