/*
 * Stores and reads texts by calling static Java methods over JNI. Each object enters itself in a
 * registry for the whole process and sends the handle it gets along with its Java calls. Java
 * reports a failure through the native with that handle, and errorHandler emits error() on the
 * back-end it names. registerNatives must have succeeded before Java can report anything.
 */
#include "SecureStorageAndroid.h"

#include "BackendRegistry.h"

#include "JniEnvironment.h"
#include "JniObject.h"

using PalloraAndroid::JniObject;

namespace {

const char kSecureStorageActivityClass[] = "com/terrik/corvala/QmlApplicationActivity";
const char kSecureStorageCallbackClass[] = "com/terrik/corvala/SecureStorageCallback";

// Built on first use, and C++ makes that first use thread-safe, which matters because reports may
// come from several threads.
BackendRegistry<SecureStorageAndroid> &secureStorageBackends()
{
    static BackendRegistry<SecureStorageAndroid> registry;
    return registry;
}

QVariant secureStorageErrorHandler(const JniObject &, const QVariantList &arguments)
{
    SecureStorageAndroid::errorHandler(arguments.value(0).toInt(), arguments.value(1).value<qint64>(),
        JniObject::toObject(arguments.value(2)).toString());
    return QVariant();
}

const PalloraAndroid::JniNativeMethod kSecureStorageNatives[] = {
    { "errorHandler", "(IJLjava/lang/String;)V", &secureStorageErrorHandler },
};

} // namespace

SecureStorageAndroid::SecureStorageAndroid(QObject *parent)
    : SecureStorageInterface(parent)
{
    m_handle = secureStorageBackends().add(this);
}

SecureStorageAndroid::~SecureStorageAndroid()
{
    // From here on a late Java report with this handle finds no back-end.
    secureStorageBackends().remove(m_handle);
}

bool SecureStorageAndroid::setValue(const QJSValue &key, const QJSValue &value)
{
    QString keyText;
    QString valueText;
    if (!checkSetValue(key, value, &keyText, &valueText))
        return false;
    // An empty value goes on too: the Java side removes the entry then.
    return JniObject::callStaticMethod<bool>(kSecureStorageActivityClass, "setValue",
        "(Ljava/lang/String;Ljava/lang/String;J)Z", JniObject::fromString(keyText),
        JniObject::fromString(valueText), m_handle);
}

QJSValue SecureStorageAndroid::value(const QJSValue &key)
{
    QString keyText;
    if (!checkValue(key, &keyText))
        return QJSValue(QJSValue::UndefinedValue);
    const JniObject result = JniObject::callStaticObjectMethod(kSecureStorageActivityClass, "value",
        "(Ljava/lang/String;J)Ljava/lang/String;", JniObject::fromString(keyText), m_handle);
    // A null answer from Java becomes an empty string; undefined is kept for refused keys.
    return QJSValue(result.toString());
}

// Success is the JNI version, since that is what JNI_OnLoad must return; JniError makes the
// library fail to load.
int SecureStorageAndroid::registerNatives(PalloraAndroid::JavaVM *vm)
{
    PalloraAndroid::JniEnvironment *environment = nullptr;
    if (vm->getEnv(&environment, PalloraAndroid::JniVersion1_6) != PalloraAndroid::JniOk)
        return PalloraAndroid::JniError;
    if (!environment->findClass(kSecureStorageCallbackClass))
        return PalloraAndroid::JniError;
    if (!environment->registerNatives(kSecureStorageCallbackClass, kSecureStorageNatives,
            int(sizeof(kSecureStorageNatives) / sizeof(kSecureStorageNatives[0]))))
        return PalloraAndroid::JniError;
    return PalloraAndroid::JniVersion1_6;
}

void SecureStorageAndroid::errorHandler(int identifier, qint64 instance, const QString &message)
{
    if (identifier != 1)
        return;
    // The lambda holds message by reference, so it relies on being run before with() returns.
    secureStorageBackends().with(
        instance, [&](SecureStorageAndroid *backend) { emit backend->error(message); });
}
