/*
 * Declares the authenticators' shared texts, grouped by platform prefix. A const object at
 * namespace scope is otherwise local to its own source file, so the defining file must include
 * these extern declarations for the linker to find the texts.
 */
#pragma once

#include <QString>

// The texts of the authenticators, translated once when the library loads.
extern const QString ANDROID_ERROR_MESSAGE;
// These are dynamically initialised objects: the static initialiser of another source file must
// not read them, as they may not be built yet.
extern const QString ANDROID_NO_ERROR;
extern const QString ANDROID_PERMISSION_NOT_ENABLED;
extern const QString ANDROID_BIOMETRIC_NOT_AVAILABLE;
extern const QString ANDROID_BIOMETRIC_NOT_ACTIVATED;
extern const QString ANDROID_SIGN_IN;
extern const QString ANDROID_CANCEL;
// The default prompt; a text given to setMessage() takes its place in the dialog.
extern const QString ANDROID_MESSAGE;
extern const QString ANDROID_HINT_MESSAGE;
extern const QString ANDROID_FAIL_MESSAGE;
extern const QString ANDROID_SUCCESS_MESSAGE;
extern const QString LINUX_ERROR_MESSAGE;
extern const QString UWP_ERROR_MESSAGE;
extern const QString WINDOWS_NO_ERROR;
extern const QString WINDOWS_INVALID_BIOMETRIC_SETTING;
extern const QString WINDOWS_BIOMETRIC_NOT_ACTIVE;
extern const QString WINDOWS_UNAUTHORIZED_USER_DOMAIN;
extern const QString WINDOWS_BIOMETRIC_ENUMERATION_FAILED;
extern const QString WINDOWS_OK_BUTTON_DIALOG;
extern const QString WINDOWS_TITLE_DIALOG;
extern const QString WINDOWS_MESSAGE_DIALOG;
extern const QString IOS_MESSAGE;
extern const QString IOS_NO_ERROR;
extern const QString IOS_PASSCODE_NOT_ACTIVATED;
extern const QString IOS_BIOMETRIC_NOT_AVAILABLE;
extern const QString IOS_BIOMETRIC_NOT_ACTIVATED;
extern const QString MACOS_MESSAGE;
extern const QString MACOS_NO_ERROR;
extern const QString MACOS_PASSCODE_NOT_ACTIVATED;
extern const QString MACOS_BIOMETRIC_NOT_AVAILABLE;
extern const QString MACOS_BIOMETRIC_NOT_ACTIVATED;
