/*
 * Connects a QML module to the engine that imports it. The engine first calls registerTypes(),
 * which leaves the registration to CorvalaRegistration, and then initializeEngine(), which sets up
 * the proxy, the image provider, the import path for embedded resources and the translation. The
 * plugin adds no state of its own, so its static functions work without an instance.
 */
#include "CorvalaPlugin.h"

#include "CorvalaRegistration.h"
#include "FrameworkLogging.h"
#include "ImageProvider.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QQmlEngine>
#include <QTranslator>

CorvalaPlugin::CorvalaPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void CorvalaPlugin::registerTypes(const char *uri)
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << uri;
    // Checked in debug builds only; the URI must match the module name exactly, case included.
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala"));

    CorvalaRegistration::registerTypes(uri);
}

void CorvalaPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO << uri;
    qCDebug(FRAMEWORK_PLUGIN) << "Offline storage path:" << engine->offlineStoragePath();

    initializeNetwork();
    ImageProvider::initialize(engine);

    // Qt keeps a resource import path in its URL form, so ":/imports" reads back as "qrc:/imports".
    const QString embeddedImports = QStringLiteral(":/imports");
    const QStringList importPaths = engine->importPathList();
    if (!importPaths.contains(embeddedImports, Qt::CaseSensitive)
        && !importPaths.contains(QStringLiteral("qrc:/imports"), Qt::CaseSensitive)) {
        engine->addImportPath(embeddedImports);
        qCDebug(FRAMEWORK_PLUGIN) << "Added embedded resource import path" << engine->importPathList();
    }

    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty()) {
        // The engine owns the translator, so its texts stay available until the engine is
        // destroyed.
        auto translator = new QTranslator(engine);
        const QLocale locale(languages.first());
        // Only the first system language is tried: "de-DE" gives the name "CorvalaPlugin_de_DE",
        // and load() also tries shorter names such as "CorvalaPlugin_de".
        if (translator->load(QStringLiteral("CorvalaPlugin_") + locale.name(), QStringLiteral(":/languages"),
                QString(), QStringLiteral(".qm"))) {
            if (!QCoreApplication::installTranslator(translator))
                qCDebug(FRAMEWORK_PLUGIN) << "installTranslator() Failed";
        }
    }

    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

void CorvalaPlugin::initializeNetwork()
{
    qCDebug(FRAMEWORK_PLUGIN) << "Using system network proxy configuration";
    // Applies to the whole application, not just to one engine.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

QObject *CorvalaPlugin::corvalaProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    return CorvalaRegistration::corvalaProvider(engine, scriptEngine);
}
