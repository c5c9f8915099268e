#pragma once

#include "AndroidStandIn.h"

#include <QPair>

#include <functional>

// Test-only scripting of the Android stand-in: lets tests reach the Android-only branches.
// Product code never calls these.
namespace PalloraAndroid::TestHooks {

// Back to the desktop answers: no emulation, everything granted, no activity, no Java classes, no
// started activities. Waits for the tasks posted to the Android UI thread first. Natives that loaded
// libraries registered stay on their classes: a library is never unloaded.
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

// A Java class of the app: findClass() knows it, and natives can be registered on it.
void defineClass(const char *className);
// Makes the objects that JniObject::newObject() asks the class for with that constructor signature;
// the class is defined too. The constructor gets the Java arguments and returns the new object.
using Constructor = std::function<JniObject(const QVariantList &arguments)>;
void defineConstructor(const char *className, const char *signature, Constructor constructor);

// Loads the library as Android's System.loadLibrary() does: opens it and runs its JNI_OnLoad with the
// process's Java VM. Returns what JNI_OnLoad returned, or JniError (with a warning) when the library
// or its JNI_OnLoad cannot be found.
int loadLibrary(const QString &path);
// Whether JavaVM::getEnv() hands out an environment (it does unless switched off).
void setJavaEnvironmentAvailable(bool available);
// "name signature" of every native registered on the class, in the order of registration.
QStringList registeredNatives(const char *className);
// Calls a native registered on the class, on the calling thread, as the Java side would; an invalid
// variant when none of that name and signature is registered.
QVariant callNative(const char *className, const char *name, const char *signature,
    const QVariantList &arguments, const JniObject &self = JniObject());
void defineStaticMethod(
    const char *className, const char *methodName, const char *signature, JniObject::Method method);
void defineStaticField(const char *className, const char *fieldName, const QVariant &value);
// Called inside a scripted Java method: the method throws a Java exception with that message. The
// call then answers like a failed call, and the exception stays pending on the calling thread until
// the caller clears it (exceptionClear()).
void throwJavaException(const QString &message);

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

// The Android UI thread: returns once every task posted so far has run; whether the caller is on it.
void waitForAndroidThread();
bool isAndroidThread();

// Activities started for a result, oldest first.
struct StartedActivity
{
    JniObject intent;
    int requestCode = 0;
};
QList<StartedActivity> startedActivities();
// Hands the result to the receiver of the latest start with that request code that still waits for
// one, on the Android UI thread, and returns after its handler ran; false when no start waits.
bool deliverActivityResult(int requestCode, int resultCode, const JniObject &data);

// An android.net.Uri whose toString() gives the text.
JniObject uri(const QString &text);

// Gives the activity (a new one when there is none) a window and a content resolver. The window keeps
// its flags and its decor view's system UI flags, and records each call that changes them; the content
// resolver records the persistable URI permissions it is asked to take.
void installWindow(int windowFlags = 0, int systemUiVisibility = 0);

struct WindowCall
{
    QByteArray method; // "addFlags", "clearFlags", "setStatusBarColor" or "setSystemUiVisibility"
    int value = 0;
    bool onAndroidThread = false;
};
QList<WindowCall> windowCalls();
int windowFlags();
int systemUiVisibility();
// (URI text, flags) of every takePersistableUriPermission call.
QList<QPair<QString, int>> persistedUriPermissions();

} // namespace PalloraAndroid::TestHooks
