#pragma once

// Internal to the stand-in: the state of the pretend Java side.

#include "AndroidStandIn.h"

#include <QMutex>

namespace PalloraAndroid {

struct JavaClass
{
    QHash<QByteArray, JniObject::Method> staticMethods; // keyed by name + signature
    QHash<QByteArray, QVariant> staticFields;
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

    static AndroidWorld &instance();
    // Back to what a desktop answers. Call with the mutex held.
    void clear();
};

inline QByteArray methodKey(const char *methodName, const char *signature)
{
    return QByteArray(methodName) + QByteArray(signature);
}

} // namespace PalloraAndroid
