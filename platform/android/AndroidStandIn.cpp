/*
 * Answers the Android calls from one shared AndroidWorld instead of a device. Queries read its
 * state, permission requests change it and record themselves, and startActivity() only appends an
 * entry to a list. The functions that touch this state hold the world's mutex, as callers may be
 * on different threads. Tasks go to AndroidUiThread without that lock.
 */
#include "AndroidStandIn.h"

#include "AndroidUiThread.h"
#include "AndroidWorld.h"

namespace PalloraAndroid {

AndroidWorld &AndroidWorld::instance()
{
    // Never destroyed: a task on the Android UI thread may still reach it while the process exits.
    static AndroidWorld *world = [] {
        // Filled before the pointer is stored, so no caller sees a world without its built-in
        // classes.
        auto created = new AndroidWorld;
        created->clear();
        return created;
    }();
    return *world;
}

void AndroidWorld::clear()
{
    emulated = false;
    sdkVersion = 0;
    permissions.clear();
    requestAnswers.clear();
    permissionRequests.clear();
    lastRequestTimeout = 0;
    activity = JniObject();
    classes.clear();
    sharedTexts.clear();
    activityStarts.clear();
    windowFlags = 0;
    systemUiVisibility = 0;
    windowCalls.clear();
    persistedUriPermissions.clear();
    javaEnvironmentAvailable = true;
    // Must follow classes.clear(). The world is passed along because the first clear() runs inside
    // instance()'s own initialisation, which must not be entered again.
    installBuiltinClasses(*this);
}

bool isEmulated()
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    return world.emulated;
}

int androidSdkVersion()
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    return world.sdkVersion;
}

JniObject androidActivity()
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    return world.activity;
}

PermissionResult checkPermission(const QString &permission)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    // A permission nobody has set counts as granted.
    return world.permissions.value(permission, PermissionResult::Granted);
}

QHash<QString, PermissionResult> requestPermissionsSync(const QStringList &permissions, int timeoutMs)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    if (AndroidUiThread::instance().isCurrentThread()) {
        // This path records no request and leaves prepared answers unused.
        qWarning("requestPermissionsSync() on the Android UI thread would never get its answer; "
                 "answering the current states without asking");
        QHash<QString, PermissionResult> answers;
        for (const QString &permission : permissions)
            answers.insert(permission, world.permissions.value(permission, PermissionResult::Granted));
        return answers;
    }

    world.permissionRequests.append(permissions);
    world.lastRequestTimeout = timeoutMs;

    QHash<QString, PermissionResult> answers;
    for (const QString &permission : permissions) {
        const PermissionResult current = world.permissions.value(permission, PermissionResult::Granted);
        // A prepared answer wins, else the current state stands. Storing it makes a later
        // checkPermission() agree with what was returned here.
        const PermissionResult answer = world.requestAnswers.value(permission, current);
        world.permissions.insert(permission, answer);
        answers.insert(permission, answer);
    }
    return answers;
}

void runOnAndroidThread(std::function<void()> task)
{
    AndroidUiThread::instance().post(std::move(task));
}

// A derived class's members are already gone here, so one whose callback uses them has to call
// stopReceiving() in its own destructor.
ActivityResultReceiver::~ActivityResultReceiver()
{
    stopReceiving();
}

void ActivityResultReceiver::stopReceiving()
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    for (ActivityStart &start : world.activityStarts) {
        // The entry stays in the list as a record of the start; only its pointer is dropped.
        if (start.receiver == this)
            start.receiver = nullptr;
    }
    // Waits out a call in progress, so the receiver can be destroyed afterwards. wait() releases
    // the mutex meanwhile. On the UI thread itself, waiting for a call made there would never end.
    if (!AndroidUiThread::instance().isCurrentThread()) {
        while (world.receiverInCall == this)
            world.receiverCallDone.wait(&world.mutex);
    }
}

void startActivity(const JniObject &intent, int requestCode, ActivityResultReceiver *receiver)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    // The receiver is kept as a plain pointer, valid until stopReceiving() clears it.
    world.activityStarts.append(ActivityStart { intent, requestCode, receiver, false });
}

} // namespace PalloraAndroid
