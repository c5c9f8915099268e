/*
 * Drives the Android fingerprint dialog through static Java methods and brings its result back.
 * Each object registers itself and gets a handle; authenticate() passes that handle to Java, the
 * dialog's native call returns it with a result code, and the registry finds the object whose
 * signal is to be emitted. The native function has to be registered when the library loads, before
 * a dialog can answer.
 */
#include "BiometricAuthenticatorAndroid.h"

#include "UIStrings.h"

#include "BackendRegistry.h"

#include "JniEnvironment.h"
#include "JniObject.h"

using PalloraAndroid::JniObject;

namespace {

const char kBiometricActivityClass[] = "com/terrik/corvala/QmlApplicationActivity";
const char kFingerprintDialogClass[] = "com/terrik/corvala/FingerprintAuthenticationDialogFragment";

BackendRegistry<BiometricAuthenticatorAndroid> &biometricBackends()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static BackendRegistry<BiometricAuthenticatorAndroid> registry;
    return registry;
}

QVariant biometricCompleteInvoked(const JniObject &, const QVariantList &arguments)
{
    // The order follows the signature (IJ)V: first the int result, then the long handle.
    BiometricAuthenticatorAndroid::authenticationCompleteInvoked(
        arguments.value(0).toInt(), arguments.value(1).value<qint64>());
    // An empty variant, as the Java method returns void.
    return QVariant();
}

const PalloraAndroid::JniNativeMethod kBiometricNatives[] = {
    { "authenticationCompleteInvoked", "(IJ)V", &biometricCompleteInvoked },
};

} // namespace

BiometricAuthenticatorAndroid::BiometricAuthenticatorAndroid(QObject *parent)
    : BiometricAuthenticatorInterface(parent)
{
    qRegisterMetaType<ReasonType::Reason>("ReasonType::Reason");
    // Java holds this number instead of a pointer, as its answer can come after the object is
    // gone.
    m_handle = biometricBackends().add(this);
}

BiometricAuthenticatorAndroid::~BiometricAuthenticatorAndroid()
{
    biometricBackends().remove(m_handle);
}

bool BiometricAuthenticatorAndroid::isSupported()
{
    return JniObject::callStaticMethod<bool>(kBiometricActivityClass, "fingerprintSupported", "()Z");
}

bool BiometricAuthenticatorAndroid::isActivated()
{
    return JniObject::callStaticMethod<bool>(kBiometricActivityClass, "fingerprintActivated", "()Z");
}

void BiometricAuthenticatorAndroid::authenticate()
{
    // The default is picked for each call and m_message stays empty.
    const QString message = m_message.isEmpty() ? ANDROID_MESSAGE : m_message;
    // Six strings, then J for the 64-bit handle: the arguments must follow the signature in number
    // and order, as Java looks the method up by it.
    JniObject::callStaticMethod<void>(kBiometricActivityClass, "authenticate",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;J)V",
        JniObject::fromString(ANDROID_SIGN_IN), JniObject::fromString(ANDROID_CANCEL),
        JniObject::fromString(message), JniObject::fromString(ANDROID_HINT_MESSAGE),
        JniObject::fromString(ANDROID_FAIL_MESSAGE), JniObject::fromString(ANDROID_SUCCESS_MESSAGE),
        m_handle);
}

void BiometricAuthenticatorAndroid::setMessage(QString message)
{
    m_message = message;
}

QString BiometricAuthenticatorAndroid::getErrorMessage()
{
    switch (JniObject::callStaticMethod<int>(kBiometricActivityClass, "getErrorMessage", "()I")) {
    case 0:
        m_errorMessage = ANDROID_NO_ERROR;
        break;
    case 1:
        m_errorMessage = ANDROID_BIOMETRIC_NOT_AVAILABLE;
        break;
    case 2:
        m_errorMessage = ANDROID_BIOMETRIC_NOT_ACTIVATED;
        break;
    case 3:
        m_errorMessage = ANDROID_PERMISSION_NOT_ENABLED;
        break;
    // An unlisted code leaves the text of the previous call.
    default:
        break;
    }
    return m_errorMessage;
}

int BiometricAuthenticatorAndroid::registerNatives(PalloraAndroid::JavaVM *vm)
{
    PalloraAndroid::JniEnvironment *environment = nullptr;
    if (vm->getEnv(&environment, PalloraAndroid::JniVersion1_6) != PalloraAndroid::JniOk)
        return PalloraAndroid::JniError;
    if (!environment->findClass(kFingerprintDialogClass))
        return PalloraAndroid::JniError;
    // The count is derived from the table's size, so a new row needs no change here.
    if (!environment->registerNatives(kFingerprintDialogClass, kBiometricNatives,
            int(sizeof(kBiometricNatives) / sizeof(kBiometricNatives[0]))))
        return PalloraAndroid::JniError;
    return PalloraAndroid::JniVersion1_6;
}

void BiometricAuthenticatorAndroid::authenticationCompleteInvoked(int result, qint64 instance)
{
    biometricBackends().with(instance, [result](BiometricAuthenticatorAndroid *backend) {
        // Result 2 gives InValidCredentials; a code outside 0 to 2, such as 7, counts as
        // UserFallback.
        switch (result) {
        case 0:
            emit backend->accepted();
            break;
        case 1:
            emit backend->rejected(ReasonType::CancelledByUser);
            break;
        case 2:
            emit backend->rejected(ReasonType::InValidCredentials);
            break;
        default:
            emit backend->rejected(ReasonType::UserFallback);
            break;
        }
    });
}
