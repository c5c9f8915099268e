#pragma once

class SysInfoInterface;

class SysInfoPlatform
{
public:
    SysInfoPlatform() = delete;

    // A new system information back-end for this platform, without parent; the caller keeps it.
    static SysInfoInterface *getPlatform();
    // The process-wide system information, made on first use and freed when the process ends.
    static SysInfoInterface *instance();
};
