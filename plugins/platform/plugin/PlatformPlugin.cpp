/*
 * Registers the module's QML types and supplies the objects behind its two singletons. The QML
 * engine calls registerTypes() and then initializeEngine() while loading the plugin; the provider
 * callbacks run later, when QML first needs a singleton in an engine. Both providers go through
 * provide(), which keeps the latest object and its engine in one static slot per type, so a call
 * for a different engine replaces the slot's content.
 */
#include "PlatformPlugin.h"

#include "DocumentDialog.h"
#include "PlatformType.h"
#include "StatusBarComponent.h"

#include <QDebug>
#include <qqml.h>

PlatformPlugin::Singleton PlatformPlugin::m_StatusBar;
PlatformPlugin::Singleton PlatformPlugin::m_Platform;

namespace {

QString notCreatable(const char *qmlName)
{
    return QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(qmlName));
}

} // namespace

PlatformPlugin::PlatformPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void PlatformPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Platform"));

    // One name for a singleton and its uncreatable twin (which makes its enums reachable): the later
    // registration wins, so each twin goes first and its singleton last.
    qmlRegisterUncreatableType<StatusBarComponent>(uri, 1, 0, "StatusBar", notCreatable("StatusBar"));
    qmlRegisterUncreatableType<PlatformType>(uri, 1, 0, "Platform", notCreatable("Platform"));
    qmlRegisterType<DocumentDialog>(uri, 1, 0, "DocumentDialog");
    qmlRegisterSingletonType<StatusBarComponent>(uri, 1, 0, "StatusBar", &PlatformPlugin::statusBarProvider);
    qmlRegisterSingletonType<PlatformType>(uri, 1, 0, "Platform", &PlatformPlugin::platformProvider);
}

void PlatformPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Refers to the resource by name, because a static build can otherwise drop its initialiser at
    // link time.
    Q_INIT_RESOURCE(CorvalaPlatformPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *PlatformPlugin::statusBarProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    // The log line runs before provide(), so it prints a null pointer on the first call.
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_StatusBar.object.data();
    return provide<StatusBarComponent>(m_StatusBar, engine);
}

QObject *PlatformPlugin::platformProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_Platform.object.data();
    return provide<PlatformType>(m_Platform, engine);
}
