/*
 * Registers a QML module of promises: a timer singleton made in C++, and a Promises singleton and
 * a Promise type loaded from QML files in the resources. The initialisation step links those
 * resources in, and the provider hands each engine the timer its callbacks run on.
 */
#include "PromisesPlugin.h"

#include "QPTimer.h"

#include <QDebug>
#include <qqml.h>

QPointer<QObject> PromisesPlugin::m_timer;
QPointer<QQmlEngine> PromisesPlugin::m_timerEngine;

PromisesPlugin::PromisesPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void PromisesPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Promises"));

    qmlRegisterSingletonType<QPTimer>(uri, 1, 0, "QPTimer", &PromisesPlugin::qptimerProvider);
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:///QuickPromise/Promises.qml")), uri, 1, 0, "Promises");
    qmlRegisterType(QUrl(QStringLiteral("qrc:///QuickPromise/Promise.qml")), uri, 1, 0, "Promise");
}

void PromisesPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    Q_INIT_RESOURCE(CorvalaPromisesPlugin_qmldir);
    Q_INIT_RESOURCE(quickpromise);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *PromisesPlugin::qptimerProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_timer.data();
    // A second engine fails the comparison and gets its own timer; the first keeps the one it was
    // given.
    if (!m_timer || m_timerEngine != engine) {
        m_timer = new QPTimer(engine);
        m_timerEngine = engine;
    }
    return m_timer;
}
