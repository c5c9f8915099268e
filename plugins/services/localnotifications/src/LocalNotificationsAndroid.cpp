/*
 * Schedules and clears notifications through static methods of a Java activity class. Each
 * back-end enters a registry and passes its handle to Java with every notification it schedules.
 * When one is shown, Java calls the native triggerInvoked with the id and that handle, and the
 * registry leads back to the back-end that emits triggered. registerNatives() has to succeed
 * first, or Java has no native to call.
 */
#include "LocalNotificationsAndroid.h"

#include "BackendRegistry.h"

#include "JniEnvironment.h"
#include "JniObject.h"

using PalloraAndroid::JniObject;

namespace {

const char kNotificationsActivityClass[] = "com/terrik/corvala/QmlApplicationActivity";
const char kNotificationReceiverClass[] = "com/terrik/corvala/NotificationReceiver";

// Created on first use and shared by all back-ends of the process.
BackendRegistry<LocalNotificationsAndroid> &notificationBackends()
{
    static BackendRegistry<LocalNotificationsAndroid> registry;
    return registry;
}

// Unpacks the arguments in the order of the signature "(IJ)V": the int id, then the 64-bit handle.
QVariant notificationTriggerInvoked(const JniObject &, const QVariantList &arguments)
{
    LocalNotificationsAndroid::triggerInvoked(arguments.value(0).toInt(), arguments.value(1).value<qint64>());
    return QVariant();
}

const PalloraAndroid::JniNativeMethod kNotificationNatives[] = {
    { "triggerInvoked", "(IJ)V", &notificationTriggerInvoked },
};

} // namespace

LocalNotificationsAndroid::LocalNotificationsAndroid(QObject *parent)
    : LocalNotificationsInterface(parent)
{
    // Java holds this number and no pointer, so a late report can't reach a destroyed object; the
    // destructor removes the entry.
    m_handle = notificationBackends().add(this);
}

LocalNotificationsAndroid::~LocalNotificationsAndroid()
{
    notificationBackends().remove(m_handle);
}

bool LocalNotificationsAndroid::isNotificationSupported()
{
    return JniObject::callStaticMethod<bool>(kNotificationsActivityClass, "supported", "()Z");
}

QVariant LocalNotificationsAndroid::schedule(QString title, QString message, int timeInMilliSeconds)
{
    // 0 is the answer when notifications are not supported; Java is then not asked to schedule.
    int id = 0;
    if (isNotificationSupported()) {
        id = JniObject::callStaticMethod<int>(kNotificationsActivityClass, "schedule",
            "(Ljava/lang/String;Ljava/lang/String;IJ)I", JniObject::fromString(title),
            JniObject::fromString(message), timeInMilliSeconds, m_handle);
    }
    return QVariant(id);
}

bool LocalNotificationsAndroid::clear(QVariant identifier)
{
    bool isNumber = false;
    int id = identifier.toInt(&isNumber);
    // An identifier that is no number, such as "abc", goes to Java as 0.
    if (!isNumber)
        id = 0;
    return JniObject::callStaticMethod<bool>(kNotificationsActivityClass, "clear", "(I)Z", id);
}

void LocalNotificationsAndroid::clearAll()
{
    JniObject::callStaticMethod<void>(kNotificationsActivityClass, "clearAll", "()V");
}

// JNI_OnLoad returns this result as its own: the JNI version on success, an error when the
// environment, the class or the registration fails.
int LocalNotificationsAndroid::registerNatives(PalloraAndroid::JavaVM *vm)
{
    PalloraAndroid::JniEnvironment *environment = nullptr;
    if (vm->getEnv(&environment, PalloraAndroid::JniVersion1_6) != PalloraAndroid::JniOk)
        return PalloraAndroid::JniError;
    if (!environment->findClass(kNotificationReceiverClass))
        return PalloraAndroid::JniError;
    if (!environment->registerNatives(kNotificationReceiverClass, kNotificationNatives,
            int(sizeof(kNotificationNatives) / sizeof(kNotificationNatives[0]))))
        return PalloraAndroid::JniError;
    return PalloraAndroid::JniVersion1_6;
}

void LocalNotificationsAndroid::triggerInvoked(int id, qint64 instance)
{
    // The signal is emitted on the calling thread; Qt queues it for a LocalNotification living in
    // another one.
    notificationBackends().with(
        instance, [id](LocalNotificationsAndroid *backend) { emit backend->triggered(QVariant(id)); });
}
