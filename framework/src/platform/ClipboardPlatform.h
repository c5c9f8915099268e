#pragma once

class ClipboardInterface;

class ClipboardPlatform
{
public:
    // A new share back-end for the platform the process runs on; the caller owns it.
    static ClipboardInterface *getPlatform();
};
