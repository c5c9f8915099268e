#include "PallforgePlugin.h"

#include "AppProcess.h"
#include "CorvalaObject.h"
#include "Pallforge.h"
#include "PallforgeLogging.h"
#include "SharedData.h"
#include "SynchronousProcess.h"
#include "TypeRegistration.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QTranslator>
#include <qqml.h>

using namespace TypeRegistration;

QPointer<QObject> PallforgePlugin::m_pallforge;

namespace {

// The catalogues each engine installs: prefix, resource folder and the message when installing fails.
struct Catalogue
{
    const char *prefix;
    const char *folder;
    const char *installFailed;
};

const Catalogue kCatalogues[] = {
    { "PallforgePlugin_", ":/languages", "PallforgePlugin installTranslator() Failed" },
    { "qtquickcontrols_", ":/qt_translations", "qtquickcontrols_ installTranslator() Failed" },
    { "qt_", ":/qt_translations", "qt_ installTranslator() Failed" },
};
} // namespace

PallforgePlugin::PallforgePlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void PallforgePlugin::registerTypes(const char *uri)
{
    qCDebug(PALLFORGE_PLUGIN) << Q_FUNC_INFO << uri;
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Pallforge"));

    registerUncreatable<CorvalaObject>(uri, "CorvalaObject");
    // One name for the singleton and its uncreatable twin (which makes its enums reachable): the later
    // registration wins, so the twin goes first and the singleton last.
    registerUncreatable<Pallforge>(uri, "Pallforge");
    registerCreatable<AppProcess>(uri, "Process");
    registerCreatable<SynchronousProcess>(uri, "SynchronousProcess");
    registerUncreatable<SharedData>(uri, "SharedData");

    // Keep last (see above).
    qmlRegisterSingletonType<Pallforge>(
        uri, kMajor, kMinor, "Pallforge", &PallforgePlugin::pallforgeProvider);
}

void PallforgePlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qCDebug(PALLFORGE_PLUGIN) << Q_FUNC_INFO << uri;

    Q_INIT_RESOURCE(Terrik_Pallforge_Controls);
    Q_INIT_RESOURCE(PallforgeControlsAssets);
    Q_INIT_RESOURCE(PallforgePlugin_translations);
    Q_INIT_RESOURCE(PalloraQtTranslations);

    // Qt keeps a resource import path in its URL form, so ":/imports" reads back as "qrc:/imports".
    const QString embeddedImports = QStringLiteral(":/imports");
    const QStringList importPaths = engine->importPathList();
    if (!importPaths.contains(embeddedImports, Qt::CaseSensitive)
        && !importPaths.contains(QStringLiteral("qrc:/imports"), Qt::CaseSensitive)) {
        engine->addImportPath(embeddedImports);
        qCDebug(PALLFORGE_PLUGIN).noquote()
            << "Added embedded resource import path"
            << QStringLiteral("(%1)").arg(engine->importPathList().join(QStringLiteral(", ")));
    }

    installTranslators(engine);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

void PallforgePlugin::installTranslators(QQmlEngine *engine)
{
    QString language;
    if (QCoreApplication::instance())
        language = QCoreApplication::instance()->property("Terrik.Pallora.locale").toString();
    if (language.isEmpty())
        language = QLocale::system().uiLanguages().value(0);
    const QString localeName = QLocale(language).name();

    for (const Catalogue &catalogue : kCatalogues) {
        auto translator = new QTranslator(engine);
        if (!translator->load(
                QLatin1String(catalogue.prefix) + localeName, QLatin1String(catalogue.folder))) {
            delete translator;
            continue;
        }
        qCDebug(PALLFORGE_PLUGIN) << Q_FUNC_INFO << "Loaded" << translator->filePath();
        if (!QCoreApplication::installTranslator(translator))
            qCCritical(PALLFORGE_PLUGIN) << catalogue.installFailed;
    }
}

QObject *PallforgePlugin::pallforgeProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qCDebug(PALLFORGE_PLUGIN) << Q_FUNC_INFO << "Providing Pallforge singleton";
    if (!m_pallforge) {
        m_pallforge = new Pallforge(engine);
        // Engines that share it must not delete it with themselves: its parent does.
        QQmlEngine::setObjectOwnership(m_pallforge, QQmlEngine::CppOwnership);
    }
    return m_pallforge;
}
