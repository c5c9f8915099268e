#include "AndroidStandIn.h"

#include "AndroidWorld.h"

namespace PalloraAndroid {

AndroidWorld &AndroidWorld::instance()
{
    static AndroidWorld world;
    return world;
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
    return world.permissions.value(permission, PermissionResult::Granted);
}

QHash<QString, PermissionResult> requestPermissionsSync(const QStringList &permissions, int timeoutMs)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    world.permissionRequests.append(permissions);
    world.lastRequestTimeout = timeoutMs;

    QHash<QString, PermissionResult> answers;
    for (const QString &permission : permissions) {
        const PermissionResult current = world.permissions.value(permission, PermissionResult::Granted);
        const PermissionResult answer = world.requestAnswers.value(permission, current);
        world.permissions.insert(permission, answer);
        answers.insert(permission, answer);
    }
    return answers;
}

} // namespace PalloraAndroid
