#pragma once

#include <QColor>

// The status bar's state and the platform's calls. The state is the process's, shared by every
// engine; it is what the app last set, never read back from the window.
class StatusBarPrivate
{
public:
    enum StatusBarPrivateTheme { Light = 0, Dark = 1 };
    enum StatusBarPrivateOperation { StatusBarColor = 0, StatusBarTheme = 1, StatusBarVisible = 2 };
    // The setters' results; the values of StatusBarComponent::StatusBarErrorStatus.
    enum Status { Success = 0, OperationNotSupported = 1, PlatformNotSupported = 2 };

    static bool supported();
    static bool supportedOperation(StatusBarPrivateOperation operation);

    static bool visible() { return mStatusBarHidden; }
    static QColor color() { return mStatusBarColor; }
    static StatusBarPrivateTheme theme() { return mStatusBarTheme; }

    static int setVisible(bool visible);
    static int setColor(const QColor &color);
    static int setTheme(StatusBarPrivateTheme theme);

private:
    // Named as on Android, where true means shown: the last value given to setVisible.
    static bool mStatusBarHidden;
    static QColor mStatusBarColor;
    static StatusBarPrivateTheme mStatusBarTheme;
};
