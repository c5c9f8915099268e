/*
 * Registers Vibration and HapticFeedback as QML singletons and shares one object of each between
 * all engines of the process. Each provider goes through provideShared(), which hands out the
 * object its static QPointer still holds, or makes a new one as a child of the asking engine.
 */
#include "NotificationsPlugin.h"

#include "HapticFeedback.h"
#include "Vibration.h"

#include <QDebug>
#include <qqml.h>

QPointer<QObject> NotificationsPlugin::m_Vibration;
QPointer<QObject> NotificationsPlugin::m_HapticFeedback;

namespace {

template<typename T>
QObject *provideShared(QPointer<QObject> &instance, QQmlEngine *engine)
{
    // A QPointer becomes null by itself when its object is deleted, so no stale pointer is handed
    // out.
    if (!instance) {
        instance = new T(engine);
        // Its engine deletes it; a second engine that is handed the same object must not.
        QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    }
    return instance;
}

} // namespace

NotificationsPlugin::NotificationsPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void NotificationsPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Notifications"));
    // Only the provider is stored here; an engine calls it when it first uses the singleton.
    qmlRegisterSingletonType<Vibration>(uri, 1, 0, "Vibration", &NotificationsPlugin::vibrationProvider);
    qmlRegisterSingletonType<HapticFeedback>(
        uri, 1, 0, "HapticFeedback", &NotificationsPlugin::hapticFeedbackProvider);
}

void NotificationsPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Registers the qmldir resource explicitly, which Qt needs when resources come from a static
    // library.
    Q_INIT_RESOURCE(CorvalaNotificationsPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *NotificationsPlugin::vibrationProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_Vibration.data();
    return provideShared<Vibration>(m_Vibration, engine);
}

QObject *NotificationsPlugin::hapticFeedbackProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_HapticFeedback.data();
    return provideShared<HapticFeedback>(m_HapticFeedback, engine);
}
