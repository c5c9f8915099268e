#pragma once

#include "JniObject.h"

#include <QHash>
#include <QStringList>

#include <functional>

class QWindow;

// The parts of Qt's Android extras that the modules call, answered for Linux. Without scripting by
// a test they answer as a desktop does: every permission granted, no activity, SDK level 0.
namespace PalloraAndroid {

enum class PermissionResult { Granted, Denied };

// True when a test has switched the process to pretend it runs on Android, so that the platform
// factories hand out their Android back-ends.
bool isEmulated();

int androidSdkVersion();
// The running activity; a null object on the desktop.
JniObject androidActivity();

PermissionResult checkPermission(const QString &permission);
// Shows the permission dialog and waits for the answer (up to timeoutMs). The answer comes through
// the Android UI thread, so asked on that thread it warns and answers the current states unasked.
QHash<QString, PermissionResult> requestPermissionsSync(const QStringList &permissions, int timeoutMs);

// The Java view as a foreign Qt window, to be placed among the app's windows. On Linux a plain window
// that stands for the view; owned by the caller.
QWindow *windowForView(const JniObject &view);

// JNI's ExceptionCheck: whether a Java call on this thread threw and nothing cleared it yet.
bool exceptionCheck();
// JNI's ExceptionClear; returns the cleared exception's message (empty when none was pending).
QString exceptionClear();

// Runs the task later on the Android UI thread: one thread, tasks in the order they were posted.
void runOnAndroidThread(std::function<void()> task);

// Receives the result of an activity started for a result. Android calls the handler on its UI thread.
class ActivityResultReceiver
{
public:
    ActivityResultReceiver() = default;
    ActivityResultReceiver(const ActivityResultReceiver &) = delete;
    ActivityResultReceiver &operator=(const ActivityResultReceiver &) = delete;
    virtual ~ActivityResultReceiver();

    virtual void handleActivityResult(int requestCode, int resultCode, const JniObject &data) = 0;

protected:
    // No result reaches this receiver any more; returns once a handler running on another thread is
    // done. The destructor does it too, but only after a subclass's members are gone: a subclass whose
    // handler uses them calls it first in its own destructor.
    void stopReceiving();
};

// Starts the activity of the intent; its result goes to the receiver's handler with the request code.
void startActivity(const JniObject &intent, int requestCode, ActivityResultReceiver *receiver);

} // namespace PalloraAndroid
