/*
 * Registers the QML types of the Terrik.Corvala.Multimedia module and hands out its singleton. On
 * import the QML engine calls registerTypes and then initializeEngine; singletonProvider runs
 * later, when QML first needs the singleton. Two static guarded pointers remember the last object
 * made and the engine it was made for.
 */
#include "CorvalaMultimediaPlugin.h"

#include "AudioRecorder.h"
#include "CorvalaMultimedia.h"
#include "MultimediaLogging.h"

#include <qqml.h>

QPointer<QObject> CorvalaMultimediaPlugin::m_instance;
QPointer<QQmlEngine> CorvalaMultimediaPlugin::m_instanceEngine;

CorvalaMultimediaPlugin::CorvalaMultimediaPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void CorvalaMultimediaPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Multimedia"));

    // One name for the singleton and its uncreatable twin: the later registration wins, so the twin
    // goes first and the singleton after it.
    qmlRegisterUncreatableType<CorvalaMultimedia>(
        uri, 1, 0, "CorvalaMultimedia", QStringLiteral("The Terrik type CorvalaMultimedia is not creatable"));
    qmlRegisterSingletonType<CorvalaMultimedia>(
        uri, 1, 0, "CorvalaMultimedia", &CorvalaMultimediaPlugin::singletonProvider);
    qmlRegisterType<AudioRecorder>(uri, 1, 0, "AudioRecorder");
}

void CorvalaMultimediaPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Registers the compiled-in resource explicitly, since a linker can drop its own initializer
    // from a static library.
    Q_INIT_RESOURCE(CorvalaMultimediaPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *CorvalaMultimediaPlugin::singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << m_instance.data();
    // Null means never made or already deleted; another engine needs an object of its own.
    if (!m_instance || m_instanceEngine != engine) {
        m_instance = new CorvalaMultimedia(engine);
        m_instanceEngine = engine;
    }
    return m_instance;
}
