/*
 * Registers the QML module for fingerprint confirmation. JNI_OnLoad hooks up the native function
 * that reports the dialog's result; the type names are registered for QML, and initialisation adds
 * the resources and a translation. The provider then makes the singleton on the first request and
 * hands out the same object while it lives.
 */
#include "AuthenticationPlugin.h"

#include "BiometricAuthenticator.h"
#include "BiometricAuthenticatorAndroid.h"

#include "JniEnvironment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>
#include <qqml.h>

QPointer<BiometricAuthenticator> AuthenticationPlugin::m_BiometricAuthenticator;

// Run when the fingerprint dialog's Java class loads this library: registers its native.
extern "C" Q_DECL_EXPORT int JNI_OnLoad(PalloraAndroid::JavaVM *vm, void *reserved)
{
    // Returns the JNI version on success; JniError makes the Java side's load of the library fail.
    Q_UNUSED(reserved)
    return BiometricAuthenticatorAndroid::registerNatives(vm);
}

AuthenticationPlugin::AuthenticationPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void AuthenticationPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Authentication"));
    // Registered by name so that the reason can travel through a connection between threads, which
    // queues a copy.
    qRegisterMetaType<ReasonType::Reason>("ReasonType::Reason");
    // The uncreatable twin first: under one name the later registration wins.
    qmlRegisterUncreatableType<BiometricAuthenticator>(uri, 1, 0, "BiometricAuthenticator",
        QStringLiteral("The Terrik type BiometricAuthenticator is not creatable"));
    qmlRegisterSingletonType<BiometricAuthenticator>(
        uri, 1, 0, "BiometricAuthenticator", &AuthenticationPlugin::biometricAuthenticatorProvider);
}

void AuthenticationPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    Q_INIT_RESOURCE(CorvalaAuthenticationPlugin_qmldir);
    Q_INIT_RESOURCE(CorvalaAuthenticationPlugin_translations);
    // As the engine's child the translator goes with it, and Qt uninstalls a translator that is
    // deleted.
    auto translator = new QTranslator(engine);
    const QStringList languages = QLocale::system().uiLanguages();
    // The first interface language decides: de-DE becomes de_DE, and load() also tries the shorter
    // name ending in de. With no file found, the source texts stay and nothing is logged.
    const QLocale locale(languages.value(0));
    if (translator->load(
            QStringLiteral("CorvalaAuthenticationPlugin_") + locale.name(), QStringLiteral(":/languages"))
        && !QCoreApplication::installTranslator(translator)) {
        qDebug() << Q_FUNC_INFO << "installTranslator() Failed";
    }
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *AuthenticationPlugin::biometricAuthenticatorProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_BiometricAuthenticator.data();
    if (!m_BiometricAuthenticator) {
        m_BiometricAuthenticator = new BiometricAuthenticator(engine);
        // Its engine deletes it; a second engine that is handed the same object must not.
        QQmlEngine::setObjectOwnership(m_BiometricAuthenticator, QQmlEngine::CppOwnership);
    }
    return m_BiometricAuthenticator;
}
