#pragma once

class ClipboardInterface;

class ClipboardPlatform
{
public:
    // A new share back-end for the platform the process runs on; the caller owns it.
    static ClipboardInterface *getPlatform();
    // The process-wide share back-end, made on first use and freed when the process ends.
    static ClipboardInterface *instance();
};
