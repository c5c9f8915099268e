/*
 * Registers the QML types of the Terrik.Corvala.Speech module and supplies its singleton. On
 * import the QML engine calls registerTypes and then initializeEngine, while singletonProvider
 * waits until QML first uses Speech. The provider keeps its last object and that object's engine
 * in static guarded pointers.
 */
#include "SpeechPlugin.h"

#include "SpeechSingleton.h"
#include "TextToSpeech.h"
#include "Voice.h"

#include <QDebug>
#include <qqml.h>

QPointer<QObject> SpeechPlugin::m_instance;
QPointer<QQmlEngine> SpeechPlugin::m_instanceEngine;

SpeechPlugin::SpeechPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void SpeechPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Speech"));

    // One name for the singleton and its uncreatable twin: the later registration wins, so the twin
    // goes first and the singleton last.
    qmlRegisterUncreatableType<SpeechSingleton>(
        uri, 1, 0, "Speech", QStringLiteral("The Terrik type Speech is not creatable"));
    qmlRegisterUncreatableType<Voice>(
        uri, 1, 0, "Voice", QStringLiteral("The Terrik type Voice is not creatable"));
    qmlRegisterType<TextToSpeech>(uri, 1, 0, "TextToSpeech");
    qmlRegisterSingletonType<SpeechSingleton>(uri, 1, 0, "Speech", &SpeechPlugin::singletonProvider);
}

void SpeechPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    Q_INIT_RESOURCE(CorvalaSpeechPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *SpeechPlugin::singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_instance.data();
    // With engine A gone, m_instance is null and a new object is made; with A still alive, a call
    // for engine B fails the second test and also gets a new one.
    if (!m_instance || m_instanceEngine != engine) {
        m_instance = new SpeechSingleton(engine);
        m_instanceEngine = engine;
    }
    return m_instance;
}
