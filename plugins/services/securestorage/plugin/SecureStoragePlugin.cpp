/*
 * Offers SecureStorage to QML as a singleton and, when a Java class loads the library, registers
 * the native through which Java reports failures. registerTypes names the type, initializeEngine
 * prepares each engine, and cloudStorageProvider hands out the object when an engine asks for it.
 * The static QPointer is the state the engines share.
 */
#include "SecureStoragePlugin.h"

#include "SecureStorage.h"
#include "SecureStorageAndroid.h"

#include "JniEnvironment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>
#include <qqml.h>

QPointer<SecureStorage> SecureStoragePlugin::m_SecureStorage;

// Run when the Java callback class loads this library: registers its native.
extern "C" Q_DECL_EXPORT int JNI_OnLoad(PalloraAndroid::JavaVM *vm, void *reserved)
{
    Q_UNUSED(reserved)
    return SecureStorageAndroid::registerNatives(vm);
}

SecureStoragePlugin::SecureStoragePlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void SecureStoragePlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.SecureStorage"));
    // The uncreatable twin first: under one name the later registration wins.
    qmlRegisterUncreatableType<SecureStorage>(
        uri, 1, 0, "SecureStorage", QStringLiteral("The Terrik type SecureStorage is not creatable"));
    qmlRegisterSingletonType<SecureStorage>(
        uri, 1, 0, "SecureStorage", &SecureStoragePlugin::cloudStorageProvider);
}

void SecureStoragePlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Registers the resource by hand, because a linker may drop its initialiser when the plugin is
    // linked statically.
    Q_INIT_RESOURCE(CorvalaSecureStoragePlugin_qmldir);
    auto translator = new QTranslator(engine);
    const QStringList languages = QLocale::system().uiLanguages();
    // Only the first preferred language counts: "de-DE" gives the name de_DE, and
    // QTranslator::load then also tries shorter forms such as de.
    const QLocale locale(languages.value(0));
    // A language without a file is no failure; only a failed install is logged.
    if (translator->load(
            QStringLiteral("CorvalaSecureStoragePlugin_") + locale.name(), QStringLiteral(":/languages"))
        && !QCoreApplication::installTranslator(translator)) {
        qDebug() << Q_FUNC_INFO << "installTranslator() Failed";
    }
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *SecureStoragePlugin::cloudStorageProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_SecureStorage.data();
    // The QPointer turns null by itself when the parent engine deletes the object.
    if (!m_SecureStorage) {
        m_SecureStorage = new SecureStorage(engine);
        // Its engine deletes it; a second engine that is handed the same object must not.
        QQmlEngine::setObjectOwnership(m_SecureStorage, QQmlEngine::CppOwnership);
    }
    return m_SecureStorage;
}
