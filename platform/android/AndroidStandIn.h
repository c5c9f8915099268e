#pragma once

#include "JniObject.h"

#include <QHash>
#include <QStringList>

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
// Shows the permission dialog and waits for the answer (up to timeoutMs).
QHash<QString, PermissionResult> requestPermissionsSync(const QStringList &permissions, int timeoutMs);

} // namespace PalloraAndroid
