#pragma once

class PlatformUtility
{
public:
    // True while the GUI application's state is "active".
    static bool isApplicationForeground();
};
