/*
 * Makes LocalNotification available to QML under the module's URI and, on library load, registers
 * the native method through which Java reports shown notifications.
 */
#include "LocalNotificationsPlugin.h"

#include "LocalNotification.h"
#include "LocalNotificationsAndroid.h"

#include "JniEnvironment.h"

#include <qqml.h>

// Run when the notification receiver's Java class loads this library: registers its native.
extern "C" Q_DECL_EXPORT int JNI_OnLoad(PalloraAndroid::JavaVM *vm, void *reserved)
{
    Q_UNUSED(reserved)
    return LocalNotificationsAndroid::registerNatives(vm);
}

LocalNotificationsPlugin::LocalNotificationsPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void LocalNotificationsPlugin::registerTypes(const char *uri)
{
    // The type is registered under whatever URI comes in; debug builds stop on a wrong one.
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Notifications.Local"));
    qmlRegisterType<LocalNotification>(uri, 1, 0, "LocalNotification");
}

void LocalNotificationsPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Registers the compiled-in resource explicitly, since a linker can drop its automatic
    // registration from a static library.
    Q_INIT_RESOURCE(CorvalaNotificationsLocalPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
