#pragma once

class HapticFeedbackPrivate
{
public:
    enum HapticFeedbackPrivateType {
        HapticFeedbackTypeLight = 0,
        HapticFeedbackTypeMedium = 1,
        HapticFeedbackTypeHeavy = 2,
        HapticFeedbackTypeTick = 3,
        HapticFeedbackTypeSuccess = 4,
        HapticFeedbackTypeError = 5,
        HapticFeedbackTypeWarning = 6,
        HapticFeedbackTypeSelect = 7,
    };

    // The patterns need Android 8.0 (API level 26); the desktop reports level 0.
    static bool supported();
    static void send(int type);
};
