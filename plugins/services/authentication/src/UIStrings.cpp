/*
 * Builds the texts that the authenticators show or report. Every initialised constant here goes
 * through one helper during static initialisation, so the translators installed at that moment
 * decide the language, and one installed later changes nothing here.
 */
#include "UIStrings.h"

#include <QCoreApplication>

namespace {

QString authenticationText(const char *source)
{
    // The source text is the lookup key within the "QObject" context: rewording a literal below
    // needs the same change in the catalogues. Without a match translate() returns the source, so
    // "Sign in" stays "Sign in".
    return QCoreApplication::translate("QObject", source);
}

} // namespace

const QString ANDROID_ERROR_MESSAGE = authenticationText("Platform not supported");
// The order here is not the order of the Java error codes: the Android test expects 0 for no
// error, 1 for not available, 2 for not activated and 3 for the missing permission.
const QString ANDROID_NO_ERROR = authenticationText("No Error");
const QString ANDROID_PERMISSION_NOT_ENABLED = authenticationText("Biometric permission is not enabled");
const QString ANDROID_BIOMETRIC_NOT_AVAILABLE = authenticationText("Biometric not available");
const QString ANDROID_BIOMETRIC_NOT_ACTIVATED = authenticationText("Biometric not activated");
// From here to ANDROID_SUCCESS_MESSAGE the order is that of the six texts the Android test expects
// the dialog to receive.
const QString ANDROID_SIGN_IN = authenticationText("Sign in");
const QString ANDROID_CANCEL = authenticationText("Cancel");
const QString ANDROID_MESSAGE = authenticationText("Confirm fingerprint to continue");
const QString ANDROID_HINT_MESSAGE = authenticationText("Touch Sensor");
const QString ANDROID_FAIL_MESSAGE = authenticationText("Fingerprint not recognized. Try again");
const QString ANDROID_SUCCESS_MESSAGE = authenticationText("Fingerprint Recognized");
// What the desktop back-end returns from getErrorMessage().
const QString LINUX_ERROR_MESSAGE = authenticationText("Platform not supported");
const QString UWP_ERROR_MESSAGE = authenticationText("Platform not supported");
const QString WINDOWS_NO_ERROR = authenticationText("No Error");
const QString WINDOWS_INVALID_BIOMETRIC_SETTING = authenticationText("Invalid Biometric setting");
const QString WINDOWS_BIOMETRIC_NOT_ACTIVE = authenticationText("Biometric is not active");
const QString WINDOWS_UNAUTHORIZED_USER_DOMAIN = authenticationText("Unauthroized user in domain");
const QString WINDOWS_BIOMETRIC_ENUMERATION_FAILED
    = authenticationText("Enumeration of Biometric units failed");
const QString WINDOWS_OK_BUTTON_DIALOG = authenticationText("OK");
const QString WINDOWS_TITLE_DIALOG = authenticationText("Authentication");
const QString WINDOWS_MESSAGE_DIALOG
    = authenticationText("Select biometric unit and click OK & swipe finger on the sensor");
const QString IOS_MESSAGE;
const QString IOS_NO_ERROR = authenticationText("No Error");
const QString IOS_PASSCODE_NOT_ACTIVATED = authenticationText("Passcode not activated");
const QString IOS_BIOMETRIC_NOT_AVAILABLE = authenticationText("Biometric not available");
const QString IOS_BIOMETRIC_NOT_ACTIVATED = authenticationText("Biometric not activated");
const QString MACOS_MESSAGE;
const QString MACOS_NO_ERROR = authenticationText("No Error");
const QString MACOS_PASSCODE_NOT_ACTIVATED = authenticationText("Passcode not activated");
const QString MACOS_BIOMETRIC_NOT_AVAILABLE = authenticationText("Biometric not available");
const QString MACOS_BIOMETRIC_NOT_ACTIVATED = authenticationText("Biometric not activated");
