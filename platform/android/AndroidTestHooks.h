#pragma once

#include "AndroidStandIn.h"

#include <QPair>

// Test-only scripting of the Android stand-in: lets tests reach the Android-only branches.
// Product code never calls these.
namespace PalloraAndroid::TestHooks {

// Back to the desktop answers: no emulation, everything granted, no activity, no Java classes.
void reset();

void setEmulated(bool emulated);
void setSdkVersion(int sdkVersion);

void setPermission(const QString &permission, PermissionResult result);
// What the user picks when asked for the permission; unscripted dialogs leave the state unchanged.
void setRequestAnswer(const QString &permission, PermissionResult answer);
// Every permission dialog shown so far, each with the permissions it asked for.
QList<QStringList> permissionRequests();
int lastRequestTimeout();

void setActivity(const JniObject &activity);
void defineStaticMethod(
    const char *className, const char *methodName, const char *signature, JniObject::Method method);
void defineStaticField(const char *className, const char *fieldName, const QVariant &value);

// A device: android.os.Build's MODEL and MANUFACTURER.
void setBuild(const QString &model, const QString &manufacturer);
// A running activity whose resources report these display metrics.
void setDisplayMetrics(int densityDpi, int widthPixels, int heightPixels);
// android.os.LocaleList.getDefault(), whose toString() gives `text` (for example "[de_DE,en_US]").
void setLocaleList(const QString &text);
// The app template's activity class com/terrik/corvala/QmlApplicationActivity with its static
// isAppInstalled (true for the listed package names) and share (recorded in sharedTexts()).
void installApplicationActivity(const QStringList &installedPackages);
// (data, chooser title) of every share() call.
QList<QPair<QString, QString>> sharedTexts();

} // namespace PalloraAndroid::TestHooks
