#pragma once

// Keeping the display on, for the whole process.
class PlatformPrivate
{
public:
    // The setter's results; the values of PlatformType::StayAwakeErrorStatus.
    enum Status { Success = 0, Failed = 1, ApplicationHidden = 2, PlatformNotSupported = 3 };

    static bool stayAwake() { return mStayAwake; }
    // Turning on needs the app in the foreground; turning off is never refused, so a held display
    // can always be let go.
    static int setStayAwake(bool stayAwake);

private:
    static int setStayAwakeAndroid(bool stayAwake);
    static int setStayAwakeDisplayRequest(bool stayAwake);

    static bool mStayAwake;
};
