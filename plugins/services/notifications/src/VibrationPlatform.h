#pragma once

class VibrationInterface;

class VibrationPlatform
{
public:
    // The Android back-end when the process runs as Android, the desktop one otherwise.
    static VibrationInterface *getPlatform();
};
