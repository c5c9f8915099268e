#pragma once

// Internal to the stand-in: the state of the pretend Java side.

#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QMutex>
#include <QWaitCondition>

namespace PalloraAndroid {

struct JavaClass
{
    QHash<QByteArray, JniObject::Method> staticMethods; // keyed by name + signature
    QHash<QByteArray, QVariant> staticFields;
    QHash<QByteArray, TestHooks::Constructor> constructors; // keyed by signature
    QList<JniNativeMethod> natives; // in the order they were registered
};

struct ActivityStart
{
    JniObject intent;
    int requestCode = 0;
    ActivityResultReceiver *receiver = nullptr; // null once the receiver is gone
    bool answered = false;
};

struct AndroidWorld
{
    QMutex mutex;
    bool emulated = false;
    int sdkVersion = 0;
    QHash<QString, PermissionResult> permissions; // unlisted ones are granted
    QHash<QString, PermissionResult> requestAnswers; // unlisted ones keep their state
    QList<QStringList> permissionRequests;
    int lastRequestTimeout = 0;
    JniObject activity;
    QHash<QByteArray, JavaClass> classes;
    QList<QPair<QString, QString>> sharedTexts;
    QList<ActivityStart> activityStarts;
    ActivityResultReceiver *receiverInCall = nullptr; // whose handler runs on the UI thread
    QWaitCondition receiverCallDone;
    int windowFlags = 0;
    int systemUiVisibility = 0;
    QList<TestHooks::WindowCall> windowCalls;
    QList<QPair<QString, int>> persistedUriPermissions;
    bool javaEnvironmentAvailable = true;

    static AndroidWorld &instance();
    // Back to what a desktop answers, with the stand-in's own Java classes. Call with the mutex held.
    void clear();
};

inline QByteArray methodKey(const char *methodName, const char *signature)
{
    return QByteArray(methodName) + QByteArray(signature);
}

// Java and JNI name one class "android.content.Intent" or "android/content/Intent".
inline QByteArray classKey(const char *className)
{
    return QByteArray(className).replace('.', '/');
}

// The classes of the Java side that is always there (android.content.Intent and the constants the
// modules read), installed into a cleared world.
void installBuiltinClasses(AndroidWorld &world);
// A new object of a class the stand-in can construct; null for any other class or constructor.
JniObject constructBuiltin(
    const QByteArray &className, const QByteArray &signature, const QVariantList &arguments);

} // namespace PalloraAndroid
