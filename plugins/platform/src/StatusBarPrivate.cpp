#include "StatusBarPrivate.h"

#include "AndroidStandIn.h"
#include "RunningPlatform.h"

using PalloraAndroid::JniObject;

bool StatusBarPrivate::mStatusBarHidden = false;
QColor StatusBarPrivate::mStatusBarColor;
StatusBarPrivate::StatusBarPrivateTheme StatusBarPrivate::mStatusBarTheme = StatusBarPrivate::Light;

namespace {

constexpr int kFlagDrawsSystemBarBackgrounds = int(0x80000000u);
constexpr int kFlagTranslucentStatus = 0x4000000;
constexpr int kSystemUiFlagFullscreen = 4;
constexpr int kSystemUiFlagLightStatusBar = 0x2000;

// The activity's window, made ready for status-bar changes: it draws the system bars' background
// itself, without a translucent status bar. Runs on the Android UI thread.
JniObject statusBarWindow()
{
    const JniObject window
        = PalloraAndroid::androidActivity().callObjectMethod("getWindow", "()Landroid/view/Window;");
    if (window.isValid()) {
        window.callMethod<void>("addFlags", "(I)V", kFlagDrawsSystemBarBackgrounds);
        window.callMethod<void>("clearFlags", "(I)V", kFlagTranslucentStatus);
    }
    return window;
}

// Sets or clears system UI flags of the window's decor view. Runs on the Android UI thread.
void changeSystemUiFlags(int flags, bool set)
{
    const JniObject window = statusBarWindow();
    if (!window.isValid())
        return;
    const JniObject decorView = window.callObjectMethod("getDecorView", "()Landroid/view/View;");
    if (!decorView.isValid())
        return;
    int visibility = decorView.callMethod<int>("getSystemUiVisibility", "()I");
    visibility = set ? (visibility | flags) : (visibility & ~flags);
    decorView.callMethod<void>("setSystemUiVisibility", "(I)V", visibility);
}

} // namespace

bool StatusBarPrivate::supported()
{
    // Android 5.0 and later colour the status bar; the Windows store has none to change.
    return RunningPlatform::isAndroid() && PalloraAndroid::androidSdkVersion() > 20;
}

bool StatusBarPrivate::supportedOperation(StatusBarPrivateOperation operation)
{
    Q_UNUSED(operation)
    return supported();
}

int StatusBarPrivate::setVisible(bool visible)
{
    if (!supported())
        return PlatformNotSupported;
    PalloraAndroid::runOnAndroidThread([visible] { changeSystemUiFlags(kSystemUiFlagFullscreen, !visible); });
    mStatusBarHidden = visible;
    return Success;
}

int StatusBarPrivate::setColor(const QColor &color)
{
    if (!supported())
        return PlatformNotSupported;
    const int argb = int(color.rgba());
    PalloraAndroid::runOnAndroidThread([argb] {
        const JniObject window = statusBarWindow();
        if (window.isValid())
            window.callMethod<void>("setStatusBarColor", "(I)V", argb);
    });
    mStatusBarColor = color;
    return Success;
}

int StatusBarPrivate::setTheme(StatusBarPrivateTheme theme)
{
    if (!supported())
        return PlatformNotSupported;
    // A light bar needs dark content.
    const bool light = theme == Light;
    PalloraAndroid::runOnAndroidThread([light] { changeSystemUiFlags(kSystemUiFlagLightStatusBar, light); });
    mStatusBarTheme = theme;
    return Success;
}
