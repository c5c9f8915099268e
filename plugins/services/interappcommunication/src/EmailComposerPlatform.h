#pragma once

class EmailComposerInterface;

class EmailComposerPlatform
{
public:
    // The Android back-end when the process runs as Android, the xdg-email one otherwise.
    static EmailComposerInterface *getPlatform();
};
