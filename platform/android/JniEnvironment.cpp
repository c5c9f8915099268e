/*
 * Gives a loaded library its view of the pretend Java side: getEnv() hands out the environment,
 * whose class lookup and native registration work on the shared world under its mutex.
 */
#include "JniEnvironment.h"

#include "AndroidWorld.h"

namespace PalloraAndroid {

bool JniEnvironment::findClass(const char *className) const
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    return world.classes.contains(classKey(className));
}

bool JniEnvironment::registerNatives(const char *className, const JniNativeMethod *methods, int count)
{
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    const auto javaClass = world.classes.find(classKey(className));
    if (javaClass == world.classes.end())
        return false;
    for (int i = 0; i < count; ++i)
        javaClass->natives.append(methods[i]);
    return true;
}

int JavaVM::getEnv(JniEnvironment **environment, int version)
{
    // One environment without state of its own serves every calling thread and, being static,
    // outlives the call.
    static JniEnvironment processEnvironment;
    AndroidWorld &world = AndroidWorld::instance();
    QMutexLocker locker(&world.mutex);
    // Versions 1.4 and 1.6 pass; another value fails just as a switched-off environment does, with
    // the pointer nulled.
    if (!world.javaEnvironmentAvailable || (version != JniVersion1_4 && version != JniVersion1_6)) {
        *environment = nullptr;
        return JniError;
    }
    *environment = &processEnvironment;
    return JniOk;
}

} // namespace PalloraAndroid
