#pragma once

// Switches the framework's own logging categories as a whole.
class Debug
{
public:
    Debug() = delete;

    static void setAllEnabled(bool enabled);
    static void loadFilterRules();
};
